// Figure strike: an image and a halo above the caster, a figure of the
// caster striking at the target among bursts, then a charge animation, a
// figure of the caster crossing the stage and two additive flashes.
#include "blocks/additive_flash.h"
#include "blocks/crossing_figure.h"
#include "blocks/figure_strike.h"
#include "blocks/messages.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// The image "long" fades in over 200 ms, holds, and fades out as its life ends.
constexpr Key long_fade[] = {{0, 1, {0}}, {200, 1, {1.0}}, {800, 1, {1.0}}, {1000, 1, {0}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId root = api_my_skill_root(ud);
  const ObjId stage = api_mgr_root(ud);
  set_params(ud, root, {{"posx", src_x}, {"posy", src_y}});
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const Side side{.D = S == 1 ? -1 : 1, .S = S};

  // The halo effect draws the same whatever its mirror flag.
  post_effect(ud, 1, {.x = src_x, .y = src_y - 180, .scale = 0.6, .key = "halo_r", .mirror = 200});

  const ObjId image = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, image, "long", -1);
  const double w = api_scene_obj_get_width(ud, image);
  const double h = api_scene_obj_get_height(ud, image);
  set_params(ud, image,
             {{"gravityx", w / 2}, {"centerx", w / 2}, {"gravityy", h / 2}, {"centery", h / 2}, {"posx", src_x},
              {"posy", src_y - 180}, {"life", 1000}, {"scalex", 2.0}, {"scaley", 2.0}, {"abs", 1},
              {"mirror", static_cast<double>(S)}});
  api_obj_addto_obj(ud, 0, image, stage, 0);
  bind_track(ud, 0, image, {"alpha"}, long_fade);

  auto close = [&] {
    const ObjId charge = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, charge, "skill_67_1", 1, 1);
    set_params(ud, charge,
               {{"posx", src_x + 15 - 200.0 * S}, {"posy", src_y - 80}, {"gravityx", 0}, {"gravityy", 0},
                {"centerx", 0}, {"centery", 0}, {"scalex", 2}, {"scaley", 2}, {"mirror", static_cast<double>(S)},
                {"life", -1}});
    api_obj_addto_obj(ud, 2600, charge, stage, 4);
    crossing_figure(ud, {.stage = stage, .key = "skill_83_1", .plays = 3, .scale = 1.0, .y = src_y - 150,
                         .layer = 4, .at = 2600, .with_posy = true, .side = side});
    additive_flash(ud, {.stage = stage, .x = src_x, .y = src_y - 150, .layer = 4, .attach = 2600, .bind = 2800});
  };
  figure_strike(ud, {.stage = stage, .src_x = src_x, .src_y = src_y, .dst_x = dst_x, .dst_y = dst_y,
                     .scale = scale, .side = side, .attach = 0, .follows_side = false, .between = close});
}

}  // namespace

BFX_REGISTER_SKILL(skill_083, obj_launch);

}  // namespace bfx
