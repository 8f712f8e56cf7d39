// A flurry behind a side-mirrored emblem: the emblem "skill_47" flashes
// 30 px above the caster, mirrored by its side, while the first salvo lands
// at the launch; the impact emitter and a halo2hit come at the hit, at 200.
#include "scripts/skill/flurry_skill.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr FlurrySkill member{.opener = Opener::emblem,
                             .key = "skill_47",
                             .dy = -30,
                             .scale = 1.0,
                             .mirrored = true,
                             .start = 0,
                             .emitter_at = 200,
                             .hit = 200,
                             .shakes = {200, 400}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  flurry_skill_launch(ud, member, src_x, src_y, dst_x, dst_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_047, obj_launch);

}  // namespace bfx
