#include "blocks/eye_flash.h"

#include "blocks/track.h"

namespace bfx {

namespace {

// ("scalex", "scaley", "alpha"): swells to five times while it fades.
constexpr Key flash[] = {{0, 1, {1, 1, 1}}, {500, 1, {5, 5, 0}}};
// ("visible"): the first key carries no value, so it leaves the eyes shown
// until the 500 key hides them.
constexpr Key steady[] = {{0, 1, {}}, {500, 1, {0}}};

}  // namespace

EyePairs eye_flash(UserData ud, const EyeFlash& e) {
  double w = 0;
  double h = 0;
  bool sized = false;
  // create, load, (the first eye: read the sizes), set up, attach at 0.
  auto eye = [&](double x, int layer) {
    const ObjId obj = api_scene_obj_create(ud, kind::image);
    api_scene_image_init(ud, obj, e.image, -1);
    if (!sized) {
      w = api_scene_obj_get_width(ud, obj);
      h = api_scene_obj_get_height(ud, obj);
      sized = true;
    }
    set_params(ud, obj,
               {{"gravityx", w / 2},
                {"gravityy", h / 2},
                {"centerx", w / 2},
                {"centery", h / 2},
                {"scalex", 1},
                {"scaley", 1},
                {"life", -1},
                {"posx", x},
                {"posy", 0}});
    api_obj_addto_obj(ud, 0, obj, e.root, layer);
    return obj;
  };

  EyePairs eyes;
  eyes.flash_left = eye(e.left_x, 3);
  eyes.flash_right = eye(e.right_x, 3);
  const TrackId flash_track = make_track(ud, {"scalex", "scaley", "alpha"}, flash);
  api_obj_bind_auto(ud, 0, eyes.flash_right, flash_track);
  api_obj_bind_auto(ud, 0, eyes.flash_left, flash_track);

  eyes.steady_left = eye(e.left_x, 2);
  eyes.steady_right = eye(e.right_x, 2);
  const TrackId steady_track = make_track(ud, {"visible"}, steady);
  api_obj_bind_auto(ud, 0, eyes.steady_right, steady_track);
  api_obj_bind_auto(ud, 0, eyes.steady_left, steady_track);
  return eyes;
}

}  // namespace bfx
