// What the battle gives the reference host: a fighter's set-up (its place,
// facing, figure set, skill data, actor script and what is attached at
// set-up) and an actor callback to call.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battlefx/refhost/kinds.h"

namespace bfx::ref {

// A fighter's facing from its signed side: any negative side faces -x. As a
// signed side +1 faces +x and -1 faces -x; as a bool side 0 faces +x and 1
// faces -x.
inline int signed_side(int side) { return side < 0 ? -1 : 1; }
inline int bool_side(int side) { return side < 0 ? 1 : 0; }

// Per-skill data a fighter carries, by skill id.
struct SkillData {
  int launch_action = 0;
  int bear_action = 0;
  double attack_x = 0;  // unscaled attack-point offset
  double attack_y = 0;
  std::string script;  // the skill's script key; empty: "skill/skill_NNN"
};

// An object the host attaches to a fighter's actor root at set-up, after
// obj_init and the root and body parameters, in the order given.
struct SetupObject {
  ObjKind kind = ObjKind::image;
  // The resource keys: one; two for a "changeimage"; for a "smart_obj" none
  // (the fighter's default figure) or one animation of its figure set. An
  // animation plays without end.
  std::vector<std::string> content;
  std::string name;
  int layer = 0;
};

using ParamList = std::vector<std::pair<std::string, double>>;

struct FighterSetup {
  double x = 0;  // stage position of the actor root
  double y = 0;
  int side = 1;  // signed side: +1 faces +x, -1 faces -x
  std::string figure_set = "hero_a";
  std::map<int, SkillData> skills;
  std::string actor_key = "hero/hero_default";
  bool init = true;  // obj_init at set-up; false leaves it to a call under test
  // Parameters set at once on the actor root and on "body" after obj_init.
  ParamList root_params;
  ParamList body_params;
  std::vector<SetupObject> objects;  // attached to the actor root after the parameters
};

// An actor callback by name with its arguments after user_data, in order
// (obj_new_skill takes its animation key in `text`).
struct ActorCall {
  std::string name;
  std::vector<double> args;
  std::string text;
};

}  // namespace bfx::ref
