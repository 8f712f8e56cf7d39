/*
 * Builds a ball from an animation or an image, attaches it and makes it swell, then settle,
 * returning its id and size.
 */
#include "blocks/ball.h"

#include "blocks/track.h"

namespace bfx {

BallParts ball(UserData ud, const Ball& b) {
  BallParts out;
  // Only the image branch measures; an animation keeps the BallParts default size, and its centre
  // is derived from that.
  if (b.animation) {
    out.ball = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, out.ball, b.content, -1, 1);
  } else {
    out.ball = api_scene_obj_create(ud, kind::image);
    api_scene_image_init(ud, out.ball, b.content, -1);
    out.w = api_scene_obj_get_width(ud, out.ball);
    out.h = api_scene_obj_get_height(ud, out.ball);
  }
  const double cx = out.w / 2;
  const double cy = out.h / 2;
  set_params(ud, out.ball,
             {{"visible", 1},
              {"centerx", cx},
              {"centery", cy},
              {"gravityx", cx},
              {"gravityy", cy},
              {"scalex", 0.2},
              {"scaley", 0.2}});
  api_obj_addto_obj(ud, b.at, out.ball, b.root, 2);
  // The first key repeats the scale set above, so the start doesn't jump; with peak 1.2 and settle
  // 1, it overshoots before resting.
  bind_track(ud, b.at, out.ball, {"scalex", "scaley"},
             {{0, 1, {0.2, 0.2}}, {600, 1, {b.peak, b.peak}}, {700, 1, {b.settle, b.settle}}});
  return out;
}

}  // namespace bfx
