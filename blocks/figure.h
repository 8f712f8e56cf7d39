// Blocks on fighters' figures: the speed lines, the body after-image and the
// clone trio. Each keeps the host call order of the block exactly; a script
// supplies its own parent, point, times.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "blocks/side.h"
#include "battlefx/host/api.h"
#include "blocks/track.h"

namespace bfx {

// Speed lines: the looped animation "bettle_14" at scale 1.5 with a short
// life. Made in this order:
// 1. create "animation", load ("bettle_14", -1, 1);
// 2. "posx" x, "posy" y, "scalex" 1.5, "scaley" 1.5, "life";
// 3. attached to the parent at `start` on layer 4.
struct SpeedLines {
  ObjId parent{};   // the parent: (x, y) is relative to it
  double x = 0;     // "posx"
  double y = 0;     // "posy"
  int start = 0;    // ms from the call; attached
  double life = 0;  // ms; "life"
};
ObjId speed_lines(UserData ud, const SpeedLines& s);

// Body after-image. By default it is the fighter's: on layer 2, fading
// ("alpha" 0.4 -> 0 in 300 ms) while it grows (scale 1.0 -> 1.4); the
// emblem's after-image passes its own layer and keys. Returns the clone.
// Made in this order:
// 1. a clone of the figure; "visible" 1.0;
// 2. attached to the parent at `start` on `layer`;
// 3. fade track ("alpha"), then growth track ("scalex", "scaley"), both
//    bound at `start`.
struct AfterImage {
  ObjId figure{};                 // what is cloned
  ObjId parent{};                 // where the clone is attached
  int start = 0;                  // ms from the call; attached and both tracks bound
  int layer = 2;                  // layer of the parent the clone is attached on
  std::span<const Key> fade{};    // ("alpha") keys; empty: 0: 0.4, 300: 0
  std::span<const Key> growth{};  // ("scalex", "scaley") keys; empty: 0: 1.0, 300: 1.4
};
ObjId body_afterimage(UserData ud, const AfterImage& a);

// Clone trio: three clones A, B, C of a figure that dart out from a base
// point, hold and glide back while "visible" ramps to 0. Returns A, B, C.
// Made in this order, for A, then B, then C:
// 1. a clone of the figure; "visible" 1.0;
// 2. setup(ud, clone), when given;
// 3. attached to the parent at 2 (A and B on layer 0, C on layer 4);
// 4. its ("posx", "posy", "visible") track, bound at 2.
struct CloneTrio {
  ObjId figure{};                                // what is cloned
  ObjId parent{};                                // where the clones are attached; (bx, by) is relative to it
  double bx = 0;                                 // the base point the darts start from and return to
  double by = 0;                                 // px, in the same frame as bx
  Side side{};                                   // D turns the darts
  std::function<void(UserData, ObjId)> setup{};  // further parameters of each clone (step 2); may be empty
};
std::array<ObjId, 3> clone_trio(UserData ud, const CloneTrio& c);

}  // namespace bfx
