// The additive flash: the image "halo_r" at scale 12 blended additively,
// placed at alpha 0 and shown for 500 ms from its track's bind (0.9, 1 at
// 400, 0 at 500); it stays attached at alpha 0 afterwards.
#pragma once

#include <optional>

#include "battlefx/host/api.h"

namespace bfx {

// Made in this order:
// 1. create "image", load ("halo_r", -1); ask the width w and the height h;
// 2. "gravityx", "centerx" w/2, "gravityy", "centery" h/2, "scalex",
//    "scaley" 12, "posx" x, "posy" y, "abs" 1;
// 3. blend ("srcalpha", "one"); "alpha" 0;
// 4. attached to the stage root at `attach` on `layer`;
// 5. its track ("alpha" [, "posx"]: 0: 0.9, 400: 1, 500: 0, mode 1), bound
//    at `bind`.
struct AdditiveFlash {
  ObjId stage{};   // the stage root
  double x = 0;    // "posx", stage, as placed
  double y = 0;    // "posy", stage
  int layer = 4;   // the stage root's layer
  int attach = 0;  // ms from the call; attached
  int bind = 0;    // ms from the call; the flash shows from here for 500 ms
  // Pinned: the track names ("alpha", "posx") with "posx" pin_x on every key,
  // so the flash shows at pin_x; otherwise it names "alpha" alone.
  std::optional<double> pin_x{};
};
ObjId additive_flash(UserData ud, const AdditiveFlash& f);

}  // namespace bfx
