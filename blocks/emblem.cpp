/*
 * Shows a centred image at a point and, unless told otherwise, fades it out.
 */
#include "blocks/emblem.h"

namespace bfx {

ObjId emblem(UserData ud, const Emblem& e) {
  const ObjId obj = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, obj, e.image, -1);
  const double w = api_scene_obj_get_width(ud, obj);
  const double h = api_scene_obj_get_height(ud, obj);
  set_params(ud, obj,
             {{"centerx", w / 2},
              {"centery", h / 2},
              {"gravityx", w / 2},
              {"gravityy", h / 2},
              {"posx", e.x},
              {"posy", e.y},
              {"life", 1200},
              {"scalex", e.scale},
              {"scaley", e.scale},
              {"abs", 1}});
  // The parameter is not written at all for an unmirrored emblem, rather than being set to 0.
  if (e.mirrored) api_scene_obj_set_param(ud, obj, "mirror", e.side.S);
  api_obj_addto_obj(ud, e.at, obj, e.parent, 3);
  // Any negative fade_at skips the track, leaving "alpha" to the caller. Key times count from
  // fade_at: with 2, the fade starts at 1002 and reaches 0 at 1202.
  if (e.fade_at >= 0) {
    bind_track(ud, e.fade_at, obj, {"alpha"}, {{0, 1, {1.0}}, {1000, 1, {1.0}}, {1200, 1, {0}}});
  }
  return obj;
}

}  // namespace bfx
