// battlefx: runs scripts and battles on the reference host.
#include <iostream>

#include "app/cli.h"
#include "app/output.h"

int main(int argc, char** argv) {
  // Standard output through a buffer that keeps why a write failed.
  bfx::app::FdOutput buffer(1);
  std::ostream out(&buffer);
  return bfx::app::run_cli(argc, argv, out, std::cerr);
}
