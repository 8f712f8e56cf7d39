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
  double t = 0;             // ms from the track's bind
  bool from_start = false;  // the scales are the mote's start scale s (sx, sy unused)
  double sx = 0;            // "scalex" when not from_start
  double sy = 0;            // "scaley" when not from_start
  double alpha = 0;         // "alpha"
};

// One set of motes.
struct MoteSet {
  int count = 0;                         // motes in the set
  int offset_bound = 0;                  // px; x and y drawn as whole numbers in [-bound, bound] from the root
  double scale_lo = 1;                   // start scale s drawn between the two bounds
  double scale_hi = 1;                   // the upper bound of s
  int attach_bound = 0;                  // ms; attach delay t drawn as a whole number in [0, bound]
  int layer = 3;                         // the root's layer
  int bind = 0;                          // ms from the call; converge and fade tracks bound
  int converge_length = 800;             // ms from `bind`; converge track: 0: (x, y) -> length: (0, 0)
  std::span<const MoteKey> fade{};       // the fade track ("scalex", "scaley", "alpha")
  int late_bind = -1;                    // ms from the call; a late fade track is bound when >= 0
  std::span<const MoteKey> late_fade{};  // the late fade track, same names
};

// The gather: the near set, then the far set. Per mote, made in this order:
// 1. draw x, y, s, t (script_random, in that order);
// 2. create "image" (load content, -1) or "animation" (load content, -1, 1);
//    ask the width w and the height h;
// 3. "centerx" w/2, "centery" h/2, "gravityx" w/2, "gravityy" h/2,
//    "scalex", "scaley" s, "posx" x, "posy" y;
// 4. converge track ("posx", "posy"), then fade track, bound at `bind`;
//    late fade track at late_bind (when >= 0);
// 5. attached to the root at t on the set's layer.
struct Gather {
  ObjId root{};                // what the motes converge on: positions are relative to it
  std::string_view content{};  // the mote image or animation key
  bool animation = false;      // an animation looped without end (plays -1, flag 1) in place of an image
  MoteSet near;                // made first
  MoteSet far;                 // made second
};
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
  ObjId root{};              // what the motes converge on
  std::string_view image{};  // mote image, loaded with -1
  int count = 51;            // motes in each set
};
void wide_gather(UserData ud, const WideGather& g);

}  // namespace bfx
