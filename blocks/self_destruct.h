// The self-destruct: a flash animation bursts at the caster, rings expand
// from its chest and vanish, a large explosion rises from below it, and the
// caster's figure may disappear at 800. "hit" at 1000, "end" at 2000.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "blocks/track.h"
#include "battlefx/host/api.h"

namespace bfx {

// One ring image at a stage point above the chest point.
struct Ring {
  std::string_view image{};     // the ring image, loaded with -1
  double lift = 0;              // px above the chest point
  std::span<const Key> keys{};  // ("scalex", "scaley", "visible"), bound at 200
  bool reads_size = true;       // false: anchored by the size read from the ring before
};

// The ring grows 1 -> 16 in 300 ms, then its "visible" runs down to 0 at 600.
inline constexpr Key ring_burst[] = {{0, 1, {1, 1, 1}}, {300, 1, {16, 16, 1}}, {600, 1, {16, 16, 0}}};

// Every object hangs on the skill root. Made in this order:
// 1. find the caster's "body" under the hero root and ask its height hb
//    (chest point (src_x, src_y - hb/2));
// 2. each ring: create "image", load (image, -1), (ask width and height),
//    "gravityx", "centerx" w/2, "gravityy", "centery" h/2, "posx", "posy",
//    "abs" 1, "scalex", "scaley" 1.2, "life" 1000, attached at 200 on
//    layer 4, its track bound at 200;
// 3. after_rings(hb);
// 4. the explosion: create "animation", load ("skill_29", 1, 1), ask its
//    size, "posx" 0, "posy", "gravityx" w/2, "gravityy" h, "scalex",
//    "scaley" 5, "life" -1, attached at explosion_at on layer 3;
// 5. the flash: create "animation", load ("skill_71_1", 1, 1), "posx"
//    src_x, "posy", "abs" 1, "scalex", "scaley" 1.6, "life" -1, attached at
//    0 on layer 4;
// 6. the body's one-key "visible" 0 track bound at 800 (hide_body);
// 7. "hit" at 1000 and "end" at 2000.
struct SelfDestruct {
  ObjId root{};                                  // the skill root, placed at the launch point
  ObjId hero_root{};                             // the launching hero root
  double src_x = 0;                              // the launch point, stage
  double src_y = 0;                              // px, in the same frame as src_x
  std::span<const Ring> rings{};                 // made in this order
  double explosion_y = 400;                      // "posy" of the explosion's bottom centre, from the launch point
  int explosion_at = 300;                        // ms from the call; the explosion attached
  double flash_y = -20;                          // the flash animation's "posy" is src_y + flash_y
  bool hide_body = true;                         // the caster's figure disappears at 800
  std::function<void(double hb)> after_rings{};  // given the body's height
};
void self_destruct(UserData ud, const SelfDestruct& s);

}  // namespace bfx
