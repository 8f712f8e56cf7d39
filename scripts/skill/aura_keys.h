// What the power-up auras (skill_056, skill_088, skill_071, and the aura of
// skill_sardovin) share: each member's aura animations and emitter files.
// Every size is fixed; none follows the skill scale.
#pragma once

#include <array>
#include <span>

#include "blocks/aura.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"

namespace bfx::aura_keys {

struct Member {
  std::span<const AuraAnimation> animations;
  AuraEmitter spark_1;
  std::string_view spark_2;
  AuraEmitter spark_3;
  AuraEmitter charge;
};

inline constexpr AuraAnimation blue[] = {{"skill_56_2", 2.5, 0}, {"skill_56_1", 2.5, 1}};
// "skill_71_4" is attached after "skill_71_1", so it draws in front.
inline constexpr AuraAnimation red[] = {
    {"skill_71_2", 3.0, 0}, {"skill_71_3", 2.5, 1}, {"skill_71_1", 2.5, 3}, {"skill_71_4", 2.5, 3}};
// The crossing-figure skill's counted auras leave after their plays.
inline constexpr AuraAnimation counted[] = {
    {"skill_71_2", 3.0, 0, 3}, {"skill_71_3", 2.5, 1, 3}, {"skill_71_1", 2.5, 3, 3}, {"skill_71_4", 2.5, 3, 2}};

inline constexpr Member skill_056{
    .animations = blue,
    .spark_1 = {"partical/par_blue_spark.xml", false},
    .spark_2 = "partical/par_blue_spark1.xml",
    .spark_3 = {"partical/par_blue_spark1.xml", true},
    .charge = {"partical/par_juqi1.xml", true},
};
// skill_088's charge emitter stands at src_x + 10 on both sides.
inline constexpr Member skill_088{
    .animations = blue,
    .spark_1 = skill_056.spark_1,
    .spark_2 = skill_056.spark_2,
    .spark_3 = skill_056.spark_3,
    .charge = {"partical/par_juqi1.xml", false},
};
inline constexpr Member skill_071{
    .animations = red,
    .spark_1 = {"partical/par_spark.xml", true},
    .spark_2 = "partical/par_spark1.xml",
    .spark_3 = {"partical/par_spark1.xml", true},
    .charge = {"partical/par_juqi.xml", true},
};
// The crossing-figure skill reads no side: every x is src_x + 10.
inline constexpr Member skill_sardovin{
    .animations = counted,
    .spark_1 = {"partical/par_spark.xml", false},
    .spark_2 = "partical/par_spark1.xml",
    .spark_3 = {"partical/par_spark1.xml", false},
    .charge = {"partical/par_juqi2.xml", false},
};

// The emitters of a member at the launch point.
inline AuraEmitters emitters(const Member& m, ObjId stage, ObjId skill_root, double src_x, double src_y,
                             Side side) {
  return {.stage = stage, .skill_root = skill_root, .src_x = src_x, .src_y = src_y, .side = side,
          .spark_1 = m.spark_1, .spark_2 = m.spark_2, .spark_3 = m.spark_3, .charge = m.charge};
}

// The power-up skills' launch: the skill root at the launch point, S, the
// auras on the hero root, the emitters with D read as the opposite of S,
// "hit" at 1500 and "end" at 2500.
inline void launch(UserData ud, const Member& m, double src_x, double src_y) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  aura_figures(ud, {.skill_root = root, .hero_root = hero, .animations = m.animations});
  const ObjId stage = api_mgr_root(ud);
  aura_emitters(ud, emitters(m, stage, root, src_x, src_y, {.D = S == 1 ? -1 : 1, .S = S}));
  api_post_msg(ud, 1500, msg::hit);
  api_post_msg(ud, 2500, msg::end);
}

}  // namespace bfx::aura_keys
