// The gather block: a near set and a far set of motes that start at random
// offsets around the skill root and converge on its origin while they shrink
// or grow and fade. One parameter row covers the tight gather, the wide
// gather and the target swarm.
#pragma once

#include <span>
#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

// A key of a mote's fade track: (s, s, alpha) when from_start, else
// (sx, sy, alpha). Every key is mode 1.
struct MoteKey {
  double t = 0;
  bool from_start = false;
  double sx = 0;
  double sy = 0;
  double alpha = 0;
};

struct MoteSet {
  int count = 0;
  int offset_bound = 0;       // x and y drawn as whole numbers in [-bound, bound]
  double scale_lo = 1;        // start scale s drawn between the two bounds
  double scale_hi = 1;
  int attach_bound = 0;       // attach delay drawn as a whole number in [0, bound]
  int layer = 3;
  int bind = 0;               // converge and fade tracks bound here
  int converge_length = 800;  // converge track: 0: (x, y) -> length: (0, 0)
  std::span<const MoteKey> fade{};
  int late_bind = -1;  // a late fade track is bound here when >= 0
  std::span<const MoteKey> late_fade{};
};

// Mote content: an image (loader argument -1) or an animation looped without
// end (plays -1, flag 1).
struct Gather {
  ObjId root{};
  std::string_view content{};
  bool animation = false;
  MoteSet near;
  MoteSet far;
};

// Per mote, in this order: draw x, y, s, t; create, load, ask width and
// height; set "centerx", "centery", "gravityx", "gravityy" (half the size),
// "scalex", "scaley" (s), "posx", "posy" (x, y); make and bind the converge,
// fade and late fade tracks; attach after t ms. Near set first, then far.
void gather(UserData ud, const Gather& g);

// The tight gather's fade tracks.
inline constexpr MoteKey tight_near_fade[] = {
    {0, true, 0, 0, 1.0}, {400, false, 0.2, 0.6, 0.0}, {0, true, 0, 0, 1.0},
    {800, false, 0.2, 0.6, 0.0}};
inline constexpr MoteKey tight_far_fade[] = {{0, true, 0, 0, 1.0}, {800, false, 0.05, 0.1, 0.0}};
inline constexpr MoteKey tight_late_fade[] = {{200, true, 0, 0, 1.0}, {800, false, 0.2, 0.6, 0.0}};

// The wide gather's fade track: from the start scale at alpha 1 to 4.0 at
// alpha 0 in 800 ms.
inline constexpr MoteKey wide_mote_fade[] = {{0, true, 0, 0, 1.0}, {800, false, 4.0, 4.0, 0.0}};

// The wide gather: the gather block with two sets of `count` image motes
// whose offsets are drawn within 1000 px on each axis and whose attach
// delays within 200 ms; near set start scales 1.1 to 20.0 on layer 3, far set
// 0.3 to 0.9 on layer 1; both sets converge on the root's origin from 200 to
// 1000 while they scale to 4.0 and fade out.
struct WideGather {
  ObjId root{};
  std::string_view image{};  // mote image, loaded with -1
  int count = 51;            // motes in each set
};
void wide_gather(UserData ud, const WideGather& g);

}  // namespace bfx
