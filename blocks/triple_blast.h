// The triple blast: three "hit6" animations played once at the target, on
// the stage root, the second and third 50 px to either side along the
// caster's facing.
#pragma once

#include <array>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// For each in turn: create "animation", load "hit6" (plays 1, flag 1),
// "life" -1, "abs" 1, "posx", "posy", "scalex", "scaley", attached to the
// stage root at `at` on layer 3: (dst_x, dst_y - 50) at 1.6,
// (dst_x - 50*D, dst_y) at 1.5, (dst_x + 50*D, dst_y - 100) at 1.4.
struct TripleBlast {
  ObjId stage{};     // the stage root
  double dst_x = 0;  // the target's hurt point
  double dst_y = 0;
  Side side{};       // D places the second and the third
  int at = 0;        // ms; the three are attached
};
std::array<ObjId, 3> triple_blast(UserData ud, const TripleBlast& b);

}  // namespace bfx
