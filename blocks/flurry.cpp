/*
 * Queues all fifteen impacts in one call, with delays that spread them over time. Each pass of the
 * loop draws its random values first and then passes them to three one-shot animations.
 */
#include "blocks/flurry.h"

#include <string_view>

#include "blocks/one_shot.h"
#include "blocks/track.h"

namespace bfx {

void flurry(UserData ud, const Flurry& f) {
  constexpr int salvos = 5;
  constexpr int centre_beat = 180;
  constexpr int side_beat = 150;
  for (int i = 0; i < salvos; ++i) {
    // These six draws stay in this order, since reordering them would hand the same random
    // sequence to different impacts.
    const double sc = script_random(ud, 1.5, 1.8);
    const double sl = script_random(ud, 1.5, 1.8);
    const double sr = script_random(ud, 1.5, 1.8);
    const double xc = script_random(ud, f.dst_x - 25, f.dst_x + 25);
    const double xl = script_random(ud, f.dst_x - 100, f.dst_x - 25);
    const double xr = script_random(ud, f.dst_x + 25, f.dst_x + 100);

    struct Impact {
      std::string_view key;
      double x, scale;
      int at;
    };
    // The beats drift apart: at i = 4 the centre lands at start + 720, the sides at start + 600.
    const Impact impacts[] = {{"bettle_10_1", xc, sc, f.start + centre_beat * i},
                              {"bettle_10_2", xl, sl, f.start + side_beat * i},
                              {"bettle_10_3", xr, sr, f.start + side_beat * i}};
    for (const Impact& m : impacts) {
      one_shot(ud, f.root, {.key = m.key, .x = m.x, .y = f.dst_y, .scalex = m.scale, .scaley = m.scale, .at = m.at});
    }
  }
}

}  // namespace bfx
