// The single waves: a charge animation plays at the caster; 200 ms after the
// launch a looped wave shows up at the launch point, flies to the target in
// 300 ms while it doubles in size and shrinks to nothing there in 50 ms;
// muzzle emitters burst at the launch point and the hit effects start at the
// hurt point once the wave has gone. The skill scale changes nothing. Every
// member runs the same steps with its own row.
#include <array>
#include <cstddef>
#include <string_view>

#include "blocks/emitters.h"
#include "blocks/messages.h"
#include "blocks/wave_flight.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr MuzzleFamily par_bo_blue{
    .forward = "partical/par_bo_shoot_blue.xml",
    .forward_right = "partical/par_bo_shoot_right_blue.xml",
    .vertical = "partical/par_bo_shoot_shu_blue.xml",
    .vertical_right = "partical/par_bo_shoot_shu_right_blue.xml",
    .ring = "partical/par_bo_shoot_circle_blue.xml",
};
constexpr MuzzleFamily par_bo2_circle1_zi{
    .forward = "partical/par_bo2_shoot.xml",
    .forward_right = "partical/par_bo2_shoot_right.xml",
    .vertical = "partical/par_bo2_shoot_shu.xml",
    .vertical_right = "partical/par_bo2_shoot_shu_right.xml",
    .ring = "partical/par_bo_shoot_circle1_zi.xml",
};

// An "effect" at the hurt point, mirror flag 0, colour unchanged.
struct HitEffect {
  int at = 0;
  double scale = 1;
  std::string_view key{};
};

// How long each muzzle emitter emits, in ms from its bind at 1.
struct MuzzleLengths {
  int forward = 0;
  int vertical = 0;
  int ring = 0;
  int ring2 = 0;
  int all_round = 0;
};

struct Member {
  std::string_view key{};
  bool signed_side = false;  // D is read right after S
  std::string_view charge{};
  double charge_shift = 0;   // the charge animation stands S * charge_shift * wc to the left
  double charge_left = 0;    // or a fixed S * charge_left px to the left
  int charge_at = 0;
  std::string_view wave{};
  double wave_share = 0.5;   // the wave ends (1 - S) * wave_share * ww short of dst_x
  bool explosion = false;    // "bettle_4" at the hurt point at 550
  std::array<HitEffect, 2> effects{};
  std::array<Shake, 2> shakes{};
  std::size_t shake_count = 0;
  int end = 0;
  MuzzleFamily muzzle{};
  MuzzleLengths lengths{};
  double right_forward_x = -10;   // the S = 1 forward emitter's x from src_x
  bool muzzle_last = false;       // the emitters are made after every message
};

constexpr std::array<Member, 3> members{{
    {.key = "skill/skill_062",
     .signed_side = false,
     .charge = "skill_62_1",
     .charge_shift = 0.5,
     .charge_left = 0,
     .charge_at = 0,
     .wave = "skill_62_2",
     .wave_share = 0.5,
     .explosion = false,
     .effects = {{{550, 0.5, "halo2hit"}, {550, 0.5, "effect/eff_bo_05"}}},
     .shakes = {{{500, 1}}},
     .shake_count = 1,
     .end = 1200,
     .muzzle = par_bo_blue,
     .lengths = {.forward = 200, .vertical = 200, .ring = 200, .ring2 = 0, .all_round = 0},
     .right_forward_x = -10,
     .muzzle_last = false},
    // The charge animation shows 50 ms into the wave's flight, 180 px to the
    // left for S = 1; "halo_zi" names no effect script.
    {.key = "skill/skill_084",
     .signed_side = false,
     .charge = "skill_84_1",
     .charge_shift = 0,
     .charge_left = 180,
     .charge_at = 250,
     .wave = "skill_84_2",
     .wave_share = 0.5,
     .explosion = false,
     .effects = {{{550, 0.5, "halo_zi"}, {550, 0.5, "effect/eff_bo_03"}}},
     .shakes = {{{500, 1}, {500, 2}}},
     .shake_count = 2,
     .end = 1200,
     .muzzle = par_bo2_circle1_zi,
     .lengths = {.forward = 200, .vertical = 200, .ring = 200, .ring2 = 0, .all_round = 0},
     .right_forward_x = -50,
     .muzzle_last = false},
    {.key = "skill/skill_067",
     .signed_side = true,
     .charge = "skill_67_1",
     .charge_shift = 0.5,
     .charge_left = 0,
     .charge_at = 0,
     .wave = "skill_67_2",
     .wave_share = 1,
     .explosion = true,
     .effects = {{{700, 0.6, "halo2hit"}, {700, 0.6, "effect/eff_bo_03"}}},
     .shakes = {{{400, 1}}},
     .shake_count = 1,
     .end = 700,
     .muzzle = par_bo2,
     .lengths = {.forward = 150, .vertical = 400, .ring = 500, .ring2 = 500, .all_round = 200},
     .right_forward_x = -10,
     .muzzle_last = true},
}};

template <std::size_t I>
void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  constexpr const Member& m = members[I];
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  // Only the all-round emitter uses D; the members without one do not ask.
  const int D = m.signed_side ? api_scene_hero_launch_get_side(ud) : (S == 1 ? -1 : 1);
  const Side side{.D = D, .S = S};

  wave_flight(ud, {.side = side,
                   .charge_parent = root,
                   .charge = m.charge,
                   .charge_x = -m.charge_left * S,
                   .charge_y = 0,
                   .charge_shift = m.charge_shift,
                   .charge_width = true,
                   .charge_scale = 1.2,
                   .charge_layer = 2,
                   .charge_at = m.charge_at,
                   .charge_life_first = false,
                   .wave_parent = root,
                   .wave = m.wave,
                   .start = 0,
                   .wave_life_first = false,
                   .from_x = src_x,
                   .from_y = src_y,
                   .from_shift = 0,
                   .from_scale = 1,
                   .to_x = dst_x,
                   .to_y = dst_y,
                   .to_shift = m.wave_share,
                   .to_scale = 2,
                   .arrival = 300,
                   .vanish_dx = 0,
                   .vanish_dy = 0});

  // The stage root is asked for where it is first needed.
  ObjId stage{};
  if (m.explosion) {
    stage = api_mgr_root(ud);
    const ObjId explosion = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, explosion, "bettle_4", 1, 1);
    set_params(ud, explosion,
               {{"abs", 1}, {"posx", dst_x}, {"posy", dst_y}, {"scalex", 2.2}, {"scaley", 2.2}, {"life", -1}});
    api_obj_addto_obj(ud, 550, explosion, stage, 4);
  }

  const auto muzzle = [&] {
    if (!m.explosion) stage = api_mgr_root(ud);
    muzzle_emitters(ud, {.stage = stage,
                         .files = m.muzzle,
                         .src_x = src_x,
                         .src_y = src_y,
                         .side = side,
                         .attach = 20,
                         .bind = 1,
                         .forward_length = m.lengths.forward,
                         .vertical_length = m.lengths.vertical,
                         .ring_length = m.lengths.ring,
                         .ring2_length = m.lengths.ring2,
                         .all_round_length = m.lengths.all_round,
                         .all_round_bind = 1,
                         .right_forward_x = m.right_forward_x});
  };

  for (const HitEffect& e : m.effects) post_effect(ud, e.at, {.x = dst_x, .y = dst_y, .scale = e.scale, .key = e.key});
  if (!m.muzzle_last) muzzle();
  api_post_msg(ud, 600, msg::hit);
  for (std::size_t i = 0; i < m.shake_count; ++i) post_shake(ud, m.shakes[i].at, m.shakes[i].strength);
  api_post_msg(ud, m.end, msg::end);
  if (m.muzzle_last) muzzle();
}

template <std::size_t I>
constexpr SkillScript wave_script = skill_script(&obj_launch<I>);

}  // namespace

BFX_SCRIPTS(single_wave) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return wave_script<I>; });
}

}  // namespace bfx
