// A blue power-up: speed lines at the caster, two looped auras behind its
// figure that stay on its hero root, and blue sparks with a charge burst.
#include "scripts/skill/aura_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  aura_keys::launch(ud, aura_keys::skill_056, src_x, src_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_056, obj_launch);

}  // namespace bfx
