// A volley of 21 waves from just beside the caster, each charged and fired
// at its own moment in the first second; three pulses of bursts, halos and
// shakes at the target, a ring emitter there and the blue hurt emitters.
#include "blocks/emitters.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"
#include "scripts/skill/wave_volley.h"

namespace bfx {
namespace {

constexpr volley::Member member{.ox_high = 10,
                                .charge = "skill_62_1",
                                .wave = "skill_62_2",
                                .charge_shift = 1,
                                .from_shift = 1,
                                .to_shift = 0.5,
                                .arrival = 400,
                                .ring_file = "partical/par_blue_quan.xml"};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  volley::wave_units(ud, member, {root, S}, src_x, src_y, dst_x, dst_y);

  // "hit" comes at 1200 while waves are still arriving.
  post_effect(ud, 700, {.x = dst_x - 20, .y = dst_y, .scale = 0.6, .key = "effect/eff_bo_05"});
  post_effect(ud, 700, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "halo2hit"});
  post_effect(ud, 1000, {.x = dst_x, .y = dst_y + 10, .scale = 1.0, .key = "effect/eff_bo_05"});
  post_effect(ud, 1000, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "halo2hit"});
  post_effect(ud, 1500, {.x = dst_x, .y = dst_y + 5, .scale = 1.2, .key = "effect/eff_bo_05"});
  post_shake(ud, 700, 1);
  post_shake(ud, 1000, 1);
  post_shake(ud, 1500, 1);
  post_effect(ud, 1500, {.x = dst_x, .y = dst_y, .scale = 0.8, .key = "halo2hit"});
  api_post_msg(ud, 1200, msg::hit);

  const ObjId stage = api_mgr_root(ud);
  volley::ring(ud, member, stage, dst_x, dst_y);
  hurt_emitters(ud, {.stage = stage, .colour = HurtColour::blue, .x = dst_x, .y = dst_y, .at = 700, .length = 600,
                     .layer = 4});
  api_post_msg(ud, 3000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_005, obj_launch);

}  // namespace bfx
