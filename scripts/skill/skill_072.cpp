// Revive: a revive animation plays at the launch point; at 1250 speed lines
// flash there, the caster's hero root is shown and its figure's scale is set
// to 1. The figure's own "visible" is left alone.
#include "blocks/figure.h"
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  // The skill root at the stage origin: its children take stage coordinates.
  const ObjId root = open_at(ud, 0, 0);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const ObjId body = api_scene_obj_find_child(ud, hero, "body");

  placed_animation(ud, {.parent = root,
                        .key = "bettle_11",
                        .x = src_x,
                        .y = src_y,
                        .scalex = 2.5,
                        .scaley = 2.5,
                        .layer = 2,
                        .pin = Pin::anchor});
  speed_lines(ud, {.parent = root, .x = src_x, .y = src_y, .start = 1250, .life = 500});
  bind_track(ud, 1250, hero, {"visible"}, {{0, 0, {1}}});
  bind_track(ud, 1250, body, {"scalex", "scaley"}, {{0, 1, {1.0, 1.0}}});

  api_post_msg(ud, 1250, msg::hit);
  post_shake(ud, 1100, 3);
  post_shake(ud, 1100, 4);
  api_post_msg(ud, 2800, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_072, obj_launch);

}  // namespace bfx
