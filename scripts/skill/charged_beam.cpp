/*
 * Schedules a whole charged beam in one call: objects, tracks and messages are set up together,
 * each with its own start time. The gather, charge animation and beam hang from the skill root at
 * the launch point, while the muzzle and target emitters hang from the stage root and take stage
 * coordinates. The caller's ChargedBeam picks images, rings and emitter files; the pulse tables
 * and timing here are common to the skills that use it.
 */
#include "scripts/skill/charged_beam.h"

#include "blocks/gather.h"
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "scripts/skill/caster_beam_keys.h"

namespace bfx {
namespace {

// Key times below count from this bind, so a key at 800 plays at 1300; posts and emitters add T0
// themselves to stay in step.
constexpr int T0 = 500;  // every beam track is bound here

// Scales are factors of k (the thickness of 2 x k).
constexpr Key head_pulse[] = {
    {0, 1, {0.5, 0.5, 1}},    {100, 1, {3.9, 1.4, 1}},  {200, 1, {1.3, 2.0, 1}},  {300, 1, {1.3, 1.3, 1}},
    {400, 1, {0.9, 0.9, 1}},  {500, 1, {1.1, 1.2, 1}},  {600, 1, {1.3, 1.5, 1}},  {700, 1, {0.9, 0.9, 1}},
    {800, 1, {1.0, 1.0, 1}},  {900, 1, {1.3, 1.3, 1}},  {1000, 1, {1.3, 1.3, 1}}, {1300, 1, {1.3, 1.3, 1}},
    {1500, 1, {0.2, 0.2, 0}},
};
// With k = 1.4 the factor is 2.8, so the peak of 1.8 becomes 5.04. The beam reaches zero at 1700,
// which is 2200 after launch and before "end".
constexpr Key thickness[] = {
    {0, 1, {0.5}},   {100, 1, {1.8}}, {150, 1, {1.5}},  {200, 1, {1.5}},  {400, 1, {0.9}},
    {500, 1, {1.1}}, {600, 1, {1.1}}, {700, 1, {0.9}},  {800, 1, {1.0}},  {1300, 1, {1.0}},
    {1500, 1, {0.2}}, {1700, 1, {0}}, {1800, 1, {0}},
};

}  // namespace

// The beam's length comes from x alone, so it runs level at src_y and the burst and target
// emitters use src_y too; dst_y reaches only the charge rings.
void charged_beam_launch(UserData ud, const ChargedBeam& m, double src_x, double src_y, double dst_x,
                         double dst_y) {
  // The side is needed before the root is placed, because x0 depends on it; later positions use x0
  // so that they move with the root.
  int S = api_scene_hero_launch_get_bool_side(ud);
  const double x0 = S == 1 ? src_x - 50 : src_x;
  api_post_msg(ud, 0, msg::begin);
  const ObjId root = api_my_skill_root(ud);
  set_params(ud, root, {{"posx", x0}, {"posy", src_y}});
  S = api_scene_hero_launch_get_bool_side(ud);
  const int D = api_scene_hero_launch_get_side(ud);

  // Only the near motes get a second fade, bound at 100; the far ones pass -1 and an empty track.
  gather(ud, {.root = root,
              .content = m.motes,
              .animation = false,
              .near = {.count = 11, .offset_bound = 100, .scale_lo = 0.7, .scale_hi = 2.6, .attach_bound = 50,
                       .layer = 3, .bind = 0, .converge_length = 800, .fade = tight_near_fade, .late_bind = 100,
                       .late_fade = tight_late_fade},
              .far = {.count = 31, .offset_bound = 300, .scale_lo = 3.3, .scale_hi = 3.9, .attach_bound = 50,
                      .layer = 1, .bind = 0, .converge_length = 800, .fade = tight_far_fade, .late_bind = -1,
                      .late_fade = {}}});
  const double k = 1.4;

  if (!m.charge_animation.empty()) {
    placed_animation(ud, {.parent = root,
                          .key = m.charge_animation,
                          .scalex = 1.6,
                          .scaley = 1.6,
                          .layer = 3,
                          .pin = Pin::anchor});
  }

  // D turns the signed distance into a length along the facing. From x0 = 100 to dst_x = 500 with
  // D = 1, L is 415, and the overshoot key makes it 715.
  const double L = (dst_x - x0 + 15) * D;
  // Same distance without D, so it keeps its sign as an x offset for the jitter.
  const double E = dst_x - x0 + 15;
  const Keys length{{0, 1, {0}}, {500, 1, {L}}, {800, 1, {L}}, {900, 1, {L + 300}}};
  // Multiplying head_back by -D puts the head behind the caster on either side: 20 gives -20 for D
  // = 1 and 20 for D = -1.
  caster_beam(ud, {.root = root,
                   .side = {D, S},
                   .T0 = T0,
                   .head_first = m.head_first,
                   .head_second = m.head_second,
                   .body = m.body,
                   .end = m.end,
                   .head_x = m.head_back == 0 ? 0.0 : -m.head_back * D,
                   .head_pulse = scaled(head_pulse, {k, k}),
                   .length = length,
                   .thickness = scaled_all(thickness, 2 * k),
                   .end_pulse = scaled(caster_keys::end_pulse, {k, k}),
                   .jitter = caster_jitter(E),
                   .after_head = [&] {
                     // The lambda captures locals by reference, so it must not run after this
                     // function returns.
                     charge_rings(ud, {.src_x = x0, .src_y = src_y, .dst_x = dst_x, .dst_y = dst_y, .side = {D, S},
                                       .posts = m.rings});
                   }});

  // Lands at 1000, when the length track first reaches L.
  api_post_msg(ud, T0 + 500, msg::hit);
  post_shake(ud, T0 + 400, 3);
  post_shake(ud, T0 + 800, 3);
  // Bursts at 1300, just as the length leaves L for its overshoot.
  post_effect(ud, T0 + 800, {.x = dst_x, .y = src_y, .scale = k, .key = m.burst, .mirror = static_cast<double>(S)});
  api_post_msg(ud, 2500, msg::end);

  const ObjId stage = api_mgr_root(ud);
  muzzle_emitters(ud, {.stage = stage,
                       .files = m.muzzle,
                       .src_x = x0,
                       .src_y = src_y,
                       .side = {D, S},
                       .attach = T0 + 20,
                       .bind = T0 + 1,
                       .forward_length = 700,
                       .vertical_length = 900,
                       .ring_length = 700,
                       .ring2_length = 900,
                       .all_round_length = 0,
                       .all_round_bind = 0});
  // Anything added below this return is skipped for skills without target emitters.
  if (!m.target_emitters) return;
  timed_emitter(ud, {.parent = stage, .file = "partical/par_blue_circle.xml", .x = dst_x, .y = src_y,
                     .attach = T0 + 400, .layer = 0, .bind = T0 + 400, .length = 1000});
  timed_emitter(ud, {.parent = stage, .file = "partical/par_yuanhuan .xml", .x = dst_x, .y = src_y,
                     .attach = T0 + 400, .layer = 0, .bind = T0 + 400, .length = 700});
  hurt_emitters(ud, {.stage = stage, .colour = HurtColour::blue, .x = dst_x, .y = src_y, .at = T0 + 400,
                     .length = 600, .layer = 4});
}

}  // namespace bfx
