// The one-shot animation the impact skills place again and again: created,
// loaded (plays 1, flag 1 unless looped), given its place and scale, and
// attached after a delay. Every parameter is set in one order: "posx",
// "posy", "life", "scalex", "scaley", then "abs" and "mirror" when the row
// sets them.
#pragma once

#include <string_view>

#include "blocks/track.h"
#include "battlefx/host/api.h"

namespace bfx {

struct OneShot {
  std::string_view key{};
  double x = 0;  // stage coordinates when abs, else from the parent
  double y = 0;
  double scalex = 1;
  double scaley = 1;
  int at = 0;  // ms from the launch
  int layer = 3;
  int plays = 1;     // -1: looped without end
  double life = -1;  // -1: without limit
  bool abs = true;
  int mirror = -1;  // -1: not set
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
