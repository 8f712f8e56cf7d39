// The gathered balls: motes close in on the caster and fade into a ball that
// grows there (lit, in two members, by a flicker image and a pulsing halo);
// then the skill root, with everything on it, swings back, flies to the
// target's hurt point spinning three turns and "hit" falls on the arrival;
// blasts, a ring emitter and the stone emitter burst there. The skill scale
// changes nothing. Every member runs the same steps with its own row.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "blocks/ball.h"
#include "blocks/flicker.h"
#include "blocks/gather.h"
#include "blocks/halo_pulse.h"
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/ring_emitter.h"
#include "blocks/root_flight.h"
#include "blocks/stone_emitter.h"
#include "blocks/triple_blast.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// The flicker image's loop ("scalex", "scaley", "alpha", "roll"), 300 ms a
// period: three flashes at 0, 180 and 270 degrees.
constexpr Key ball_flicker[] = {
    {0, 1, {3.4, 3.4, 1.0, 0}},     {100, 1, {3.4, 3.4, 0.0, 0}},     {101, 1, {3.4, 3.4, 1.0, 180}},
    {200, 1, {3.3, 3.3, 0.0, 180}}, {201, 1, {3.35, 3.35, 1.0, 270}}, {300, 1, {3.35, 3.35, 0.0, 270}},
};

// An "effect" at (dst_x + dx*D, dst_y + dy), mirror flag 0, colour unchanged.
struct HitEffect {
  int at = 0;
  double dx = 0;
  double dy = 0;
  double scale = 1;
  std::string_view key{};
};

struct Member {
  std::string_view key{};
  double shift_left = 0;  // the launch x moves this far to -x when S = 1
  std::string_view mote{};
  int motes = 0;  // per set
  std::string_view ball{};
  bool animated = false;  // an animation ball
  double peak = 0;
  double settle = 0;
  std::string_view flicker{};  // none when empty; the halo pulse comes with it
  double halo_from = 0;
  double halo_to = 0;
  int flight = 1700;         // F
  bool explosion = false;    // "bettle_12" at the target at 2100
  int blast_at = -1;         // the triple blast; none when < 0
  std::array<HitEffect, 3> effects{};
  std::size_t effect_count = 0;
  std::string_view ring{};   // ring file; no stage objects at all when empty
  int ring_layer = 0;
  std::array<Shake, 2> shakes{};
  std::size_t shake_count = 0;
  int end = 0;
};

constexpr std::array<Member, 4> members{{
    {.key = "skill/skill_002",
     .shift_left = 0,
     .mote = "vollimsar1",
     .motes = 51,
     .ball = "vollimsar2",
     .animated = false,
     .peak = 3.3,
     .settle = 3.1,
     .flicker = "vollimsar3",
     .halo_from = 3.3,
     .halo_to = 3.7,
     .flight = 1700,
     .explosion = true,
     .blast_at = 2200,
     .effects = {{{2100, 0, 0, 0.8, "halo_b"}, {2000, 0, 0, 2, "halo2"}, {2200, 0, -50, 2, "effect/eff_bo_05"}}},
     .effect_count = 3,
     .ring = "partical/par_quan.xml",
     .ring_layer = 0,
     .shakes = {{{2000, 4}}},
     .shake_count = 1,
     .end = 3000},
    // Beside a ball of 0.7 its flicker image keeps the scales of skill_002's.
    {.key = "skill/skill_086",
     .shift_left = 60,
     .mote = "dibao",
     .motes = 51,
     .ball = "vollimsar4",
     .animated = false,
     .peak = 0.9,
     .settle = 0.7,
     .flicker = "tolvamir_3",
     .halo_from = 0.9,
     .halo_to = 1.2,
     .flight = 1700,
     .explosion = false,
     .blast_at = 2200,
     .effects = {{{2100, 0, 0, 0.8, "halo_b"}, {2000, 0, 0, 2, "halo4"}, {2200, 0, -50, 2, "effect/eff_bo_03"}}},
     .effect_count = 3,
     .ring = "partical/par_quan_zi.xml",
     .ring_layer = 0,
     .shakes = {{{2000, 4}}},
     .shake_count = 1,
     .end = 3000},
    {.key = "skill/skill_048",
     .shift_left = 0,
     .mote = "dibao",
     .motes = 41,
     .ball = "skill_48",
     .animated = true,
     .peak = 2.8,
     .settle = 2.6,
     .flicker = "",
     .halo_from = 0,
     .halo_to = 0,
     .flight = 1700,
     .explosion = false,
     .blast_at = 2000,
     .effects = {{{2000, 0, -50, 0.8, "halo_b"}, {2000, 0, -50, 0.8, "effect/eff_bo_03"}}},
     .effect_count = 2,
     .ring = "partical/par_zi_quan.xml",
     .ring_layer = 3,
     .shakes = {{{2000, 3}, {2200, 3}}},
     .shake_count = 2,
     .end = 3500},
    {.key = "skill/skill_057",
     .shift_left = 0,
     .mote = "baozhaqiu",
     .motes = 21,
     .ball = "skill_57",
     .animated = true,
     .peak = 1.8,
     .settle = 1.6,
     .flicker = "",
     .halo_from = 0,
     .halo_to = 0,
     .flight = 1500,
     .explosion = false,
     .blast_at = -1,
     .effects = {{{1800, -50, -150, 1.0, "effect/eff_bo_03"},
                  {1800, 50, -120, 1.0, "effect/eff_bo_03"},
                  {1800, 0, -100, 1.0, "effect/eff_bo_03"}}},
     .effect_count = 3,
     .ring = "",
     .ring_layer = 0,
     .shakes = {{{1700, 4}, {1900, 4}}},
     .shake_count = 2,
     .end = 3300},
}};

template <std::size_t I>
void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  constexpr const Member& m = members[I];
  api_post_msg(ud, 0, msg::begin);
  // skill_086 reads its side right away, to shift the launch x.
  int S = 0;
  if (m.shift_left != 0) {
    S = api_scene_hero_launch_get_bool_side(ud);
    if (S == 1) src_x -= m.shift_left;
  }
  const ObjId root = api_my_skill_root(ud);
  set_params(ud, root, {{"posx", src_x}, {"posy", src_y}});
  if (m.shift_left == 0) S = api_scene_hero_launch_get_bool_side(ud);
  const Side side{.D = S == 1 ? -1 : 1, .S = S};

  wide_gather(ud, {.root = root, .image = m.mote, .count = m.motes});

  const BallParts ball_parts =
      ball(ud, {.root = root, .content = m.ball, .animation = m.animated, .peak = m.peak, .settle = m.settle, .at = 200});
  std::vector<ObjId> hidden{ball_parts.ball};
  if (!m.flicker.empty()) {
    const Flicker flicker = flicker_image(ud, {.root = root,
                                               .image = m.flicker,
                                               .centred = true,
                                               .centerx = 0,
                                               .centery = 0,
                                               .gravityx = 0,
                                               .gravityy = 0,
                                               .attach = 800,
                                               .layer = 3,
                                               .loop = Loop::repeat,
                                               .keys = ball_flicker,
                                               .bind = 800,
                                               .names = {},
                                               .sizes_first = true});
    const Flicker halo = halo_pulse(ud, {.root = root,
                                         .image = m.ball,
                                         .half_w = ball_parts.w / 2,
                                         .half_h = ball_parts.h / 2,
                                         .from = m.halo_from,
                                         .to = m.halo_to,
                                         .at = 800});
    hidden.push_back(halo.image);
    hidden.push_back(flicker.image);
  }

  root_flight(ud, {.root = root,
                   .src_x = src_x,
                   .src_y = src_y,
                   .dst_x = dst_x,
                   .dst_y = dst_y,
                   .side = side,
                   .start = m.flight,
                   .hidden = hidden});

  ObjId stage{};
  if (!m.ring.empty()) stage = api_mgr_root(ud);
  if (m.explosion) {
    placed_animation(ud, {.parent = stage,
                          .key = "bettle_12",
                          .x = dst_x,
                          .y = dst_y + 40,
                          .scalex = 3.0,
                          .scaley = 3.0,
                          .layer = 3,
                          .at = 2100,
                          .pin = Pin::none});
  }
  if (m.blast_at >= 0) triple_blast(ud, {.stage = stage, .dst_x = dst_x, .dst_y = dst_y, .side = side, .at = m.blast_at});

  for (std::size_t i = 0; i < m.effect_count; ++i) {
    const HitEffect& e = m.effects[i];
    post_effect(ud, e.at, {.x = dst_x + e.dx * side.D, .y = dst_y + e.dy, .scale = e.scale, .key = e.key});
  }

  if (!m.ring.empty()) {
    ring_emitter(ud, {.parent = stage, .file = m.ring, .x = dst_x, .y = dst_y, .at = 2000, .layer = m.ring_layer});
    stone_emitter(ud, {.parent = stage, .abs = false, .at = 1900});
  }

  api_post_msg(ud, m.flight + 300, msg::hit);
  for (std::size_t i = 0; i < m.shake_count; ++i) post_shake(ud, m.shakes[i].at, m.shakes[i].strength);
  api_post_msg(ud, m.end, msg::end);
}

template <std::size_t I>
constexpr SkillScript ball_script = skill_script(&obj_launch<I>);

}  // namespace

BFX_SCRIPTS(gathered_ball) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return ball_script<I>; });
}

}  // namespace bfx
