/*
 * Issues all its host calls at once, each with its own delay in ms, so call order is not the order
 * in which things show: the burst at 1800 is posted before the one at 900. Both "hit7" objects are
 * loaded before their size is asked, because pivots and anchors are worked out from it, and are
 * attached last. No handle is returned to the caller.
 */
#include "blocks/figure_strike.h"

#include "blocks/additive_flash.h"
#include "blocks/messages.h"
#include "blocks/track.h"

namespace bfx {

void figure_strike(UserData ud, const FigureStrike& f) {
  // Without follows_side, D is 1 and the figure stands at dst_x - 10; with it and D = -1, at dst_x
  // + 10. "mirror" and the bursts take S either way.
  const int D = f.follows_side ? f.side.D : 1;

  const ObjId figure = api_scene_obj_create(ud, kind::smart_obj);
  api_scene_smart_obj_init(ud, figure, "animation", "hit7", 1, 1);
  const double h = api_scene_obj_get_height(ud, figure);
  set_params(ud, figure,
             {{"gravityx", 135}, {"centerx", 135}, {"gravityy", h - 100}, {"centery", h / 2},
              {"posx", f.dst_x - 10.0 * D}, {"posy", f.dst_y + 10}, {"scalex", f.scale}, {"scaley", f.scale},
              {"abs", 1}, {"mirror", static_cast<double>(f.side.S)}, {"life", -1}});
  api_obj_addto_obj(ud, f.attach, figure, f.stage, 4);

  auto burst = [&](int at, double scale) {
    post_effect(ud, at,
                {.x = f.dst_x - 10.0 * f.side.S, .y = f.dst_y, .scale = scale, .key = "effect/eff_bo_01", .mirror = 1});
  };
  burst(1800, 0.4);
  burst(900, 0.1);
  burst(1100, 0.1);
  burst(1300, 0.1);

  const ObjId hit = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, hit, "hit7", 1, 1);
  const double w = api_scene_obj_get_width(ud, hit);
  const double hh = api_scene_obj_get_height(ud, hit);
  set_params(ud, hit,
             {{"gravityx", w / 2}, {"centerx", w / 2}, {"gravityy", hh / 2}, {"centery", hh / 2},
              {"posx", f.dst_x + 90.0 * D}, {"posy", f.dst_y}, {"scalex", 2 * f.scale}, {"scaley", 2 * f.scale},
              {"abs", 1}});
  api_obj_addto_obj(ud, 1000, hit, f.stage, 4);

  // The test matters because calling an empty std::function throws.
  if (f.between) f.between();
  burst(3300, 1.0);
  additive_flash(ud, {.stage = f.stage, .x = f.src_x, .y = f.src_y - 150, .layer = 4, .attach = 3500, .bind = 3500,
                      .pin_x = f.dst_x});

  api_post_msg(ud, 3800, msg::hit);
  for (int at : {1000, 1800, 2700, 3300}) post_shake(ud, at, 3);
  api_post_msg(ud, 4300, msg::end);
}

}  // namespace bfx
