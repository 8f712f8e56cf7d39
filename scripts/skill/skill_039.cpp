// A flurry after an opening animation at the caster: "skill_39" plays
// once there while five salvos of impacts rain on the target from 200.
#include "scripts/skill/flurry_skill.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr FlurrySkill member{.opener = Opener::at_caster,
                             .key = "skill_39",
                             .dy = 0,
                             .scale = 2.5,
                             .life = 1200,
                             .start = 200,
                             .emitter_at = -1,
                             .hit = 400,
                             .shakes = {400, 700}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  flurry_skill_launch(ud, member, src_x, src_y, dst_x, dst_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_039, obj_launch);

}  // namespace bfx
