// A burst: a cast animation at the caster, a side-mirrored animation before
// the target at 1000 and an explosion 100 px below the hurt point at 1300,
// with a blue halo, a burst effect and the hit.
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);

  const OneShot shots[] = {
      {.key = "skill_31", .x = src_x - 60.0 * S, .y = src_y, .scalex = 2.0, .scaley = 2.0, .at = 2},
      {.key = "skill_31_2", .x = dst_x - 100.0 * S, .y = dst_y, .scalex = 4.0, .scaley = 4.0, .at = 1000, .mirror = S},
      {.key = "bettle_12", .x = dst_x, .y = dst_y + 100, .scalex = 1.5, .scaley = 1.5, .at = 1300},
  };
  for (const OneShot& shot : shots) one_shot(ud, root, shot);

  post_shake(ud, 1250, 2);
  post_effect(ud, 1300, {.x = dst_x, .y = dst_y, .scale = 0.4, .key = "halo_b"});
  post_effect(ud, 1300, {.x = dst_x, .y = dst_y, .scale = 1.0, .key = "effect/eff_bo_05"});
  api_post_msg(ud, 1300, msg::hit);
  api_post_msg(ud, 3000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_031, obj_launch);

}  // namespace bfx
