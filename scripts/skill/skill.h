// What every skill script shares: obj_preload does nothing, obj_init asks for
// the skill root and does nothing with it, and obj_launch builds the whole
// use of the skill on the launch clock.
#pragma once

#include "battlefx/host/api.h"
#include "battlefx/host/script.h"
#include "scripts/units.h"

namespace bfx {

inline void skill_preload(UserData) {}
// The same no-op, for an obj_init that does nothing (not even ask for the
// skill root).
inline constexpr Callback skill_nothing = &skill_preload;
inline void skill_init(UserData ud) { api_my_skill_root(ud); }

// The opening of most launches: "begin" at 0, then the skill root placed at
// once at (x, y). Returns the skill root.
inline ObjId open_at(UserData ud, double x, double y) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId root = api_my_skill_root(ud);
  api_scene_obj_set_param(ud, root, "posx", x);
  api_scene_obj_set_param(ud, root, "posy", y);
  return root;
}

using SkillLaunch = void (*)(UserData, double src_x, double src_y, double dst_x, double dst_y, double scale);

constexpr SkillScript skill_script(SkillLaunch launch) {
  return SkillScript{.obj_preload = &skill_preload, .obj_init = &skill_init, .obj_launch = launch};
}

// The script table of a skill whose obj_launch is `Launch`.
template <SkillLaunch Launch>
inline constexpr SkillScript skill_table = skill_script(Launch);

}  // namespace bfx

// Registers the skill "skill/<unit>" with its obj_launch, at namespace bfx
// scope: BFX_REGISTER_SKILL(skill_001, obj_launch);
#define BFX_REGISTER_SKILL(unit, launch) \
  BFX_SCRIPTS(unit) { registry.add("skill/" #unit, ::bfx::skill_table<&launch>); }
