// The blue power-up of skill_056 with its charge burst at src_x + 10 on
// both sides.
#include "scripts/skill/aura_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  aura_keys::launch(ud, aura_keys::skill_088, src_x, src_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_088, obj_launch);

}  // namespace bfx
