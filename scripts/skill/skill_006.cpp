// A charged caster-anchored beam: motes gather on the caster with a charge
// animation for 500 ms, then the beam reaches the target, holds, overshoots
// and fades while charge rings burst and emitters spray at both ends.
#include "scripts/skill/charged_beam.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// Big and small rings: at each moment the big ring is posted first.
constexpr RingPost rings[] = {
    {.t = 700, .at_target = false, .key = "halo2", .scale = 0.7},
    {.t = 900, .at_target = false, .key = "halo2", .scale = 0.8},
    {.t = 900, .at_target = false, .key = "halo_b", .scale = 0.4},
    {.t = 700, .at_target = false, .key = "halo_b", .scale = 0.5},
    {.t = 1000, .at_target = false, .key = "halo_b", .scale = 0.3},
    {.t = 1500, .at_target = true, .key = "halo_b", .scale = 1},
    {.t = 1700, .at_target = true, .key = "halo_b", .scale = 0.9},
};

constexpr ChargedBeam member{.motes = "vollimsar1",
                             .charge_animation = "skill_6",
                             .head_first = "chaojibo_1",
                             .head_second = "chaojibo_2",
                             .body = "bo2",
                             .end = "bo1",
                             .head_back = 0,
                             .rings = rings,
                             .burst = "effect/eff_bo_05",
                             .muzzle = par_bo1,
                             .target_emitters = true};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  charged_beam_launch(ud, member, src_x, src_y, dst_x, dst_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_006, obj_launch);

}  // namespace bfx
