/*
 * Creates a particle emitter at the bottom-left of the screen and binds a timed spray to it.
 */
#include "blocks/stone_emitter.h"

#include "blocks/track.h"

namespace bfx {

ObjId stone_emitter(UserData ud, const StoneEmitter& s) {
  const double H = api_get_scr_h(ud);
  const ObjId emitter = api_scene_obj_create(ud, kind::partical);
  api_scene_partical_init(ud, emitter, "partical/par_shitou.xml");
  set_params(ud, emitter, {{"posx", 0}, {"posy", H}});
  if (s.abs) api_scene_obj_set_param(ud, emitter, "abs", 1);
  api_obj_addto_obj(ud, s.at, emitter, s.parent, 4);
  // Mode 0 holds 1.0 until the key at 1000 and then jumps to 0, so the spray does not thin out on
  // the way.
  bind_track(ud, s.at, emitter, {"shoot"}, {{0, 0, {1.0}}, {1000, 0, {0}}});
  return emitter;
}

}  // namespace bfx
