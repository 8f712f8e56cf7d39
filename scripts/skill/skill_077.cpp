// A launcher burst: a launcher animation at the caster and an explosion on
// the target at 400 with a yellowed burst effect above it. The skill root is
// never placed; both animations stand in stage coordinates.
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  api_post_msg(ud, 0, msg::begin);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const ObjId root = api_my_skill_root(ud);

  const OneShot shots[] = {
      {.key = "skill_77", .x = src_x - 150.0 * S, .y = src_y - 50, .scalex = 1.5, .scaley = 1.5, .at = 0, .mirror = S},
      {.key = "skill_29", .x = dst_x, .y = dst_y, .scalex = 2.0, .scaley = 2.0, .at = 400},
  };
  for (const OneShot& shot : shots) one_shot(ud, root, shot);

  post_effect(ud, 400, {.x = dst_x, .y = dst_y - 150, .scale = 0.6, .key = "effect/eff_bo_03", .b = 0.5});
  api_post_msg(ud, 400, msg::hit);
  post_shake(ud, 400, 3);
  api_post_msg(ud, 1800, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_077, obj_launch);

}  // namespace bfx
