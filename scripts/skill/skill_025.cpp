// Four waves beside the clone trio: three copies of the caster step out to
// either side, stand there while the waves fly from above the caster and
// above their rest points, and glide back fading.
#include "blocks/figure.h"
#include "blocks/messages.h"
#include "scripts/skill/multi_wave.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  api_post_msg(ud, 0, msg::begin);
  const int D = api_scene_hero_launch_get_side(ud);
  const int S = api_scene_hero_launch_get_bool_side(ud);

  // Copies of the whole hero root, shown at the skill scale in stage
  // coordinates whatever the root's own visibility and scale.
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  clone_trio(ud, {.figure = hero,
                  .parent = api_mgr_root(ud),
                  .bx = src_x,
                  .by = src_y,
                  .side = {D, S},
                  .setup = [scale](UserData u, ObjId clone) {
                    api_scene_obj_set_param(u, clone, "scalex", scale);
                    api_scene_obj_set_param(u, clone, "abs", 1);
                    api_scene_obj_set_param(u, clone, "scaley", scale);
                  }});

  multi_wave::waves(ud, D, S, src_x, src_y, dst_x, dst_y, scale);
  api_post_msg(ud, 1300, msg::hit);
  post_shake(ud, 1000, 3);
  api_post_msg(ud, 4000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_025, obj_launch);

}  // namespace bfx
