// Arms: two arm animations play on the caster, behind its figure, half the
// figure's height above the hero root's origin.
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
  // The second is attached after the first, so it draws in front of it.
  for (std::string_view key : {"skill_24_1", "skill_24_2"}) {
    placed_animation(ud,
                     {.parent = hero, .key = key, .y = -h / 2, .scalex = 2, .scaley = 2, .layer = 1, .pin = Pin::none});
  }
  api_post_msg(ud, 1500, msg::hit);
  api_post_msg(ud, 3000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_024, obj_launch);

}  // namespace bfx
