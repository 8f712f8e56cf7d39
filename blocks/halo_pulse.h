// The halo pulse: a second image of the ball's picture over the ball, whose
// looped ("scalex", "scaley", "alpha") track swells it from A to B while it
// fades from 0.6 to 0, every 200 ms. It is a flicker image on those three
// names, pivoted and anchored at half the ball's size (no size is asked).
#pragma once

#include <string_view>

#include "blocks/flicker.h"

namespace bfx {

// A flicker image, not centred. Made in this order:
// 1. create "image", load (image, -1); "visible" 1; "centerx", "centery",
//    "gravityx", "gravityy" half_w, half_h; "scalex", "scaley" 0;
// 2. attached to the root at `at` on layer 3;
// 3. its track ("scalex", "scaley", "alpha") 0: (A, A, 0.6), 200: (B, B, 0),
//    mode 1, looped, bound at `at`.
struct HaloPulse {
  ObjId root{};              // the skill root
  std::string_view image{};  // the ball's image key
  double half_w = 0;         // "centerx" and "gravityx": half the ball's width
  double half_h = 0;         // "centery" and "gravityy": half the ball's height
  double from = 1;           // A: scale at the start of each 200 ms period, alpha 0.6
  double to = 1;             // B: scale at its end, alpha 0
  int at = 800;              // ms from the call; attached on layer 3, and its track bound
};
Flicker halo_pulse(UserData ud, const HaloPulse& p);

}  // namespace bfx
