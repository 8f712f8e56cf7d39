// The crossing figure: an animation of the caster's figure set that crosses
// the whole stage, from -w to x 800 facing +x or from 800 to -w facing -x (w
// unscaled, 800 a fixed stage x), and stays at its end x.
#pragma once

#include <functional>
#include <string_view>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// create "smart_obj", load ("animation", key, plays, flag 1), ask width and
// height; "abs" 1, "gravityx", "gravityy", "centerx", "centery" 0, "scalex",
// "scaley", "posx" the start x, "posy", "life" -1, "mirror" S; attached to
// the stage root at `at`; extra(); then a "posx" track (with "posy" when
// asked) 0: start, duration + extra: end, mode 1, bound at `at`.
struct CrossingFigure {
  ObjId stage{};
  std::string_view key{};  // animation of the caster's figure set
  int plays = -1;
  double scale = 1;        // "scalex" and "scaley"
  double y = 0;            // "posy" is y - h * h_share, h the figure's height
  double h_share = 0;
  int layer = 4;
  int at = 0;              // ms; attached, and its track bound
  bool with_posy = false;  // the track also names "posy", at "posy" on both keys
  int duration = 1600;     // ms from the bind to the end x
  Side side{};             // S mirrors and picks the direction
  // Called after the attachment, before the track is made: ms added to the
  // duration (a draw).
  std::function<int()> extra{};
};
ObjId crossing_figure(UserData ud, const CrossingFigure& c);

}  // namespace bfx
