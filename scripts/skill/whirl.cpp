// The whirl family (skill_021, skill_100): the target's figure is spun and
// dragged along a zigzag into a container at the screen centre while a vortex
// spins behind it; the caster's figure fades out near the end and is left at
// alpha 0. The members differ in how the target's path is given, in the
// effects at the capture and in the shake.
#include <array>
#include <string_view>

#include "blocks/whirl.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

struct WhirlSkill {
  std::string_view key{};
  bool stage_path = false;  // the path as stage points under "abs" instead of offsets from the hurt point
  std::array<std::string_view, 2> effects{};
  std::size_t effect_count = 0;
  int shake = 0;  // "zhendong" at 1300; 0: none
};

constexpr std::array<WhirlSkill, 2> members{{
    {.key = "skill/skill_021", .stage_path = false, .effects = {"halo2hit", "effect/eff_bo_03"}, .effect_count = 2,
     .shake = 4},
    {.key = "skill/skill_100", .stage_path = true, .effects = {"halo2hit"}, .effect_count = 1, .shake = 0},
}};

template <std::size_t I>
void obj_launch(UserData ud, double /*src_x*/, double /*src_y*/, double dst_x, double dst_y, double scale) {
  constexpr const WhirlSkill& m = members[I];
  whirl(ud, {.dst_x = dst_x,
             .dst_y = dst_y,
             .scale = scale,
             .stage_path = m.stage_path,
             .effects = std::span(m.effects.data(), m.effect_count),
             .shake = m.shake});
}

}  // namespace

BFX_SCRIPTS(whirl) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return skill_table<&obj_launch<I>>; });
}

}  // namespace bfx
