// The beam at the skill's scale: head at the caster, body grown to the target
// in 500 ms, impact end jittering 15 px past it, and the target shoved back.
#include "blocks/beam.h"
#include "blocks/emitters.h"
#include "blocks/messages.h"
#include "scripts/skill/caster_beam_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// Head pulse ("scaley", "scalex", "alpha"); the scales are multiplied by k.
constexpr Key head_pulse[] = {
    {0, 1, {0.5, 0.5, 1}},   {100, 1, {3.9, 1.4, 1}},   {200, 1, {1.5, 3.0, 1}}, {300, 1, {1.5, 1.6, 1}},
    {400, 1, {0.9, 0.9, 1}}, {500, 1, {1.1, 1.2, 0.9}}, {600, 1, {1.3, 1.5, 1}}, {700, 1, {0.9, 0.9, 0.9}},
    {800, 1, {1.0, 1.0, 1}}, {900, 1, {1.5, 1.5, 1}},   {1000, 1, {2, 2, 0.8}},  {1100, 1, {3, 3, 0}},
};

// Thickness ("scaley"), multiplied by 2k.
constexpr Key thickness[] = {
    {0, 1, {0.5}},   {100, 1, {1.8}}, {150, 1, {1.5}}, {200, 1, {1.5}},  {400, 1, {0.9}}, {500, 1, {1.1}},
    {600, 1, {1.1}}, {700, 1, {0.9}}, {800, 1, {1.0}}, {1300, 1, {0.2}}, {1400, 1, {0}},  {1500, 1, {0}},
};

// Push-back offsets along the facing direction.
constexpr Key push[] = {{0, 1, {0}}, {300, 1, {50}}, {350, 1, {0}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double /*dst_y*/, double scale) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const int D = api_scene_hero_launch_get_side(ud);
  constexpr int T0 = 0;
  const double k = scale;
  const double L = (dst_x - src_x + 15) * D;
  const double E = dst_x - src_x + 15;  // not turned by D: the end rests 15 px past dst_x either way

  const Key length[] = {{0, 1, {0}}, {500, 1, {L}}, {900, 1, {L}}, {1200, 1, {L + 300}}};
  caster_beam(ud, {.root = root,
                   .side = {D, S},
                   .T0 = T0,
                   .head_first = "bigbo1",
                   .head_second = "bigbo2",
                   .body = "bigbo3",
                   .end = "bigbo4",
                   .head_x = 0,
                   .head_sizes_first = true,  // the head asks both sizes, then sets its parameters
                   .head_pulse = scaled(head_pulse, {k, k}),
                   .length = length,
                   .thickness = scaled(thickness, {2 * k}),
                   .end_pulse = scaled(caster_keys::end_pulse, {1.5 * k, 1.5 * k}),
                   .jitter = caster_jitter(E),
                   .after_head = {}});

  push_back(
      ud,
      {.target_root = api_my_skill_positive_hero_root(ud), .dst_x = dst_x, .side = {D, S}, .bind = T0 + 500, .offsets = push});

  api_post_msg(ud, T0 + 600, msg::hit);
  post_shake(ud, T0 + 550, 3);
  post_effect(ud, 700, {.x = dst_x, .y = src_y, .scale = 0.4, .key = "halo2hit"});
  post_effect(ud, 50, {.x = src_x, .y = src_y, .scale = 0.2, .key = "halo2hit"});
  post_effect(ud, T0 + 800,
              {.x = dst_x, .y = src_y, .scale = scale, .key = "effect/eff_bo_01", .mirror = static_cast<double>(S)});
  api_post_msg(ud, 2000, msg::end);

  const ObjId stage = api_mgr_root(ud);
  muzzle_emitters(ud, {.stage = stage,
                       .files = par_bo,
                       .src_x = src_x,
                       .src_y = src_y,
                       .side = {D, S},
                       .attach = 20,
                       .bind = 1,
                       .forward_length = 800,
                       .vertical_length = 800,
                       .ring_length = 800});
  hurt_emitters(
      ud,
      {.stage = stage, .colour = HurtColour::red, .x = dst_x, .y = src_y, .at = T0 + 500, .length = 600, .layer = 4});
}

}  // namespace

BFX_REGISTER_SKILL(skill_001, obj_launch);

}  // namespace bfx
