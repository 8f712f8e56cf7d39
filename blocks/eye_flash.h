// The eye flash: a pair of eyes at the skill root, one copy of the pair
// swelling to five times its size while it fades, the other standing at
// normal size behind it until it is hidden at 500.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

struct EyeFlash {
  ObjId root{};                // the skill root, placed at the launch point
  std::string_view image{};    // every eye's image, loader argument -1
  double left_x = -25;         // px from the root: the left eyes
  double right_x = 20;         // px from the root: the right eyes
};

struct EyePairs {
  ObjId flash_left{}, flash_right{};    // layer 3
  ObjId steady_left{}, steady_right{};  // layer 2
};

// Left, then right flash eye (the sizes read from the left one after its
// load serve all four), each centred on its point and attached at 0 on
// layer 3; one flash track bound to the right, then the left; left, then
// right steady eye on layer 2; one steady track bound to the right, then the
// left.
EyePairs eye_flash(UserData ud, const EyeFlash& e);

}  // namespace bfx
