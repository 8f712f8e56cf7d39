// The flurry: five salvos of three one-shot impact animations around the
// target's hurt point, all at its height. Each salvo draws its three scales,
// then its three x positions (a centre band and two side bands), and only
// then creates the centre, left and right animations; the centre ones land
// on a 180 ms beat, the side ones on a 150 ms beat.
#pragma once

#include "battlefx/host/api.h"

namespace bfx {

// Made in this order, per salvo i = 0..4:
// 1. draw sc, sl, sr (reals between 1.5 and 1.8), then xc in
//    [dst_x - 25, dst_x + 25], xl in [dst_x - 100, dst_x - 25], xr in
//    [dst_x + 25, dst_x + 100];
// 2. for the centre, left and right in turn: create "animation", load
//    "bettle_10_1", "bettle_10_2" or "bettle_10_3" (plays 1, flag 1),
//    "posx", "posy" dst_y, "life" -1, "scalex", "scaley", "abs" 1, attached
//    on layer 3 at start + 180*i (centre) or start + 150*i (sides).
struct Flurry {
  ObjId root{};      // parent of every impact animation
  double dst_x = 0;  // the target's hurt point, stage coordinates
  double dst_y = 0;  // every animation's "posy"
  int start = 0;     // ms from the launch; salvo 0 lands here
};
void flurry(UserData ud, const Flurry& f);

}  // namespace bfx
