// The push family (skill_018, skill_064, skill_030): a tight gather on the
// caster, a side-picked wave animation at the charge time of 800, then the
// push-back shoves the target's hero root 100 px along the caster's facing,
// shakes it by 20 px and brings it back to the hurt point, while bursts start
// at the hurt point and at the pushed point. Only the target root's "posx"
// is touched of either hero. The members differ only in their rows.
#include <array>
#include <span>
#include <string_view>

#include "blocks/beam.h"
#include "blocks/gather.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// The tight gather of the push skills: the near set's tracks bound at 0 (its
// late fade acting from 200 to 800), the far set's at 100.
constexpr MoteSet near_motes{.count = 21, .offset_bound = 200, .scale_lo = 0.7, .scale_hi = 2.6, .attach_bound = 50,
                             .layer = 3, .bind = 0, .converge_length = 800, .fade = tight_near_fade, .late_bind = 0,
                             .late_fade = tight_late_fade};
constexpr MoteSet far_motes{.count = 31, .offset_bound = 1000, .scale_lo = 3.3, .scale_hi = 3.9, .attach_bound = 50,
                            .layer = 1, .bind = 100, .converge_length = 800, .fade = tight_far_fade, .late_bind = -1,
                            .late_fade = {}};

// A push-back key: ms after the bind, and the offset from dst_x along the
// facing, a + b * D (b lets a shake lean towards +x on either side).
struct PushKey {
  double t;
  double a;
  double b = 0;
};

// Where a post stands: the hurt point, the pushed point (100 px on along the
// facing) or the caster's adjusted launch point.
enum class At { target, pushed, caster };

// One step after the wave animation, in call order. The push-back step reads
// D and the target root, then binds the track at `t`.
enum class Do { effect, push_back, hit, shake, end };
struct Step {
  Do what;
  int t = 0;
  At at = At::target;
  std::string_view key{};
  double scale = 0;      // the effect's scale: scale + per_scale x the skill scale
  double per_scale = 0;
  int level = 0;         // "zhendong" level
};

constexpr Step effect(int t, At at, std::string_view key, double scale, double per_scale = 0) {
  return {.what = Do::effect, .t = t, .at = at, .key = key, .scale = scale, .per_scale = per_scale};
}
constexpr Step push_back_at(int t) { return {.what = Do::push_back, .t = t}; }
constexpr Step hit_at(int t) { return {.what = Do::hit, .t = t}; }
constexpr Step shake_at(int t, int level) { return {.what = Do::shake, .t = t, .level = level}; }
constexpr Step end_at(int t) { return {.what = Do::end, .t = t}; }

struct Push {
  std::string_view key{};
  bool root_first = false;  // "begin" and the root before S is read (the root then stays at the launch point)
  double dx = 0;            // the launch point's adjustment with S = 1
  double dy = 0;
  std::string_view wave{};        // S = 0
  std::string_view wave_right{};  // S = 1
  std::array<PushKey, 8> push{};
  std::size_t push_keys = 0;
  std::array<Step, 12> steps{};
  std::size_t step_count = 0;
};

constexpr std::array<Push, 3> members{{
    {.key = "skill/skill_018",
     .root_first = false,
     .dx = 10,
     .dy = 0,
     .wave = "skill_18",
     .wave_right = "skill_18_r",
     .push = {{{0, 0}, {100, 120}, {200, 100}, {300, 120}, {400, 100}, {500, 120}, {1200, 0}}},
     .push_keys = 7,
     .steps = {{push_back_at(1000), effect(1100, At::pushed, "effect/eff_bo_01", 0, 1),
                effect(1100, At::pushed, "effect/eff_bo_01", 0.4), effect(1000, At::target, "effect/eff_bo_01", 0, 1),
                effect(1000, At::target, "effect/eff_bo_01", 0.4), hit_at(1100), shake_at(1050, 3), end_at(2000)}},
     .step_count = 8},
    // The 20 px of the shake lean towards +x whichever way the caster faces.
    {.key = "skill/skill_064",
     .root_first = false,
     .dx = -50,
     .dy = 0,
     .wave = "skill_18",
     .wave_right = "skill_18_r",
     .push = {{{0, 0}, {100, 100, 20}, {200, 100}, {300, 100, 20}, {400, 100}, {500, 100, 20}, {1200, 0}}},
     .push_keys = 7,
     .steps = {{push_back_at(950), effect(1150, At::pushed, "halo2hit", 0.4),
                effect(1150, At::pushed, "effect/eff_bo_01", 1), effect(950, At::target, "halo2hit", 0.4),
                effect(950, At::target, "effect/eff_bo_01", 1), hit_at(1100), shake_at(900, 1), shake_at(1100, 1),
                shake_at(1300, 1), end_at(2000)}},
     .step_count = 10},
    {.key = "skill/skill_030",
     .root_first = true,
     .dx = -130,
     .dy = -20,
     .wave = "skill_30",
     .wave_right = "skill_30_r",
     .push = {{{0, 0}, {100, 100}, {200, 120}, {300, 100}, {400, 120}, {500, 100}, {600, 120}, {700, 0}}},
     .push_keys = 8,
     .steps = {{effect(1400, At::caster, "halo", 0, 1), effect(1700, At::caster, "halo", 0, 1), push_back_at(1700),
                effect(1700, At::target, "effect/eff_bo_01", 0, 0.1), effect(1700, At::target, "halo2hit", 0.4),
                effect(1800, At::pushed, "effect/eff_bo_01", 0, 1), effect(1800, At::pushed, "halo2hit", 0.4),
                hit_at(1800), shake_at(1700, 3), shake_at(1900, 3), end_at(3000)}},
     .step_count = 11},
}};

constexpr int charge_time = 800;

template <std::size_t I>
void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  constexpr const Push& m = members[I];
  double sx = src_x;
  double sy = src_y;
  int S = 0;
  const auto read_side = [&] {
    S = api_scene_hero_launch_get_bool_side(ud);
    if (S == 1) {
      sx += m.dx;
      sy += m.dy;
    }
  };
  ObjId root{};
  if (m.root_first) {
    root = open_at(ud, src_x, src_y);
    read_side();
  } else {
    read_side();
    root = open_at(ud, sx, sy);
  }

  gather(ud, {.root = root, .content = "ustrel3", .animation = false, .near = near_motes, .far = far_motes});

  const ObjId wave = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, wave, S == 1 ? m.wave_right : m.wave, 1, 1);
  set_params(ud, wave,
             {{"centerx", 0},
              {"centery", 0},
              {"gravityx", 0},
              {"gravityy", 0},
              {"posx", sx},
              {"posy", sy},
              {"life", -1},
              {"scalex", 1.5},
              {"scaley", 1.5},
              {"abs", 1}});
  api_obj_addto_obj(ud, charge_time, wave, root, 3);

  int D = 1;
  for (const Step& step : std::span(m.steps.data(), m.step_count)) {
    switch (step.what) {
      case Do::effect: {
        const double x = step.at == At::caster ? sx : step.at == At::pushed ? dst_x + 100.0 * D : dst_x;
        const double y = step.at == At::caster ? sy : dst_y;
        post_effect(ud, step.t,
                    {.x = x, .y = y, .scale = step.scale + step.per_scale * scale, .key = step.key,
                     .mirror = step.at == At::caster ? 0.0 : static_cast<double>(S)});
        break;
      }
      case Do::push_back: {
        D = api_scene_hero_launch_get_side(ud);
        Keys offsets;
        for (const PushKey& k : std::span(m.push.data(), m.push_keys)) offsets.push_back({k.t, 1, {k.a + k.b * D}});
        push_back(ud, {.target_root = api_my_skill_positive_hero_root(ud), .dst_x = dst_x, .side = {D, S},
                       .bind = step.t, .offsets = offsets});
        break;
      }
      case Do::hit:
        api_post_msg(ud, step.t, msg::hit);
        break;
      case Do::shake:
        post_shake(ud, step.t, step.level);
        break;
      case Do::end:
        api_post_msg(ud, step.t, msg::end);
        break;
    }
  }
}

// obj_preload and obj_init do nothing.
template <std::size_t I>
constexpr SkillScript push_script{.obj_preload = &skill_preload, .obj_init = skill_nothing, .obj_launch = &obj_launch<I>};

}  // namespace

BFX_SCRIPTS(push) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return push_script<I>; });
}

}  // namespace bfx
