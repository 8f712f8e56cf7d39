// battlefx: runs scripts and battles on the reference host.
#include <iostream>

#include "scripts/registration.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  for (const auto& key : bfx::builtin_scripts().keys()) std::cout << key << '\n';
  return 0;
}
