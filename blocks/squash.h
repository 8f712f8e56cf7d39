// The squash: two ("scalex", "scaley") tracks that pump a target's figure
// between 0.9 and 1.0, first at a 300 ms period, then at a 200 ms period,
// and leave it at 0.9 in x and in y.
#pragma once

#include "battlefx/host/api.h"

namespace bfx {

// Made in this order:
// 1. the slow pump ("scalex", "scaley"), bound to the body at drop + 400;
// 2. the fast pump, bound at drop + 1200.
struct Squash {
  ObjId body{};  // the figure squashed: the target's "body"
  int drop = 0;  // ms on the launch clock the drop animation is attached; the tracks follow it
};

// The slow pump has seven keys, one every 150 ms, the fast one eleven, one
// every 100 ms; every key mode 1, one value given to both scales, starting
// and ending at 0.9.
void squash(UserData ud, const Squash& s);

}  // namespace bfx
