// A link, then the target swap: the target's figure gives way to an
// animation and the hit comes 200 ms after it is back.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/swap_link.h"

namespace bfx {
namespace {

// The caster end's key scale, written just before its track is built.
double scalestart = 0;

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const ObjId root = open_at(ud, src_x, src_y);

  scalestart = 1.5 * scale;
  swap_link(ud, root, src_x, src_y, dst_x, dst_y, scalestart, scale, "skill_37");
  api_post_msg(ud, 4200, msg::hit);
  post_shake(ud, 700, 3);
  post_shake(ud, 3600, 1);
  api_post_msg(ud, 5000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_037, obj_launch);

}  // namespace bfx
