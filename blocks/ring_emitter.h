// The ring emitter: a timed emitter of a ring file that sprays for 1000 ms
// from its attachment, then stays, idle.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// Made in this order:
// 1. create "partical", load the file; "posx", "posy"; attached to the
//    parent at `at` on `layer`;
// 2. a "shoot" track 0: 1.0, 1000: 0 (mode 0) bound at `at`.
struct RingEmitter {
  ObjId parent{};            // the stage root, or a skill root
  std::string_view file{};   // the ring file under "partical/"
  double x = 0;              // "posx", "posy": the hurt point on the stage root
  double y = 0;              // px, in the same frame as x
  int at = 2000;             // ms from the call; attached, and its "shoot" track bound
  int layer = 0;             // the parent's layer
};
ObjId ring_emitter(UserData ud, const RingEmitter& r);

}  // namespace bfx
