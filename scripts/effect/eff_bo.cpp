// The explosion bursts: an animation tinted by the message's colour and four
// particle emitters that fire for 200 and 100 ms, or either alone. A burst
// leaves its effect root alone and puts everything on the stage root at the
// effect point, attached at 1 on layer 4, in front of the backdrop.
#include <array>
#include <cstddef>
#include <string_view>

#include "blocks/emitters.h"
#include "blocks/track.h"
#include "battlefx/host/api.h"
#include "scripts/units.h"

namespace bfx {
namespace {

// An empty animation key or emitter set means the member has none.
struct Burst {
  std::string_view key{};
  std::string_view animation{};
  std::array<std::string_view, 4> emitters{};
  int end = 500;
};

// How long each emitter fires, by its place in the set.
constexpr std::array<int, 4> shoot_ms{200, 100, 100, 100};

constexpr std::array<Burst, 5> members{{
    {.key = "effect/eff_bo_01",
     .animation = "bettle_4",
     .emitters = {"partical/par_baozha.xml", "partical/par_baozha_dian.xml", "partical/par_baozha_dian1.xml",
                  "partical/par_baozha_shu.xml"},
     .end = 500},
    {.key = "effect/eff_bo_02", .animation = "bettle_4_2", .emitters = {}, .end = 0},
    {.key = "effect/eff_bo_03",
     .animation = "bettle_4",
     .emitters = {"partical/par_baozha1.xml", "partical/par_baozha1_dian.xml", "partical/par_baozha1_dian1.xml",
                  "partical/par_baozha1_shu.xml"},
     .end = 500},
    {.key = "effect/eff_bo_05",
     .animation = "",
     .emitters = {"partical/par_baozha2.xml", "partical/par_baozha2_dian.xml", "partical/par_baozha2_dian1.xml",
                  "partical/par_baozha2_shu.xml"},
     .end = 500},
    {.key = "effect/eff_bo_06",
     .animation = "",
     .emitters = {"partical/par_baozha3.xml", "partical/par_baozha3_dian.xml", "partical/par_baozha3_dian1.xml",
                  "partical/par_baozha3_shu.xml"},
     .end = 500},
}};

template <std::size_t I>
void obj_creat(UserData ud, double posx, double posy, double scale, double /*time*/, double /*ismirror*/,
               double color_r, double color_g, double color_b) {
  constexpr const Burst& m = members[I];
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);

  if (!m.animation.empty()) {
    const ObjId animation = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, animation, m.animation, 1, 1);
    set_params(ud, animation,
               {{"color_r", color_r},
                {"color_g", color_g},
                {"color_b", color_b},
                {"posx", posx},
                {"posy", posy},
                {"scalex", 2 * scale},
                {"scaley", 3 * scale}});
    api_obj_addto_obj(ud, 1, animation, stage, 4);
  }

  for (std::size_t i = 0; i < m.emitters.size(); ++i) {
    if (m.emitters[i].empty()) continue;
    timed_emitter(ud, {.parent = stage,
                       .file = m.emitters[i],
                       .x = posx,
                       .y = posy,
                       .attach = 1,
                       .layer = 4,
                       .bind = 1,
                       .length = shoot_ms[i]});
  }

  api_post_msg(ud, m.end, msg::end);
}

// The host calls both for every script; a burst has nothing to load or set up.
void obj_preload(UserData) {}
void obj_init(UserData) {}

template <std::size_t I>
constexpr EffectScript burst_script{.obj_preload = &obj_preload, .obj_init = &obj_init, .obj_creat = &obj_creat<I>};

}  // namespace

BFX_SCRIPTS(eff_bo) {
  add_rows<members>(registry, []<std::size_t I>() -> const EffectScript& { return burst_script<I>; });
}

}  // namespace bfx
