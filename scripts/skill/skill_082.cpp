// A charged caster-anchored beam: motes gather on the caster for 500 ms, then
// a beam with its head set 50 px back reaches the target, holds, overshoots
// and fades while two big rings burst and the muzzle emitters spray.
#include "scripts/skill/charged_beam.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// Two big rings at the launch point.
constexpr RingPost rings[] = {
    {.t = 700, .at_target = false, .key = "halo2hit_zi", .scale = 0.7},
    {.t = 900, .at_target = false, .key = "halo2hit_zi", .scale = 0.8},
};

constexpr ChargedBeam member{.motes = "dibao",
                             .charge_animation = "",
                             .head_first = "pohuaiguangxian3",
                             .head_second = "pohuaiguangxian5",
                             .body = "shenti",
                             .end = "pohuaiguangxian1",
                             .head_back = 50,
                             .rings = rings,
                             .burst = "effect/eff_bo_03",
                             .muzzle = par_bo2_zi,
                             .target_emitters = false};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  charged_beam_launch(ud, member, src_x, src_y, dst_x, dst_y);
}

}  // namespace

BFX_REGISTER_SKILL(skill_082, obj_launch);

}  // namespace bfx
