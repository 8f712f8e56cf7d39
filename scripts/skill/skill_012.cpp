// A flash: one image centred on the caster grows to 30 times its size in
// 800 ms while a large halo starts at the caster; "hit" comes when the image
// is full-grown, and its life cuts it off at 1000, half-way through its fade.
#include "blocks/messages.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// ("scalex", "scaley", "roll", "alpha"): the keys at 1200 and 1600 lie past
// the image's life and never show.
constexpr Key growth[] = {
    {0, 1, {1, 1, 0, 1}},          {400, 1, {15, 15, 0, 1}},  {800, 1, {30, 30, 0, 1}},
    {1200, 1, {30, 30, 0, 0.5}},   {1600, 1, {32, 32, 0, 0}},
};

void obj_launch(UserData ud, double src_x, double src_y, double /*dst_x*/, double /*dst_y*/, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);

  const ObjId flash = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, flash, "skill_12", -1);
  const double w = api_scene_obj_get_width(ud, flash);
  const double h = api_scene_obj_get_height(ud, flash);
  set_params(ud, flash,
             {{"gravityx", w / 2}, {"gravityy", h / 2}, {"centerx", w / 2}, {"centery", h / 2}, {"posx", 0},
              {"posy", 0}, {"life", 1000}, {"scalex", 1.2}, {"scaley", 1.2}});
  api_obj_addto_obj(ud, 0, flash, root, 3);

  post_effect(ud, 150, {.x = src_x, .y = src_y, .scale = 1.8, .key = "halo2hit"});

  // The second string to api_auto_create is a surplus the host ignores.
  const TrackId track = api_auto_create(ud, "param", "alpha");
  api_auto_param_begin(ud, track, {"scalex", "scaley", "roll", "alpha"});
  add_keys(ud, track, growth);
  api_auto_param_end(ud, track);
  api_obj_bind_auto(ud, 0, flash, track);

  api_post_msg(ud, 800, msg::hit);
  api_post_msg(ud, 1700, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_012, obj_launch);

}  // namespace bfx
