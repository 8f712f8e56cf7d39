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

// The link on a skill root, every object "abs" 1 and attached at 0: caster
// end at (src_x, src_y) and target end at (dst_x, dst_y), images centred on
// their points on layer 2; the strip from the launch point to the hurt point
// on layer 1. Every track bound at 0.
struct Link {
  ObjId root{};
  std::string_view end_image{};
  std::string_view strip_image{};
  double src_x = 0;
  double src_y = 0;
  double dst_x = 0;
  double dst_y = 0;
  const LinkKeys* keys = nullptr;
};
struct LinkParts {
  ObjId caster_end{};
  ObjId target_end{};
  ObjId strip{};
};
LinkParts link(UserData ud, const Link& l);

// Target swap: find the target hero root's "body", hide it at hide_at (one
// "visible" key, mode 1, value 0), attach the swap animation (played once, at
// the root's origin, scale 4, "life" -1) to the target hero root at hide_at on
// layer 3, show the body again at show_at. Returns the animation.
struct TargetSwap {
  std::string_view animation{};
  int hide_at = 1500;
  int show_at = 4000;
};
ObjId target_swap(UserData ud, const TargetSwap& s);

}  // namespace bfx
