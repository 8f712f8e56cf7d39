// The wave flight: one wave unit, a charge animation played once by its
// start point and a looped flying wave that shows up 200 ms after the unit's
// start, flies in a straight line to its arrival point while its scale
// changes to the arrival scale, then moves on to its vanish point in 50 ms
// while it shrinks to 0, and stays there, invisible.
#pragma once

#include <string_view>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// Made in this order:
// 1. charge animation: create "animation", load (plays 1, flag 1), ask its
//    width wc (unless told not to); "posx" charge_x - S*charge_shift*wc,
//    "posy" charge_y; "gravityx", "gravityy", "centerx", "centery" 0;
//    "scalex", "scaley"; "mirror" S; "life" -1 (or "life" before "mirror");
//    attached to its parent at charge_at on charge_layer.
// 2. flying wave: create "animation", load (plays -1, flag 1), ask its width
//    ww; "abs" 1; "gravityx", "gravityy", "centerx", "centery" 0; "mirror"
//    S; "life" -1 (or "life" before "mirror"); attached to its parent at
//    start + 200 on layer 3.
// 3. flight track ("posx", "posy", "scalex", "scaley"), every key mode 1:
//    0: (from_x - S*from_shift*wc, from_y, from_scale x2);
//    arrival: (xA, to_y, to_scale x2) with xA = to_x - (1 - S)*to_shift*ww;
//    arrival + 50: (xA + vanish_dx, to_y + vanish_dy, 0, 0); bound to the
//    wave at start + 200, right after its attachment.
struct WaveFlight {
  Side side{};  // S: "mirror" of both animations, and the 0/1 of the width terms

  ObjId charge_parent{};            // skill root (posx, posy relative to it) or stage root
  std::string_view charge{};        // charge animation key
  double charge_x = 0;              // "posx" before the width term
  double charge_y = 0;              // "posy"
  double charge_shift = 0;          // "posx" moved by -S * charge_shift * wc (0.5: half its width)
  bool charge_width = true;         // wc asked right after loading (qigongbo asks none)
  double charge_scale = 1.2;        // "scalex" and "scaley"
  int charge_layer = 2;             // the charge parent's layer
  int charge_at = 0;                // ms; attached (the unit's start in all but one member)
  bool charge_life_first = false;   // "life" set before "mirror"

  ObjId wave_parent{};              // skill root or stage root; the wave is "abs" 1 either way
  std::string_view wave{};          // flying wave animation key
  int start = 0;                    // ms; the unit's start: the wave attached and its flight bound at start + 200
  bool wave_life_first = false;     // "life" set before "mirror"

  double from_x = 0;                // the flight's start point (stage), before the width term
  double from_y = 0;                // px, stage, as from_x
  double from_shift = 0;            // start x moved by -S * from_shift * wc
  double from_scale = 1;            // "scalex" and "scaley" at 0
  double to_x = 0;                  // the arrival point (stage), before the width term
  double to_y = 0;                  // px, stage, as to_x
  double to_shift = 0.5;            // arrival and vanish x moved by -(1 - S) * to_shift * ww
  double to_scale = 2;              // "scalex" and "scaley" at the arrival
  int arrival = 300;                // tA, ms from the flight's bind; the vanish key at tA + 50
  double vanish_dx = 0;             // the vanish point from the arrival point
  double vanish_dy = 0;             // px, as vanish_dx
};

// What a wave flight made.
struct WaveUnit {
  ObjId charge{};    // the charge animation
  ObjId wave{};      // the flying wave
  TrackId flight{};  // the wave's flight track
  double wc = 0;     // px; the charge's width asked (0 when not asked or without content)
  double ww = 0;     // px; the wave's width asked (0 without content)
};
WaveUnit wave_flight(UserData ud, const WaveFlight& f);

}  // namespace bfx
