/*
 * Puts one animation on its parent through a fixed run of host calls and returns its id, so a
 * caller can go on to bind tracks to it.
 */
#include "blocks/placed_animation.h"

#include "blocks/track.h"

namespace bfx {

ObjId placed_animation(UserData ud, const PlacedAnimation& a) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, a.key, a.plays, 1);
  set_params(ud, anim, {{"posx", a.x}, {"posy", a.y}});
  if (a.pin != Pin::none) set_params(ud, anim, {{"gravityx", 0}, {"gravityy", 0}});
  // Pin::corner passes the test above as well, so it zeroes all four values; Pin::anchor stops
  // after the first pair.
  if (a.pin == Pin::corner) set_params(ud, anim, {{"centerx", 0}, {"centery", 0}});
  set_params(ud, anim, {{"scalex", a.scalex}, {"scaley", a.scaley}, {"life", a.life}});
  api_obj_addto_obj(ud, a.at, anim, a.parent, a.layer);
  return anim;
}

}  // namespace bfx
