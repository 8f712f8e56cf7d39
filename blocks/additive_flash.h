// The additive flash: the image "halo_r" at scale 12 blended additively,
// placed at alpha 0 and shown for 500 ms from its track's bind (0.9, 1 at
// 400, 0 at 500); it stays attached at alpha 0 afterwards.
#pragma once

#include <optional>

#include "battlefx/host/api.h"

namespace bfx {

// create "image", load "halo_r", ask width and height; "gravityx",
// "centerx" w/2, "gravityy", "centery" h/2, "scalex", "scaley" 12, "posx",
// "posy", "abs" 1; blend ("srcalpha", "one"); "alpha" 0; attached to the
// stage root; then its track, bound at `bind`.
struct AdditiveFlash {
  ObjId stage{};
  double x = 0;  // "posx", "posy" as placed
  double y = 0;
  int layer = 4;
  int attach = 0;  // ms
  int bind = 0;    // ms; the flash shows from here for 500 ms
  // Pinned: the track names ("alpha", "posx") with "posx" pin_x on every key,
  // so the flash shows at pin_x; otherwise it names "alpha" alone.
  std::optional<double> pin_x{};
};
ObjId additive_flash(UserData ud, const AdditiveFlash& f);

}  // namespace bfx
