// A flurry under a raised opening animation: "skill_26" plays 180 px above
// the launch point, on the stage root behind the backdrop, turned by the
// caster's side, with red rings there at 1; the first salvo lands at the
// launch.
#include "scripts/skill/flurry_skill.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr FlurrySkill member{.opener = Opener::raised,
                             .key = "skill_26",
                             .dy = -180,
                             .scale = 2.7,
                             .life = 1000,
                             .back = 350,
                             .rings = "halo_r",
                             .start = 0,
                             .emitter_at = -1,
                             .hit = 200,
                             .shakes = {150, -1}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  flurry_skill_launch(ud, member, src_x, src_y, dst_x, dst_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_026, obj_launch);

}  // namespace bfx
