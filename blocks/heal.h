// The heal template: a prelude animation played once, the looped heal
// animation "skill_73" at the caster and two heal emitters at the launch
// point. The members interleave the three parts with their own posts and
// queries, so each part is a call of its own.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// create "animation" (asking width and height first when sized_first), load
// it to play once (flag 1), "posx", "posy", "gravityx", "gravityy" (half the
// sizes asked, else 0), "centerx" 0, "centery" 0, "scalex", "scaley",
// "life" -1, "abs" when given; attach.
struct Prelude {
  ObjId parent{};
  std::string_view animation{};
  double x = 0;
  double y = 0;
  double scale = 1;          // both "scalex" and "scaley"
  int layer = 3;
  int attach = 0;            // ms on the launch clock
  bool sized_first = false;  // width and height asked before the load (both 0) and halved into the anchor
  double abs = 0;            // "abs", set when not 0 (stored as given, -1 included)
};
ObjId heal_prelude(UserData ud, const Prelude& p);

// create "animation", load "skill_73" looped without end (plays -1, flag 1),
// "posx", "posy", anchor and pivot 0, "scalex", "scaley", "life"; attach on
// layer 3.
struct HealAnimation {
  ObjId parent{};
  double x = 0;
  double y = 0;
  double scalex = 1;
  double scaley = 1;
  double life = -1;  // -1: it loops on its parent for good
  int attach = 0;    // ms on the launch clock
};
ObjId heal_animation(UserData ud, const HealAnimation& a);

// "partical/par_huixue1.xml" at (first_x, y) spraying 500 ms, then
// "partical/par_huixue2.xml" at (x, y) spraying 1200 ms; timed emitters on
// the stage root, layer 4, attached and bound at `at`.
struct HealEmitters {
  ObjId stage{};
  double first_x = 0;
  double x = 0;
  double y = 0;
  int at = 0;  // ms on the launch clock
};
void heal_emitters(UserData ud, const HealEmitters& e);

}  // namespace bfx
