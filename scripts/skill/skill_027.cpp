// The stage-anchored beam without a charge animation, opened by a ring at the
// caster; the body overshoots the target by 300 px after holding at it.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/stage_beam_keys.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double /*dst_y*/, double scale) {
  const auto [root, S, D] = stage_keys::open(ud);
  post_effect(ud, 600, {.x = src_x, .y = src_y, .scale = scale, .key = "halo2"});
  post_effect(ud, 800, {.x = dst_x, .y = src_y, .scale = scale, .key = "halo2hit", .r = 1.5, .g = 1.5, .b = 1.0});

  const double L = stage_keys::span(src_x, dst_x, D);
  const Key length[] = {{0, 1, {0}}, {200, 1, {L}}, {350, 1, {L}}, {550, 1, {L + 300}}};
  stage_keys::beam(ud, root, S, D, src_x, src_y, dst_x,
                   {.images = stage_keys::pohuaiguangxian, .k = scale, .thick = scale, .length = length});

  api_post_msg(ud, 800, msg::hit);
  post_shake(ud, 800, 1);
  post_effect(ud, 800,
              {.x = dst_x, .y = src_y, .scale = scale, .key = "effect/eff_bo_01", .mirror = static_cast<double>(S)});
  api_post_msg(ud, 1600, msg::end);

  stage_keys::muzzle(ud, par_bo2, src_x, src_y, S, D);
}

}  // namespace

BFX_REGISTER_SKILL(skill_027, obj_launch);

}  // namespace bfx
