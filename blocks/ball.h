// The gathered ball: one object at the skill root's origin that grows from
// 0.2 to its peak and settles a little below it, lit in two members by a
// flicker image and a halo pulse (blocks/halo_pulse.h).
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// Made in this order:
// 1. create and load: an "image" (content, -1), asking its width w and
//    height h right after; or an "animation" (content, -1, 1), playing
//    without end, asking none;
// 2. "visible" 1; "centerx", "centery", "gravityx", "gravityy" (w/2, h/2
//    for an image, 0 for an animation, whose own origin then sits on the
//    root's origin); "scalex", "scaley" 0.2;
// 3. attached to the root at `at` on layer 2;
// 4. a ("scalex", "scaley") track, keys 0: 0.2, 600: peak, 700: settle,
//    every key mode 1, not looped, bound at `at`.
struct Ball {
  ObjId root{};                // the skill root
  std::string_view content{};  // image key, or animation key when `animation`
  bool animation = false;      // an "animation" ball instead of an "image"
  double peak = 1;             // P: scale 600 ms after the bind
  double settle = 1;           // R: scale from 700 ms after the bind on
  int at = 200;                // ms from the call; attached, and its scale track bound
};

// What a ball made.
struct BallParts {
  ObjId ball{};  // the "image" or "animation"
  double w = 0;  // px; content size asked after loading (0 for an animation ball, which asks none)
  double h = 0;  // px
};
BallParts ball(UserData ud, const Ball& b);

}  // namespace bfx
