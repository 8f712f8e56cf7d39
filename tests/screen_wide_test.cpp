// The screen-wide skills: skill_012's flash grows over the caster and is cut
// off by its life; skill_053's ghosts spread over the stage, which it puts
// back at (0, 0), and meet on the target before the explosion and the bursts.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battlefx/refhost/battle.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"
#include "tests/beam_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// Plays two skill scripts on a simulated battle host and checks them from two sides: what stands
// on the stage at chosen times, and which calls and messages led there. A test builds a World from
// a case, launches the script, moves the clock with at() and reads parameters of the objects the
// launch made. The call log is read as text, so the order of the script's calls is part of what is
// pinned. The parameterised suites repeat their checks for a caster facing either way, with a
// different skill scale on each side. Interpolated values are compared within eps, values set
// directly are compared exactly.
constexpr double eps = 1e-9;

// Fighters that know skill 1, so the target's hurt reaction runs clean.
WorldOptions sided(int side, double caster_x, double target_x) {
  WorldOptions o = facing(side, caster_x, target_x);
  o.skills[1] = {.launch_action = 0, .bear_action = 1, .attack_x = 0, .attack_y = 0, .script = ""};
  return o;
}
// The caster at the launch point, the target at the point aimed at.
WorldOptions sided(const SideCase& c) { return sided(c.D, c.src_x, c.dst_x); }

// ADD_FAILURE is not fatal, so a run with several diagnostics lists each of them instead of
// stopping at the first.
void expect_no_diagnostics(World& w) {
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << d.key << " " << d.call << ": " << d.text;
}

// --- skill_012 --------------------------------------------------------------

class Flash : public testing::TestWithParam<SideCase> {};

TEST_P(Flash, GrowsCentredOnTheCasterAndIsCutOffAt1000) {
  const SideCase& c = GetParam();
  World w(sided(c));
  const InstanceId inst = w.launch("skill/skill_012", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  const ObjId root = w.host().instance(inst).root;
  const ObjId flash = w.one(inst, "skill_12");
  EXPECT_EQ(w.created_by(inst).size(), 1u);

  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), c.src_x);
  EXPECT_EQ(w.p(root, "posy"), c.src_y);
  EXPECT_EQ(w.host().info(flash).parent, root);
  EXPECT_EQ(w.p(flash, "layer"), 3);
  EXPECT_EQ(w.p(flash, "life"), 1000);
  for (const char* p : {"gravityx", "gravityy", "centerx", "centery"}) EXPECT_EQ(w.p(flash, p), 64) << p;

  // The first key replaces the scale 1.2 at once; the skill scale changes
  // nothing; "roll" stays 0.
  struct Station {
    ref::Time t;
    double scale, alpha;
  };
  const Station stations[] = {{0, 1, 1},       {200, 8, 1},        {400, 15, 1},     {600, 22.5, 1},
                              {800, 30, 1},    {900, 30, 0.875},   {999, 30, 0.75125}};
  for (const Station& s : stations) {
    w.at(s.t);
    EXPECT_NEAR(w.p(flash, "scalex"), s.scale, eps) << "at " << s.t;
    EXPECT_NEAR(w.p(flash, "scaley"), s.scale, eps) << "at " << s.t;
    EXPECT_NEAR(w.p(flash, "alpha"), s.alpha, eps) << "at " << s.t;
    EXPECT_EQ(w.p(flash, "roll"), 0) << "at " << s.t;
    EXPECT_TRUE(w.host().shown(flash)) << "at " << s.t;
    const ref::Point mid = centre(w, flash);
    EXPECT_NEAR(mid.x, c.src_x, 1e-6) << "at " << s.t;
    EXPECT_NEAR(mid.y, c.src_y, 1e-6) << "at " << s.t;
  }
  EXPECT_NEAR(w.host().box(flash).right - w.host().box(flash).left, 128 * 30, 1e-6);
  // Its life ends it at 1000, without fading to 0.
  w.at(1000);
  EXPECT_FALSE(w.host().present(flash));
  w.at(1600);
  EXPECT_FALSE(w.host().present(flash));
}

TEST_P(Flash, HaloAtTheCasterAndHitWithNothingAtTheTarget) {
  const SideCase& c = GetParam();
  World w(sided(c));
  const InstanceId inst = w.launch("skill/skill_012", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  w.at(2000);
  EXPECT_EQ(described(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0",
                                      fmt::format("effect@150({},{},1.8,halo2hit,0,1,1,1)", c.src_x, c.src_y),
                                      "hit@800", "end@1700"}));
  // The track names the four parameters of api_auto_param_begin; the second
  // string to api_auto_create is ignored.
  std::vector<std::string> calls = launch_calls(w, inst);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "post begin at 0",
                       "my_skill_root",
                       "root.posx = " + fmt::format("{}", c.src_x),
                       "root.posy = " + fmt::format("{}", c.src_y),
                       "create image",
                       "load skill_12 -1",
                       "skill_12 width?",
                       "skill_12 height?",
                       "skill_12.gravityx = 64",
                       "skill_12.gravityy = 64",
                       "skill_12.centerx = 64",
                       "skill_12.centery = 64",
                       "skill_12.posx = 0",
                       "skill_12.posy = 0",
                       "skill_12.life = 1000",
                       "skill_12.scalex = 1.2",
                       "skill_12.scaley = 1.2",
                       "attach skill_12 to root at 0 layer 3",
                       "post effect at 150",
                       "bind scalex,scaley,roll,alpha to skill_12 at 0",
                       "post hit at 800",
                       "post end at 1700",
                   }));
  expect_no_diagnostics(w);
}

INSTANTIATE_TEST_SUITE_P(Sides, Flash, testing::ValuesIn(sides), [](const auto& i) { return i.param.name; });

// A flash image of size 0 gets anchor and pivot (0, 0).
TEST(Flash, WithoutItsImageAnchorsAtTheOrigin) {
  WorldOptions o = sided(sides[0]);
  o.catalogue = {{"images", {{"skill_12", {{"w", 0}, {"h", 0}}}}}};
  World w(o);
  const InstanceId inst = w.launch("skill/skill_012", 240, 320, 600, 260, 0.8);
  const ObjId flash = w.one(inst, "skill_12");
  w.at(400);
  for (const char* p : {"gravityx", "gravityy", "centerx", "centery"}) EXPECT_EQ(w.p(flash, p), 0) << p;
  EXPECT_EQ(w.p(flash, "scalex"), 15);
}

// --- skill_053 --------------------------------------------------------------

struct GhostRow {
  const char* animation;
  ref::Time at;
  double x, y;  // stage point
  double scale;
  int layer;
};

// The ghosts and the explosion in creation order, for a case.
std::vector<GhostRow> ghost_rows(const SideCase& c) {
  const double first_x = c.S == 0 ? c.src_x + 30 : c.src_x - 30;
  return {
      {"skill_53_1", 0, first_x, c.src_y, 1.3, 3},
      {"skill_53_2", 100, c.src_x - 30, c.src_y, 1.3, 3},
      {"skill_53_3", 200, c.src_x, c.src_y + 30, 1.4, 3},
      {"skill_53_4", 1000, 0, c.src_y, 1.2, 3},
      {"skill_53_5", 1100, 0, c.src_y + 100, 1.1, 3},
      {"skill_53_6", 1300, 640, c.dst_y + 300, 1, 1},
      {"skill_53_7", 1300, 0, c.dst_y, 1, 0},
      {"skill_53_6", 1600, c.dst_x, c.dst_y, 1, 2},
      {"skill_53_7", 1600, c.dst_x, c.dst_y, 1, 2},
      {"skill_53_4", 1600, c.dst_x - 200, c.dst_y, 1, 2},
      {"skill_29", 2000, c.dst_x, c.dst_y, 1.7, 2},
  };
}

class Ghosts : public testing::TestWithParam<SideCase> {
 protected:
  Ghosts() : c(GetParam()), w(options()) {
    // The stage root stands elsewhere before the call.
    const ObjId stage = w.host().stage_root();
    w.host().scene_obj_set_param(0, stage, "posx", 35);
    w.host().scene_obj_set_param(0, stage, "posy", -20);
    inst = w.launch("skill/skill_053", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  }
  WorldOptions options() const {
    WorldOptions o = sided(c);
    o.screen_w = 1024;  // the far ghosts keep x 640 and x 0 all the same
    o.screen_h = 600;
    return o;
  }

  SideCase c;
  World w;
  InstanceId inst = 0;
};

// The launch has already set position and scale, so these are read before the clock moves. Parent,
// attach time and layer are read after moving it to the row's time.
TEST_P(Ghosts, StandAtTheirPlacesOnTheStageRoot) {
  const std::vector<GhostRow> rows = ghost_rows(c);
  std::vector<ObjId> ghosts;
  for (ObjId id : w.created_by(inst)) {
    // The launch also creates two particle emitters; without this filter they would be counted
    // among the rows.
    if (w.host().info(id).kind == "animation") ghosts.push_back(id);
  }
  // This has to be fatal: the loop indexes ghosts by row, and a shorter list would be read past
  // its end.
  ASSERT_EQ(ghosts.size(), rows.size());
  // No at() has run yet in this test, so the stage root is back at the origin as soon as the
  // launch returns.
  EXPECT_EQ(w.p(w.host().stage_root(), "posx"), 0);
  EXPECT_EQ(w.p(w.host().stage_root(), "posy"), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const GhostRow& r = rows[i];
    const ObjId g = ghosts[i];
    const ref::ObjectInfo info = w.host().info(g);
    EXPECT_EQ(info.content.front(), r.animation) << i;
    EXPECT_EQ(w.p(g, "posx"), r.x) << r.animation << " " << i;
    EXPECT_EQ(w.p(g, "posy"), r.y) << r.animation << " " << i;
    EXPECT_EQ(w.p(g, "scalex"), r.scale) << r.animation << " " << i;
    EXPECT_EQ(w.p(g, "scaley"), r.scale) << r.animation << " " << i;
    EXPECT_EQ(w.p(g, "abs"), 1) << i;
    EXPECT_EQ(w.p(g, "life"), -1) << i;
    // The mirror flag stays 0 for both facings, and with anchor and pivot at 0 the x and y in the
    // row apply to the animation's own origin.
    for (const char* p : {"gravityx", "gravityy", "centerx", "centery", "mirror"}) EXPECT_EQ(w.p(g, p), 0) << p;
    w.at(r.at);
    EXPECT_EQ(w.host().info(g).parent, w.host().stage_root()) << i;
    EXPECT_EQ(w.host().info(g).attached_at, r.at) << i;
    EXPECT_EQ(w.p(g, "layer"), r.layer) << i;
    EXPECT_FALSE(w.host().drawn_mirrored(g)) << i;
  }
  // The three that meet at 1600 draw in the order they were attached.
  w.at(1600);
  // Indexes 7 to 9 are the rows attached at 1600. They share layer 2, so the layer cannot decide
  // which is drawn on top.
  const std::vector<ObjId> meeting(ghosts.begin() + 7, ghosts.begin() + 10);
  EXPECT_EQ(w.drawn(meeting), meeting);
  // With S = 1 the first two stand on one place; with S = 0 60 px apart.
  EXPECT_EQ(w.p(ghosts[1], "posx") - w.p(ghosts[0], "posx"), c.S == 0 ? -60 : 0);
}

// Each emitter is sampled one millisecond before and exactly at both ends of its window. The start
// belongs to the window and the end does not: the stone emitter sprays at 1900 and 2899 but not at
// 2900.
TEST_P(Ghosts, RingAndStoneEmittersSprayForOneSecond) {
  const ObjId ring = w.one(inst, "partical/par_yellow_quan.xml");
  const ObjId stone = w.one(inst, "partical/par_shitou.xml");
  EXPECT_EQ(w.p(ring, "posx"), c.dst_x);
  EXPECT_EQ(w.p(ring, "posy"), c.dst_y);
  EXPECT_EQ(w.p(ring, "abs"), 0);
  EXPECT_EQ(w.p(stone, "posx"), 0);
  EXPECT_EQ(w.p(stone, "posy"), 600);  // the screen height
  for (ref::Time t : {1899, 1900, 1999, 2000, 2899, 2900, 2999, 3000}) {
    w.at(t);
    EXPECT_EQ(w.host().emitting(stone), t >= 1900 && t < 2900) << "stone at " << t;
    EXPECT_EQ(w.host().emitting(ring), t >= 2000 && t < 3000) << "ring at " << t;
  }
  EXPECT_EQ(w.p(ring, "layer"), 0);
  EXPECT_EQ(w.p(stone, "layer"), 4);
  EXPECT_EQ(w.host().info(ring).parent, w.host().stage_root());
  EXPECT_EQ(w.host().info(stone).parent, w.host().stage_root());
  // Idle, they stay.
  w.at(6000);
  EXPECT_TRUE(w.host().present(ring));
  EXPECT_TRUE(w.host().present(stone));
}

TEST_P(Ghosts, MessagesAndTheOrderAt2000) {
  // 3500 is past the end message at 3000, so the list of delivered messages is complete.
  w.at(3500);
  const double x = c.dst_x, y = c.dst_y;
  // Builds the text form of an effect message, for example effect@2200(600,210,1,halo2,0,1,1,1)
  // for the second halo in the first case.
  const auto at = [](ref::Time t, std::string text) { return fmt::format("{}@{}{}", "effect", t, text); };
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{
                "begin@0",
                at(2000, fmt::format("({},{},1,halo2,0,1,1,1)", x - 40, y - 50)),
                at(2000, fmt::format("({},{},1.5,effect/eff_bo_01,0,1,1,0.5)", x - 40, y - 130)),
                "zhendong@2000(3)",
                at(2200, fmt::format("({},{},1,halo2,0,1,1,1)", x, y - 50)),
                at(2200, fmt::format("({},{},1.6,effect/eff_bo_01,0,1,1,0.5)", x + 40, y - 150)),
                "hit@2200",
                "zhendong@2200(3)",
                "zhendong@2400(3)",
                at(2500, fmt::format("({},{},1.8,effect/eff_bo_01,0,1,1,0.5)", x, y - 110)),
                "end@3000",
            }));
  // At 2000: the halo, the explosion, the burst, the ring emitter's
  // attachment and bind, the shake.
  std::vector<std::string> at_2000;
  // Attach calls carry their layer after the time, so the suffix " at 2000" alone would miss them;
  // the two longer suffixes pick up the layers 0 and 2 used here.
  for (const std::string& call : launch_calls(w, inst)) {
    if (call.ends_with(" at 2000") || call.ends_with(" at 2000 layer 0") || call.ends_with(" at 2000 layer 2")) {
      at_2000.push_back(call);
    }
  }
  EXPECT_EQ(at_2000, (std::vector<std::string>{"post effect at 2000", "attach skill_29 to stage at 2000 layer 2",
                                               "post effect at 2000",
                                               "attach partical/par_yellow_quan.xml to stage at 2000 layer 0",
                                               "bind shoot to partical/par_yellow_quan.xml at 2000",
                                               "post zhendong at 2000"}));
  // What the host does at 2000 and at 2200, in its order.
  EXPECT_EQ(events_at(w, inst, 2000),
            (std::vector<std::string>{"effect halo2", "attach skill_29", "effect effect/eff_bo_01",
                                      "attach partical/par_yellow_quan.xml", "bind partical/par_yellow_quan.xml",
                                      "zhendong"}));
  // Effects, hit and shake all fall on 2200, so their order comes from the host's handling of
  // equal times, not from the clock.
  EXPECT_EQ(events_at(w, inst, 2200),
            (std::vector<std::string>{"effect halo2", "effect effect/eff_bo_01", "hit", "zhendong"}));
  // It asks S once, and the screen height but never its width.
  std::vector<std::string> queries;
  // The substring "side" catches any side query whatever its prefix, and "get_scr" catches both
  // screen dimensions, so a second query or one for the width would show up in the list.
  for (const std::string& call : launch_calls(w, inst)) {
    if (call.find("side") != std::string::npos || call.starts_with("get_scr")) queries.push_back(call);
  }
  EXPECT_EQ(queries, (std::vector<std::string>{"scene_hero_launch_get_bool_side", "get_scr_h"}));
  expect_no_diagnostics(w);
}

INSTANTIATE_TEST_SUITE_P(Sides, Ghosts, testing::ValuesIn(sides), [](const auto& i) { return i.param.name; });

// A scenario sets the stage root elsewhere before the call; the ghosts put
// it back at (0, 0) at once, and everything they hang on it stands in stage
// coordinates from there.
TEST(Ghosts, TheScenarioStageRootIsPutBackAtTheOrigin) {
  // Runs the same script through the scenario parser instead of the World helper, with the stage
  // offset given as data.
  const ref::Scenario s = ref::parse_scenario(R"({
    "stage_params": {"posx": 120, "posy": -45},
    "call": {"key": "skill/skill_053", "args": [240, 320, 600, 260, 0.8]}
  })",
                                              "test", builtin_scripts());
  auto battle = ref::make_battle(s, builtin_scripts());
  ref::RefHost& h = battle->host();
  const ObjId stage = h.stage_root();
  // The scenario's offset is still in place here; the call takes effect only when the battle is
  // advanced to 0.
  EXPECT_EQ(h.param(stage, "posx"), 120);
  EXPECT_EQ(h.param(stage, "posy"), -45);
  battle->advance_to(0);
  EXPECT_EQ(h.param(stage, "posx"), 0);
  EXPECT_EQ(h.param(stage, "posy"), 0);
  battle->advance_to(1300);
  // Two ghosts share this content. The far one stands at x 640 and the one on the target at 600,
  // so the value below also confirms which of them comes first.
  const auto far = h.objects_with_content("skill_53_6");
  ASSERT_FALSE(far.empty());
  EXPECT_EQ(h.param(far.front(), "posx"), 640);
  // The origin is checked again after the whole battle, so nothing in the rest of the script moves
  // the stage root away.
  battle->finish();
  EXPECT_EQ(h.param(stage, "posx"), 0);
  EXPECT_EQ(h.param(stage, "posy"), 0);
}

}  // namespace
}  // namespace bfx::test
