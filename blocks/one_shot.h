// The one-shot animation the impact skills place again and again. Made in
// this order:
// 1. create "animation", load (key, plays, 1);
// 2. "posx" x, "posy" y, "life", "scalex", "scaley";
// 3. "abs" 1 (when abs), "mirror" (when set);
// 4. attached to the parent at `at` on `layer`.
#pragma once

#include <string_view>

#include "blocks/track.h"
#include "battlefx/host/api.h"

namespace bfx {

struct OneShot {
  std::string_view key{};  // the animation
  double x = 0;            // "posx": stage coordinates when abs, else from the parent
  double y = 0;            // "posy"
  double scalex = 1;       // "scalex"
  double scaley = 1;       // "scaley"
  int at = 0;              // ms from the launch; attached
  int layer = 3;           // the parent's layer
  int plays = 1;           // -1: looped without end
  double life = -1;        // ms; "life"; -1: without limit
  bool abs = true;         // "abs" 1 after "scaley"
  int mirror = -1;         // "mirror" after "abs"; -1: not set
};

inline ObjId one_shot(UserData ud, ObjId parent, const OneShot& a) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, a.key, a.plays, 1);
  set_params(ud, anim, {{"posx", a.x}, {"posy", a.y}, {"life", a.life}, {"scalex", a.scalex}, {"scaley", a.scaley}});
  if (a.abs) api_scene_obj_set_param(ud, anim, "abs", 1);
  if (a.mirror >= 0) api_scene_obj_set_param(ud, anim, "mirror", a.mirror);
  api_obj_addto_obj(ud, a.at, anim, parent, a.layer);
  return anim;
}

}  // namespace bfx
