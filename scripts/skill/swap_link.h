// What the swap skills (skill_037, skill_070, skill_068) share: the link of
// their chocolate-coloured ends and strip, then the target swap, which hides
// the target's figure from 1500 to 4000 while the member's animation plays in
// its place.
#pragma once

#include <string_view>

#include "blocks/link.h"

namespace bfx {

inline void swap_link(UserData ud, ObjId root, double src_x, double src_y, double dst_x, double dst_y,
                      double k, double scale, std::string_view animation) {
  const LinkKeys keys = standard_link_keys(k, scale, 0.5, 0.5);
  link(ud, {.root = root, .end_image = "qiaokeli1", .strip_image = "qiaokeli3", .src_x = src_x, .src_y = src_y,
            .dst_x = dst_x, .dst_y = dst_y, .keys = &keys});
  target_swap(ud, {.animation = animation, .hide_at = 1500, .show_at = 4000});
}

}  // namespace bfx
