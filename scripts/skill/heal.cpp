// The heal skills (skill_073, skill_075, skill_058, skill_076, skill_044):
// a prelude animation, then the heal template (the looped heal animation and
// two heal emitters) on the caster. skill_075 and skill_058 stand everything
// on the stage root and differ only in their rows; skill_073, skill_076 and
// skill_044 leave their heal animation looping on the caster's root, and each
// asks the host its own things in its own order.
#include <array>
#include <span>
#include <string_view>

#include "blocks/emitters.h"
#include "blocks/heal.h"
#include "blocks/messages.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// A ring post: time, script key, scale; mirror 0, colour (1, 1, 1).
struct Ring {
  int t = 0;
  std::string_view key{};
  double scale = 1;
};

void post_rings(UserData ud, std::span<const Ring> rings, double x, double y) {
  for (const Ring& r : rings) post_effect(ud, r.t, {.x = x, .y = y, .scale = r.scale, .key = r.key});
}

// --- skill_073: eat, then heal on the caster ------------------------------

void launch_073(UserData ud, double src_x, double src_y, double /*dst_x*/, double /*dst_y*/, double /*scale*/) {
  open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const double h = api_scene_obj_get_height(ud, api_scene_obj_find_child(ud, hero, "body"));
  const int D = api_scene_hero_launch_get_side(ud);

  heal_prelude(ud, {.parent = hero, .animation = "skill_73_2", .x = 0, .y = -h / 2, .scale = 2, .layer = 3, .attach = 0});
  heal_animation(ud, {.parent = hero, .x = 30.0 * D, .y = 0, .scalex = 2.0, .scaley = 2.0, .life = -1, .attach = 1000});
  heal_emitters(ud, {.stage = api_mgr_root(ud), .first_x = src_x, .x = src_x, .y = src_y, .at = 1100});

  api_post_msg(ud, 1500, msg::hit);
  api_post_msg(ud, 2500, msg::end);
}

// --- skill_075 and skill_058: all on the stage root, green rings ----------

// A green emitter of skill_058 at the launch point, stage root layer 0.
struct Green {
  std::string_view file{};
  int length = 0;
};

struct StageHeal {
  std::string_view key{};
  std::array<Ring, 3> rings{};
  std::size_t ring_count = 0;
  double ring_dy = 0;              // the rings and the prelude stand this far below the launch point
  std::string_view prelude{};
  double prelude_dy = 0;
  double prelude_scale = 1;        // times the skill scale
  int emitters_at = 0;
  std::array<Green, 2> green{};    // attached and bound with the heal emitters
  std::size_t green_count = 0;
  int shake_at = 0;                // "zhendong" 4
};

constexpr std::array<StageHeal, 2> stage_heals{{
    {.key = "skill/skill_075",
     .rings = {{{300, "halo_g", 0.5}, {400, "halo_g", 0.7}, {500, "halo_g", 1}}},
     .ring_count = 3,
     .ring_dy = 0,
     .prelude = "skill_75",
     .prelude_dy = 30,
     .prelude_scale = 3,
     .emitters_at = 1100,
     .green = {},
     .green_count = 0,
     .shake_at = 300},
    {.key = "skill/skill_058",
     .rings = {{{1000, "halo_g", 0.5}, {1100, "halo_g", 0.8}}},
     .ring_count = 2,
     .ring_dy = -100,
     .prelude = "skill_58",
     .prelude_dy = -100,
     .prelude_scale = 4.5,
     .emitters_at = 1300,
     .green = {{{"partical/par_green_circle.xml", 1000}, {"partical/par_green_yuanhuan.xml", 700}}},
     .green_count = 2,
     .shake_at = 1000},
}};

template <std::size_t I>
void launch_stage_heal(UserData ud, double src_x, double src_y, double /*dst_x*/, double /*dst_y*/, double scale) {
  constexpr const StageHeal& m = stage_heals[I];
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);
  const int D = api_scene_hero_launch_get_side(ud);
  post_rings(ud, std::span(m.rings.data(), m.ring_count), src_x, src_y + m.ring_dy);

  heal_prelude(ud, {.parent = stage, .animation = m.prelude, .x = src_x, .y = src_y + m.prelude_dy,
                    .scale = m.prelude_scale * scale, .layer = 3, .attach = 0});
  heal_animation(ud, {.parent = stage, .x = src_x + 30.0 * D, .y = src_y + 20, .scalex = 3.0 * scale,
                      .scaley = 3.0 * scale, .life = 1000, .attach = 1000});
  heal_emitters(ud, {.stage = stage, .first_x = src_x, .x = src_x, .y = src_y, .at = m.emitters_at});
  for (const Green& g : std::span(m.green.data(), m.green_count)) {
    timed_emitter(ud, {.parent = stage, .file = g.file, .x = src_x, .y = src_y, .attach = m.emitters_at, .layer = 0,
                       .bind = m.emitters_at, .length = g.length});
  }

  api_post_msg(ud, 1500, msg::hit);
  post_shake(ud, m.shake_at, 4);
  api_post_msg(ud, 2500, msg::end);
}

// --- skill_076: a red prelude at the screen centre behind the caster -------

// Posted in this order; each starts at its own time.
constexpr Ring rings_076[] = {
    {50, "halo_r", 0.5}, {100, "halo_rd", 0.5}, {250, "halo2hitd", 0.6}, {450, "halo2hitd", 1.2}, {350, "halo_rd", 1.0}};

// ("visible"): one key, so the caster's figure is shown from its bind on.
constexpr Key shown[] = {{0, 1, {1}}};

void launch_076(UserData ud, double src_x, double src_y, double /*dst_x*/, double /*dst_y*/, double /*scale*/) {
  open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const ObjId body = api_scene_obj_find_child(ud, hero, "body");
  const double W = api_get_scr_w(ud);
  const double H = api_get_scr_h(ud);

  // "abs" -1 is not 0, so the prelude stands at the stage point (W/2, H/2)
  // although it hangs on the hero root, behind the figure.
  heal_prelude(ud, {.parent = hero, .animation = "skill_76", .x = W / 2, .y = H / 2, .scale = 1.5, .layer = 0,
                    .attach = 50, .sized_first = true, .abs = -1});
  bind_track(ud, 2000, body, {"visible"}, shown);
  heal_animation(ud, {.parent = hero, .x = 0, .y = 0, .scalex = 2.0, .scaley = 2.5, .life = -1, .attach = 2000});
  heal_emitters(ud, {.stage = api_mgr_root(ud), .first_x = src_x, .x = src_x, .y = src_y, .at = 2000});
  post_rings(ud, rings_076, W / 2, H / 2 - 60);

  api_post_msg(ud, 2000, msg::hit);
  post_shake(ud, 200, 4);
  post_shake(ud, 1900, 2);
  api_post_msg(ud, 3500, msg::end);
}

// --- skill_044: a red prelude at the screen centre in front of all ---------

constexpr Ring rings_044[] = {{1000, "halo_r", 0.5}, {1000, "halo_r", 0.7}, {1200, "halo_r", 1}, {1300, "halo_r", 1.3}};

void launch_044(UserData ud, double src_x, double src_y, double /*dst_x*/, double /*dst_y*/, double /*scale*/) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const double W = api_get_scr_w(ud);
  const double H = api_get_scr_h(ud);
  const int S = api_scene_hero_launch_get_bool_side(ud);

  heal_prelude(ud, {.parent = stage, .animation = "skill_44", .x = W / 2, .y = H / 2, .scale = 1.5, .layer = 4,
                    .attach = 50});
  post_rings(ud, rings_044, W / 2, H / 2);
  heal_animation(ud, {.parent = hero, .x = 0, .y = 0, .scalex = 2.5, .scaley = 2.5, .life = -1, .attach = 2500});
  // The first emitter stands 100 px behind the launch point, against the facing.
  heal_emitters(ud, {.stage = stage, .first_x = S == 1 ? src_x + 100 : src_x - 100, .x = src_x, .y = src_y, .at = 2500});

  api_post_msg(ud, 2500, msg::hit);
  post_shake(ud, 1100, 3);
  api_post_msg(ud, 3600, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_073, launch_073);
BFX_REGISTER_SKILL(skill_076, launch_076);
BFX_REGISTER_SKILL(skill_044, launch_044);
BFX_SCRIPTS(stage_heal) {
  add_rows<stage_heals>(registry, []<std::size_t I>() -> const SkillScript& { return skill_table<&launch_stage_heal<I>>; });
}

}  // namespace bfx
