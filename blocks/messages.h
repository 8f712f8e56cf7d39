// Posting the messages the scripts share.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// The eight values of an "effect" message: the stage point, the scale, the
// script key to start, the mirror flag and the colour.
struct Effect {
  double x = 0;            // the stage point the effect starts at
  double y = 0;            // px, in the same frame as x
  double scale = 1;        // the effect's scale
  std::string_view key{};  // the effect script's key
  double mirror = 0;       // the mirror flag: S, 0 or 1
  double r = 1;            // the colour, each 0 to 1
  double g = 1;            // 0 to 1
  double b = 1;            // 0 to 1
};

inline void post_effect(UserData ud, int delay, const Effect& e) {
  api_post_msg(ud, delay, msg::effect, {e.x, e.y, e.scale, e.key, e.mirror, e.r, e.g, e.b});
}

inline void post_shake(UserData ud, int delay, int strength) {
  api_post_msg(ud, delay, msg::zhendong, {strength});
}

// A "zhendong" message as a script's table writes it.
struct Shake {
  int at = 0;        // ms from the launch
  int strength = 0;  // the shake's strength; 0 in a table: no shake
};

}  // namespace bfx
