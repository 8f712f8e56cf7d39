// Self-destruct with a purple ring, a ring spray from the caster's chest and
// stones from the screen's bottom-left corner; the caster's figure is gone at
// 800.
#include "blocks/emitters.h"
#include "blocks/self_destruct.h"
#include "blocks/stone_emitter.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr Ring rings[] = {{.image = "pohuaiguangxian1", .lift = 0, .keys = ring_burst}};

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  const ObjId root = open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  // Both emitters stand at stage points on the skill root.
  auto emitters = [&](double hb) {
    timed_emitter(ud, {.parent = root, .file = "partical/par_quan_zi.xml", .x = src_x, .y = src_y - hb / 2,
                       .attach = 300, .layer = 0, .bind = 300, .length = 1000, .abs = true});
    stone_emitter(ud, {.parent = root, .abs = true, .at = 200});
  };
  self_destruct(ud, {.root = root,
                     .hero_root = hero,
                     .src_x = src_x,
                     .src_y = src_y,
                     .rings = rings,
                     .after_rings = emitters});
}

}  // namespace

BFX_REGISTER_SKILL(skill_089, obj_launch);

}  // namespace bfx
