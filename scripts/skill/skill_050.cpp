// A scatter with a burst per impact: a cast animation at the caster, a blast
// before the target at 600, and six impacts at random offsets around the
// hurt point that all show at 800 while their bursts start one by one from
// 600, each at its own impact.
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);

  one_shot(ud, root,
           {.key = "skill_50_1", .x = src_x - 160.0 * S, .y = src_y, .scalex = 2, .scaley = 2, .at = 0, .mirror = S});
  one_shot(
      ud, root,
      {.key = "skill_50_2", .x = dst_x - 50, .y = dst_y + 40, .scalex = 1.5, .scaley = 1.5, .at = 600, .mirror = S});

  constexpr int impacts = 6;
  for (int i = 0; i < impacts; ++i) {
    const double dx = script_random(ud, -30, 30);
    const double dy = script_random(ud, -150, 0);
    const double x = dst_x + dx;
    const double y = dst_y + dy;
    one_shot(ud, root, {.key = "battle_1", .x = x, .y = y, .at = 800, .layer = 2});
    post_effect(ud, 600 + 100 * i, {.x = x, .y = y, .scale = 1.0, .key = "effect/eff_bo_05"});
  }

  post_shake(ud, 500, 3);
  api_post_msg(ud, 800, msg::hit);
  post_shake(ud, 800, 3);
  api_post_msg(ud, 2300, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_050, obj_launch);

}  // namespace bfx
