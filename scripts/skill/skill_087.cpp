// The green stage-anchored beam: as skill_066, with the caster's side of the
// beam set 45 px further towards -x when the caster faces -x.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/stage_beam_keys.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const auto [root, S, D] = stage_keys::open(ud);
  if (S == 1) src_x -= 45;

  stage_keys::charge_animation(ud, root, "skill_87", src_x, src_y, D);
  const Keys length = stage_keys::reach(stage_keys::span(src_x, dst_x, D));
  stage_keys::beam(ud, root, S, D, src_x, src_y, dst_x,
                   {.images = stage_keys::green, .k = scale, .thick = scale, .length = length});

  api_post_msg(ud, 800, msg::hit);
  post_shake(ud, 700, 3);
  post_effect(ud, 800,
              {.x = dst_x, .y = src_y, .scale = scale, .key = "effect/eff_bo_06", .mirror = static_cast<double>(S)});
  stage_keys::explosion(ud, root, dst_x, dst_y + 200);
  post_effect(ud, 700, {.x = dst_x, .y = src_y, .scale = 0.6, .key = "halo_g"});
  api_post_msg(ud, 2300, msg::end);

  stage_keys::muzzle(ud, par_bo2_green, src_x, src_y, S, D);
}

}  // namespace

BFX_REGISTER_SKILL(skill_087, obj_launch);

}  // namespace bfx
