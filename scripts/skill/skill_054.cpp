// A scatter with staggered impacts: a gun animation at the caster, eleven
// impacts of random size at random offsets around the hurt point, one every
// 50 ms from 200, and a short burst of the impact emitter. Everything lies
// on the stage root; the skill root is never placed or used.
#include "blocks/impact_emitter.h"
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr Key emitter_shoot[] = {{0, 0, {1.0}}, {100, 0, {0}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  api_post_msg(ud, 0, msg::begin);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const ObjId stage = api_mgr_root(ud);

  one_shot(
      ud, stage,
      {.key = "skill_54", .x = src_x - 150.0 * S, .y = src_y - 50, .scalex = 1.5, .scaley = 1.5, .at = 0, .mirror = S});

  constexpr int impacts = 11;
  for (int i = 0; i < impacts; ++i) {
    const double dx = script_random(ud, -30, 30);
    const double dy = script_random(ud, -50, 100);
    const double k = script_random(ud, 0.5, 1.2);
    one_shot(ud, stage,
             {.key = "battle_1", .x = dst_x + dx, .y = dst_y + dy, .scalex = k, .scaley = k, .at = 200 + 50 * i});
  }

  impact_emitter(ud, {.stage = stage, .x = dst_x, .y = dst_y, .at = 200, .shoot = emitter_shoot});

  api_post_msg(ud, 200, msg::hit);
  api_post_msg(ud, 1800, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_054, obj_launch);

}  // namespace bfx
