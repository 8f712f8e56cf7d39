// Self-destruct: a flash at the caster, one ring from its chest, an
// explosion rising from below it, and the caster's figure gone at 800.
#include "blocks/self_destruct.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr Ring rings[] = {{.image = "bigbo4", .lift = 0, .keys = ring_burst}};

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  const ObjId root = open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  self_destruct(ud, {.root = root, .hero_root = hero, .src_x = src_x, .src_y = src_y, .rings = rings});
}

}  // namespace

BFX_REGISTER_SKILL(skill_029, obj_launch);

}  // namespace bfx
