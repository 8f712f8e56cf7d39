/*
 * Creates one enlarged glow image on the stage, hidden until its fade track starts, and returns
 * its id.
 */
#include "blocks/additive_flash.h"

#include "blocks/track.h"

namespace bfx {

ObjId additive_flash(UserData ud, const AdditiveFlash& f) {
  const ObjId flash = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, flash, "halo_r", -1);
  // The anchors are half the measured size, so the image is loaded first: a 64 wide image gives
  // 32.
  const double w = api_scene_obj_get_width(ud, flash);
  const double h = api_scene_obj_get_height(ud, flash);
  set_params(ud, flash,
             {{"gravityx", w / 2}, {"centerx", w / 2}, {"gravityy", h / 2}, {"centery", h / 2}, {"scalex", 12},
              {"scaley", 12}, {"posx", f.x}, {"posy", f.y}, {"abs", 1}});
  api_scene_obj_set_blend(ud, flash, "srcalpha", "one");
  // Covers the gap when bind is later than attach: with 0 and 200, the image is attached for 200
  // ms before its track starts.
  api_scene_obj_set_param(ud, flash, "alpha", 0);
  api_obj_addto_obj(ud, f.attach, flash, f.stage, f.layer);
  if (f.pin_x) {
    const double x = *f.pin_x;
    bind_track(ud, f.bind, flash, {"alpha", "posx"}, {{0, 1, {0.9, x}}, {400, 1, {1, x}}, {500, 1, {0, x}}});
  } else {
    bind_track(ud, f.bind, flash, {"alpha"}, {{0, 1, {0.9}}, {400, 1, {1}}, {500, 1, {0}}});
  }
  return flash;
}

}  // namespace bfx
