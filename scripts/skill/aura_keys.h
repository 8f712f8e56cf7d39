// What the power-up auras (skill_056, skill_088, skill_071, and the aura of
// skill_sardovin) share: each member's aura animations and emitter files.
// Every size is fixed; none follows the skill scale.
#pragma once

#include <array>
#include <span>

#include "blocks/aura.h"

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

}  // namespace bfx::aura_keys
