// The figure strike: a figure of the caster stands at the target and strikes
// ("hit7" of its figure set) while the game's plain "hit7" animation and five
// bursts go off there, a pinned additive flash lights the target's x, and
// the target's hurt starts late, at 3800. Every object hangs on the stage
// root.
#pragma once

#include <functional>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// The bursts are `effect/eff_bo_01` at (dst_x - 10 x S, dst_y) with mirror
// flag 1 on both sides. Made in this order:
// 1. the strike figure: create "smart_obj", load ("animation", "hit7", 1,
//    1), ask its height h; "gravityx", "centerx" 135, "gravityy" h - 100,
//    "centery" h/2, "posx", "posy" dst_y + 10, "scalex", "scaley" scale,
//    "abs" 1, "mirror" S, "life" -1; attached at `attach` on layer 4;
// 2. the bursts posted at 1800 (scale 0.4), 900, 1100, 1300 (0.1);
// 3. the hit animation: create "animation", load ("hit7", 1, 1), ask its
//    size; centred, "posx", "posy" dst_y, scale 2 x scale, "abs" 1;
//    attached at 1000 on layer 4;
// 4. between();
// 5. the burst at 3300 (1.0);
// 6. the pinned flash attached and bound at 3500 on layer 4 at
//    (src_x, src_y - 150), shown at dst_x;
// 7. "hit" at 3800, "zhendong" 3 at 1000, 1800, 2700, 3300, "end" at 4300.
struct FigureStrike {
  ObjId stage{};                    // the stage root
  double src_x = 0;                 // the launch point, stage
  double src_y = 0;                 // px, in the same frame as src_x
  double dst_x = 0;                 // the hurt point, stage
  double dst_y = 0;                 // px, in the same frame as dst_x
  double scale = 1;                 // the skill scale
  Side side{};                      // S mirrors the figure and shifts the bursts; D turns the x offsets (follows_side)
  int attach = 0;                   // ms from the call; the strike figure attached
  bool follows_side = false;        // figure at dst_x - 10 x D and hit animation at dst_x + 90 x D, else as for D = 1
  std::function<void()> between{};  // after the hit animation, before the last burst
};
void figure_strike(UserData ud, const FigureStrike& f);

}  // namespace bfx
