// A link from the caster to the target with two hit effects at the target.
#include "blocks/link.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const ObjId root = open_at(ud, src_x, src_y);
  post_effect(ud, 900, {.x = dst_x, .y = dst_y, .scale = scale, .key = "halo2hit"});

  const double scalestart = 1.5 * scale;  // the caster end's key scale
  const LinkKeys keys = standard_link_keys(scalestart, scale, 0.2, 0.8);
  link(ud, {.root = root, .end_image = "heimofa_1", .strip_image = "heimofa_2", .src_x = src_x, .src_y = src_y,
            .dst_x = dst_x, .dst_y = dst_y, .keys = &keys});

  post_effect(ud, 1000, {.x = dst_x, .y = dst_y, .scale = 1.0, .key = "effect/eff_bo_03"});
  api_post_msg(ud, 1500, msg::hit);
  post_shake(ud, 800, 3);
  api_post_msg(ud, 2500, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_051, obj_launch);

}  // namespace bfx
