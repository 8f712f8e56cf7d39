/*
 * Builds a charge animation, a flying wave and the track that moves the wave, and returns their
 * ids with the widths read. Widths are read after loading and before the positions that depend on
 * them; the charge's width also shifts the start of the flight.
 */
#include "blocks/wave_flight.h"

#include "blocks/track.h"

namespace bfx {

namespace {

// The same two values either way; the flag exists to keep the order in which each skill sets them.
void life_and_mirror(UserData ud, ObjId obj, int S, bool life_first) {
  if (life_first) {
    set_params(ud, obj, {{"life", -1}, {"mirror", static_cast<double>(S)}});
  } else {
    set_params(ud, obj, {{"mirror", static_cast<double>(S)}, {"life", -1}});
  }
}

}  // namespace

WaveUnit wave_flight(UserData ud, const WaveFlight& f) {
  const int S = f.side.S;
  WaveUnit out;

  out.charge = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, out.charge, f.charge, 1, 1);
  // When not asked, wc stays 0 and both charge_shift and from_shift have no effect.
  if (f.charge_width) out.wc = api_scene_obj_get_width(ud, out.charge);
  set_params(ud, out.charge,
             {{"posx", f.charge_x - S * f.charge_shift * out.wc},
              {"posy", f.charge_y},
              {"gravityx", 0},
              {"gravityy", 0},
              {"centerx", 0},
              {"centery", 0},
              {"scalex", f.charge_scale},
              {"scaley", f.charge_scale}});
  life_and_mirror(ud, out.charge, S, f.charge_life_first);
  api_obj_addto_obj(ud, f.charge_at, out.charge, f.charge_parent, f.charge_layer);

  out.wave = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, out.wave, f.wave, -1, 1);
  out.ww = api_scene_obj_get_width(ud, out.wave);
  set_params(ud, out.wave, {{"abs", 1}, {"gravityx", 0}, {"gravityy", 0}, {"centerx", 0}, {"centery", 0}});
  life_and_mirror(ud, out.wave, S, f.wave_life_first);
  const int flight_at = f.start + 200;
  api_obj_addto_obj(ud, flight_at, out.wave, f.wave_parent, 3);

  const double x0 = f.from_x - S * f.from_shift * out.wc;
  // The width term counts for S 0 alone: with to_x 600, shift 0.5 and ww 200, the wave stops at
  // 500, while for S 1 it reaches 600.
  const double xA = f.to_x - (1 - S) * f.to_shift * out.ww;
  const double tA = f.arrival;
  // Key times count from the bind, so start 1000 and arrival 300 put the arrival at 1500 and the
  // vanish at 1550.
  out.flight = bind_track(ud, flight_at, out.wave, {"posx", "posy", "scalex", "scaley"},
                          {{0, 1, {x0, f.from_y, f.from_scale, f.from_scale}},
                           {tA, 1, {xA, f.to_y, f.to_scale, f.to_scale}},
                           {tA + 50, 1, {xA + f.vanish_dx, f.to_y + f.vanish_dy, 0, 0}}});
  return out;
}

}  // namespace bfx
