// The whirl: a vortex spins at the screen centre with a container playing in
// front of it; the target's figure is spun, shrunk and dragged along a zigzag
// into the container, where it vanishes; the caster's figure fades out near
// the end, and at 3000 the target's figure is put back at rest.
#pragma once

#include <span>
#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// The whole launch. Made in this order:
// 1. "begin"; ask the stage root, the caster's root and its "body";
// 2. the caster fade ("alpha") bound to the caster's figure at 50;
// 3. ask the screen size W, H;
// 4. the vortex: "image" "skill_21_1" at (W/2, H/2), centred, scale 4.5,
//    "life" 2200, attached to the stage root at 50 on layer 0; its spin
//    bound at 50;
// 5. the effects posted at 1150;
// 6. the container: the placed animation "skill_21" at (W/2, H/2 + 40),
//    scale 2, on the stage root at 50 on layer 4;
// 7. ask the target's root and its "body"; its spin bound at 200, its path
//    at 50, its restore and show at 3000;
// 8. "hit" at 2500, the shake at 1300, "end" at 3700.
struct Whirl {
  double dst_x = 0;         // the hurt point, stage
  double dst_y = 0;         // px, in the same frame as dst_x
  double scale = 1;         // the skill scale: the target's figure starts its spin at it
  bool stage_path = false;  // path keys as stage points under "abs" 1; else offsets from the figure's place
  std::span<const std::string_view> effects{};  // scripts started at 1150 at (W/2, H/2 - 50), in order
  int shake = 0;            // "zhendong" level at 1300; 0: no shake
};
void whirl(UserData ud, const Whirl& w);

}  // namespace bfx
