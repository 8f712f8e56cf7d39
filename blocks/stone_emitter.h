// The stone emitter: "partical/par_shitou.xml" sprays for 1000 ms from the
// screen's bottom-left corner, then stays, idle.
#pragma once

#include "battlefx/host/api.h"

namespace bfx {

// Made in this order:
// 1. ask the screen height H;
// 2. create "partical", load "partical/par_shitou.xml"; "posx" 0, "posy" H
//    (then "abs" 1 when set), no "life"; attached to the parent at `at` on
//    layer 4;
// 3. a "shoot" track 0: 1.0, 1000: 0 (mode 0) bound at `at`.
struct StoneEmitter {
  ObjId parent{};    // the stage root, or a skill root with `abs`
  bool abs = false;  // "abs" 1, for a parent other than the stage root
  int at = 1900;     // ms from the call; attached, and its "shoot" track bound
};
ObjId stone_emitter(UserData ud, const StoneEmitter& s);

}  // namespace bfx
