// What the wave volleys (skill_005, skill_080) share: 21 wave units, each at
// its own drawn point beside the launch point and its own drawn moment in the
// first second, and the ring emitter at the target. Each skill file holds its
// own messages, in its own order.
#pragma once

#include <string_view>

#include "blocks/ring_emitter.h"
#include "blocks/wave_flight.h"
#include "battlefx/host/api.h"

namespace bfx::volley {

inline constexpr int units = 21;

// A member's row: what differs in its units.
struct Member {
  double ox_high = 0;            // ox drawn as a whole number from 0 to this
  std::string_view charge{};     // charge animation key
  std::string_view wave{};       // flying wave key
  double charge_shift = 0;       // the charge animation stands S*charge_shift*wc left of its point
  double from_shift = 0;         // the wave starts S*from_shift*wc left of (src_x + ox, src_y + oy)
  double to_shift = 0;           // arrival and vanish x are (1 - S)*to_shift*ww short of dst_x
  int arrival = 0;               // ms from the flight's bind to the arrival key
  std::string_view ring_file{};  // the ring emitter at the hurt point
};

// The skill root at the launch point, S read right after it.
struct Opening {
  ObjId root;
  int S = 0;
};

// For i = 0 to 20: draw ox, oy, t (whole numbers), k0 and kA (real), then
// build the unit: its charge animation at root + (ox - S*shift*wc, oy) at t on
// layer 2, its wave from t + 200, flying to 20 px left of and above its
// vanish point by the arrival key and sliding onto it in 50 ms. The signed
// side is not read: the flight takes S only.
inline void wave_units(UserData ud, const Member& m, const Opening& o, double src_x, double src_y, double dst_x,
                       double dst_y) {
  for (int i = 0; i < units; ++i) {
    const double ox = script_random(ud, 0, m.ox_high);
    const double oy = script_random(ud, -50, 50);
    const double t = script_random(ud, 0, 1000);
    const double k0 = script_random(ud, 0.8, 1.1);
    const double kA = script_random(ud, 1.1, 2.1);
    const int start = static_cast<int>(t);
    wave_flight(ud, {.side = {.D = 1, .S = o.S},
                     .charge_parent = o.root,
                     .charge = m.charge,
                     .charge_x = ox,
                     .charge_y = oy,
                     .charge_shift = m.charge_shift,
                     .charge_width = true,
                     .charge_scale = k0,
                     .charge_layer = 2,
                     .charge_at = start,
                     .charge_life_first = false,
                     .wave_parent = o.root,
                     .wave = m.wave,
                     .start = start,
                     .wave_life_first = true,
                     .from_x = src_x + ox,
                     .from_y = src_y + oy,
                     .from_shift = m.from_shift,
                     .from_scale = k0,
                     .to_x = dst_x - 20,
                     .to_y = dst_y - 20 + oy,
                     .to_shift = m.to_shift,
                     .to_scale = kA,
                     .arrival = m.arrival,
                     .vanish_dx = 20,
                     .vanish_dy = 20});
  }
}

// The ring emitter at the hurt point, on layer 0 of the stage root, spraying
// from 700 to 1700.
inline void ring(UserData ud, const Member& m, ObjId stage, double dst_x, double dst_y) {
  ring_emitter(ud, {.parent = stage, .file = m.ring_file, .x = dst_x, .y = dst_y, .at = 700, .layer = 0});
}

}  // namespace bfx::volley
