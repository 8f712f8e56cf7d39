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
// life. create, load (plays -1, flag 1), "posx", "posy", "scalex" 1.5,
// "scaley" 1.5, "life", attached to the parent at the start on layer 4.
struct SpeedLines {
  ObjId parent{};
  double x = 0;
  double y = 0;
  int start = 0;
  double life = 0;
};
ObjId speed_lines(UserData ud, const SpeedLines& s);

// Body after-image: a clone of the figure, shown ("visible" 1.0), attached to
// the parent at the start on its layer, then its fade track and its growth
// track, both bound at the start. By default it is the fighter's: on layer 2,
// fading ("alpha" 0.4 -> 0 in 300 ms) while it grows (scale 1.0 -> 1.4); the
// emblem's after-image passes its own layer and keys. Returns the clone.
struct AfterImage {
  ObjId figure{};
  ObjId parent{};
  int start = 0;
  int layer = 2;                  // layer of the parent the clone is attached on
  std::span<const Key> fade{};    // ("alpha") keys; empty: 0: 0.4, 300: 0
  std::span<const Key> growth{};  // ("scalex", "scaley") keys; empty: 0: 1.0, 300: 1.4
};
ObjId body_afterimage(UserData ud, const AfterImage& a);

// Clone trio: three clones A, B, C of a figure that dart out from a base
// point, hold and glide back while "visible" ramps to 0. Each clone is made,
// shown, optionally given further parameters by `setup`, attached at 2 (A and
// B on layer 0, C on layer 4) and given its ("posx", "posy", "visible") track
// bound at 2. Returns A, B, C.
struct CloneTrio {
  ObjId figure{};
  ObjId parent{};
  double bx = 0;
  double by = 0;
  Side side{};  // D turns the darts
  std::function<void(UserData, ObjId)> setup{};
};
std::array<ObjId, 3> clone_trio(UserData ud, const CloneTrio& c);

}  // namespace bfx
