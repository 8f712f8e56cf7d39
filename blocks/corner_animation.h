// An animation anchored and pivoted at its corner: the shape the skills use
// for a figure that plays where it is put, unmoved by its own size.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// create "animation", load it (plays, flag 1), "posx", "posy", "gravityx" 0,
// "gravityy" 0, "centerx" 0, "centery" 0, "scalex", "scaley", "life"; attach.
struct CornerAnimation {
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
};
ObjId corner_animation(UserData ud, const CornerAnimation& a);

}  // namespace bfx
