// The green beam at a fixed scale: a charge emitter at the caster for 500 ms,
// then the beam, with charge rings at the caster and at the target.
#include "blocks/beam.h"
#include "blocks/emitters.h"
#include "blocks/messages.h"
#include "scripts/skill/caster_beam_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// Head pulse ("scaley", "scalex", "alpha"); the scales are multiplied by k.
constexpr Key head_pulse[] = {
    {0, 1, {0.5, 0.5, 1}},   {100, 1, {3.9, 1.4, 1}}, {200, 1, {1.5, 3.0, 1}}, {300, 1, {1.5, 1.6, 1}},
    {400, 1, {0.9, 0.9, 1}}, {500, 1, {1.1, 1.2, 1}}, {600, 1, {1.3, 1.5, 1}}, {700, 1, {0.9, 0.9, 1}},
    {800, 1, {1.0, 1.0, 1}}, {900, 1, {1.5, 1.5, 1}}, {1000, 1, {2, 2, 1}},    {1100, 1, {3, 3, 0}},
};

// Charge rings: where two fall due together the big one is posted first.
constexpr RingPost rings[] = {
    {.t = 700, .at_target = false, .key = "halo3", .scale = 0.7},
    {.t = 900, .at_target = false, .key = "halo3", .scale = 0.8},
    {.t = 900, .at_target = false, .key = "halo_l", .scale = 0.4},
    {.t = 700, .at_target = false, .key = "halo_l", .scale = 0.5},
    {.t = 1000, .at_target = false, .key = "halo_l", .scale = 0.3},
    {.t = 1500, .at_target = true, .key = "halo_l", .scale = 1},
    {.t = 1700, .at_target = true, .key = "halo_l", .scale = 0.9},
};

// The whole skill is scheduled in this one call: each step carries its own time in ms, so source
// order is not play order. The end message at 3000, for instance, is posted before the muzzle
// emitters that attach at 200.
void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId root = api_my_skill_root(ud);
  // With the root at the launch point, the beam hung on it can use head_x 0, while the emitters
  // parented to the stage need the full src_x and src_y.
  set_params(ud, root, {{"posx", src_x}, {"posy", src_y}, {"layer", 2}});
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const int D = api_scene_hero_launch_get_side(ud);
  constexpr int T0 = 500;
  // Two factors meet three columns in the head pulse, so alpha is untouched: its last key (3, 3,
  // 0) becomes (3.6, 3.6, 0).
  constexpr double k = 1.2;  // whatever the skill's scale
  // The 15 is added in stage x before the sign is applied, so the two facings differ: 100 to 400
  // with D = 1 gives 315, but 400 to 100 with D = -1 gives 285. Nothing clamps the result.
  const double L = (dst_x - src_x + 15) * D;
  // The same distance left signed in stage x, -285 in the second case, for the jitter track.
  const double E = dst_x - src_x + 15;

  const ObjId stage = api_mgr_root(ud);
  // The length 500 is a literal equal to T0; change both together or the charge no longer stops as
  // the beam starts.
  timed_emitter(ud, {.parent = stage,
                     .file = "partical/par_xuli.xml",
                     .x = src_x,
                     .y = src_y,
                     .attach = 0,
                     .layer = 4,
                     .bind = 0,
                     .length = 500});

  const Key length[] = {{0, 1, {0}}, {500, 1, {L}}};
  caster_beam(ud, {.root = root,
                   .side = {D, S},
                   .T0 = T0,
                   .head_first = "green3",
                   .head_second = "green4",
                   .body = "green6",
                   .end = "green5",
                   .head_x = 0,
                   .head_sizes_first = true,  // the head asks both sizes, then sets its parameters
                   .head_pulse = scaled(head_pulse, {k, k}),
                   .length = length,
                   .thickness = scaled(caster_keys::short_thickness, {k, k}),
                   .end_pulse = scaled(caster_keys::end_pulse, {k, k}),
                   .jitter = caster_jitter(E),
                   .after_head = [&] {
                     // The lambda captures locals by reference, so it must run before obj_launch
                     // returns. T0 is not passed on, so moving it leaves the times in rings as
                     // they are.
                     charge_rings(
                         ud, {.src_x = src_x, .src_y = src_y, .dst_x = dst_x, .dst_y = dst_y, .side = {D, S}, .posts = rings});
                   }});

  // Hit falls at 1000, between the shakes at 900 and 1100. These follow T0; the end message does
  // not.
  api_post_msg(ud, T0 + 500, msg::hit);
  post_shake(ud, T0 + 400, 3);
  post_shake(ud, T0 + 600, 3);
  post_effect(ud, T0 + 700,
              {.x = dst_x, .y = dst_y, .scale = k, .key = "effect/eff_bo_06", .mirror = static_cast<double>(S)});
  api_post_msg(ud, 3000, msg::end);

  muzzle_emitters(ud, {.stage = stage,
                       .files = par_bo_1,
                       .src_x = src_x,
                       .src_y = src_y,
                       .side = {D, S},
                       .attach = 200,
                       .bind = 200,
                       .forward_length = 500,
                       .vertical_length = 500});
  timed_emitter(ud, {.parent = stage,
                     .file = "partical/par_l_circle.xml",
                     .x = dst_x,
                     .y = dst_y,
                     .attach = T0 + 500,
                     .layer = 3,
                     .bind = T0 + 500,
                     .length = 1000});
  // Timed with the burst effect at 1200, 200 ms after the circle emitter that accompanies the hit.
  timed_emitter(ud, {.parent = stage,
                     .file = "partical/par_l_yuanhuan.xml",
                     .x = dst_x,
                     .y = dst_y,
                     .attach = T0 + 700,
                     .layer = 3,
                     .bind = T0 + 700,
                     .length = 700});
}

}  // namespace

BFX_REGISTER_SKILL(skill_081, obj_launch);

}  // namespace bfx
