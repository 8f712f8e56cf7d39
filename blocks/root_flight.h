// The root flight: the skill root, with everything on it, swings back 20 px
// against the caster's facing, flies half way across at the launch height
// and drops onto the hurt point, 300 ms in all, spinning three whole turns in
// the last 200 ms; 150 ms after the arrival the ball and its lights are
// hidden for good.
#pragma once

#include <span>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// Three tracks, every key mode 1. Made and bound in this order:
// 1. ("posx", "posy") 0: (src_x, src_y), 100: (src_x - 20*D, src_y),
//    200: ((src_x + dst_x)/2, src_y), 300: (dst_x, dst_y), bound to the
//    root at `start`;
// 2. ("roll") 0: 0, 200: 1080, bound at start + 100;
// 3. ("visible") one key 0: 0, bound at start + 450 to each hidden object
//    in turn.
struct RootFlight {
  ObjId root{};                     // the skill root
  double src_x = 0;                 // launch point, stage, after any shift of the member
  double src_y = 0;                 // the flight's height until 200
  double dst_x = 0;                 // the target's hurt point, stage
  double dst_y = 0;                 // px, in the same frame as dst_x
  Side side{};                      // D turns the back-swing
  int start = 1700;                 // F, ms: the position track's bind; arrival at F + 300
  std::span<const ObjId> hidden{};  // bound to the hide track in this order
};
void root_flight(UserData ud, const RootFlight& f);

}  // namespace bfx
