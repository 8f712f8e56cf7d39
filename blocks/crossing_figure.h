// The crossing figure: an animation of the caster's figure set that crosses
// the whole stage, from -w to x 800 facing +x or from 800 to -w facing -x (w
// unscaled, 800 a fixed stage x), and stays at its end x.
#pragma once

#include <functional>
#include <string_view>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// Made in this order:
// 1. create "smart_obj", load ("animation", key, plays, 1); ask the width w
//    and the height h;
// 2. "abs" 1, "gravityx", "gravityy", "centerx", "centery" 0, "scalex",
//    "scaley", "posx" the start x, "posy", "life" -1, "mirror" S;
// 3. attached to the stage root at `at` on `layer`;
// 4. extra();
// 5. a "posx" track (with "posy" when asked) 0: start, duration + extra:
//    end, mode 1, bound at `at`.
struct CrossingFigure {
  ObjId stage{};           // the stage root
  std::string_view key{};  // animation of the caster's figure set
  int plays = -1;          // -1: looped without end
  double scale = 1;        // "scalex" and "scaley"
  double y = 0;            // stage; "posy" is y - h * h_share, h the figure's height
  double h_share = 0;      // the share of the height the figure stands above y
  int layer = 4;           // the stage root's layer
  int at = 0;              // ms from the call; attached, and its track bound
  bool with_posy = false;  // the track also names "posy", at "posy" on both keys
  int duration = 1600;     // ms from the bind to the end x
  Side side{};             // S mirrors and picks the direction
  // Called after the attachment, before the track is made: ms added to the
  // duration (a draw).
  std::function<int()> extra{};
};
ObjId crossing_figure(UserData ud, const CrossingFigure& c);

}  // namespace bfx
