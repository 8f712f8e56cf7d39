// The seam between an engine and the built-in scripts: one call puts every
// built-in key into a registry. The build generates it from the units under
// scripts/, each of which registers its own keys.
#pragma once

#include "battlefx/host/registry.h"

namespace bfx {

// Registers every built-in script in `registry`.
void register_builtin_scripts(Registry& registry);

// A registry holding every built-in script, made on first use.
const Registry& builtin_scripts();

}  // namespace bfx
