// The impact emitter: "partical/par_pengzhuan.xml" at the hurt point on the
// stage root, emitting while its mode-0 "shoot" keys say 1; after its last
// key it stays, idle.
#pragma once

#include <span>

#include "blocks/track.h"

namespace bfx {

// A timed emitter. Made in this order:
// 1. create "partical", load the file; "posx", "posy" (no other parameter);
//    attached to the stage root at `at` on layer 4;
// 2. its "shoot" track (the given keys) bound at `at`.
struct ImpactEmitter {
  ObjId stage{};                 // the stage root
  double x = 0;                  // the hurt point, stage
  double y = 0;                  // px, in the same frame as x
  int at = 0;                    // T, ms from the call; attached, and its "shoot" track bound
  std::span<const Key> shoot{};  // (t, 0, {1 or 0}): on at 0, off at the stop key, maybe on and off again
};
ObjId impact_emitter(UserData ud, const ImpactEmitter& e);

}  // namespace bfx
