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

// create "animation", load it (plays, flag 1), "posx", "posy", the pins,
// "scalex", "scaley", "life"; attach.
struct PlacedAnimation {
  ObjId parent{};
  std::string_view key{};
  double x = 0;       // "posx", from the parent
  double y = 0;       // "posy", from the parent
  double scalex = 1;
  double scaley = 1;
  double life = -1;   // ms; -1: without limit
  int plays = 1;      // -1: looped without end
  int layer = 3;
  int at = 0;         // ms on the launch clock
  Pin pin = Pin::corner;
};
ObjId placed_animation(UserData ud, const PlacedAnimation& a);

}  // namespace bfx
