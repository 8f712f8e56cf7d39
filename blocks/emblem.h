// The emblem: a large image flashed at the caster, full for 1000 ms, then
// fading out with its 1200 ms life; and its after-image, a copy in front of
// it that starts at scale 1.0, grows to 1.8 in 300 ms and fades in 250 ms.
#pragma once

#include <string_view>

#include "blocks/figure.h"
#include "blocks/side.h"
#include "blocks/track.h"

namespace bfx {

// Made in this order:
// 1. create "image", load (image, -1); ask the width w and the height h;
// 2. "centerx", "centery", "gravityx", "gravityy" (w/2, h/2), "posx",
//    "posy", "life" 1200, "scalex", "scaley", "abs" 1, ("mirror" S when
//    mirrored);
// 3. attached to the parent at `at` on layer 3;
// 4. the fade track ("alpha" 0: 1.0, 1000: 1.0, 1200: 0, mode 1) bound at
//    `fade_at`, unless the member binds a track of its own.
struct Emblem {
  ObjId parent{};            // the skill root or the stage root
  std::string_view image{};  // the emblem image key
  double x = 0;              // "posx", "posy": a stage point ("abs" 1)
  double y = 0;              // px, in the same frame as x
  double scale = 1;          // "scalex" and "scaley"
  Side side{};               // S is the "mirror" of a mirrored emblem
  bool mirrored = false;     // "mirror" S; unmirrored members leave "mirror" unset
  int at = 0;                // ms from the call; attached
  int fade_at = 2;           // ms from the call; the fade track's bind; -1: no fade track
};
ObjId emblem(UserData ud, const Emblem& e);

// The after-image's keys, every key mode 1.
inline constexpr Key emblem_afterimage_fade[] = {{0, 1, {0.8}}, {200, 1, {0.4}}, {250, 1, {0}}};
inline constexpr Key emblem_afterimage_growth[] = {{0, 1, {1.0, 1.0}}, {300, 1, {1.8, 1.8}}};

// The after-image: the body after-image on the emblem, made right after the
// emblem's own track is bound: a clone shown, attached to the emblem's
// parent at `at` on layer 4, its ("alpha") and ("scalex", "scaley") tracks
// bound at `at`.
struct EmblemAfterimage {
  ObjId emblem{};  // the emblem to copy
  ObjId parent{};  // the emblem's parent
  int at = 2;      // ms from the call; attached, and both tracks bound
};
inline ObjId emblem_afterimage(UserData ud, const EmblemAfterimage& a) {
  return body_afterimage(ud, {.figure = a.emblem,
                              .parent = a.parent,
                              .start = a.at,
                              .layer = 4,
                              .fade = emblem_afterimage_fade,
                              .growth = emblem_afterimage_growth});
}

}  // namespace bfx
