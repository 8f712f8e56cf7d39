// The stage-anchored beam after a charge animation, with an explosion
// animation at the target and the shake before the beam arrives.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/stage_beam_keys.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const auto [root, S, D] = stage_keys::open(ud);

  stage_keys::charge_animation(ud, root, "skill_49", src_x, src_y, D);
  const Keys length = stage_keys::reach(stage_keys::span(src_x, dst_x, D));
  stage_keys::beam(ud, root, S, D, src_x, src_y, dst_x,
                   {.images = stage_keys::pohuaiguangxian, .k = scale, .thick = scale, .length = length});

  api_post_msg(ud, 800, msg::hit);
  post_shake(ud, 700, 3);
  post_effect(
      ud, 800,
      {.x = dst_x, .y = dst_y - 100, .scale = scale, .key = "effect/eff_bo_03", .mirror = static_cast<double>(S)});
  stage_keys::explosion(ud, root, dst_x, dst_y + 20);
  post_effect(ud, 700, {.x = dst_x, .y = dst_y - 50, .scale = 0.6, .key = "halo2hit"});
  api_post_msg(ud, 2300, msg::end);

  stage_keys::muzzle(ud, par_bo2, src_x, src_y, S, D);
}

}  // namespace

BFX_REGISTER_SKILL(skill_066, obj_launch);

}  // namespace bfx
