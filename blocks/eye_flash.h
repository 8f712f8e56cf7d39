// The eye flash: a pair of eyes at the skill root, one copy of the pair
// swelling to five times its size while it fades, the other standing at
// normal size behind it until it is hidden at 500.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// Made in this order (each eye: create "image", load (image, -1), the first
// one asking its width w and height h for all four; "gravityx", "gravityy",
// "centerx", "centery" w/2, h/2, "scalex", "scaley" 1, "life" -1, "posx",
// "posy" 0; attached to the root at 0):
// 1. the left, then the right flash eye, on layer 3;
// 2. the flash track ("scalex", "scaley", "alpha"), bound at 0 to the
//    right, then the left flash eye;
// 3. the left, then the right steady eye, on layer 2;
// 4. the steady track ("visible"), bound at 0 to the right, then the left
//    steady eye.
struct EyeFlash {
  ObjId root{};                // the skill root, placed at the launch point
  std::string_view image{};    // every eye's image, loader argument -1
  double left_x = -25;         // px from the root: the left eyes
  double right_x = 20;         // px from the root: the right eyes
};

// What the eye flash made.
struct EyePairs {
  ObjId flash_left{}, flash_right{};    // layer 3
  ObjId steady_left{}, steady_right{};  // layer 2
};

EyePairs eye_flash(UserData ud, const EyeFlash& e);

}  // namespace bfx
