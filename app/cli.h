// The program battlefx: `run` starts one script (or a scenario) on the
// reference host, `demo` plays the demo battle, `list` lists the keys.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/registry.h"

namespace bfx::app {

// The program on the built-in scripts; returns its exit code (0, or 1 on an
// error, which goes to `err`).
int run_cli(int argc, char** argv, std::ostream& out, std::ostream& err);

// The same on `scripts`; `args` are the arguments after the program name.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const Registry& scripts);

}  // namespace bfx::app
