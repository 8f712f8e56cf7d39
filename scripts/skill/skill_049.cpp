// The stage-anchored beam after a charge animation; the body holds at the
// target, then overshoots it by 300 px over 500 ms.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/stage_beam_keys.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double /*dst_y*/, double scale) {
  const auto [root, S, D] = stage_keys::open(ud);

  stage_keys::charge_animation(ud, root, "skill_49", src_x, src_y, D);
  post_effect(ud, 800, {.x = dst_x, .y = src_y, .scale = scale, .key = "halo2hit", .r = 1.5, .g = 1.5, .b = 1.0});

  const double L = stage_keys::span(src_x, dst_x, D);
  const Key length[] = {{0, 1, {0}}, {200, 1, {L}}, {300, 1, {L}}, {800, 1, {L + 300}}};
  stage_keys::beam(ud, root, S, D, src_x, src_y, dst_x,
                   {.images = stage_keys::pohuaiguangxian, .k = scale, .thick = scale, .length = length});

  api_post_msg(ud, 800, msg::hit);
  post_shake(ud, 800, 3);
  post_effect(ud, 800,
              {.x = dst_x, .y = src_y, .scale = scale, .key = "effect/eff_bo_03", .mirror = static_cast<double>(S)});
  api_post_msg(ud, 2500, msg::end);

  stage_keys::muzzle(ud, par_bo2, src_x, src_y, S, D);
}

}  // namespace

BFX_REGISTER_SKILL(skill_049, obj_launch);

}  // namespace bfx
