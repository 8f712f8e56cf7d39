// The triple blast: three "hit6" animations played once at the target, on
// the stage root, the second and third 50 px to either side along the
// caster's facing.
#pragma once

#include <array>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// Each one: create "animation", load ("hit6", 1, 1), "life" -1, "abs" 1,
// "posx", "posy", "scalex", "scaley", attached to the stage root at `at` on
// layer 3. Made in this order:
// 1. at (dst_x, dst_y - 50), scale 1.6;
// 2. at (dst_x - 50*D, dst_y), scale 1.5;
// 3. at (dst_x + 50*D, dst_y - 100), scale 1.4.
struct TripleBlast {
  ObjId stage{};     // the stage root
  double dst_x = 0;  // the target's hurt point, stage
  double dst_y = 0;  // px, in the same frame as dst_x
  Side side{};       // D places the second and the third
  int at = 0;        // ms from the call; the three are attached
};
std::array<ObjId, 3> triple_blast(UserData ud, const TripleBlast& b);

}  // namespace bfx
