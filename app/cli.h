// The program battlefx: `run` starts one script (or a scenario) on the
// reference host, `demo` plays the demo battle, `list` lists the keys.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "battlefx/host/registry.h"

namespace bfx::app {

// The program on the built-in scripts, reading "-" from standard input.
// Returns its exit code: 0; 1 when a document or a file is at fault or the
// run cannot be written; 2 when the command line is wrong. An error is one
// line on `err`, "battlefx: error: " first.
int run_cli(int argc, char** argv, std::ostream& out, std::ostream& err);

// The same on `scripts`; `args` are the arguments after the program name,
// and "-" reads `in` (nothing, when not given).
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Registry& scripts,
            std::istream& in);
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Registry& scripts);

}  // namespace bfx::app
