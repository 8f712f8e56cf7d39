// A link whose caster end flickers at the skill scale itself, then the target
// swap, with the hit the moment the figure is back and no shake.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/swap_link.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const ObjId root = open_at(ud, src_x, src_y);

  // The figure is shown again at 4000 before the hit of that moment is
  // delivered, so the hurt reaction starts on a visible figure.
  swap_link(ud, root, src_x, src_y, dst_x, dst_y, scale, scale, "skill_68");
  api_post_msg(ud, 4000, msg::hit);
  api_post_msg(ud, 5200, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_068, obj_launch);

}  // namespace bfx
