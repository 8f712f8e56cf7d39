#include "app/demo.h"

namespace bfx::app {

namespace {

// Stage fb_001; red enters on the left facing +x, blue on the right facing
// -x. They clash: red wins, blue is thrown out and enters again. Then they
// take turns winding up skills, one for each wind-up (launch actions 1, 2, 3,
// 11 and the default one through obj_new_skill), whose hits make the other
// react by each hurt reaction (bear actions 1, 2, 5, the default 0, and 3).
constexpr const char* demo_json = R"json({
  "description": "demo battle: two fighters enter stage fb_001, clash, and trade five skills",
  "screen": {"w": 800, "h": 480},
  "seed": 1,
  "stage": "fb_001",
  "fighters": [
    {"name": "red", "x": 200, "y": 400, "side": 1, "figure_set": "hero_a"},
    {"name": "blue", "x": 600, "y": 400, "side": -1, "figure_set": "hero_b"}
  ],
  "skills": {
    "1": {"launch_action": 1, "bear_action": 1, "attack": [80, -150], "script": "skill/skill_001"},
    "22": {"launch_action": 2, "bear_action": 2, "attack": [80, -150], "script": "skill/skill_022"},
    "51": {"launch_action": 3, "bear_action": 5, "attack": [60, -140], "script": "skill/skill_051"},
    "6": {"launch_action": 11, "bear_action": 0, "attack": [80, -150], "script": "skill/skill_006"},
    "10": {"launch_action": 0, "bear_action": 3, "attack": [60, -140], "script": "skill/skill_010"}
  },
  "battle": {"steps": [
    {"fighter": "red", "callback": "obj_enter", "args": [0, 400, 200, 400, 1, 2]},
    {"fighter": "blue", "callback": "obj_enter", "args": [800, 400, 600, 400, 1, 2], "wait": false},
    {"fighter": "red", "callback": "obj_attack", "args": [200, 400, 1, 380, 400]},
    {"fighter": "blue", "callback": "obj_attack", "args": [600, 400, 1, 420, 400], "wait": false},
    {"fighter": "red", "callback": "obj_attack_win", "args": [380, 400, 300, 400, 200, 400, 1]},
    {"fighter": "blue", "callback": "obj_attack_lost", "args": [420, 400, 470, 400, 600, 400, 1], "wait": false},
    {"fighter": "blue", "callback": "obj_enter", "args": [600, 400, 600, 400, 1, 2]},
    {"fighter": "red", "callback": "obj_skill", "args": [1, 200, 400, 1]},
    {"fighter": "blue", "callback": "obj_skill", "args": [22, 600, 400, 1]},
    {"fighter": "red", "callback": "obj_skill", "args": [51, 200, 400, 1]},
    {"fighter": "blue", "callback": "obj_skill", "args": [6, 600, 400, 1]},
    {"fighter": "red", "callback": "obj_new_skill", "args": ["attack_1", 10, 200, 400, 1]}
  ]}
})json";

}  // namespace

nlohmann::ordered_json demo_scenario() { return nlohmann::ordered_json::parse(demo_json); }

}  // namespace bfx::app
