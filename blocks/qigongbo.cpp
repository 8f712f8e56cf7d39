/*
 * Fires one charge and wave pair on the stage root by filling in a WaveFlight, then posts two halo
 * effects at the target. The wave's times follow starttime, while the halo times are fixed on the
 * launch clock.
 */
#include "blocks/qigongbo.h"

#include "blocks/messages.h"
#include "blocks/wave_flight.h"

namespace bfx {

void qigongbo(UserData ud, int starttime, double src_x, double src_y, double dst_x, double dst_y,
              double /*scale*/, int layer) {
  // S mirrors both animations and decides the stop point: with dst_x 500 and a wave 120 wide, the
  // wave ends at 380 for S 0 and at 500 for S 1.
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const ObjId stage = api_mgr_root(ud);
  // The flight takes S only; the signed side is not asked here.
  wave_flight(ud, {.side = {.D = 1, .S = S},
                   .charge_parent = stage,
                   .charge = "skill_62_1",
                   .charge_x = src_x,
                   .charge_y = src_y,
                   .charge_shift = 0,
                   .charge_width = false,
                   .charge_scale = 1.2,
                   .charge_layer = layer,
                   .charge_at = starttime,
                   .charge_life_first = true,
                   .wave_parent = stage,
                   .wave = "skill_62_2",
                   .start = starttime,
                   .wave_life_first = true,
                   .from_x = src_x,
                   .from_y = src_y,
                   .from_shift = 0,
                   .from_scale = 1,
                   .to_x = dst_x,
                   .to_y = dst_y,
                   .to_shift = 1,
                   .to_scale = 2,
                   .arrival = 300,
                   .vanish_dx = 0,
                   .vanish_dy = 0});
  // With starttime 500 the wave arrives at 500 + 200 + 300 = 1000, together with this halo;
  // another starttime moves the arrival but not the halos.
  post_effect(ud, 1000, {.x = dst_x, .y = dst_y, .scale = 0.3, .key = "halo_b"});
  post_effect(ud, 1100, {.x = dst_x, .y = dst_y, .scale = 0.8, .key = "halo2", .b = 0.5});
}

}  // namespace bfx
