// A volley of 21 waves, as skill_005 with its own keys, a shorter flight
// that ends a whole wave width short of the target, stronger shakes ahead of
// the bursts and no hurt emitters.
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/wave_volley.h"

namespace bfx {
namespace {

constexpr volley::Member member{.ox_high = 30,
                                .charge = "skill_zerim_1",
                                .wave = "skill_zerim_2",
                                .charge_shift = 0.5,
                                .from_shift = 0,
                                .to_shift = 1,
                                .arrival = 300,
                                .ring_file = "partical/par_kasterm_quan.xml"};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  volley::wave_units(ud, member, {root, S}, src_x, src_y, dst_x, dst_y);

  post_effect(ud, 700, {.x = dst_x - 20, .y = dst_y, .scale = 0.6, .key = "effect/eff_bo_06"});
  post_effect(ud, 700, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "halo2hit"});
  post_effect(ud, 1000, {.x = dst_x, .y = dst_y + 10, .scale = 1.0, .key = "effect/eff_bo_06"});
  post_effect(ud, 1000, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "halo2hit"});
  post_effect(ud, 1500, {.x = dst_x, .y = dst_y + 5, .scale = 1.2, .key = "effect/eff_bo_06"});
  post_effect(ud, 1500, {.x = dst_x, .y = dst_y, .scale = 0.8, .key = "halo2hit"});
  api_post_msg(ud, 1500, msg::hit);
  post_shake(ud, 600, 3);
  post_shake(ud, 900, 3);
  post_shake(ud, 1400, 3);

  volley::ring(ud, member, api_mgr_root(ud), dst_x, dst_y);
  api_post_msg(ud, 3000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_080, obj_launch);

}  // namespace bfx
