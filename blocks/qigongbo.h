// qigongbo: one wave unit on the stage root, its charge animation standing on
// the unit point itself for either side, its wave flying from there to a
// whole wave width short of the target (none for a caster facing -x); each
// call posts its own pair of halos at the hurt point.
#pragma once

#include "battlefx/host/api.h"

namespace bfx {

// In this order: ask S; ask the stage root; the charge animation
// "skill_62_1" (plays 1) at (src_x, src_y), scale 1.2, "life" -1, "mirror" S,
// attached at `starttime` on `layer`, its size not asked; the flying wave
// "skill_62_2" (looped), its width ww asked, "abs" 1, "life" -1, "mirror" S,
// attached at starttime + 200 on layer 3 and flying 0: (src_x, src_y) at
// scale 1, 300: (dst_x - (1 - S)*ww, dst_y) at 2, 350: there at 0; then
// "effect" halo_b 0.3 at 1000 and halo2 0.8 tinted (1, 1, 0.5) at 1100,
// both at (dst_x, dst_y), whatever `starttime`. `scale` is not used.
void qigongbo(UserData ud, int starttime, double src_x, double src_y, double dst_x, double dst_y, double scale,
              int layer);

}  // namespace bfx
