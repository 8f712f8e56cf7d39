// A red power-up: speed lines at the caster, four looped auras on its hero
// root (two behind its figure, two in front) that stay, and sparks with a
// charge burst.
#include "scripts/skill/aura_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  aura_keys::launch(ud, aura_keys::skill_071, src_x, src_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_071, obj_launch);

}  // namespace bfx
