/*
 * Builds the script registry on first call and returns that same instance afterwards.
 */
#include "battlefx/scripts/registration.h"

namespace bfx {

const Registry& builtin_scripts() {
  static const Registry registry = [] {
    Registry r;
    register_builtin_scripts(r);
    return r;
  }();
  return registry;
}

}  // namespace bfx
