// The whirl: a vortex spins at the screen centre with a container playing in
// front of it; the target's figure is spun, shrunk and dragged along a zigzag
// into the container, where it vanishes; the caster's figure fades out near
// the end, and at 3000 the target's figure is put back at rest.
#pragma once

#include <span>
#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

struct Whirl {
  double dst_x = 0;  // the hurt point
  double dst_y = 0;
  double scale = 1;          // the skill scale: the target's figure starts its spin at it
  bool stage_path = false;   // path keys as stage points under "abs" 1; else offsets from the figure's place
  std::span<const std::string_view> effects{};  // scripts started at 1150 at (W/2, H/2 - 50), in order
  int shake = 0;             // "zhendong" level at 1300; 0: no shake
};

// The whole launch, in this order: "begin"; the stage root, the caster's
// root and figure; the caster fade bound at 50; the screen size; the vortex
// (stage root, layer 0, at 50) and its spin; the effects; the container
// (stage root, layer 4, at 50); the target's root and figure, its spin bound
// at 200, its path at 50, its restore and show at 3000; "hit" at 2500, the
// shake, "end" at 3700.
void whirl(UserData ud, const Whirl& w);

}  // namespace bfx
