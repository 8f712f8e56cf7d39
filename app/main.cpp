// battlefx: runs scripts and battles on the reference host.
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) { return bfx::app::run_cli(argc, argv, std::cout, std::cerr); }
