// The squash skills: skill_052 in full on both sides, then what skill_036
// and skill_033 change, and what a squash leaves on the target's figure after
// each hurt reaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Scales read from interpolated keys are compared within this tolerance; positions, layers and
// lives are set outright and compared exactly.
constexpr double eps = 1e-9;

struct Use {
  std::string name;
  int side;
  double scale;
  double dst_x, dst_y;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is reported by its name
// instead of a dump of its bytes.
void PrintTo(const Use& u, std::ostream* os) { *os << u.name; }

const Use uses[] = {
    {"plus_x_near", 1, 0.8, 590, 260},
    {"minus_x_far", -1, 0.5, 250, 250},
};

// Launches skill_052 in the constructor, so a test body starts with the objects already created
// and the clock not yet moved on. The second row changes side, scale and hurt point together,
// which shows that the expected times, layers and offsets depend on none of them.
class Squash052 : public ::testing::TestWithParam<Use> {
 protected:
  Squash052()
      : u(GetParam()),
        w(facing(u.side, u.side > 0 ? 200 : 600, u.dst_x)),
        inst(w.launch("skill/skill_052", u.side > 0 ? 240 : 560, 320, u.dst_x, u.dst_y, u.scale)),
        body(w.body(1)) {}

  // Members are initialised in this order, whatever the constructor's list says: the world is
  // built from the row, the launch needs the world, and the figure is looked up in it. Reordering
  // them would read members before they are set.
  Use u;
  World w;
  InstanceId inst;
  ObjId body;
};

TEST_P(Squash052, TheDropLandsAtTheHurtPointAt500) {
  const ObjId root = w.host().instance(inst).root;
  // The id can be had before the clock moves because the launch itself creates the drop; what
  // waits until 500 is its attachment, hence absent at 499 and present at 500.
  const ObjId drop = made(w, inst, "skill_52");
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), u.dst_x);
  EXPECT_EQ(w.p(root, "posy"), u.dst_y);
  w.at(499);
  EXPECT_FALSE(w.host().present(drop));
  w.at(500);
  EXPECT_TRUE(w.host().shown(drop));
  EXPECT_EQ(w.host().info(drop).parent, root);
  EXPECT_EQ(w.p(drop, "layer"), 2);
  // Measured from the instance's root, which already stands at the hurt point, so 0 here means x
  // 590 in the first row and 250 in the second.
  EXPECT_EQ(w.p(drop, "posx"), 0);
  EXPECT_EQ(w.p(drop, "gravityy"), 0);
  EXPECT_EQ(w.p(drop, "scalex"), 2);
  EXPECT_EQ(w.p(drop, "scaley"), 2);
  EXPECT_EQ(w.p(drop, "life"), -1);
  w.at(1300);  // played once (800 ms in the catalogue)
  EXPECT_FALSE(w.host().present(drop));
}

// Samples the scale at keys and halfway between them. For example 975 lies midway between 0.9 at
// 900 and 1 at 1050, so 0.95 there proves an even ramp, while 899 to 900 is a jump from 1 to 0.9.
// The last station, 5000, shows that nothing brings the figure back to 1.
TEST_P(Squash052, TheTargetFigurePumpsAndIsLeftAt09) {
  // Each key gives its value to both scales; outside the two tracks'
  // overlap (1700 to 1800) one of them drives the figure.
  const std::vector<std::pair<ref::Time, double>> stations = {
      {899, 1},    {900, 0.9},  {975, 0.95},  {1050, 1},   {1200, 0.9}, {1425, 0.95}, {1650, 1},
      {1850, 0.95}, {1900, 0.9}, {2350, 0.95}, {2600, 1},  {2700, 0.9}, {5000, 0.9},
  };
  for (const auto& [t, s] : stations) {
    w.at(t);
    EXPECT_NEAR(w.p(body, "scalex"), s, eps) << "target body at " << t;
    EXPECT_NEAR(w.p(body, "scaley"), s, eps) << "target body at " << t;
  }
  // The squash must stay on the target's figure: a scale on its root, or on the caster's figure,
  // would show here.
  EXPECT_EQ(w.p(w.root(1), "scalex"), 1);
  EXPECT_EQ(w.p(w.body(0), "scalex"), 1);
}

TEST_P(Squash052, EmitterFlickersAboveTheHurtPointAndTheSparkFollows) {
  const ObjId emitter = made(w, inst, "partical/par_lan_shu.xml");
  const ObjId spark = made(w, inst, "battle_1");
  // The times pair the last millisecond before a switch with the switch itself, so an interval
  // includes its start and excludes its end: on at 900 and 1099, off at 1100.
  for (ref::Time t : {899, 900, 1099, 1100, 1499, 1500, 1699, 1700, 1899, 1900, 2199, 2200, 5000}) {
    w.at(t);
    const bool on = (t >= 900 && t < 1100) || (t >= 1500 && t < 1700) || (t >= 1900 && t < 2200);
    EXPECT_EQ(w.host().emitting(emitter), on) << "emitter at " << t;
  }
  EXPECT_TRUE(w.host().present(emitter));  // silent, it stays
  EXPECT_EQ(w.host().info(emitter).parent, w.host().stage_root());
  EXPECT_EQ(w.host().info(emitter).attached_at, 900);
  EXPECT_EQ(w.p(emitter, "layer"), 1);
  EXPECT_EQ(w.p(emitter, "posx"), u.dst_x);
  // The parent is the stage root, so the position is absolute. The lift is 100 in both rows
  // although their scales are 0.8 and 0.5: 260 gives 160 and 250 gives 150.
  EXPECT_EQ(w.p(emitter, "posy"), u.dst_y - 100);

  EXPECT_EQ(w.host().info(spark).parent, w.host().stage_root());
  EXPECT_EQ(w.host().info(spark).attached_at, 1700);
  EXPECT_EQ(w.p(spark, "layer"), 4);
  EXPECT_EQ(w.p(spark, "abs"), 1);
  EXPECT_EQ(w.p(spark, "posx"), u.dst_x);
  EXPECT_EQ(w.p(spark, "posy"), u.dst_y - 100);
  EXPECT_EQ(w.p(spark, "scalex"), 2);
  EXPECT_EQ(w.p(spark, "gravityx"), 0);  // not set
  // "end@5000" is in the list because the loop above has already run the clock to 5000.
  EXPECT_EQ(described(w.delivered_from(inst)), (std::vector<std::string>{"begin@0", "hit@4000", "end@5000"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, Squash052, ::testing::ValuesIn(uses), [](const auto& info) { return info.param.name; });

// What differs in skill_036 and skill_033, on both sides.
struct Member {
  std::string name;
  std::string key;
  int side;
  std::string drop;
  // Time at which the drop appears. The squash is counted from it: the figure first shrinks at 800
  // + 400 = 1200 for skill_036 and at 1000 + 400 = 1400 for skill_033.
  ref::Time d;
  ref::Time hit, end;
  bool speed_lines;
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

// Both skills show the same drop, "skill_36"; they differ in the start time, in "end" and in the
// speed lines.
const Member members[] = {
    {"skill_036_plus_x", "skill/skill_036", 1, "skill_36", 800, 3500, 4000, false},
    {"skill_036_minus_x", "skill/skill_036", -1, "skill_36", 800, 3500, 4000, false},
    {"skill_033_plus_x", "skill/skill_033", 1, "skill_36", 1000, 3500, 5000, true},
    {"skill_033_minus_x", "skill/skill_033", -1, "skill_36", 1000, 3500, 5000, true},
};

class SquashMembers : public ::testing::TestWithParam<Member> {};

TEST_P(SquashMembers, DropSquashAndMessagesAtTheirTimes) {
  const Member& m = GetParam();
  World w(facing(m.side, m.side > 0 ? 200 : 600, m.side > 0 ? 600 : 200));
  const InstanceId inst = w.launch(m.key, m.side > 0 ? 240 : 560, 320, m.side > 0 ? 590 : 250, 260, 0.8);
  const ObjId drop = made(w, inst, m.drop);
  const ObjId body = w.body(1);
  w.at(m.d - 1);
  EXPECT_FALSE(w.host().present(drop));
  w.at(m.d);
  EXPECT_TRUE(w.host().present(drop));
  // These offsets are not simply skill_052's moved along. Its drop starts at 500, so d + 1075
  // would be 1575 there, between its 0.95 at 1425 and 1 at 1650, whereas these two skills are at
  // 0.95.
  const std::vector<std::pair<ref::Time, double>> stations = {
      {m.d + 399, 1}, {m.d + 400, 0.9}, {m.d + 550, 1}, {m.d + 1075, 0.95}, {m.d + 1350, 0.95}, {m.d + 2200, 0.9},
      {m.d + 2900, 0.9}};
  for (const auto& [t, s] : stations) {
    w.at(t);
    EXPECT_NEAR(w.p(body, "scalex"), s, eps) << "target body at " << t;
    EXPECT_NEAR(w.p(body, "scaley"), s, eps) << "target body at " << t;
  }
  // Past the latest "end", 5000, so the whole message list is in for both skills.
  w.at(6000);
  EXPECT_EQ(timeline(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", fmt::format("hit@{}", m.hit), fmt::format("end@{}", m.end)}));
  // The emitter and the spark belong to skill_052; neither of these skills may create them, not
  // even unattached.
  EXPECT_TRUE(w.created_by(inst, "partical/par_lan_shu.xml").empty());
  EXPECT_TRUE(w.created_by(inst, "battle_1").empty());
  EXPECT_EQ(w.created_by(inst, "bettle_14").size(), m.speed_lines ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, SquashMembers, ::testing::ValuesIn(members),
                         [](const auto& info) { return info.param.name; });

// skill_033's speed lines loop 120 px above the caster's root for 1000 ms.
TEST(SquashSpeedLines, OnTheCasterRootUntil1000) {
  for (int side : {1, -1}) {
    World w(facing(side, side > 0 ? 200 : 600, side > 0 ? 600 : 200));
    // The launch points stay the same for both sides: the lines hang on the caster's root, so the
    // values checked below are relative to it and not to these points.
    const InstanceId inst = w.launch("skill/skill_033", 240, 320, 590, 260, 0.5);
    const ObjId lines = made(w, inst, "bettle_14");
    w.at(0);
    EXPECT_TRUE(w.host().shown(lines)) << "side " << side;
    EXPECT_EQ(w.host().info(lines).parent, w.root(0)) << "side " << side;
    EXPECT_EQ(w.p(lines, "layer"), 4);
    EXPECT_EQ(w.p(lines, "posx"), 0);
    EXPECT_EQ(w.p(lines, "posy"), -120);
    EXPECT_EQ(w.p(lines, "scalex"), 1.5);
    EXPECT_EQ(w.p(lines, "scaley"), 1.5);
    EXPECT_EQ(w.p(lines, "abs"), 0);
    w.at(999);
    EXPECT_TRUE(w.host().present(lines)) << "side " << side;
    w.at(1000);
    EXPECT_FALSE(w.host().present(lines)) << "side " << side;
    EXPECT_EQ(w.p(w.body(0), "scalex"), 1) << "side " << side;
  }
}

// What the target's figure keeps after a squash depends on its hurt
// reaction: bear action 1 ends with "scalex" 1.0 and leaves "scaley" alone.
TEST(SquashLeaves, TheFigureAt09OrAt1By09AfterBearAction1) {
  struct Row {
    int bear_action;
    double scalex, scaley;
  };
  // Bear action 1 is the odd one out: its reaction writes "scalex" back to 1, and the squash's 0.9
  // survives on the other axis. The remaining rows keep 0.9 on both.
  for (const Row& r : {Row{0, 0.9, 0.9}, Row{1, 1.0, 0.9}, Row{2, 0.9, 0.9}, Row{5, 0.9, 0.9}}) {
    WorldOptions o;
    o.skills[1] = {.launch_action = 0, .bear_action = r.bear_action, .attack_x = 0, .attack_y = 0, .script = ""};
    World w(o);
    w.launch("skill/skill_036", 240, 320, 590, 260, 0.8);
    // Well past the skill's "hit" at 3500 and "end" at 4000, so the figure is read at rest and not
    // in the middle of a track.
    w.at(8000);
    EXPECT_NEAR(w.p(w.body(1), "scalex"), r.scalex, eps) << "bear action " << r.bear_action;
    EXPECT_NEAR(w.p(w.body(1), "scaley"), r.scaley, eps) << "bear action " << r.bear_action;
    // An idle does not undo the squash either: "scaley" is still 0.9 after it in all four rows.
    w.actor(1, "obj_idle");
    w.at(8100);
    EXPECT_NEAR(w.p(w.body(1), "scaley"), r.scaley, eps) << "bear action " << r.bear_action << " after obj_idle";
  }
}

}  // namespace
}  // namespace bfx::test

namespace bfx::test {
namespace {

// skill_052's emitter hangs on the stage root on layer 1, behind the stage
// backdrop (layer 2); its hit animation (layer 4) draws in front.
TEST(SquashEmitter, Skill052EmitterDrawsBehindTheBackdrop) {
  World w;
  const InstanceId backdrop_inst = w.stage("background");
  const InstanceId inst = w.launch("skill/skill_052", 240, 320, 590, 260, 0.8);
  // The first moment at which all three can be drawn: the spark is attached at 1700, while the
  // emitter, attached since 900, has just fallen silent but is still present.
  w.at(1700);
  const ObjId backdrop = w.created_by(backdrop_inst).front();
  const ObjId emitter = made(w, inst, "partical/par_lan_shu.xml");
  const ObjId spark = made(w, inst, "battle_1");
  // The drawn list runs from back to front, so layers 1, 2 and 4 come out in that order.
  EXPECT_EQ(w.drawn({backdrop, emitter, spark}), (std::vector<ObjId>{emitter, backdrop, spark}));
}

}  // namespace
}  // namespace bfx::test
