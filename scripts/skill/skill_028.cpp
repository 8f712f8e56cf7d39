// The target swarm: looped motes gather onto a point 100 px above the target
// from 500 to 1000, with four pairs of halo and burst effects around that
// point and a ring emitter spraying at it.
#include "blocks/emitters.h"
#include "blocks/gather.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// Each mote flies into the swarm centre in 500 ms while its scale goes to
// 1.0 and it fades out.
constexpr MoteKey swarm_fade[] = {{0, true, 0, 0, 1.0}, {500, false, 1.0, 1.0, 0.0}};

constexpr MoteSet swarm_set(double scale_lo, double scale_hi, int layer) {
  return {.count = 51, .offset_bound = 400, .scale_lo = scale_lo, .scale_hi = scale_hi, .attach_bound = 2000,
          .layer = layer, .bind = 500, .converge_length = 500, .fade = swarm_fade, .late_bind = -1,
          .late_fade = {}};
}

// The effect pairs around the swarm centre: (dx, dy) from the hurt point,
// then the scales of halo2 and of the burst.
struct Pair {
  int t;
  double dx, dy;
  double halo_scale, burst_scale;
};
constexpr Pair pairs[] = {
    {600, -80, -100, 0.8, 1.5},
    {700, 40, -60, 0.8, 1.6},
    {800, 0, -140, 1.0, 1.4},
    {1000, 0, -100, 1.2, 1.7},
};

void obj_launch(UserData ud, double /*src_x*/, double /*src_y*/, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, dst_x, dst_y - 100);
  gather(ud, {.root = root,
              .content = "skill_28",
              .animation = true,
              .near = swarm_set(0.5, 2.0, 3),
              .far = swarm_set(0.1, 0.5, 1)});

  for (const Pair& p : pairs) {
    post_effect(ud, p.t, {.x = dst_x + p.dx, .y = dst_y + p.dy, .scale = p.halo_scale, .key = "halo2"});
    post_effect(ud, p.t, {.x = dst_x + p.dx, .y = dst_y + p.dy, .scale = p.burst_scale, .key = "effect/eff_bo_03"});
  }

  timed_emitter(ud, {.parent = root, .file = "partical/par_zi1_quan.xml", .x = 0, .y = 0, .attach = 600,
                     .layer = 0, .bind = 600, .length = 1000});

  api_post_msg(ud, 1000, msg::hit);
  post_shake(ud, 700, 3);
  api_post_msg(ud, 2250, msg::end);
}

// obj_init does nothing here.
constexpr SkillScript script{.obj_preload = &skill_preload, .obj_init = skill_nothing, .obj_launch = &obj_launch};
}  // namespace

BFX_SCRIPTS(skill_028) { registry.add("skill/skill_028", script); }

}  // namespace bfx
