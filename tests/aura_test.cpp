// The power-up auras: skill_056 in full on both sides at two scales, what
// skill_088 and skill_071 change, and the auras piling up on the caster's
// hero root over several uses (the counted auras of skill_sardovin leave).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefx/refhost/battle.h"
#include "battlefx/scripts/registration.h"
#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Launches the power-up skills on the reference host, moves its clock to chosen moments and
// compares the objects they made with fixed expectations. Aura056 launches one skill in its
// constructor and repeats its tests for each row here, while AuraMembers compares whole lists of
// auras and emitters per skill. The last tests play a two-step battle instead, because only a
// second use shows whether auras pile up or leave. Times are in milliseconds, and within a test
// the clock only moves forward.
const Launch launches[] = {
    {"plus_x_near", 1, 240, 320, 0.8},
    {"minus_x_far", -1, 560, 300, 0.5},
};

class Aura056 : public ::testing::TestWithParam<Launch> {
 protected:
  Aura056()
      : c(GetParam()),
        w(facing(c.side, c.src_x, c.side > 0 ? 600 : 200)),
        inst(w.launch("skill/skill_056", c.src_x, c.src_y, 600, 260, c.scale)),
        root(w.host().instance(inst).root) {}

  // Declaration order is initialisation order: w is built from c, inst is launched in w, and root
  // is looked up through inst. Moving a field up would build it from members that do not exist
  // yet.
  Launch c;
  World w;
  InstanceId inst;
  ObjId root;
};

TEST_P(Aura056, AsksRootSideHeroRootThenStageRoot) {
  std::vector<std::string> queries;
  for (const std::string& call : launch_calls(w, inst)) {
    // Matching by prefix lets a further hero or skill query into the list too, so the comparison
    // fails when such a query is added, dropped or moved.
    if (call == "my_skill_root" || call.starts_with("scene_hero_") || call.starts_with("my_skill_") ||
        call == "mgr_root") {
      queries.push_back(call);
    }
  }
  EXPECT_EQ(queries, (std::vector<std::string>{"my_skill_root", "scene_hero_launch_get_bool_side",
                                               "my_skill_launch_hero_root", "mgr_root"}));
  // The "end" at 2500 is also what TwoUsesOfSkill056LeaveFourLoopedAuras relies on for the start
  // of its second use.
  EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "hit@1500", "end@2500"}));
}

TEST_P(Aura056, SpeedLinesShowAtTheLaunchPointUntil1000) {
  const ObjId lines = made(w, inst, "bettle_14");
  w.at(0);
  EXPECT_EQ(w.host().info(lines).parent, root);
  EXPECT_EQ(w.p(lines, "layer"), 4);
  // The root carries the launch point and the lines sit at x 0 under it. Giving the lines the
  // launch point as well would count it twice.
  EXPECT_EQ(w.p(root, "posx"), c.src_x);
  EXPECT_EQ(w.p(root, "posy"), c.src_y);
  EXPECT_EQ(w.p(lines, "posx"), 0);
  EXPECT_EQ(w.p(lines, "scalex"), 1.5);  // whatever the skill scale
  EXPECT_EQ(w.p(lines, "scaley"), 1.5);
  // 999 and 1000 pin the boundary: still shown in the last millisecond, gone from the scene in the
  // next.
  w.at(999);
  EXPECT_TRUE(w.host().shown(lines));
  w.at(1000);
  EXPECT_FALSE(w.host().present(lines));
}

TEST_P(Aura056, AurasStayLoopingBehindTheFigure) {
  const ObjId back = made(w, inst, "skill_56_2");
  const ObjId front = made(w, inst, "skill_56_1");
  w.at(0);
  for (ObjId aura : {back, front}) {
    EXPECT_EQ(w.host().info(aura).parent, w.root(0));
    EXPECT_EQ(w.p(aura, "scalex"), 2.5);
    EXPECT_EQ(w.p(aura, "scaley"), 2.5);
    // With life -1 and the hero root as parent, not the skill root, the auras are still drawn at
    // 20000, long after the skill's "end" at 2500.
    EXPECT_EQ(w.p(aura, "life"), -1);
    EXPECT_EQ(w.p(aura, "mirror"), 0);
    for (const char* p : {"posx", "posy", "gravityx", "gravityy", "centerx", "centery"}) EXPECT_EQ(w.p(aura, p), 0);
  }
  EXPECT_EQ(w.p(back, "layer"), 0);
  EXPECT_EQ(w.p(front, "layer"), 1);
  // Puts the figure on show so that its body takes part in the draw order. The two-use battle
  // below leaves this out and expects no body in its list.
  w.actor(0, "obj_idle");
  w.at(20000);  // long after "end" and many plays
  EXPECT_EQ(w.drawn({back, front, w.body(0)}), (std::vector<ObjId>{back, front, w.body(0)}));
}

TEST_P(Aura056, EmittersSprayFrom20AfterTheirTracksStartAt1) {
  // A caster at 240 facing +x gives 250, one at 560 facing -x gives 550. Only the two emitters on
  // layer 1 use this; sparks1 stands at a fixed +10, so at 570 in the second case.
  const double x = c.side > 0 ? c.src_x + 10 : c.src_x - 10;  // follows the side
  const auto sparks1 = made(w, inst, "partical/par_blue_spark.xml");
  // Two emitters share this file, so they are taken as a list: the first is expected on the skill
  // root, the second on the stage root.
  const auto sparks = w.created_by(inst, "partical/par_blue_spark1.xml");
  const auto charge = made(w, inst, "partical/par_juqi1.xml");
  ASSERT_EQ(sparks.size(), 2u);
  w.at(1);
  // "shoot" already reads 1 here although the emitter is not in the scene yet, so the parameter
  // alone does not prove spraying. The checks from 20 on ask emitting() instead.
  EXPECT_EQ(w.p(sparks1, "shoot"), 1);
  EXPECT_FALSE(w.host().present(sparks1));
  w.at(19);
  EXPECT_FALSE(w.host().emitting(charge));
  w.at(20);
  struct Expected {
    ObjId e;
    ObjId parent;
    int layer;
    double x, y;
  };
  const ObjId stage = w.host().stage_root();
  for (const Expected& e : {Expected{sparks1, stage, 0, c.src_x + 10, c.src_y + 50},
                            Expected{sparks[0], root, 0, 10, 50}, Expected{sparks[1], stage, 1, x, c.src_y},
                            Expected{charge, stage, 1, x, c.src_y}}) {
    EXPECT_EQ(w.host().info(e.e).parent, e.parent);
    EXPECT_EQ(w.p(e.e, "layer"), e.layer);
    EXPECT_EQ(w.p(e.e, "posx"), e.x);
    EXPECT_EQ(w.p(e.e, "posy"), e.y);
    EXPECT_TRUE(w.host().emitting(e.e));
  }
  w.at(1000);
  EXPECT_TRUE(w.host().emitting(sparks[1]));
  // The tracks start at 1, so a spray of 1000 ms stops at 1001 and the charge's 2000 ms at 2001.
  w.at(1001);
  for (ObjId e : {sparks1, sparks[0], sparks[1]}) EXPECT_FALSE(w.host().emitting(e));
  EXPECT_TRUE(w.host().emitting(charge));
  w.at(2001);
  EXPECT_FALSE(w.host().emitting(charge));
  EXPECT_TRUE(w.host().present(charge));  // stays, silent
}

INSTANTIATE_TEST_SUITE_P(Sides, Aura056, ::testing::ValuesIn(launches),
                         [](const auto& info) { return info.param.name; });

// What the members differ in: their aura animations (key, layer, scale) and
// their emitters (file, parent, layer, x), for a caster at x 560 facing -x.
struct Member {
  const char* key;
  std::vector<std::tuple<std::string, int, double>> auras;
  // When the flag is true the x is an offset from the skill root, such as 10; when false it is a
  // stage position, such as 570 = 560 + 10.
  std::vector<std::tuple<std::string, bool, int, double>> emitters;  // on the skill root?
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Member's namespace.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Member& m, std::ostream* os) { *os << m.key; }

class AuraMembers : public ::testing::TestWithParam<Member> {};

TEST_P(AuraMembers, AurasAndEmittersFacingMinusX) {
  const Member& m = GetParam();
  World w(facing(-1, 560, 200));
  const InstanceId inst = w.launch(m.key, 560, 320, 200, 260, 0.8);
  w.at(20);
  std::vector<std::tuple<std::string, int, double>> auras;
  std::vector<std::tuple<std::string, bool, int, double>> emitters;
  // Both vectors fill in the order of created_by, so the expected rows fix that order as well as
  // the values.
  for (ObjId id : w.created_by(inst)) {
    const auto info = w.host().info(id);
    // An object counts as an aura when it hangs on the caster's hero root. front() needs a
    // non-empty content list, so an object without content there would break this loop.
    if (info.parent == w.root(0)) auras.emplace_back(info.content.front(), w.p(id, "layer"), w.p(id, "scalex"));
    if (info.kind == "partical") {
      emitters.emplace_back(info.content.front(), info.parent == w.host().instance(inst).root, w.p(id, "layer"),
                            w.p(id, "posx"));
    }
  }
  EXPECT_EQ(auras, m.auras);
  EXPECT_EQ(emitters, m.emitters);
}

// substr(6) cuts "skill/" off the key, because a slash is not allowed in a GoogleTest parameter
// name. In the rows, the charge emitter at 570 keeps a fixed +10 from x 560, while the one at 550
// follows the side.
INSTANTIATE_TEST_SUITE_P(
    Rows, AuraMembers,
    ::testing::Values(
        Member{"skill/skill_088",
               {{"skill_56_2", 0, 2.5}, {"skill_56_1", 1, 2.5}},
               {{"partical/par_blue_spark.xml", false, 0, 570},
                {"partical/par_blue_spark1.xml", true, 0, 10},
                {"partical/par_blue_spark1.xml", false, 1, 550},
                {"partical/par_juqi1.xml", false, 1, 570}}},
        Member{"skill/skill_071",
               {{"skill_71_2", 0, 3.0}, {"skill_71_3", 1, 2.5}, {"skill_71_1", 3, 2.5}, {"skill_71_4", 3, 2.5}},
               {{"partical/par_spark.xml", false, 0, 550},
                {"partical/par_spark1.xml", true, 0, 10},
                {"partical/par_spark1.xml", false, 1, 550},
                {"partical/par_juqi.xml", false, 1, 550}}}),
    [](const auto& info) { return std::string(info.param.key).substr(6); });

TEST(AuraMembers, Skill071DrawsTwoAurasInFrontOfTheFigure) {
  World w;
  w.actor(0, "obj_idle");  // shows the figure
  const InstanceId inst = w.launch("skill/skill_071", 240, 320, 600, 260, 0.5);
  w.at(100);
  const std::vector<ObjId> order = w.drawn(w.host().children(w.root(0)));
  // Layers 0 and 1 come before the body and layer 3 after it. The two auras sharing layer 3 are
  // expected in the same order as in the skill_071 row above.
  EXPECT_EQ(order, (std::vector<ObjId>{made(w, inst, "skill_71_2"), made(w, inst, "skill_71_3"), w.body(0),
                                       made(w, inst, "skill_71_1"), made(w, inst, "skill_71_4")}));
}

// Two uses in one battle, one after the other.
std::unique_ptr<ref::Battle> twice(const std::string& key) {
  auto b = std::make_unique<ref::Battle>(builtin_scripts(), ref::Catalogue::builtin(), ref::HostConfig{});
  ref::FighterSetup red;
  red.x = 200;
  red.y = 400;
  red.side = 1;
  red.figure_set = "hero_a";
  // Blue copies red first and then overrides x, side and figure set, so both stand at y 400.
  ref::FighterSetup blue = red;
  blue.x = 600;
  blue.side = -1;
  blue.figure_set = "hero_b";
  b->add_fighter({"red", red});
  b->add_fighter({"blue", blue});
  ref::BattleStep step;
  step.kind = ref::BattleStep::Kind::skill;
  step.fighter = "red";
  step.key = key;
  step.args = {240, 320, 600, 260, 0.8};
  // Neither step has a fixed time or a changed wait, so the second use starts only once the first
  // has ended. 120000 is the time limit of the plan.
  b->start({{step, step}, 120000});
  return b;
}

TEST(AuraPile, TwoUsesOfSkill056LeaveFourLoopedAuras) {
  auto b = twice("skill/skill_056");
  b->finish();
  ASSERT_EQ(b->steps()[1].at, 2500);  // the second use waits for the first's "end"
  // Another 10000 ms after the plan is finished shows that the auras do not leave later on.
  b->advance_to(b->host().now() + 10000);
  const auto back = b->host().objects_with_content("skill_56_2");
  const auto front = b->host().objects_with_content("skill_56_1");
  ASSERT_EQ(back.size(), 2u);
  ASSERT_EQ(front.size(), 2u);
  const ObjId body = b->host().fighter_body(0);
  std::vector<ObjId> drawn;
  for (ObjId id : b->host().draw_order()) {
    if (id == back[0] || id == back[1] || id == front[0] || id == front[1] || id == body) drawn.push_back(id);
  }
  // The order goes by layer, not by use: both back auras come before both front ones.
  EXPECT_EQ(drawn, (std::vector<ObjId>{back[0], back[1], front[0], front[1]}));  // body hidden: no obj_idle
  for (ObjId id : {back[0], back[1], front[0], front[1]}) {
    EXPECT_EQ(b->host().info(id).parent, b->host().fighter_root(0));
  }
}

TEST(AuraPile, ASecondSkillSardovinAddsFourCountedAurasThatLeave) {
  auto b = twice("skill/skill_sardovin");
  // Stops as the second use starts instead of finishing the battle, so that its auras can be seen
  // both present and gone.
  b->advance_to(4500);
  ASSERT_EQ(b->steps()[1].at, 4500);
  // skill_71_x plays for 500 ms: three plays end at 1500, two at 1000.
  const std::vector<std::pair<const char*, int>> auras = {
      {"skill_71_2", 1500}, {"skill_71_3", 1500}, {"skill_71_1", 1500}, {"skill_71_4", 1000}};
  for (const auto& [key, leaves] : auras) {
    const auto made = b->host().objects_with_content(key);
    ASSERT_EQ(made.size(), 2u) << key;
    // The first use starts at 0, so its removal times equal the play times; the second set needs
    // 4500 added, for example 4500 + 1000 = 5500 for skill_71_4.
    EXPECT_EQ(b->host().info(made[0]).removed_at, leaves) << key;
    EXPECT_TRUE(b->host().present(made[1])) << key;
  }
  // One millisecond before the earliest removal of the second set, so all four must still be
  // present.
  b->advance_to(4500 + 999);
  for (const auto& [key, leaves] : auras) EXPECT_TRUE(b->host().present(b->host().objects_with_content(key)[1]));
  b->advance_to(4500 + 1500);
  for (const auto& [key, leaves] : auras) {
    EXPECT_EQ(b->host().info(b->host().objects_with_content(key)[1]).removed_at, 4500 + leaves) << key;
  }
}

}  // namespace
}  // namespace bfx::test
