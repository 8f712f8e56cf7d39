// Symbol: one large symbol animation plays in front of the caster's figure,
// half the figure's height above the hero root's origin, with a heavy shake.
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const ObjId body = api_scene_obj_find_child(ud, hero, "body");
  const double h = api_scene_obj_get_height(ud, body);
  placed_animation(ud, {.parent = hero, .key = "skill_59", .y = -h / 2, .scalex = 2.5, .scaley = 2.5, .layer = 3});
  api_post_msg(ud, 1500, msg::hit);
  post_shake(ud, 600, 4);
  api_post_msg(ud, 2500, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_059, obj_launch);

}  // namespace bfx
