// An animation played where it is put: loaded, placed, scaled, given its
// life and attached. Most skills pin its anchor and pivot to its corner so
// that its own size does not move it.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// What is set between "posy" and "scalex".
enum class Pin {
  corner,  // "gravityx" 0, "gravityy" 0, "centerx" 0, "centery" 0
  anchor,  // "gravityx" 0, "gravityy" 0; the pivot stays as loaded
  none,    // anchor and pivot stay as loaded
};

// A placed animation. Made in this order:
// 1. create "animation", load (key, plays, 1);
// 2. "posx" x, "posy" y, the pins (by `pin`), "scalex", "scaley", "life";
// 3. attached to the parent at `at` on `layer`.
struct PlacedAnimation {
  ObjId parent{};          // where it is attached
  std::string_view key{};  // the animation
  double x = 0;            // "posx", from the parent
  double y = 0;            // "posy", from the parent
  double scalex = 1;       // "scalex"
  double scaley = 1;       // "scaley"
  double life = -1;        // ms; -1: without limit
  int plays = 1;           // -1: looped without end
  int layer = 3;           // the parent's layer
  int at = 0;              // ms on the launch clock; attached
  Pin pin = Pin::corner;   // what is set between "posy" and "scalex"
};
ObjId placed_animation(UserData ud, const PlacedAnimation& a);

}  // namespace bfx
