// A mirrored emblem with its after-image at the caster, a one-shot impact
// at the target and a short burst of the impact emitter there.
#include "blocks/emblem.h"
#include "blocks/impact_emitter.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr Key impact_shoot[] = {{0, 0, {1}}, {100, 0, {0}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const Side side{.D = S == 1 ? -1 : 1, .S = S};

  const ObjId mark = emblem(ud, {.parent = root,
                                 .image = "zhanji",
                                 .x = src_x,
                                 .y = src_y - 30,
                                 .scale = 1.2,
                                 .side = side,
                                 .mirrored = true,
                                 .at = 0,
                                 .fade_at = 2});
  emblem_afterimage(ud, {.emblem = mark, .parent = root, .at = 2});

  one_shot(ud, root, {.key = "skill_55", .x = dst_x, .y = dst_y, .scalex = 2.0, .scaley = 2.0, .at = 200,
                             .layer = 3});
  impact_emitter(ud, {.stage = api_mgr_root(ud), .x = dst_x, .y = dst_y, .at = 200, .shoot = impact_shoot});

  api_post_msg(ud, 300, msg::hit);
  api_post_msg(ud, 2000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_055, obj_launch);

}  // namespace bfx
