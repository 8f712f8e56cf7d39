// Four waves at once from four points above the caster, meeting at the
// target at 1000.
#include "blocks/messages.h"
#include "scripts/skill/multi_wave.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  api_post_msg(ud, 0, msg::begin);
  const int D = api_scene_hero_launch_get_side(ud);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  multi_wave::waves(ud, D, S, src_x, src_y, dst_x, dst_y, scale);
  api_post_msg(ud, 1200, msg::hit);
  post_shake(ud, 1000, 3);
  api_post_msg(ud, 4000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_074, obj_launch);

}  // namespace bfx
