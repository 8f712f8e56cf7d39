// What the multi-point waves (skill_074, skill_025) share: four qigongbo
// units from a base point above the caster and from the three points beside
// it where the clone trio rests, all arriving at the target together.
#pragma once

#include "blocks/messages.h"
#include "blocks/qigongbo.h"
#include "battlefx/host/api.h"

namespace bfx::multi_wave {

// The unit points from the base point, in the order their units are made:
// (dx along D, dy). They are the clone trio's rest offsets.
struct Offset {
  double dx, dy;
};
inline constexpr Offset offsets[] = {{0, 0}, {104, 15}, {64, 0}, {-66, 15}};

// The base point (src_x - 185*S, src_y - 185*scale): the lift follows the
// skill scale, the side shift does not. Then the four units at 500 on layer
// 4, and the burst at the hurt point at 1000.
inline void waves(UserData ud, int D, int S, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const double x0 = src_x - 185.0 * S;
  const double y0 = src_y - 185 * scale;
  for (const Offset& o : offsets) qigongbo(ud, 500, x0 + o.dx * D, y0 + o.dy, dst_x, dst_y, scale, 4);
  post_effect(ud, 1000, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "effect/eff_bo_05", .b = 0.5});
}

}  // namespace bfx::multi_wave
