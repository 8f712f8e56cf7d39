// The crossing-figure skill: the caster powers up with counted auras, a
// large figure of the caster stands at one side of the stage lit by two
// additive flashes, three smaller figures cross the stage one after another
// while the screen shakes, a blast goes off at the target, and the target's
// figure fades out.
#include <string_view>

#include "blocks/additive_flash.h"
#include "blocks/aura.h"
#include "blocks/crossing_figure.h"
#include "blocks/messages.h"
#include "blocks/ring_emitter.h"
#include "blocks/stone_emitter.h"
#include "blocks/track.h"
#include "scripts/skill/aura_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// The standing figure: a figure-set animation played once at a fixed x,
// scaled by `scale`, with a caster flash 100 ms after it and a pinned flash
// and two shakes 1000 ms after it.
void longtou(UserData ud, double scale, std::string_view animation_name, int layer, int starttime, double src_x,
             double src_y, double dst_x, double /*dst_y*/) {
  const ObjId stage = api_mgr_root(ud);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const ObjId figure = api_scene_obj_create(ud, kind::smart_obj);
  api_scene_smart_obj_init(ud, figure, "animation", animation_name, 1, -1);
  constexpr double w = 500;  // taken as fixed, not read
  const double h = api_scene_obj_get_height(ud, figure);
  set_params(ud, figure,
             {{"abs", 1}, {"gravityx", 0}, {"gravityy", 0}, {"centerx", 0}, {"centery", 0}, {"scalex", scale},
              {"scaley", scale}, {"posx", S == 1 ? 200 : -w * scale}, {"posy", src_y - 100 - h * scale / 2},
              {"life", -1}, {"mirror", static_cast<double>(S)}});
  api_obj_addto_obj(ud, starttime, figure, stage, layer);
  additive_flash(ud, {.stage = stage, .x = src_x, .y = src_y - 150, .layer = 2, .attach = starttime + 100,
                      .bind = starttime + 100});
  additive_flash(ud, {.stage = stage, .x = src_x, .y = src_y - 150, .layer = 4, .attach = starttime + 1000,
                      .bind = starttime + 1000, .pin_x = dst_x});
  post_shake(ud, starttime + 1000, 3);
  post_shake(ud, starttime + 1000, 4);
}

// One crossing figure, looped, scaled by `scale`; its crossing takes 1600 + r
// ms, r drawn right after the generator is reseeded from the wall clock in
// whole seconds, so figures made within one second share r.
void little_long(UserData ud, double scale, std::string_view animation_name, int layer, int starttime,
                 double /*src_x*/, double src_y, double /*dst_x*/, double /*dst_y*/) {
  const ObjId stage = api_mgr_root(ud);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  auto r = [&] {
    script_randomseed(ud, script_clock(ud));
    return static_cast<int>(script_random(ud, 1, 400));
  };
  crossing_figure(ud, {.stage = stage, .key = animation_name, .plays = -1, .scale = scale, .y = src_y - 100,
                       .h_share = scale / 2, .layer = layer, .at = starttime, .with_posy = false,
                       .side = {.D = S == 1 ? -1 : 1, .S = S}, .extra = r});
  post_shake(ud, starttime + 1000, 3);
  post_shake(ud, starttime + 1000, 4);
}

// The three crossing figures: figure-set key, layer, starttime, y argument
// (from src_y).
struct Crossing {
  std::string_view key;
  int layer;
  int starttime;
  double y;
};
constexpr Crossing crossings[] = {
    {"skill_83_1", 4, 1500, 20}, {"skill_83_2", 0, 1600, -50}, {"skill_83_2", 0, 1700, 130}};

// The target's figure fades out from 2700 and stays at alpha 0.
constexpr Key fade[] = {{0, 1, {1}}, {700, 1, {0}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const ObjId root = open_at(ud, src_x, src_y);
  const ObjId stage = api_mgr_root(ud);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const aura_keys::Member& aura = aura_keys::skill_sardovin;
  aura_figures(ud, {.skill_root = root, .hero_root = hero, .animations = aura.animations});
  aura_emitters(ud, aura_keys::emitters(aura, stage, root, src_x, src_y, {}));

  longtou(ud, 3 * scale, "skill_end", 4, 100, src_x, src_y, dst_x, dst_y);
  for (const Crossing& c : crossings) {
    little_long(ud, 2 * scale, c.key, c.layer, c.starttime, src_x, src_y + c.y, dst_x, dst_y);
  }

  additive_flash(ud, {.stage = stage, .x = dst_x, .y = src_y - 150, .layer = 4, .attach = 2100, .bind = 2100});
  post_shake(ud, 2100, 3);
  post_shake(ud, 2100, 4);
  post_effect(ud, 2100, {.x = dst_x, .y = dst_y, .scale = 0.8, .key = "halo_r"});
  post_effect(ud, 2000, {.x = dst_x, .y = dst_y, .scale = 2, .key = "halo2hitd"});
  post_effect(ud, 2200, {.x = dst_x, .y = dst_y, .scale = 0.4, .key = "effect/eff_bo_01"});
  ring_emitter(ud, {.parent = stage, .file = "partical/par_quan_red.xml", .x = dst_x, .y = dst_y, .at = 2000,
                    .layer = 3});
  stone_emitter(ud, {.parent = stage, .abs = false, .at = 1900});
  api_post_msg(ud, 2200, msg::hit);

  const ObjId target = api_my_skill_positive_hero_root(ud);
  const ObjId target_body = api_scene_obj_find_child(ud, target, "body");
  bind_track(ud, 2700, target_body, {"alpha"}, fade);
  bind_track(ud, 3420, target, {"visible"}, {{0, 1, {1}}});
  api_post_msg(ud, 4500, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_sardovin, obj_launch);

}  // namespace bfx
