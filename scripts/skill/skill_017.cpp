// An emblem with its after-image on the stage root at the caster, two
// one-shot impacts and an explosion burst at the target. The skill root is
// left alone.
#include "blocks/emblem.h"
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const Side side{.D = S == 1 ? -1 : 1, .S = S};

  const ObjId mark = emblem(ud, {.parent = stage,
                                 .image = "qigong",
                                 .x = src_x,
                                 .y = src_y - 30,
                                 .scale = 1,
                                 .side = side,
                                 .mirrored = false,
                                 .at = 0,
                                 .fade_at = 2});
  emblem_afterimage(ud, {.emblem = mark, .parent = stage, .at = 2});

  // The first stands 20 px ahead of the target point along the caster's
  // facing and 40 px lower, behind the stage backdrop.
  one_shot(ud, stage, {.key = "skill_22_1", .x = dst_x + 20.0 * side.D, .y = dst_y + 40,
                             .scalex = 3, .scaley = 3, .at = 800, .layer = 0});
  one_shot(ud, stage, {.key = "skill_22_2", .x = dst_x, .y = dst_y, .scalex = 3, .scaley = 3, .at = 800,
                             .layer = 3});

  post_effect(ud, 800, {.x = dst_x, .y = dst_y - 120, .scale = 1.0, .key = "effect/eff_bo_01"});
  api_post_msg(ud, 800, msg::hit);
  post_shake(ud, 800, 2);
  api_post_msg(ud, 1800, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_017, obj_launch);

}  // namespace bfx
