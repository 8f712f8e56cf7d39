// The stage-anchored beam at twice the skill's scale, opened by a ring at the
// caster; its body is twice as thick again.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/stage_beam_keys.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double /*dst_y*/, double scale) {
  scale *= 2;
  const auto [root, S, D] = stage_keys::open(ud);
  post_effect(ud, 600, {.x = src_x, .y = src_y, .scale = scale, .key = "halo2"});
  post_effect(ud, 800, {.x = dst_x, .y = src_y, .scale = scale, .key = "halo2hit", .r = 1.5, .g = 1.5, .b = 1.0});

  const Keys length = stage_keys::reach(stage_keys::span(src_x, dst_x, D));
  stage_keys::beam(
      ud, root, S, D, src_x, src_y, dst_x,
      {.images = stage_keys::pohuaiguangxian, .k = scale, .thick = 2 * scale, .length = length, .end_last = 850});

  api_post_msg(ud, 800, msg::hit);
  post_shake(ud, 800, 3);
  post_effect(ud, 800,
              {.x = dst_x, .y = src_y, .scale = scale, .key = "effect/eff_bo_03", .mirror = static_cast<double>(S)});
  api_post_msg(ud, 1600, msg::end);

  stage_keys::muzzle(ud, par_bo2, src_x, src_y, S, D);
}

}  // namespace

BFX_REGISTER_SKILL(skill_045, obj_launch);

}  // namespace bfx
