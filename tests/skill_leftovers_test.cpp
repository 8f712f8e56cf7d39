// What a push, squash, whirl or heal leaves behind for the next callback,
// shown by battle plans of two uses on the built-in scripts: red at
// (200, 400) facing +x casts at blue at (600, 400) facing -x, attack point
// (50, -100) at scale 0.8.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefx/refhost/battle.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"

namespace bfx::ref {
namespace {

constexpr double eps = 1e-9;

// A battle of the two default fighters, red and blue, with skill data for
// `skillid`, playing `steps` (the JSON of a battle plan's steps).
std::unique_ptr<Battle> battle(int skillid, int bear_action, const std::string& steps) {
  const std::string doc = fmt::format(
      R"({{"fighters": [{{"name": "red"}}, {{"name": "blue"}}],
           "skills": {{"{}": {{"launch_action": 0, "bear_action": {}, "attack": [50, -100]}}}},
           "battle": {{"steps": {}}}}})",
      skillid, bear_action, steps);
  const Scenario s = parse_scenario(doc, "test", builtin_scripts());
  return make_battle(s, builtin_scripts());
}

std::string use(const std::string& fighter, int skillid, const std::string& extra = "") {
  return fmt::format(R"({{"fighter": "{}", "callback": "obj_skill", "args": [{}, 200, 400, 0.8]{}}})", fighter,
                     skillid, extra);
}

std::vector<ObjId> present_with(const RefHost& h, ObjId parent, std::string_view content) {
  std::vector<ObjId> out;
  for (ObjId c : h.children(parent)) {
    const auto info = h.info(c);
    if (h.present(c) && !info.content.empty() && info.content.front() == content) out.push_back(c);
  }
  return out;
}

TEST(Leftovers, EachHealOfSkill073AddsALoopToTheCasterRoot) {
  auto b = battle(73, 0, "[" + use("red", 73) + R"(, {"fighter": "red", "callback": "obj_idle"}, )" + use("red", 73) +
                             "]");
  b->finish();
  const RefHost& h = b->host();
  EXPECT_EQ(h.param(h.fighter_root(0), "posx"), 320);  // the idle moved the hero, not its heals
  const auto loops = present_with(h, h.fighter_root(0), "skill_73");
  ASSERT_EQ(loops.size(), 2u);
  for (ObjId loop : loops) EXPECT_TRUE(h.shown(loop));
  EXPECT_TRUE(h.diagnostics().empty());
}

TEST(Leftovers, AfterAWhirlTheCasterStaysTransparentUntilTheNextWhirl) {
  auto b = battle(21, 0,
                  "[" + use("red", 21) + R"(, {"fighter": "red", "callback": "obj_idle"}, )" +
                      use("red", 21, R"(, "at": 6000)") + "]");
  RefHost& h = b->host();
  const ObjId body = h.fighter_body(0);
  b->advance_to(5999);
  ASSERT_EQ(b->steps()[1].at, 3700);  // the idle once the whirl's "end" has come
  EXPECT_EQ(h.param(body, "alpha"), 0);
  EXPECT_EQ(h.param(body, "visible"), 1);
  b->advance_to(6050);  // the next whirl's caster fade starts at alpha 1
  EXPECT_EQ(h.param(body, "alpha"), 1);
  b->advance_to(6000 + 2750);
  EXPECT_EQ(h.param(body, "alpha"), 0);
  b->finish();
  EXPECT_TRUE(h.diagnostics().empty());
}

TEST(Leftovers, ASquashLeavesTheTargetFigureFor09OrBearAction1sScale) {
  struct Row {
    int bear_action;
    double scalex;  // after the first squash and its reaction; "scaley" stays 0.9
  };
  for (const Row& r : {Row{0, 0.9}, Row{1, 1.0}}) {
    auto b = battle(36, r.bear_action, "[" + use("red", 36) + ", " + use("red", 36) + "]");
    RefHost& h = b->host();
    const ObjId body = h.fighter_body(1);
    b->advance_to(5000);
    ASSERT_EQ(b->steps()[1].at, r.bear_action == 1 ? 5000 : 4000) << "bear action " << r.bear_action;
    const Time second = b->steps()[1].at;
    // The second squash's first track starts at 800 + 400.
    b->advance_to(second + 1199);
    EXPECT_NEAR(h.param(body, "scalex"), r.scalex, eps) << "bear action " << r.bear_action;
    EXPECT_NEAR(h.param(body, "scaley"), 0.9, eps) << "bear action " << r.bear_action;
    b->advance_to(second + 1200);
    EXPECT_NEAR(h.param(body, "scalex"), 0.9, eps) << "bear action " << r.bear_action;
    b->advance_to(second + 1275);
    EXPECT_NEAR(h.param(body, "scaley"), 0.95, eps) << "bear action " << r.bear_action;
    b->finish();
    EXPECT_TRUE(h.diagnostics().empty());
  }
}

// The push-back runs until 2200, past the skill's "end"; the target's idle
// after the battle has waited for its hurt reaction (bear action 1, until
// 2600) shows the rest at 320, where the next push aims.
TEST(Leftovers, APushLeavesTheTargetRootAtTheHurtPointUntilItsIdle) {
  auto b = battle(18, 1, "[" + use("red", 18) + R"(, {"fighter": "blue", "callback": "obj_idle"}, )" + use("red", 18) +
                             "]");
  RefHost& h = b->host();
  const ObjId blue = h.fighter_root(1);
  b->advance_to(2200);
  EXPECT_EQ(h.param(blue, "posx"), 600);
  b->advance_to(2599);
  EXPECT_EQ(h.param(blue, "posx"), 600);
  b->advance_to(2600);
  ASSERT_EQ(b->steps()[1].at, 2600);
  EXPECT_EQ(h.param(blue, "posx"), 320);
  EXPECT_EQ(h.param(blue, "posy"), 480);
  b->finish();
  std::vector<std::vector<double>> pushes;
  for (const InstanceRecord& r : h.instances()) {
    if (r.key == "skill/skill_018") pushes.push_back(r.args);
  }
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[1], (std::vector<double>{240, 320, 320, 340, 0.8}));  // blue's hurt point at rest
  EXPECT_EQ(h.param(blue, "posx"), 320);
  EXPECT_TRUE(h.diagnostics().empty());
}

}  // namespace
}  // namespace bfx::ref
