// What the emblem skills (skill_017, skill_055, skill_060) share besides the
// emblem blocks: the one-shot impact animations they land at the target.
#pragma once

#include <string_view>

#include "blocks/track.h"

namespace bfx::emblem_family {

// An "animation" played once (plays 1, flag 1) at a stage point: "posx",
// "posy", "life" -1, "scalex", "scaley", "abs" 1; attached at `at`.
struct Impact {
  ObjId parent{};
  std::string_view key{};
  double x = 0;
  double y = 0;
  double scale = 1;
  int at = 0;
  int layer = 3;
};
inline ObjId impact(UserData ud, const Impact& i) {
  const ObjId obj = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, obj, i.key, 1, 1);
  set_params(ud, obj,
             {{"posx", i.x}, {"posy", i.y}, {"life", -1}, {"scalex", i.scale}, {"scaley", i.scale}, {"abs", 1}});
  api_obj_addto_obj(ud, i.at, obj, i.parent, i.layer);
  return obj;
}

}  // namespace bfx::emblem_family
