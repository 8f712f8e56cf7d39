// A flicker-charged beam: a looped charge animation plays at the caster while
// two flicker images flash over it; at 450 the beam starts, its body reaches
// the target at the hit, and its impact end comes to rest 50 px past where a
// plain caster-anchored beam would put it.
#include "blocks/beam.h"
#include "blocks/flicker.h"
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "blocks/placed_animation.h"
#include "scripts/skill/caster_beam_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// ("scalex", "scaley", "alpha", "roll"), in the order the keys are added: the
// fade key at 503 comes before the flash that begins at 501.
constexpr Key first_flicker[] = {
    {0, 1, {3.0, 3.0, 0.5, 0}},     {100, 1, {2.0, 2.0, 0.0, 0}},   {101, 1, {3.0, 3.0, 0.5, 180}},
    {200, 1, {2.0, 2.0, 0.0, 180}}, {201, 1, {3.0, 3.0, 0.5, 270}}, {300, 1, {3.0, 3.0, 0.0, 270}},
    {301, 1, {2.0, 2.0, 0.5, 270}}, {400, 1, {3.4, 3.0, 0.0, 270}}, {401, 1, {2.0, 2.0, 0.5, 180}},
    {503, 1, {2.3, 2.3, 0.0, 180}}, {501, 1, {4.3, 3.3, 0.5, 400}}, {601, 1, {2.3, 2.3, 0.0, 400}},
    {700, 1, {2.4, 3.4, 0.5, 0}},   {800, 1, {2.0, 3.0, 0.0, 0}},   {801, 1, {3.0, 3.0, 0.5, 180}},
    {805, 1, {2.0, 2.0, 0.0, 180}},
};
// The two keys at 601 cut the flash from 501 off.
constexpr Key second_flicker[] = {
    {0, 1, {3.4, 3.4, 1.0, 0}},       {100, 1, {2.4, 2.4, 0.0, 0}},     {101, 1, {3.4, 3.4, 1.0, 270}},
    {200, 1, {2.3, 2.3, 0.0, 270}},   {201, 1, {3.35, 3.35, 1.0, 90}},  {300, 1, {3.35, 3.35, 0.0, 90}},
    {301, 1, {2.35, 2.35, 1.0, 270}}, {400, 1, {3.4, 3.4, 0.0, 270}},   {401, 1, {2.3, 2.3, 1.0, 90}},
    {500, 1, {2.3, 2.3, 0.0, 90}},    {501, 1, {4.3, 3.3, 1.0, 180}},   {601, 1, {2.3, 2.3, 1.0, 180}},
    {601, 1, {2.4, 1.4, 0.0, 93}},    {700, 1, {2.4, 2.4, 0.0, 93}},    {701, 1, {3.4, 3.4, 1.0, 270}},
    {705, 1, {3.9, 3.9, 0.0, 270}},   {805, 1, {2.3, 2.3, 1.0, 270}},   {806, 1, {3.3, 3.3, 0.0, 180}},
    {903, 1, {2.3, 2.3, 1.0, 180}},   {904, 1, {3.4, 3.4, 0.0, 90}},    {1001, 1, {2.3, 2.3, 0.0, 90}},
    {1003, 1, {2.4, 2.4, 1.0, 270}},  {1101, 1, {3.4, 3.4, 0.0, 270}},  {1103, 1, {1.4, 1.4, 0.7, 0}},
    {1105, 1, {1.8, 1.8, 0.0, 0}},
};

// Scales are factors of k.
constexpr Key head_pulse[] = {
    {0, 1, {0.5, 0.5, 1}},   {100, 1, {3.9, 1.4, 1}}, {200, 1, {1.5, 3.0, 1}},  {300, 1, {1.5, 1.6, 1}},
    {400, 1, {0.9, 0.9, 1}}, {500, 1, {2, 2, 1}},     {600, 1, {1.3, 1.5, 1}},  {700, 1, {0.9, 0.9, 1}},
    {800, 1, {1.0, 1.0, 1}}, {900, 1, {1.5, 1.5, 1}}, {1000, 1, {2, 2, 1}},     {1100, 1, {0.1, 0.1, 0}},
};
void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double /*dst_y*/, double scale) {
  const int S = api_scene_hero_launch_get_bool_side(ud);
  double launch_x = S == 1 ? src_x - 40 : src_x;
  const double x0 = launch_x;
  const ObjId root = open_at(ud, x0, src_y);
  const int D = api_scene_hero_launch_get_side(ud);
  scale = 1;  // every scale of this skill is the same at any skill scale
  const double k = scale;

  placed_animation(ud, {.parent = root,
                        .key = "skill_10",
                        .scalex = 1.5,
                        .scaley = 1.5,
                        .life = 1000,
                        .plays = -1,
                        .layer = 1,
                        .pin = Pin::anchor});
  const int T0 = 450;

  const double mirror = S;
  post_effect(ud, 500, {.x = x0, .y = src_y, .scale = 0.5, .key = "halo", .mirror = mirror});
  post_effect(ud, 700, {.x = x0, .y = src_y, .scale = 0.6, .key = "halo", .mirror = mirror});
  post_effect(ud, 900, {.x = x0, .y = src_y, .scale = 0.5, .key = "halo", .mirror = mirror});
  post_effect(ud, 1200,
              {.x = dst_x, .y = src_y, .scale = 0.6, .key = "halo2hit", .mirror = mirror, .r = 1.5, .g = 1.5, .b = 1.0});
  post_effect(ud, 1100,
              {.x = dst_x, .y = src_y, .scale = 0.7, .key = "halo2hit", .mirror = mirror, .r = 1.0, .g = 1.0, .b = 0.6});
  post_effect(ud, 900,
              {.x = dst_x, .y = src_y, .scale = 0.5, .key = "halo2hit", .mirror = mirror, .r = 1.3, .g = 1.3, .b = 0.8});

  flicker_image(ud, {.root = root, .image = "fenrak_5", .centred = true, .centerx = 0, .centery = 0, .gravityx = 0,
                     .gravityy = 0, .attach = 200, .layer = 1, .loop = Loop::once, .keys = first_flicker, .bind = 400});
  flicker_image(ud, {.root = root, .image = "fenrak_5", .centred = true, .centerx = 0, .centery = 0, .gravityx = 0,
                     .gravityy = 0, .attach = 200, .layer = 1, .loop = Loop::once, .keys = second_flicker, .bind = 500});

  const double L = (dst_x - x0 + 15) * D;
  const Keys length{{0, 1, {0}}, {400, 1, {L}}};
  // The jitter keys count from the launch x moved once more, 50 px back, so
  // the impact end rests 50 px further along the facing direction.
  launch_x = x0 - 50.0 * D;
  const double E = dst_x - launch_x + 15;
  caster_beam(ud, {.root = root,
                   .side = {D, S},
                   .T0 = T0,
                   .head_first = "fenrak_1",
                   .head_second = "fenrak_2",
                   .body = "fenrak_3",
                   .end = "fenrak_4",
                   .head_x = 0,
                   .head_pulse = scaled(head_pulse, {k, k}),
                   .length = length,
                   .thickness = scaled(caster_keys::short_thickness, {k, k}),
                   .end_pulse = scaled(caster_keys::end_pulse, {k, k}),
                   .jitter = caster_jitter(E),
                   .after_head = {}});

  const ObjId stage = api_mgr_root(ud);
  one_shot(ud, stage, {.key = "hit6", .x = dst_x, .y = src_y, .scalex = 1.6, .scaley = 1.6, .at = T0 + 400});

  api_post_msg(ud, T0 + 400, msg::hit);
  post_shake(ud, T0 + 400, 3);
  post_effect(ud, T0 + 400, {.x = dst_x, .y = src_y, .scale = k, .key = "effect/eff_bo_01", .mirror = mirror});
  post_effect(ud, T0 + 600, {.x = dst_x, .y = src_y, .scale = k, .key = "effect/eff_bo_01", .mirror = mirror});
  api_post_msg(ud, 3000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_010, obj_launch);

}  // namespace bfx
