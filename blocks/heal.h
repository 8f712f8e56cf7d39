// The heal template: a prelude animation played once, the looped heal
// animation "skill_73" at the caster and two heal emitters at the launch
// point. The members interleave the three parts with their own posts and
// queries, so each part is a call of its own.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// The prelude. Made in this order:
// 1. create "animation"; ask the width w and the height h (sized_first);
// 2. load (animation, 1, 1);
// 3. "posx" x, "posy" y, "gravityx" w/2, "gravityy" h/2 (0 without
//    sized_first), "centerx" 0, "centery" 0, "scalex", "scaley" scale,
//    "life" -1; "abs" (when not 0);
// 4. attached to the parent at `attach` on `layer`.
struct Prelude {
  ObjId parent{};                // the parent: (x, y) is relative to it unless abs
  std::string_view animation{};  // played once
  double x = 0;                  // "posx"
  double y = 0;                  // "posy"
  double scale = 1;              // both "scalex" and "scaley"
  int layer = 3;                 // the parent's layer
  int attach = 0;                // ms on the launch clock
  bool sized_first = false;      // width and height asked before the load (both 0) and halved into the anchor
  double abs = 0;                // "abs", set when not 0 (stored as given, -1 included)
};
ObjId heal_prelude(UserData ud, const Prelude& p);

// The heal animation. Made in this order:
// 1. create "animation", load ("skill_73", -1, 1): looped without end;
// 2. "posx" x, "posy" y, "gravityx", "gravityy", "centerx", "centery" 0,
//    "scalex", "scaley", "life";
// 3. attached to the parent at `attach` on layer 3.
struct HealAnimation {
  ObjId parent{};     // the parent: (x, y) is relative to it
  double x = 0;       // "posx"
  double y = 0;       // "posy"
  double scalex = 1;  // "scalex"
  double scaley = 1;  // "scaley"
  double life = -1;   // -1: it loops on its parent for good
  int attach = 0;     // ms on the launch clock
};
ObjId heal_animation(UserData ud, const HealAnimation& a);

// The heal emitters: timed emitters on the stage root, layer 4, attached and
// bound at `at`. Made in this order:
// 1. "partical/par_huixue1.xml" at (first_x, y), spraying 500 ms;
// 2. "partical/par_huixue2.xml" at (x, y), spraying 1200 ms.
struct HealEmitters {
  ObjId stage{};       // the stage root: the points are stage points
  double first_x = 0;  // the first emitter's "posx"
  double x = 0;        // the second emitter's "posx"
  double y = 0;        // both emitters' "posy"
  int at = 0;          // ms on the launch clock
};
void heal_emitters(UserData ud, const HealEmitters& e);

}  // namespace bfx
