// The whirl skills: skill_021 in full on both sides on a 1024 x 768 screen,
// then skill_100's path of stage points, its lone effect and no shake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/beam_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// Launches two skills on a simulated stage and checks numbers read back as its clock moves on.
// Most cases build a World from screen(), launch a skill, then pass a table of samples to
// expect_samples(), which advances that World's clock as it reads. Time therefore only runs
// forward within a case, and a later table has to start at or after the last time reached. The
// side cases change the facing and the scale but share one set of expected positions, so a
// mirrored offset would fail.
constexpr double eps = 1e-6;

// The hurt point (400, 300) on a 1024 x 768 screen: the centre is (512, 384),
// ox = 112 and oy = 84. The target's root stands at (600, 400).
WorldOptions screen(int side) {
  // Only the facing depends on the side; the two x positions stay put, which lets both sides share
  // the expected numbers.
  WorldOptions o = facing(side, 200, 600);
  o.screen_w = 1024;
  o.screen_h = 768;
  return o;
}

// One expected reading. Rows with the same t are read at one clock time, so their order among
// themselves is free.
struct Sample {
  ref::Time t;
  const char* param;
  double value;
};

// Moves the world to each sample's time and leaves it at the last one, so the caller's next checks
// see that moment.
void expect_samples(World& w, ObjId obj, const std::vector<Sample>& samples, const std::string& what) {
  for (const Sample& s : samples) {
    // An equal time passes. A failed ASSERT leaves this helper only, and the calling test carries
    // on.
    ASSERT_GE(s.t, w.host().now()) << what << ": samples in time order";
    w.at(s.t);
    EXPECT_NEAR(w.p(obj, s.param), s.value, eps) << what << " " << s.param << " at " << s.t;
  }
}

class Whirl021 : public ::testing::TestWithParam<SideCase> {
 protected:
  // The initialisers lean on each other: w needs u.D, and inst needs both w and u.scale. Members
  // are built in the order declared below, so that order must stay.
  Whirl021() : u(GetParam()), w(screen(u.D)), inst(w.launch("skill/skill_021", 240, 320, 400, 300, u.scale)) {}
  SideCase u;
  World w;
  InstanceId inst;
};

TEST_P(Whirl021, VortexSpinsAtTheCentreBehindTheBackdropAndEndsAt2250) {
  const InstanceId backdrop_inst = w.stage("background");
  const ObjId vortex = made(w, inst, "skill_21_1");
  const ObjId container = made(w, inst, "skill_21");
  // 49 and 50 bracket the first appearance: both objects can already be looked up here, but the
  // vortex is not yet present.
  w.at(49);
  EXPECT_FALSE(w.host().present(vortex));
  w.at(50);
  const ObjId stage = w.host().stage_root();
  EXPECT_EQ(w.host().info(vortex).parent, stage);
  EXPECT_EQ(w.p(vortex, "layer"), 0);
  EXPECT_EQ(w.p(vortex, "posx"), 512);
  EXPECT_EQ(w.p(vortex, "posy"), 384);
  EXPECT_EQ(w.p(vortex, "gravityx"), 128);  // skill_21_1 is 256 x 256
  EXPECT_EQ(w.p(vortex, "centery"), 128);
  EXPECT_EQ(w.host().info(container).parent, stage);
  EXPECT_EQ(w.p(container, "layer"), 4);
  EXPECT_EQ(w.p(container, "posx"), 512);
  // 40 past the centre's y: 384 + 40 = 424.
  EXPECT_EQ(w.p(container, "posy"), 424);
  EXPECT_EQ(w.p(container, "scalex"), 2);
  EXPECT_EQ(w.p(container, "gravityx"), 0);
  // Stage root layer 0: behind the backdrop (layer 2); the container in front.
  const ObjId backdrop = w.created_by(backdrop_inst).front();
  EXPECT_EQ(w.drawn({vortex, backdrop, container}), (std::vector<ObjId>{vortex, backdrop, container}));

  // The 2000 row is the midpoint of a straight run from 1850 to 2150: roll (-2160 - 3576) / 2 =
  // -2868, scale (5 + 0.1) / 2 = 2.55. The 2249 row must stay last, one step before the vortex
  // goes.
  expect_samples(w, vortex,
                 {{50, "roll", 1},       {50, "scalex", 6},      {50, "alpha", 1},      {450, "roll", -500},
                  {450, "scaley", 4.5},  {1800, "roll", -1560},  {1800, "scalex", 4.5}, {1850, "roll", -2160},
                  {1850, "scalex", 5},   {2000, "roll", -2868},  {2000, "alpha", 0.5},  {2000, "scalex", 2.55},
                  {2150, "roll", -3576}, {2150, "alpha", 0},     {2249, "scaley", 0.1}},
                 "vortex");
  EXPECT_TRUE(w.host().present(vortex));
  w.at(2250);
  EXPECT_FALSE(w.host().present(vortex));
}

TEST_P(Whirl021, TargetFigureZigzagsUnderItsRootSpinsAndIsRestoredAt3000) {
  // Positions here are offsets from the target's root: the centre less the hurt point gives 512 -
  // 400 = 112, and skill_100's stage points less (400, 300) give the same path, as 212 - 400 =
  // -188 at 650.
  const ObjId body = w.body(1);
  // The same offsets on either side: nothing follows the caster's side.
  expect_samples(w, body,
                 {{50, "posx", 0},       {50, "posy", 0},       {50, "visible", 1},    {199, "roll", 0},
                  {200, "scalex", u.scale}, {200, "alpha", 1},   {450, "posx", 112},    {450, "posy", -216},
                  {650, "posx", -188},   {650, "posy", 54},     {700, "roll", -1080},  {700, "scaley", 0.7 * u.scale},
                  {850, "posx", 112},    {850, "posy", 384},    {1000, "posx", 362},   {1000, "posy", 84},
                  {1100, "posx", 212},   {1100, "posy", -116},  {1200, "posx", 112},   {1200, "posy", 124},
                  {1200, "roll", -2160}, {1200, "scalex", 0.4 * u.scale}},
                 "target body");
  // Under the target's root, not at the centre: at 1200 the figure, six
  // turns round and scaled 0.4 x scale, stands at (600 + 112, 400 + 124).
  const ref::Box b = w.host().box(body);
  // A roll of -2160 is six whole turns, so the box is upright, and its middle and bottom do not
  // depend on the scale.
  EXPECT_NEAR((b.left + b.right) / 2, 712, eps);
  EXPECT_NEAR(b.bottom, 524, eps);
  // The root has not moved; the path belongs to the figure alone.
  EXPECT_EQ(w.p(w.root(1), "posx"), 600);
  // Runs overlap here. Roll, alpha and scale go from 1200 to 1700, with 1450 halfway: (-2160 -
  // 3376) / 2 = -2768. Visible fades until 1900, with 1550 halfway. The way home runs from 1900 to
  // 2730, so 2315 shows half of (112, 124).
  expect_samples(w, body,
                 {{1450, "roll", -2768},
                  {1450, "alpha", 0.5},  {1450, "scalex", 0.2 * u.scale}, {1550, "visible", 0.5},
                  {1700, "alpha", 0},    {1700, "scaley", 0},   {1700, "roll", -3376}, {1900, "visible", 0},
                  {1900, "posx", 112},   {2315, "posx", 56},    {2315, "posy", 62},    {2730, "posx", 0},
                  {2730, "posy", 0},     {3000, "roll", 0},     {3000, "alpha", 1},    {3000, "scalex", 1},
                  {3000, "scaley", 1},   {3000, "visible", 1},  {3700, "posx", 0}},
                 "target body");
}

TEST_P(Whirl021, CasterFigureFadesOutAndStaysTransparentPastIdle) {
  const ObjId body = w.body(0);
  expect_samples(w, body, {{50, "alpha", 1}, {2550, "alpha", 1}, {2650, "alpha", 0.5}, {2750, "alpha", 0}},
                 "caster body");
  w.at(3800);
  // Idle is set after the skill's end at 3700, and the later reading shows that it does not bring
  // alpha back.
  w.actor(0, "obj_idle");
  w.at(4000);
  EXPECT_EQ(w.p(body, "alpha"), 0);
  // Alpha and visible are separate values: the figure is transparent while visible still reads 1.
  EXPECT_EQ(w.p(body, "visible"), 1);
}

TEST_P(Whirl021, MessagesAtTheCentreUnscaledAndUnmirrored) {
  w.at(4000);
  // The effects stand 50 short of the centre's y, 384 - 50 = 334, with scale 1 whichever u.scale
  // was launched. The clock has to pass 3700 first for the end message to be in the list.
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "effect@1150(512,334,1,halo2hit,0,1,1,1)",
                                      "effect@1150(512,334,1,effect/eff_bo_03,0,1,1,1)", "zhendong@1300(4)",
                                      "hit@2500", "end@3700"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, Whirl021, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

class Whirl100 : public ::testing::TestWithParam<SideCase> {};

TEST_P(Whirl100, TargetFigureRunsThroughStagePointsUnderAbs) {
  const SideCase u = GetParam();
  World w(screen(u.D));
  const InstanceId inst = w.launch("skill/skill_100", 240, 320, 400, 300, u.scale);
  // With abs at 1 the values are stage points, so the start is the hurt point (400, 300) itself
  // and not an offset of 0.
  expect_samples(w, w.body(1),
                 {{50, "posx", 400},    {50, "posy", 300},     {50, "abs", 1},       {50, "visible", 1},
                  {450, "posx", 512},   {450, "posy", 84},     {650, "posx", 212},   {650, "posy", 354},
                  {850, "posx", 512},   {850, "posy", 684},    {1000, "posx", 762},  {1000, "posy", 384},
                  {1100, "posx", 612},  {1100, "posy", 184},   {1200, "posx", 512},  {1200, "posy", 424},
                  {1200, "scalex", 0.4 * u.scale}},
                 "target body");
  // The figure's origin at the stage point, whatever its root.
  const ref::Box b = w.host().box(w.body(1));
  // The root's x of 600 is not added in: with abs at 1 the middle is 512, where skill_021's figure
  // stood at 600 + 112.
  EXPECT_NEAR((b.left + b.right) / 2, 512, eps);
  EXPECT_NEAR(b.bottom, 424, eps);
  // Abs falls to 0 along with the position from 1900 to 2730, so at 2315 all three are at half:
  // 256, 212 and 0.5. The figure ends at offset 0 under its root.
  expect_samples(w, w.body(1),
                 {{1900, "posx", 512}, {1900, "abs", 1}, {1900, "visible", 0},
                  {2315, "posx", 256},  {2315, "posy", 212},   {2315, "abs", 0.5},   {2730, "posx", 0},
                  {2730, "abs", 0},     {3000, "scalex", 1},   {3000, "visible", 1}},
                 "target body");
  w.at(2750);
  EXPECT_EQ(w.p(w.body(0), "alpha"), 0);
  w.at(4000);
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "effect@1150(512,334,1,halo2hit,0,1,1,1)", "hit@2500", "end@3700"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, Whirl100, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

TEST(WhirlCalls, QueriesInOrder) {
  World w(screen(1));
  const InstanceId inst = w.launch("skill/skill_021", 240, 320, 400, 300, 0.8);
  std::vector<std::string> queries;
  for (const std::string& c : launch_calls(w, inst)) {
    // Keeps calls written as a bare name, such as get_scr_w, and those ending in a question mark,
    // such as "skill_21_1 width?"; other calls with a space are dropped.
    if (c.find(' ') == std::string::npos || c.ends_with('?')) queries.push_back(c);
  }
  // Order and repeats both count: scene_obj_find_child has to appear twice, once after each hero
  // root.
  EXPECT_EQ(queries, (std::vector<std::string>{"mgr_root", "my_skill_launch_hero_root", "scene_obj_find_child",
                                               "get_scr_w", "get_scr_h", "skill_21_1 width?", "skill_21_1 height?",
                                               "my_skill_positive_hero_root", "scene_obj_find_child"}));
}

}  // namespace
}  // namespace bfx::test
