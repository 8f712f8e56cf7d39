// A flicker-charged beam that shows at once at full length at its hit: motes
// gather on the caster while a drifting flicker image flashes there and the
// beam head, centred on the launch point, pulses from 100; the body and the
// impact end are attached at 1000 with their length and jitter tracks
// running since 0.
#include "blocks/beam.h"
#include "blocks/flicker.h"
#include "blocks/gather.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// ("scalex", "scaley", "alpha", "roll").
constexpr Key flicker_keys[] = {
    {0, 1, {2, 2, 1.0, 0}},          {100, 1, {1.5, 1.5, 0.0, 0}},    {101, 1, {2, 2, 1, 180}},
    {150, 1, {1.5, 1.5, 0.0, 180}},  {200, 1, {3, 3, 0, 270}},        {201, 1, {3, 3, 1.0, 270}},
    {300, 1, {2.2, 2.2, 0.0, 270}},  {400, 1, {1.5, 1.5, 0.0, 180}},  {501, 1, {2, 2, 1, 180}},
    {600, 1, {1.5, 1.5, 0.0, 180}},  {650, 1, {3, 3, 1.0, 270}},      {701, 1, {3, 3, 1.0, 270}},
    {800, 1, {2.0, 2.0, 0.0, 270}},  {900, 1, {1.5, 1.5, 0.0, 0}},    {1000, 1, {2, 2, 1, 180}},
    {1100, 1, {1.5, 1.5, 0.0, 180}}, {1201, 1, {5, 3, 3.0, 270}},     {1300, 1, {2.2, 2.2, 0.0, 270}},
    {1350, 1, {2.2, 2.2, 0.0, 90}},  {1401, 1, {6, 3, 3.0, 90}},      {1500, 1, {1.5, 1.5, 1, 90}},
    {1600, 1, {1.5, 1.5, 0.0, 0}},
};
// Added to the flicker track after it has been ended and bound, while the
// head pulse track is being filled.
constexpr Key flicker_late_keys[] = {
    {601, 1, {2, 2, 1, 180}},   {700, 1, {1.5, 1.5, 0.0, 180}}, {801, 1, {3, 3, 1.0, 270}},
    {900, 1, {2.2, 2.2, 0.0, 270}}, {1000, 1, {1.5, 1.5, 0.0, 0}},
};
// ("posx", "posy"): within 20 px of the launch point, towards +x whatever
// the side.
constexpr Key drift[] = {
    {0, 1, {2, 2}},     {100, 1, {20, 1.5}}, {201, 1, {10, 2}},    {400, 1, {10, 1.5}},
    {800, 1, {20, 2.2}}, {1000, 1, {10, 2.2}}, {1300, 1, {20, 1.5}},
};

// Scales are factors of k; the head pulse track is filled in two parts.
constexpr Key head_pulse_to_500[] = {
    {0, 1, {0.2, 0.2, 1}},   {100, 1, {3.9, 3.9, 1}}, {200, 1, {1.5, 1.5, 1}},
    {300, 1, {1.5, 1.6, 1}}, {400, 1, {0.9, 0.9, 1}}, {500, 1, {1.1, 1.2, 1}},
};
constexpr Key head_pulse_from_1200[] = {
    {1200, 1, {1.3, 1.5, 1}}, {1300, 1, {0.9, 0.9, 1}}, {1400, 1, {1.0, 1.0, 1}}, {1500, 1, {1.3, 1.3, 1}},
    {1600, 1, {1.3, 1.5, 1}}, {1700, 1, {0.9, 0.9, 1}}, {1800, 1, {1.0, 1.0, 1}}, {1900, 1, {1.3, 1.3, 1}},
    {2000, 1, {2, 2, 1}},     {2100, 1, {3, 3, 0}},
};
// Each thickness key carries its value a second time, past the one name.
constexpr Key thickness[] = {
    {0, 1, {1, 1}},       {100, 1, {2, 2}},     {150, 1, {1.5, 1.5}}, {200, 1, {1.5, 1.5}},
    {400, 1, {1, 1}},     {500, 1, {1.2, 1.2}}, {600, 1, {1.1, 1.1}}, {700, 1, {1, 1}},
    {800, 1, {1.0, 1.0}}, {900, 1, {0.2, 0.2}}, {1000, 1, {0, 0}},    {1100, 1, {0, 0}},
};
constexpr Key end_pulse[] = {
    {0, 1, {0.5, 0.5}},   {100, 1, {1.7, 1.5}}, {150, 1, {1.5, 1.4}}, {200, 1, {1.4, 1.6}},
    {400, 1, {0.8, 0.9}}, {500, 1, {1.1, 1.4}}, {600, 1, {1.1, 1.4}}, {700, 1, {0.8, 0.9}},
    {800, 1, {1.0, 1.2}}, {900, 1, {0.3, 1.2}}, {1000, 1, {0.1, 3.3}}, {1100, 1, {0, 0, 0}},
};
constexpr Key shown_at_once[] = {{0, 0, {1}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double /*dst_y*/, double scale) {
  const ObjId root = open_at(ud, src_x, src_y);

  gather(ud, {.root = root,
              .content = "ustrel3",
              .animation = false,
              .near = {.count = 21, .offset_bound = 200, .scale_lo = 0.3, .scale_hi = 0.4, .attach_bound = 100,
                       .layer = 3, .bind = 100, .converge_length = 800, .fade = tight_near_fade, .late_bind = 100,
                       .late_fade = tight_late_fade},
              .far = {.count = 31, .offset_bound = 1000, .scale_lo = 0.3, .scale_hi = 0.9, .attach_bound = 100,
                      .layer = 1, .bind = 100, .converge_length = 800, .fade = tight_far_fade, .late_bind = -1,
                      .late_fade = {}}});

  post_effect(ud, 1100, {.x = src_x, .y = src_y, .scale = 0.5, .key = "halo"});
  post_effect(ud, 1000, {.x = src_x, .y = src_y, .scale = 0.6, .key = "halo"});
  post_effect(ud, 900, {.x = src_x, .y = src_y, .scale = 0.5, .key = "halo"});

  const Flicker flicker =
      flicker_image(ud, {.root = root, .image = "ustrel4", .centred = false, .centerx = 64, .centery = 64,
                         .gravityx = 68, .gravityy = 64, .attach = 100, .layer = 0, .loop = Loop::unset,
                         .keys = flicker_keys, .bind = 100});
  bind_track(ud, 100, flicker.image, {"posx", "posy"}, drift);

  const int S = api_scene_hero_launch_get_bool_side(ud);
  const int D = api_scene_hero_launch_get_side(ud);
  const double k = scale;
  const double L = (dst_x - src_x + 25.0 * D) * D;
  const double E = dst_x - src_x;

  // Beam head, centred on the launch point for either side.
  const ObjId head =
      beam_head(ud, {.first = "ustrel1", .second = "ustrel2", .form = HeadForm::centred, .x = 0, .y = 0, .side = {D, S}});
  bind_track(ud, 0, head, {"visible"}, shown_at_once);
  const TrackId pulse = api_auto_create(ud, "param");
  api_auto_param_begin(ud, pulse, {"scaley", "scalex", "alpha"});
  add_keys(ud, pulse, scaled(head_pulse_to_500, {k, k}));
  add_keys(ud, flicker.track, flicker_late_keys);
  add_keys(ud, pulse, scaled(head_pulse_from_1200, {k, k}));
  api_auto_param_end(ud, pulse);
  api_obj_bind_auto(ud, 0, head, pulse);

  // Beam body: its first two length stretches run before it is attached.
  const ObjId body = beam_body(ud, {.image = "bo2_2", .x = -25.0 * S, .y = 0, .side = {D, S}});
  api_obj_addto_obj(ud, 1000, body, root, 0);
  bind_track(ud, 0, body, {"length"}, {{0, 1, {-25.0 * S}}, {500, 1, {L}}, {1800, 1, {L}}, {1900, 1, {L + 300}}});
  bind_track(ud, 1000, body, {"scaley"}, scaled(thickness, {k, k}));

  api_obj_addto_obj(ud, 100, head, root, 3);

  // Impact end: its jitter runs from 0, so it is first seen on the target.
  const ObjId end = impact_end(ud, "bigbo4", 0, 0);
  bind_track(ud, 1000, end, {"scaley", "scalex"}, scaled(end_pulse, {k, k}));
  centre_on_content(ud, end);
  bind_track(ud, 0, end, {"visible"}, shown_at_once);
  api_obj_addto_obj(ud, 1000, end, root, 1);
  bind_track(ud, 0, end, {"posx"}, caster_jitter(E));

  const double mirror = S;
  api_post_msg(ud, 1000, msg::hit);
  post_effect(ud, 1000, {.x = dst_x, .y = src_y, .scale = 0.6 * scale, .key = "effect/eff_bo_01", .mirror = mirror});
  post_effect(ud, 1300, {.x = dst_x, .y = src_y, .scale = scale, .key = "effect/eff_bo_01", .mirror = mirror});
  post_effect(ud, 1300, {.x = dst_x, .y = src_y, .scale = 0.6, .key = "halo2hit"});
  post_effect(ud, 1200, {.x = dst_x, .y = src_y, .scale = 0.7, .key = "halo2hit", .r = 1.0, .g = 1.0, .b = 0.0});
  post_effect(ud, 1000, {.x = dst_x, .y = src_y, .scale = 0.5, .key = "halo2hit", .r = 1.0, .g = 1.0, .b = 0.0});
  post_shake(ud, 1000, 3);
  post_shake(ud, 1200, 3);
  api_post_msg(ud, 2300, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_020, obj_launch);

}  // namespace bfx
