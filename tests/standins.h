// Stand-in scripts for the battle driver's tests: an actor, skills, stage
// scripts and effects that post their messages at fixed times and make a
// few objects, so a test can follow a battle without the game's scripts.
//
// Actor (under "hero/hero_default" and "hero/test_actor"): obj_init makes the
// figure "body"; each timed callback posts "begin" at 0 and "end" at
//   obj_enter 1200, obj_attack 500, obj_attack_win 2000, obj_attack_lost 2000
//   (with "effect" test_effect at 350 at its hit point), obj_attack_lost_to_near
//   2000, obj_skill and obj_new_skill 500 (with "skill" at 0: the attack point
//   times the scale, and the scale), obj_hurt 300, obj_dead 2 ("end" only);
//   obj_move posts "begin" and never ends; obj_idle and obj_dodge do nothing.
// Skills "skill/skill_001", "_022", "_051", "_006", "_010" and "skill/test_beam":
//   "begin" at 0, "hit" at 600, "end" at 1000. "skill/late_hit": "end" at 400,
//   "hit" at 600.
// Stage: "scene/fb_001" (image "UI_bg_battle_01"), "scene/fb_001_bg" (emitter
//   "partical/fb1_bg.xml"), "scene/fb_002" (image "UI_bg_battle_02"): "begin"
//   at 0, the object on the stage root at 0.
// Effects: "test_effect" ("begin" and "end" at 0); "effect/test_burst": an
//   image "redcircle" on its effect root at the point, attached at 100 with a
//   life of 300, an emitter "partical/par_baozha.xml" on the stage root at 0,
//   "begin" at 0 and "end" at 200.
#pragma once

#include "battlefx/host/registry.h"

namespace bfx::test {

const Registry& standin_scripts();

}  // namespace bfx::test
