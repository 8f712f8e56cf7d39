// The caster changes: the teleport skill_011 in full on both sides at two
// scales, then the arms (skill_024), the symbol (skill_059), the
// transformation (skill_079) and the revive (skill_072).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// For values read in the middle of a track, where interpolation can leave rounding errors; plain
// settings are compared exactly.
constexpr double eps = 1e-9;

// The aim point is left at zero because the tests pass their own target coordinates to launch.
const Launch launches[] = {{"plus_x_near", 1, 240, 320, 0.8}, {"minus_x_far", -1, 560, 330, 0.5}};

// A world whose caster faces the launch's side and shows its figure.
World shown_caster(const Launch& c) {
  // The target is put ahead of the caster: at 600 for a launch from 240, at 200 for one from 560.
  World w(facing(c.side, c.src_x, c.side > 0 ? 600 : 200));
  w.actor(0, "obj_idle");
  return w;
}

// Launches skill_011 in the constructor, so each test starts with obj_launch already run and moves
// the clock itself.
class Teleport011 : public ::testing::TestWithParam<Launch> {
 protected:
  Teleport011()
      : c(GetParam()),
        w(shown_caster(c)),
        inst(w.launch("skill/skill_011", c.src_x, c.src_y, 600, 260, c.scale)),
        root(w.host().instance(inst).root) {}

  // Members are initialised in declaration order and each initialiser uses earlier ones: the world
  // needs c, the launch needs the world, and the root needs the instance. Reordering them would
  // read uninitialised members.
  Launch c;
  World w;
  InstanceId inst;
  ObjId root;
};

TEST_P(Teleport011, QueriesAndTimeline) {
  const std::vector<std::string> calls = launch_calls(w, inst);
  // Guards the iterator range below, which would run past the end of a shorter list.
  ASSERT_GE(calls.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 7),
            (std::vector<std::string>{"post begin at 0", "my_skill_root", fmt::format("root.posx = {}", c.src_x),
                                      fmt::format("root.posy = {}", c.src_y), "my_skill_launch_hero_root",
                                      "scene_obj_find_child", "scene_hero_launch_get_bool_side"}));
  EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "hit@3000", "end@4500"}));
}

TEST_P(Teleport011, VanishesAtTheLaunchPointAndStaysHiddenUntil3000) {
  const ObjId vanish = made(w, inst, "skill_11_1");
  w.at(0);
  EXPECT_EQ(w.host().info(vanish).parent, root);
  EXPECT_EQ(w.p(vanish, "layer"), 0);
  // 20 px to the right of the launch point on either side.
  EXPECT_EQ(w.p(root, "posx") + w.p(vanish, "posx"), c.src_x + 20);
  // The animation hangs on the skill root, so its stage position is the sum of both; for the
  // launch at y 330 that is 420.
  EXPECT_EQ(w.p(root, "posy") + w.p(vanish, "posy"), c.src_y + 90);
  EXPECT_EQ(w.p(vanish, "scalex"), 2);
  EXPECT_EQ(w.p(vanish, "gravityx"), 0);
  // Sampling one millisecond before and at the change pins the hiding to exactly 50; the same is
  // done at 3000 for the return.
  w.at(49);
  EXPECT_TRUE(w.host().shown(w.body(0)));
  w.at(50);
  EXPECT_FALSE(w.host().shown(w.body(0)));
  EXPECT_TRUE(w.host().shown(vanish));  // on the skill root, not hidden with the hero
  w.at(2999);
  EXPECT_FALSE(w.host().shown(w.body(0)));
  w.at(3000);
  EXPECT_TRUE(w.host().shown(w.body(0)));
}

TEST_P(Teleport011, ReappearsAheadAndLandsWithASquash) {
  const ObjId reappear = made(w, inst, "skill_11_2");
  w.at(2949);
  // The animation appears 50 ms before the figure itself is shown again at 3000.
  EXPECT_FALSE(w.host().present(reappear));
  w.at(2950);
  EXPECT_EQ(w.host().info(reappear).parent, w.host().stage_root());
  EXPECT_EQ(w.p(reappear, "layer"), 0);
  // This offset follows the side, giving 260 for the launch at 240 and 540 for the one at 560,
  // unlike the vanishing animation's fixed 20. It hangs on the stage root, so no root position is
  // added.
  EXPECT_EQ(w.p(reappear, "posx"), c.src_x + 20 * c.side);
  EXPECT_EQ(w.p(reappear, "posy"), c.src_y + 120);
  const ObjId body = w.body(0);
  // Time, vertical scale and downward shift. Both tracks are halfway at 3050, with 0.95 and 12.5,
  // reach their extremes at 3100 and are back at rest by 3200.
  const std::vector<std::tuple<ref::Time, double, double>> squash = {
      {3000, 1.0, 0}, {3050, 0.95, 12.5}, {3100, 0.9, 25}, {3200, 1.0, 0}};
  for (const auto& [t, scaley, posy] : squash) {
    w.at(t);
    EXPECT_NEAR(w.p(body, "scaley"), scaley, eps) << t;
    EXPECT_NEAR(w.p(body, "posy"), posy, eps) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, Teleport011, ::testing::ValuesIn(launches),
                         [](const auto& info) { return info.param.name; });

class CasterChanges : public ::testing::TestWithParam<Launch> {};

TEST_P(CasterChanges, ArmsPlayBehindTheFigureHalfItsHeightUp) {
  const Launch& c = GetParam();
  World w = shown_caster(c);
  const InstanceId inst = w.launch("skill/skill_024", c.src_x, c.src_y, 600, 260, c.scale);
  const ObjId first = made(w, inst, "skill_24_1");
  const ObjId second = made(w, inst, "skill_24_2");
  w.at(0);
  for (ObjId arm : {first, second}) {
    // Hanging on the hero's root rather than the skill root makes the zero and -150 offsets
    // relative to the caster, whatever the launch point.
    EXPECT_EQ(w.host().info(arm).parent, w.root(0));
    EXPECT_EQ(w.p(arm, "layer"), 1);
    EXPECT_EQ(w.p(arm, "posx"), 0);
    EXPECT_EQ(w.p(arm, "posy"), -150);  // hero_a's figure is 300 px high
    EXPECT_EQ(w.p(arm, "scalex"), 2);
    EXPECT_EQ(w.p(arm, "mirror"), 0);
  }
  EXPECT_EQ(w.drawn({first, second, w.body(0)}), (std::vector<ObjId>{first, second, w.body(0)}));
  EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "hit@1500", "end@3000"}));
  w.at(1200);  // one play of 1200 ms
  EXPECT_FALSE(w.host().present(first));
}

TEST_P(CasterChanges, SymbolPlaysInFrontOfTheFigureWithAHeavyShake) {
  const Launch& c = GetParam();
  World w = shown_caster(c);
  const InstanceId inst = w.launch("skill/skill_059", c.src_x, c.src_y, 600, 260, c.scale);
  const ObjId symbol = made(w, inst, "skill_59");
  w.at(0);
  EXPECT_EQ(w.p(symbol, "layer"), 3);
  EXPECT_EQ(w.p(symbol, "posy"), -150);
  EXPECT_EQ(w.p(symbol, "scalex"), 2.5);
  EXPECT_EQ(w.drawn({symbol, w.body(0)}), (std::vector<ObjId>{w.body(0), symbol}));
  // posted_by keeps posting order, not time order, which is why the hit at 1500 stands before the
  // shake at 600.
  EXPECT_EQ(described(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0", "hit@1500", "zhendong@600(4)", "end@2500"}));
}

// Through the wind-up (launch action 3 posts "skill" at 0).
TEST_P(CasterChanges, TransformationHidesTheFigureForTwoSeconds) {
  const Launch& c = GetParam();
  // The skill entry has to be in the options before the world is built, so shown_caster cannot be
  // used here.
  WorldOptions o = facing(c.side, c.src_x, c.side > 0 ? 600 : 200);
  o.skills[79] = {.launch_action = 3, .bear_action = 0, .attack_x = 50, .attack_y = -100, .script = ""};
  World w(o);
  w.actor(0, "obj_idle");
  w.actor(0, "obj_skill", {79, 0, 0, c.scale});
  w.at(0);  // "skill" starts the skill
  // The skill is started by a message and not by this test, so no instance id is returned and the
  // record is looked up by its key.
  const auto& records = w.host().instances();
  const auto skill =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r.key == "skill/skill_079"; });
  // Must stop the test on failure, because the iterator is dereferenced next.
  ASSERT_NE(skill, records.end());
  const ObjId change = made(w, skill->id, "skill_79");
  w.at(1);
  EXPECT_FALSE(w.host().shown(w.body(0)));
  EXPECT_EQ(w.host().info(change).parent, w.root(0));
  // The 50 is the attack_x set in the options above, turned by the side: 50 or -50.
  EXPECT_EQ(w.p(change, "posx"), 50 * c.side);
  EXPECT_EQ(w.p(change, "layer"), 3);
  EXPECT_EQ(w.p(change, "scalex"), 4);
  w.at(1999);
  EXPECT_FALSE(w.host().shown(w.body(0)));
  w.at(2000);
  EXPECT_TRUE(w.host().shown(w.body(0)));
  EXPECT_EQ(described(w.posted_by(skill->id)),
            (std::vector<std::string>{"begin@0", "hit@500", "zhendong@600(4)", "end@2000"}));
}

// The revive shows the hero root and rescales the figure, but a figure hidden
// by obj_dead stays hidden until obj_idle.
TEST_P(CasterChanges, ReviveShowsTheRootButNotADeadFigure) {
  const Launch& c = GetParam();
  World w = shown_caster(c);
  w.actor(0, "obj_dead", {c.src_x, c.src_y, 1});
  // The skill is launched at 10 and not at 0, so every time below carries that offset.
  w.at(10);
  // Spoils the root's visibility and the figure's scale on purpose; otherwise the checks at 1250
  // would pass even if the revive restored neither.
  w.host().scene_obj_set_param(0, w.root(0), "visible", 0);
  w.host().scene_obj_set_param(0, w.body(0), "scalex", 0.5);
  const InstanceId inst = w.launch("skill/skill_072", c.src_x, c.src_y, 600, 260, c.scale);
  const ObjId root = w.host().instance(inst).root;
  const ObjId revive = made(w, inst, "bettle_11");
  const ObjId lines = made(w, inst, "bettle_14");
  w.at(10);
  // The skill root stays at zero, so the children's own positions are already the launch point.
  EXPECT_EQ(w.p(root, "posx"), 0);
  EXPECT_EQ(w.p(revive, "posx"), c.src_x);
  EXPECT_EQ(w.p(revive, "posy"), c.src_y);
  EXPECT_EQ(w.p(revive, "layer"), 2);
  EXPECT_EQ(w.p(revive, "scalex"), 2.5);
  w.at(10 + 1249);
  EXPECT_EQ(w.p(w.root(0), "visible"), 0);
  EXPECT_FALSE(w.host().present(lines));
  w.at(10 + 1250);
  EXPECT_EQ(w.p(w.root(0), "visible"), 1);
  EXPECT_EQ(w.p(w.body(0), "scalex"), 1);
  EXPECT_EQ(w.p(lines, "posx"), c.src_x);
  EXPECT_EQ(w.p(lines, "layer"), 4);
  // The root is visible again, but the figure's own hidden state from obj_dead still holds.
  EXPECT_FALSE(w.host().shown(w.body(0)));
  w.at(10 + 1749);
  EXPECT_TRUE(w.host().present(lines));
  w.at(10 + 1750);
  EXPECT_FALSE(w.host().present(lines));
  // Lets everything still pending run out, so the figure is not merely waiting for a later message
  // to show it.
  w.host().run_until_quiet(10000);
  EXPECT_FALSE(w.host().shown(w.body(0)));
  w.actor(0, "obj_idle");
  EXPECT_TRUE(w.host().shown(w.body(0)));
  // These are in delivery order and shifted by the launch at 10: the hit due after 1250 ms arrives
  // at 1260.
  std::vector<std::string> delivered = described(w.delivered_from(inst));
  EXPECT_EQ(delivered, (std::vector<std::string>{"begin@10", "zhendong@1110(3)", "zhendong@1110(4)", "hit@1260",
                                                 "end@2810"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, CasterChanges, ::testing::ValuesIn(launches),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bfx::test
