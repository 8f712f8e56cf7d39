// A flurry behind an emblem: the emblem "skill_40" flashes 30 px above the
// caster while five salvos of impacts rain on the target from 200, with the
// impact emitter and a halo2hit at the hit.
#include "scripts/skill/flurry_skill.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr FlurrySkill member{.opener = Opener::emblem,
                             .key = "skill_40",
                             .dy = -30,
                             .scale = 1.2,
                             .mirrored = false,
                             .start = 200,
                             .emitter_at = 400,
                             .hit = 400,
                             .shakes = {300, 700}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  flurry_skill_launch(ud, member, src_x, src_y, dst_x, dst_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_040, obj_launch);

}  // namespace bfx
