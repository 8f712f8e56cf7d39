// The road of one skill, end to end on the reference host: the caster's
// wind-up posts "skill", the host starts the skill's script at the launch
// point, the skill's "hit" makes the target play its hurt reaction, and its
// "effect" posts start the halo and burst scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support.h"

namespace bfx::test {
namespace {

struct Road {
  const char* skill_key;
  int skillid;
  int launch_action;
  int bear_action;
  ref::Time skill_at;    // when the wind-up's "skill" arrives
  ref::Time hit_at;      // when the skill's "hit" arrives
  ref::Time hurt_end;    // when the hurt reaction's "end" arrives
  std::vector<std::string> effects;  // effect scripts started, in order
};

void PrintTo(const Road& road, std::ostream* os) { *os << road.skill_key; }

class RoadTest : public ::testing::TestWithParam<Road> {};

TEST_P(RoadTest, WindUpSkillHitHurtEffects) {
  const Road& road = GetParam();
  WorldOptions options;
  // Attack point 50 px ahead and 100 px up, hero_b's figure 280 px high.
  options.skills[road.skillid] = {.launch_action = road.launch_action, .bear_action = road.bear_action,
                                  .attack_x = 50, .attack_y = -100, .script = ""};
  World w(options);
  w.actor(0, "obj_skill", {static_cast<double>(road.skillid), 0, 0, 0.8});
  const ref::Time end = w.host().run_until_quiet(20000);
  EXPECT_EQ(w.host().open_actions(), 0);
  EXPECT_LT(end, 20000);

  // The skill starts on the caster's "skill" at the scaled attack point,
  // aimed at the target's hurt point.
  const auto& instances = w.host().instances();
  const auto skill = std::find_if(instances.begin(), instances.end(),
                                  [&](const ref::InstanceRecord& r) { return r.key == road.skill_key; });
  ASSERT_NE(skill, instances.end());
  EXPECT_EQ(skill->started_at, road.skill_at);
  EXPECT_NE(skill->started_by, 0u);
  EXPECT_EQ(skill->args, (std::vector<double>{240, 320, 600, 260, 0.8}));

  // Its "hit" makes the target react: obj_hurt with the skill id, whose
  // "end" closes the reaction.
  const auto& actions = w.host().actions();
  const auto hurt = std::find_if(actions.begin(), actions.end(),
                                 [](const ref::ActionRecord& a) { return a.callback == "obj_hurt"; });
  ASSERT_NE(hurt, actions.end());
  EXPECT_EQ(hurt->inst, w.host().fighter_instance(1));
  EXPECT_EQ(hurt->called_at, road.hit_at);
  EXPECT_EQ(hurt->end_at, road.hurt_end);

  std::vector<std::string> effects;
  for (const auto& r : instances) {
    if (r.id != 0 && r.kind == ScriptKind::effect && !r.stage) effects.push_back(r.key);
  }
  EXPECT_EQ(effects, road.effects);

  // Every script on the road is registered and every resource it names is in
  // the catalogue.
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << d.key << " " << d.call << ": " << d.text;
}

INSTANTIATE_TEST_SUITE_P(
    Beams, RoadTest,
    ::testing::Values(
        // Launch action 1 posts "skill" at 500; skill_001 hits at 600 on its
        // clock; bear action 1 ends 1500 ms later.
        Road{"skill/skill_001", 1, 1, 1, 500, 1100, 2600, {"halo2hit", "halo2hit", "effect/eff_bo_01"}},
        // Launch action 3 posts "skill" at 0; skill_022 hits at 800; bear
        // action 2 also ends after 1500 ms.
        Road{"skill/skill_022", 22, 3, 2, 0, 800, 2300, {"effect/eff_bo_03"}}),
    [](const auto& info) { return std::string(info.param.skill_key).substr(6); });

}  // namespace
}  // namespace bfx::test
