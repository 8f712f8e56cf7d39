// The combo skill_041 on both sides: three hands along their tracks, three
// strikes with their shakes, hit animations, emitter bursts and hurt
// reactions, over two backdrops that fade in and out behind the stage's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/impact_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// Tolerance for positions, scales and alphas read back as properties. The middles of drawn boxes
// get a looser 1e-6 below.
constexpr double eps = 1e-9;

// Each test runs once for each entry of sides, and the fixture has already launched the combo when
// the body starts. D is the sign that turns x offsets for the caster's side.
class Combo : public ::testing::TestWithParam<SideCase> {
 protected:
  Combo()
      : c(GetParam()),
        w(impact_world(c.D)),
        inst(w.launch("skill/skill_041", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)) {}
  // The declaration order matters: members are initialised in this order, w is built from c.D, and
  // inst comes from a launch on w with c's points.
  SideCase c;
  World w;
  InstanceId inst;
};

// An offset from the hurt point and a scale of a hand at a time.
struct HandAt {
  std::size_t hand;  // 0: "shitoujianzi2", 1: "shitoujianzi3", 2: "shitoujianzi1"
  ref::Time t;
  double x, y;  // x is turned by D
  double sx, sy;
};

TEST_P(Combo, HandsPopUpWindUpLungeAndShrink) {
  // The order must match the indices in HandAt::hand. The ids are found before any hand is
  // present, as the check at 1049 shows.
  const std::vector<ObjId> hands = {w.one(inst, "shitoujianzi2"), w.one(inst, "shitoujianzi3"),
                                    w.one(inst, "shitoujianzi1")};
  w.at(1049);
  EXPECT_FALSE(w.host().present(hands[0]));
  // Rows are sorted by time, so the one world only steps forward; keep the order when adding a
  // row. With D = -1 the first row expects hand 0 at posx 200, posy -200.
  const HandAt table[] = {
      {0, 1050, -200, -200, 0.75, 0.75}, {1, 1300, -200, -100, 0, 0},   {0, 1300, -250, -250, 1.5, 1.5},
      {1, 1350, -200, -75, 0.75, 0.75},  {0, 1400, 20, 20, 0.5, 0.7},   {0, 1500, 0, 0, 0.7, 0.7},
      {1, 1600, -250, -50, 1.1, 1.1},    {0, 1700, 0, 0, 0, 0},         {1, 1700, 10, 20, 0.4, 0.7},
      {2, 1800, -200, 0, 0, 0},          {1, 2000, 0, 0, 0, 0},         {2, 2000, -200, 0, 1.2, 1.2},
      {2, 2100, -200, 0, 1.2, 1.2},      {2, 2300, -300, 50, 1.6, 1.6}, {2, 2400, 20, -10, 0.6, 0.6},
      {2, 2500, -10, 5, 0.9, 0.9},       {2, 2600, 5, -3, 0.6, 0.6},    {2, 2800, 0, 0, 0, 0},
  };
  for (const HandAt& h : table) {
    w.at(h.t);
    const std::string what = fmt::format("{} hand {} at {}", c.name, h.hand, h.t);
    const ObjId hand = hands[h.hand];
    EXPECT_TRUE(w.host().present(hand)) << what;
    EXPECT_NEAR(w.p(hand, "posx"), h.x * c.D, eps) << what;
    EXPECT_NEAR(w.p(hand, "posy"), h.y, eps) << what;
    EXPECT_NEAR(w.p(hand, "scalex"), h.sx, eps) << what;
    EXPECT_NEAR(w.p(hand, "scaley"), h.sy, eps) << what;
    // Rows with scale 0 are checked by their properties alone.
    if (h.sx > 0) {
      // Anchored and scaled about its middle, the hand's middle stands at
      // the offset from the hurt point.
      const ref::Point m = centre(w, hand);
      // posx and posy count from the hurt point, while the middle is in stage coordinates. For the
      // row at 1400 with D = -1 it must be at (dst_x - 20, dst_y + 20).
      EXPECT_NEAR(m.x, c.dst_x + h.x * c.D, 1e-6) << what;
      EXPECT_NEAR(m.y, c.dst_y + h.y, 1e-6) << what;
    }
  }
  for (ObjId hand : hands) {
    EXPECT_EQ(w.host().info(hand).parent, w.host().instance(inst).root);
    EXPECT_EQ(w.p(hand, "layer"), 2);
    // The property and the drawn result are checked separately, so a flag that is set but not
    // drawn would fail on the next line.
    EXPECT_EQ(w.p(hand, "mirror"), c.D > 0 ? 0 : 1) << c.name;
    EXPECT_EQ(w.host().drawn_mirrored(hand), c.D < 0) << c.name;
  }
  // Long after the "end" message at 3200, so the end of the skill doesn't remove the hands either.
  w.at(6000);
  for (ObjId hand : hands) EXPECT_TRUE(w.host().present(hand));  // no life, left at scale 0
}

TEST_P(Combo, ThreeStrikesWithShakesHitAnimationsBurstsAndHurtReactions) {
  const std::vector<ObjId> hits = w.created_by(inst, "battle_1");
  // An assert, not an expect: hits[0] and hits[1] are indexed below, and a shorter list must stop
  // the test here.
  ASSERT_EQ(hits.size(), 2u);
  w.at(2400);
  expect_placed(w, inst, hits[0],
                {.key = "battle_1", .x = 0, .y = 0, .sx = 2, .sy = 2, .at = 1450, .layer = 4, .abs = 0},
                c.name + " first hit animation");
  expect_placed(w, inst, hits[1],
                {.key = "battle_1", .x = 0, .y = 0, .sx = 3, .sy = 2.5, .at = 1700, .layer = 4, .abs = 0},
                c.name + " second hit animation");
  const ObjId last = w.one(inst, "hit5");
  expect_placed(w, inst, last, {.key = "hit5", .x = 0, .y = 0, .sx = 1.5, .sy = 1.5, .at = 2400, .layer = 4, .abs = 0},
                c.name + " third hit animation");
  for (ObjId h : {hits[0], hits[1], last}) {
    EXPECT_EQ(w.p(h, "gravityx"), 1.4);
    EXPECT_EQ(w.p(h, "gravityy"), 1.4);
  }

  // A second world, because w already stands at 2400 and the emitter has to be watched from 1499.
  World e = impact_world(c.D);
  const InstanceId i = e.launch("skill/skill_041", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  const ObjId emitter = e.one(i, "partical/par_pengzhuan.xml");
  // Each switch is pinned from both sides, one millisecond apart. The emitter is on in [1500,
  // 1600), [1750, 1850) and [2450, 2650), so each burst starts with a "hit", and the last runs 200
  // ms instead of 100.
  for (auto [t, on] : std::vector<std::pair<ref::Time, bool>>{{1499, false},
                                                              {1500, true},
                                                              {1599, true},
                                                              {1600, false},
                                                              {1749, false},
                                                              {1750, true},
                                                              {1849, true},
                                                              {1850, false},
                                                              {2449, false},
                                                              {2450, true},
                                                              {2649, true},
                                                              {2650, false}}) {
    e.at(t);
    EXPECT_EQ(e.host().emitting(emitter), on) << c.name << " emitter at " << t;
  }
  EXPECT_EQ(e.p(emitter, "posx"), c.dst_x);
  EXPECT_EQ(e.p(emitter, "posy"), c.dst_y);

  // Past "end" at 3200, so the whole message sequence has been delivered. Each shake comes 200 ms
  // before its hit: 1300 and 1500, 1550 and 1750, 2250 and 2450.
  w.at(5000);
  const std::string dst = fmt::format("{},{}", c.dst_x, c.dst_y);
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "zhendong@1300(1)", "hit@1500", "zhendong@1550(1)", "hit@1750",
                                      "zhendong@2250(1)", "effect@2450(" + dst + ",0.8,halo2hit,0,1,1,1)", "hit@2450",
                                      "end@3200"}));
  // "end" was posted before the hits and shakes.
  EXPECT_EQ(timeline(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0", "effect@2450", "end@3200", "hit@1500", "hit@1750", "hit@2450",
                                      "zhendong@1300", "zhendong@1550", "zhendong@2250"}));
  // The action list covers the whole host, so it is narrowed to fighter 1's hurt callbacks.
  // Comparing the full vector also catches an extra or missing reaction; the times equal those of
  // the "hit" messages.
  std::vector<ref::Time> hurts;
  for (const auto& a : w.host().actions()) {
    if (a.callback == "obj_hurt" && a.inst == w.host().fighter_instance(1)) hurts.push_back(a.called_at);
  }
  EXPECT_EQ(hurts, (std::vector<ref::Time>{1500, 1750, 2450}));
  EXPECT_EQ(queries(w, inst),
            (std::vector<std::string>{"api_my_skill_root()", "api_scene_hero_launch_get_side()", "api_mgr_root()"}));
  // Each diagnostic becomes its own failure with its call and text, which tells more than a failed
  // count.
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << c.name << ": " << d.call << ": " << d.text;
}

// The backdrops fade in over 200 ms and out from 2900, on the stage root's
// layer 0 behind the stage backdrop, the second in front of the first.
TEST_P(Combo, BackdropsFadeInAndOutBehindTheStageBackdrop) {
  // The fixture's world won't do here, as its combo is already launched and the stage has to be
  // set up first.
  World s = impact_world(c.D);
  const InstanceId stage = s.stage("background");
  const InstanceId combo = s.launch("skill/skill_041", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  const ObjId wide = s.one(combo, "skill_41_2");
  const ObjId over = s.one(combo, "skill_41");
  // Halfway through the 200 ms fade-in alpha is 100 / 200 = 0.5. The value at 2900 shows that it
  // holds at 1 until the fade-out starts.
  const std::vector<std::pair<ref::Time, double>> alphas = {{0, 0}, {100, 0.5}, {200, 1}, {2900, 1}, {2950, 0.5}};
  for (const auto& [t, alpha] : alphas) {
    s.at(t);
    EXPECT_NEAR(s.p(wide, "alpha"), alpha, eps) << c.name << " at " << t;
    EXPECT_NEAR(s.p(over, "alpha"), alpha, eps) << c.name << " at " << t;
  }
  s.at(2950);
  expect_placed(s, combo, wide,
                {.key = "skill_41_2", .x = 0, .y = 0, .sx = 640, .sy = 1024, .at = 0, .layer = 0, .on_stage = true},
                c.name + " wide backdrop");
  expect_placed(s, combo, over,
                {.key = "skill_41", .x = 0, .y = 0, .sx = 1.5, .sy = 1.5, .at = 0, .layer = 0, .on_stage = true},
                c.name + " backdrop");
  // "skill_41_2" is 1 x 1: drawn 640 x 1024 from the stage's top-left corner.
  expect_box(s.host().box(wide), 0, 0, 640, 1024, c.name + " wide backdrop");
  // drawn returns the objects from back to front. The stage backdrop is passed first but expected
  // last, so merely echoing the input would fail.
  EXPECT_EQ(s.drawn({s.created_by(stage).front(), wide, over}),
            (std::vector<ObjId>{wide, over, s.created_by(stage).front()}));
  // The last millisecond of the backdrop's life: unlike the hands, the backdrops are removed, and
  // at 3100 both are gone.
  s.at(3099);
  EXPECT_TRUE(s.host().present(wide));
  s.at(3100);
  EXPECT_FALSE(s.host().present(wide));
  EXPECT_FALSE(s.host().present(over));
}

// The side's name becomes the suffix of the test name, so names in sides must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, Combo, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bfx::test
