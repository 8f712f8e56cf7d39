// The link (a strip drawn between two stage points with a flickering image at
// each end) and the target swap (the target's figure hidden while an
// animation plays in its place).
#pragma once

#include <string_view>

#include "blocks/track.h"

namespace bfx {

// The five tracks of a link, as a member writes them.
struct LinkKeys {
  Keys caster_end{};     // ("scalex", "scaley", "alpha", "roll")
  Keys target_end{};     // ("scalex", "scaley", "alpha", "roll")
  Keys strip_pulse{};    // ("scaley", "alpha")
  Keys strip_texture{};  // ("tex_trans")
  Keys strip_close{};    // ("scalex")
};

// The link keys of the standard timeline (the ends and the strip shrink away
// between 1400 and 1500): caster-end scales x k, target-end scales x scale;
// the caster end's "alpha" is alpha_at_100 at its 100 key and alpha_wide at
// its 1.4 x k keys.
LinkKeys standard_link_keys(double k, double scale, double alpha_at_100, double alpha_wide);

// The link on a skill root, every object "abs" 1 (stage points) and
// attached at 0, every track bound at 0. Made in this order:
// 1. caster end: create "image", load (end_image, -1); "visible" 0, "abs" 1;
//    ask the width w and the height h; "centerx", "gravityx" w/2,
//    "centery", "gravityy" h/2, "posx" src_x, "posy" src_y; attached on
//    layer 2; "visible" track 0: 1 (mode 0); caster_end track.
// 2. target end: the same at (dst_x, dst_y), attached on layer 2;
//    target_end track; "visible" track 0: 1 (mode 0).
// 3. strip: create "image_direct", load (strip_image, -1); "visible" 1,
//    "abs" 1, "gravityx/y" src, "centerx/y" the midpoint, "posx/y" dst,
//    "scalex" 1, "scaley" 0; attached on layer 1; strip_pulse,
//    strip_texture, strip_close tracks.
struct Link {
  ObjId root{};                    // the skill root
  std::string_view end_image{};    // the image at both ends
  std::string_view strip_image{};  // the strip's image
  double src_x = 0;                // the launch point, stage: the caster end and the strip's start
  double src_y = 0;                // px, in the same frame as src_x
  double dst_x = 0;                // the hurt point, stage: the target end and the strip's end
  double dst_y = 0;                // px, in the same frame as dst_x
  const LinkKeys* keys = nullptr;  // the five tracks, ms from the call; not null
};
// What a link made.
struct LinkParts {
  ObjId caster_end{};  // the "image" at the launch point
  ObjId target_end{};  // the "image" at the hurt point
  ObjId strip{};       // the "image_direct" between them
};
LinkParts link(UserData ud, const Link& l);

// Target swap. Returns the animation. Made in this order:
// 1. ask the target hero's root and its child "body"; a "visible" track
//    (0: 0, mode 1) bound to the body at hide_at;
// 2. swap animation: create "animation", load (animation, 1, 1); "visible"
//    1, "posx", "posy", "gravityx", "gravityy", "centerx", "centery" 0,
//    "scalex", "scaley" 4, "life" -1; attached to the target hero's root at
//    hide_at on layer 3;
// 3. a "visible" track (0: 1, mode 1) bound to the body at show_at.
struct TargetSwap {
  std::string_view animation{};  // what plays in the figure's place, at the root's origin
  int hide_at = 1500;            // ms from the call; the figure hidden, the animation attached
  int show_at = 4000;            // ms from the call; the figure shown again
};
ObjId target_swap(UserData ud, const TargetSwap& s);

}  // namespace bfx
