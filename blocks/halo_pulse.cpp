/*
 * Turns the ball's half sizes and two scales into a looping two-key flicker image. One time serves
 * for both attachment and binding, so the pulse starts as soon as the image is attached.
 */
#include "blocks/halo_pulse.h"

namespace bfx {

Flicker halo_pulse(UserData ud, const HaloPulse& p) {
  static constexpr std::string_view names[] = {"scalex", "scaley", "alpha"};
  // With from 1 and to 2, each period swells from 1 to 2, then jumps back to scale 1 and alpha
  // 0.6.
  const Key keys[] = {{0, 1, {p.from, p.from, 0.6}}, {200, 1, {p.to, p.to, 0.0}}};
  return flicker_image(ud, {.root = p.root,
                            .image = p.image,
                            .centred = false,
                            .centerx = p.half_w,
                            .centery = p.half_h,
                            .gravityx = p.half_w,
                            .gravityy = p.half_h,
                            .attach = p.at,
                            .layer = 3,
                            .loop = Loop::repeat,
                            .keys = keys,
                            .bind = p.at,
                            .names = names,
                            .sizes_first = false});
}

}  // namespace bfx
