// Figure strike: a ring shrinks onto the caster, a figure of the caster
// strikes at the target among bursts, and one additive flash lights the
// target's x.
#include "blocks/figure_strike.h"
#include "blocks/messages.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// ("scaley", "scalex", "alpha"); the scales are multiplied by the skill scale.
constexpr Key shrink[] = {
    {0, 1, {12, 12, 1}}, {100, 1, {9, 9, 1}}, {200, 1, {6, 6, 1}}, {250, 1, {3, 3, 1}}, {300, 1, {0.1, 0.1, 0}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId root = api_my_skill_root(ud);
  const ObjId stage = api_mgr_root(ud);
  set_params(ud, root, {{"posx", src_x}, {"posy", src_y}});
  const int S = api_scene_hero_launch_get_bool_side(ud);
  // A root has no content: this width is 0, so the ring stands at src_x.
  const double root_w = api_scene_obj_get_width(ud, root);

  const ObjId ring = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, ring, "pohuaiguangxian7", -1);
  const double w = api_scene_obj_get_width(ud, ring);
  const double h = api_scene_obj_get_height(ud, ring);
  set_params(ud, ring,
             {{"gravityx", w / 2}, {"centerx", w / 2}, {"gravityy", h / 2}, {"centery", h / 2},
              {"posx", S == 1 ? src_x + root_w : src_x - root_w}, {"posy", src_y}, {"life", 1000}, {"scalex", 0.2},
              {"scaley", 0.2}, {"abs", 1}, {"mirror", static_cast<double>(S)}});
  api_obj_addto_obj(ud, 0, ring, stage, 0);
  bind_track(ud, 0, ring, {"scaley", "scalex", "alpha"}, scaled(shrink, {scale, scale}));

  figure_strike(ud, {.stage = stage, .src_x = src_x, .src_y = src_y, .dst_x = dst_x, .dst_y = dst_y,
                     .scale = scale, .side = {.D = S == 1 ? -1 : 1, .S = S}, .attach = 1000, .follows_side = true});
}

}  // namespace

BFX_REGISTER_SKILL(skill_090, obj_launch);

}  // namespace bfx
