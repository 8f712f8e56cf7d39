// The flicker track block: an image that flashes, fades and shows again at a
// new angle and size, driven by one ("scalex", "scaley", "alpha", "roll")
// track of mode-1 keys.
#pragma once

#include <span>
#include <string_view>

#include "blocks/track.h"

namespace bfx {

// A flicker image. Made in this order:
// 1. create "image", load (image, -1); ask the width w and the height h
//    (centred with sizes_first);
// 2. "visible" 1;
// 3. centred: ask w and h (without sizes_first), "centerx" w/2, "centery"
//    h/2, "gravityx" w/2, "gravityy" h/2; else the four fixed numbers;
// 4. "scalex" 0, "scaley" 0 (nothing shows between attachment and bind);
// 5. attached to the root at `attach` on `layer`;
// 6. track: create, (loop), begin with `names`, the keys, end; bound at
//    `bind`.
struct FlickerImage {
  ObjId root{};                               // the parent: the track's positions are relative to it
  std::string_view image{};                   // the image, loaded with -1
  bool centred = true;                        // pivot and anchor at the content's middle, else the numbers below
  double centerx = 0;                         // px from the content's top left, when not centred
  double centery = 0;                         // px, in the same frame as centerx
  double gravityx = 0;                        // px from the content's top left, when not centred
  double gravityy = 0;                        // px, as gravityx
  int attach = 0;                             // ms from the call; attached to the root
  int layer = 0;                              // the root's layer
  Loop loop = Loop::unset;                    // whether and how the track's loop is set
  std::span<const Key> keys{};                // (ms from the bind, 1, {values in the order of the names})
  int bind = 0;                               // ms from the call; the track bound
  std::span<const std::string_view> names{};  // the track's names; empty: "scalex", "scaley", "alpha", "roll"
  bool sizes_first = false;                   // centred: both sizes asked right after loading, before "visible"
};

// What a flicker image made.
struct Flicker {
  ObjId image{};    // the "image"
  TrackId track{};  // its bound track
};

Flicker flicker_image(UserData ud, const FlickerImage& f);

}  // namespace bfx
