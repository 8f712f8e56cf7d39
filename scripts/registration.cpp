#include "scripts/registration.h"

namespace bfx {

Registry& builtin_scripts() {
  static Registry registry;
  return registry;
}

}  // namespace bfx
