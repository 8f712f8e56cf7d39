// The flicker track block: an image that flashes, fades and shows again at a
// new angle and size, driven by one ("scalex", "scaley", "alpha", "roll")
// track of mode-1 keys.
#pragma once

#include <span>
#include <string_view>

#include "blocks/track.h"

namespace bfx {

struct FlickerImage {
  ObjId root{};
  std::string_view image{};
  // Pivot and anchor at the middle of the content, or the fixed numbers.
  bool centred = true;
  double centerx = 0;
  double centery = 0;
  double gravityx = 0;
  double gravityy = 0;
  int attach = 0;
  int layer = 0;
  Loop loop = Loop::unset;
  std::span<const Key> keys{};  // (t, 1, {values in the order of the names})
  int bind = 0;
  std::span<const std::string_view> names{};  // the track's names; empty: "scalex", "scaley", "alpha", "roll"
  bool sizes_first = false;  // when centred, width and height are asked right after loading, before "visible"
};

struct Flicker {
  ObjId image{};
  TrackId track{};
};

// create "image", load (-1), "visible" 1; pivot and anchor (ask width and
// height when centred, or before "visible" with sizes_first); "scalex" 0,
// "scaley" 0; attach; make the track (loop flag when set, names, keys, end);
// bind it.
Flicker flicker_image(UserData ud, const FlickerImage& f);

}  // namespace bfx
