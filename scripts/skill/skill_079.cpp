// Transformation: the caster's figure is hidden from 0 to 2000 while a
// transformation animation plays 50 px ahead of it, in front.
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr Key hidden_for_two_seconds[] = {{0, 0, {0}}, {2000, 0, {1}}};

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const ObjId body = api_scene_obj_find_child(ud, hero, "body");
  bind_track(ud, 0, body, {"visible"}, hidden_for_two_seconds);
  const int D = api_scene_hero_launch_get_side(ud);
  placed_animation(ud, {.parent = hero, .key = "skill_79", .x = 50.0 * D, .scalex = 4, .scaley = 4, .layer = 3});
  api_post_msg(ud, 500, msg::hit);
  post_shake(ud, 600, 4);
  api_post_msg(ud, 2000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_079, obj_launch);

}  // namespace bfx
