// The road of one skill, end to end on the reference host: the caster's
// wind-up posts "skill", the host starts the skill's script at the launch
// point, the skill's "hit" makes the target play its hurt reaction, and its
// "effect" posts start the halo and burst scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battlefx/scripts/registration.h"
#include "tests/support.h"

namespace bfx::test {
namespace {

// The "effect" posts that name no script on purpose: the script key and the
// diagnostic the host records for the post.
struct Expected {
  std::string_view key;
  std::string_view text;
};
constexpr Expected on_purpose[] = {
    {"skill/skill_084", "api_post_msg: \"effect\" names \"halo_zi\", which is no effect script; nothing starts"},
};

bool posted_on_purpose(const std::string& key, const std::string& call_and_text) {
  return std::any_of(std::begin(on_purpose), std::end(on_purpose),
                     [&](const Expected& e) { return e.key == key && e.text == call_and_text; });
}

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
  for (const auto& d : w.host().diagnostics()) {
    if (!posted_on_purpose(d.key, d.call + ": " + d.text)) ADD_FAILURE() << d.key << " " << d.call << ": " << d.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Skills, RoadTest,
    ::testing::Values(
        // Launch action 1 posts "skill" at 500; skill_001 hits at 600 on its
        // clock; bear action 1 ends 1500 ms later.
        Road{"skill/skill_001", 1, 1, 1, 500, 1100, 2600, {"halo2hit", "halo2hit", "effect/eff_bo_01"}},
        // Launch action 3 posts "skill" at 0; skill_022 hits at 800; bear
        // action 2 also ends after 1500 ms.
        Road{"skill/skill_022", 22, 3, 2, 0, 800, 2300, {"effect/eff_bo_03"}},
        // The link hits at 1500 once it has shrunk away; bear action 5 ends
        // after 200 ms.
        Road{"skill/skill_051", 51, 2, 5, 0, 1500, 1700, {"halo2hit", "effect/eff_bo_03"}},
        // The swap hits at 4200, 200 ms after the target's figure is back.
        Road{"skill/skill_037", 37, 0, 1, 0, 4200, 5700, {}},
        // The charged beam hits at 1000; its rings start big before small at
        // each moment; any other bear action ends at once.
        Road{"skill/skill_006", 6, 11, 0, 0, 1000, 1000,
             {"halo2", "halo_b", "halo2", "halo_b", "halo_b", "effect/eff_bo_05", "halo_b", "halo_b"}},
        // The flicker beam, 500 ms behind a launch action 1 wind-up.
        Road{"skill/skill_010", 10, 1, 2, 500, 1350, 2850,
             {"halo", "halo", "effect/eff_bo_01", "halo", "halo2hit", "effect/eff_bo_01", "halo2hit",
              "halo2hit"}},
        // The gathered balls hit as the skill root arrives, 2000 ms into the
        // skill (1800 in skill_057).
        Road{"skill/skill_002", 2, 1, 1, 500, 2500, 4000, {"halo2", "halo_b", "effect/eff_bo_05"}},
        Road{"skill/skill_086", 86, 3, 2, 0, 2000, 3500, {"halo4", "halo_b", "effect/eff_bo_03"}},
        Road{"skill/skill_048", 48, 2, 5, 0, 2000, 2200, {"halo_b", "effect/eff_bo_03"}},
        Road{"skill/skill_057", 57, 11, 0, 0, 1800, 1800,
             {"effect/eff_bo_03", "effect/eff_bo_03", "effect/eff_bo_03"}},
        // The single waves hit at 600; skill_084's "halo_zi" starts nothing.
        Road{"skill/skill_062", 62, 0, 1, 0, 600, 2100, {"halo2hit", "effect/eff_bo_05"}},
        Road{"skill/skill_084", 84, 1, 2, 500, 1100, 2600, {"effect/eff_bo_03"}},
        Road{"skill/skill_067", 67, 3, 5, 0, 600, 800, {"halo2hit", "effect/eff_bo_03"}},
        // The emblems.
        Road{"skill/skill_055", 55, 2, 1, 0, 300, 1800, {}},
        Road{"skill/skill_017", 17, 0, 2, 0, 800, 2300, {"effect/eff_bo_01"}},
        Road{"skill/skill_060", 60, 1, 5, 500, 900, 1100, {}},
        // The push-back is bound before the bursts at the hurt point.
        Road{"skill/skill_018", 18, 1, 1, 500, 1600, 3100,
             {"effect/eff_bo_01", "effect/eff_bo_01", "effect/eff_bo_01", "effect/eff_bo_01"}},
        Road{"skill/skill_064", 64, 0, 2, 0, 1100, 2600,
             {"halo2hit", "effect/eff_bo_01", "halo2hit", "effect/eff_bo_01"}},
        Road{"skill/skill_030", 30, 3, 5, 0, 1800, 2000,
             {"halo", "halo", "effect/eff_bo_01", "halo2hit", "effect/eff_bo_01", "halo2hit"}},
        // The squashes hit long after the figure is left at 0.9.
        Road{"skill/skill_052", 52, 2, 0, 0, 4000, 4000, {}},
        Road{"skill/skill_036", 36, 11, 1, 0, 3500, 5000, {}},
        Road{"skill/skill_033", 33, 0, 0, 0, 3500, 3500, {}},
        // The whirls hit while the target's figure is hidden.
        Road{"skill/skill_021", 21, 1, 0, 500, 3000, 3000, {"halo2hit", "effect/eff_bo_03"}},
        Road{"skill/skill_100", 100, 0, 2, 0, 2500, 4000, {"halo2hit"}},
        // The eye flashes hit with nothing at the target.
        Road{"skill/skill_034", 34, 3, 1, 0, 800, 2300, {}},
        Road{"skill/skill_042", 42, 0, 5, 0, 1500, 1700, {}},
        Road{"skill/skill_008", 8, 1, 2, 500, 1300, 2800, {}},
        // The heals; skill_076's rings start by their times, not their posts.
        Road{"skill/skill_073", 73, 0, 1, 0, 1500, 3000, {}},
        Road{"skill/skill_075", 75, 2, 0, 0, 1500, 1500, {"halo_g", "halo_g", "halo_g"}},
        Road{"skill/skill_058", 58, 0, 1, 0, 1500, 3000, {"halo_g", "halo_g"}},
        Road{"skill/skill_076", 76, 3, 0, 0, 2000, 2000, {"halo_r", "halo_rd", "halo2hitd", "halo_rd", "halo2hitd"}},
        Road{"skill/skill_044", 44, 11, 5, 0, 2500, 2700, {"halo_r", "halo_r", "halo_r", "halo_r"}},
        // The flurries: an emblem's halo2hit with the hit, or red rings at 1
        // above the caster.
        Road{"skill/skill_040", 40, 3, 1, 0, 400, 1900, {"halo2hit"}},
        Road{"skill/skill_061", 61, 1, 2, 500, 900, 2400, {"halo2hit"}},
        Road{"skill/skill_078", 78, 2, 5, 0, 400, 600, {"halo2hit"}},
        Road{"skill/skill_047", 47, 11, 1, 0, 200, 1700, {"halo2hit"}},
        Road{"skill/skill_039", 39, 3, 0, 0, 400, 400, {}},
        Road{"skill/skill_026", 26, 3, 1, 0, 200, 1700, {"halo_r"}},
        // The bursts and scatters: skill_050 bursts at each of its six
        // impacts, from 600 to 1100.
        Road{"skill/skill_031", 31, 3, 1, 0, 1300, 2800, {"halo_b", "effect/eff_bo_05"}},
        Road{"skill/skill_038", 38, 1, 1, 500, 1500, 3000, {}},
        Road{"skill/skill_050", 50, 3, 2, 0, 800, 2300,
             {"effect/eff_bo_05", "effect/eff_bo_05", "effect/eff_bo_05", "effect/eff_bo_05", "effect/eff_bo_05",
              "effect/eff_bo_05"}},
        Road{"skill/skill_054", 54, 3, 5, 0, 200, 400, {}},
        Road{"skill/skill_077", 77, 0, 1, 0, 400, 1900, {"effect/eff_bo_03"}},
        // The flights hit on arrival, the heart with its flattening.
        Road{"skill/skill_003", 3, 3, 1, 0, 1600, 3100, {}},
        Road{"skill/skill_035", 35, 3, 2, 0, 1300, 2800, {}},
        Road{"skill/skill_069", 69, 1, 1, 500, 1900, 3400, {}},
        // The combo's first hit; its halo2hit comes with the third.
        Road{"skill/skill_041", 41, 3, 5, 0, 1500, 1700, {"halo2hit"}},
        // The flash hits when it is full-grown, its halo at the caster.
        Road{"skill/skill_012", 12, 3, 5, 0, 800, 1000, {"halo2hit"}},
        // The ghosts hit at 2200, between their halos and bursts.
        Road{"skill/skill_053", 53, 2, 1, 0, 2200, 3700,
             {"halo2", "effect/eff_bo_01", "halo2", "effect/eff_bo_01", "effect/eff_bo_01"}},
        // The target swarm, 500 ms behind a launch action 1 wind-up.
        Road{"skill/skill_028", 28, 1, 2, 500, 1500, 3000,
             {"halo2", "effect/eff_bo_03", "halo2", "effect/eff_bo_03", "halo2", "effect/eff_bo_03", "halo2",
              "effect/eff_bo_03"}},
        // The absorb hits as its motes meet on the caster.
        Road{"skill/skill_063", 63, 11, 0, 0, 1000, 1000, {}},
        // The volleys: skill_005 hits while its waves still arrive, skill_080
        // with its last pulse.
        Road{"skill/skill_005", 5, 0, 1, 0, 1200, 2700,
             {"effect/eff_bo_05", "halo2hit", "effect/eff_bo_05", "halo2hit", "effect/eff_bo_05", "halo2hit"}},
        Road{"skill/skill_080", 80, 3, 5, 0, 1500, 1700,
             {"effect/eff_bo_06", "halo2hit", "effect/eff_bo_06", "halo2hit", "effect/eff_bo_06", "halo2hit"}},
        // The multi-point waves: four halo_b at the arrival, the burst, then
        // four halo2.
        Road{"skill/skill_074", 74, 1, 2, 500, 1700, 3200,
             {"halo_b", "halo_b", "halo_b", "halo_b", "effect/eff_bo_05", "halo2", "halo2", "halo2", "halo2"}},
        Road{"skill/skill_025", 25, 2, 1, 0, 1300, 2800,
             {"halo_b", "halo_b", "halo_b", "halo_b", "effect/eff_bo_05", "halo2", "halo2", "halo2", "halo2"}}),
    [](const auto& info) { return std::string(info.param.skill_key).substr(6); });

}  // namespace
}  // namespace bfx::test

namespace bfx::test {
namespace {

// Every registered script runs alone on either side with every resource it
// names in the catalogue and every "effect" it posts naming a script (but the
// few above), posts its "end" (skills), and leaves nothing scheduled.
TEST(EveryScript, RunsCleanOnEitherSide) {
  for (const std::string& key : builtin_scripts().keys()) {
    for (int side : {1, -1}) {
      WorldOptions options;
      options.caster_side = side;
      options.target_side = -side;
      options.skills[1] = {.launch_action = 1, .bear_action = 1, .attack_x = 50, .attack_y = -100, .script = ""};
      World w(options);
      const ScriptEntry* entry = builtin_scripts().find(key);
      switch (entry->kind) {
        case ScriptKind::skill:
          w.launch(key, 240, 320, side > 0 ? 600 : -200, 260, 0.8);
          break;
        case ScriptKind::effect:
          if (key.starts_with("scene/") || key == "background" || key.ends_with("lizi")) {
            w.stage(key);
          } else {
            w.effect(key, 400, 300, 0.8, side > 0 ? 0 : 1);
          }
          break;
        case ScriptKind::actor:
          w.actor(0, "obj_enter", {0, 0, 200, 400, 1, 2});
          break;
        case ScriptKind::end_of_list:  // not a kind
          break;
      }
      w.host().run_until_quiet(30000);
      EXPECT_EQ(w.host().open_actions(), 0) << key << " side " << side;
      EXPECT_TRUE(w.host().quiet()) << key << " side " << side;
      for (const auto& d : w.host().diagnostics()) {
        if (posted_on_purpose(key, d.call + ": " + d.text)) continue;
        ADD_FAILURE() << key << " side " << side << ": " << d.key << " " << d.call << ": " << d.text;
      }
    }
  }
}

}  // namespace
}  // namespace bfx::test
