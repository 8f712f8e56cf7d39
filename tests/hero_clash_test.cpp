// The clash actions: obj_attack, obj_attack_win, obj_attack_lost and
// obj_attack_lost_to_near.
#include <gtest/gtest.h>

#include "tests/hero_support.h"

namespace bfx::test {
namespace {

using hero::expect_keys;
using hero::expect_probes;
using hero::Facing;
using hero::facings;
using hero::Of;

// Checks the placement and the attachment of one object on the stage root.
void expect_on_stage(World& w, ObjId obj, std::vector<std::pair<const char*, double>> params, int layer,
                     const std::string& label) {
  for (const auto& [name, value] : params) EXPECT_NEAR(w.p(obj, name), value, 1e-9) << label << " \"" << name << "\"";
  EXPECT_EQ(w.host().info(obj).parent, w.host().stage_root()) << label;
  EXPECT_EQ(w.p(obj, "layer"), layer) << label;
}

// The extra numbers the loader of the named content was called with.
nlohmann::json loader_args(World& w, InstanceId inst, std::string_view callback, std::string_view fn,
                           std::string_view content) {
  // Returns the whole argument list of the first matching call: the object reference, the content
  // name that is matched here as args[1], then the numbers.
  for (const auto& c : hero::host_calls(w, inst, callback)) {
    if (c["fn"] == fn && c["args"][1] == content) return c["args"];
  }
  // ADD_FAILURE marks the test as failed but lets it run on. The null json returned then fails the
  // caller's comparison as well, since the callers expect a four-item array.
  ADD_FAILURE() << fn << " of \"" << content << "\" not called";
  return {};
}

// ---------------------------------------------------------------------------
// obj_attack (begin (300, 420), scale 0.8, clash point (400, 410))

TEST(HeroAttack, DashesToTheClashPointAndRecoils) {
  for (const Facing& f : facings) {
    World w;
    // The action leaves the fighter where it stands, at x 200 or 600, until 100; the probes at 99
    // check that it has not moved early.
    const double x0 = f.fighter == 0 ? 200 : 600;
    const double D = f.D;
    // Here the scale is the third argument, between the begin point and the clash point; the other
    // three clash actions take it last.
    const InstanceId inst = w.actor(f.fighter, "obj_attack", {300, 420, 0.8, 400, 410});
    // Messages are listed as posted, with the time they are due, so "end@500" is already there
    // before the clock has moved.
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "end@500"})) << f.name;
    // Probes between the turning points check the interpolation too: at 250 the dash from (200,
    // 430) to (400, 410) is half done, which gives (300, 420). The recoil reaches 400 - 200 * D at
    // 400, and the probe at 350 finds half of that offset. Numbers without D or x0 hold for every
    // facing.
    expect_probes(w, f.fighter,
                  {{0, Of::root, "scaley", 0.8},          {99, Of::root, "posx", x0},
                   {99, Of::root, "posy", 400},           {100, Of::root, "posx", 260},
                   {100, Of::root, "posy", 430},          {150, Of::root, "posx", 230},
                   {150, Of::root, "scalex", 0.8},        {200, Of::root, "posx", 200},
                   {200, Of::root, "posy", 430},          {200, Of::root, "scalex", 0.75},
                   {250, Of::root, "posx", 300},          {250, Of::root, "posy", 420},
                   {250, Of::root, "scalex", 0.7},        {250, Of::root, "scaley", 0.8},
                   {300, Of::root, "posx", 400},          {300, Of::root, "posy", 410},
                   {300, Of::root, "scalex", 0.8},        {350, Of::root, "posx", 400 - 100 * D},
                   {350, Of::root, "posy", 410 + 50 * D}, {400, Of::root, "posx", 400 - 200 * D},
                   {400, Of::root, "posy", 410 + 100 * D}, {500, Of::root, "posx", 400},
                   {500, Of::root, "posy", 410},          {500, Of::root, "scalex", 0.8},
                   {500, Of::root, "scaley", 0.8}},
                  f.name);
  }
}

TEST(HeroAttack, KeepsTheScaleKeysOutOfTimeOrder) {
  World w;
  const InstanceId inst = w.actor(0, "obj_attack", {300, 420, 0.8, 400, 410});
  // The key times go 0, 100, 50, 0, and the track has to keep them in that order: sorting them by
  // time would fail here.
  expect_keys(hero::track_on(w, inst, "obj_attack", w.root(0), 0, {"scalex", "scaley"}),
              {{0, 1, {0.8, 0.8}}, {100, 1, {0.7, 0.8}}, {50, 1, {0.9, 0.8}}, {0, 1, {0.8, 0.8}}},
              "first scale track");
  // Whatever the host makes of them, the scale ends at the scale.
  w.at(500);
  EXPECT_NEAR(w.p(w.root(0), "scalex"), 0.8, 1e-9);
  EXPECT_NEAR(w.p(w.root(0), "scaley"), 0.8, 1e-9);
}

TEST(HeroAttack, SparkComes150PlusRAfterTheCall) {
  for (const int r : {1, 100}) {
    const std::string label = "r = " + std::to_string(r);
    WorldOptions o;
    // The world gets this one number to draw from. Two values far apart show that the delay
    // follows it: the spark appears at 151 for r = 1 and at 250 for r = 100.
    o.random = {static_cast<double>(r)};
    World w(o);
    const InstanceId inst = w.actor(0, "obj_attack", {300, 420, 0.8, 400, 410});
    const auto sparks = hero::made_by_action(w, inst, "hit4");
    ASSERT_EQ(sparks.size(), 1u) << label;
    EXPECT_EQ(w.host().info(sparks[0]).kind, "animation") << label;
    EXPECT_EQ(loader_args(w, inst, "obj_attack", "api_scene_animation_init", "hit4"),
              (nlohmann::json{hero::ref_of(sparks[0]), "hit4", 1, 1}))
        << label;
    w.at(149 + r);
    EXPECT_FALSE(w.host().present(sparks[0])) << label;
    w.at(150 + r);
    EXPECT_TRUE(w.host().present(sparks[0])) << label;
    // The spark stands 150 px above the clash point, 410 - 150 = 260, and its 1.2 is 1.5 times the
    // fighter's scale of 0.8.
    expect_on_stage(w, sparks[0], {{"posx", 400}, {"posy", 260}, {"scalex", 1.2}, {"scaley", 1.2}, {"life", -1}}, 4,
                    label);
  }
}

// ---------------------------------------------------------------------------
// obj_attack_win (begin (300, 420), enter (350, 415), end (500, 430), 0.8)

TEST(HeroAttackWin, RunsUpThenStrikesAndComesToRestAtTheEndPoint) {
  for (const Facing& f : facings) {
    World w;
    const double D = f.D;
    const InstanceId inst = w.actor(f.fighter, "obj_attack_win", {300, 420, 350, 415, 500, 430, 0.8});
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "end@2000"})) << f.name;
    // The fighter runs out to 300 - 400 * D by 300 and is half way back at 350; at 400 the next
    // strike cuts in from (440, 440). By 700 it is at the begin point again and rests there until
    // 1100, then passes the enter point at 1200 and stays at the end point from 1400. At 1250 it
    // is half way from (350, 415) to (440, 440), which gives (395, 427.5).
    expect_probes(w, f.fighter,
                  {{0, Of::root, "posx", 300},           {0, Of::root, "posy", 420},
                   {0, Of::root, "scaley", 0.8},         {100, Of::root, "posx", 300},
                   {200, Of::root, "posx", 300 - 200 * D}, {200, Of::root, "posy", 425},
                   {300, Of::root, "posx", 300 - 400 * D}, {300, Of::root, "posy", 430},
                   {350, Of::root, "posx", 300 - 200 * D}, {350, Of::root, "posy", 425},
                   // the second strike takes over at 400
                   {400, Of::root, "posx", 440},         {400, Of::root, "posy", 440},
                   {400, Of::root, "scalex", 0.7},       {475, Of::root, "posx", 390},
                   {475, Of::root, "posy", 430},         {475, Of::root, "scalex", 0.8},
                   {550, Of::root, "posx", 340},         {550, Of::root, "posy", 420},
                   {550, Of::root, "scalex", 0.9},       {600, Of::root, "posx", 280},
                   {600, Of::root, "scalex", 0.7},       {650, Of::root, "posx", 310},
                   {650, Of::root, "scalex", 0.9},       {700, Of::root, "posx", 300},
                   {700, Of::root, "scalex", 0.8},       {1100, Of::root, "posx", 300},
                   {1100, Of::root, "posy", 420},        {1200, Of::root, "posx", 350},
                   {1200, Of::root, "posy", 415},        {1250, Of::root, "posx", 395},
                   {1250, Of::root, "posy", 427.5},      {1250, Of::root, "scalex", 0.75},
                   {1300, Of::root, "posx", 440},        {1300, Of::root, "posy", 440},
                   {1300, Of::root, "scalex", 0.7},      {1400, Of::root, "posx", 500},
                   {1400, Of::root, "posy", 430},        {1400, Of::root, "scalex", 0.8},
                   {2000, Of::root, "posx", 500},        {2000, Of::root, "posy", 430},
                   {2000, Of::root, "scalex", 0.8},      {2000, Of::root, "scaley", 0.8}},
                  f.name);
  }
}

TEST(HeroAttackWin, KeepsTheScaleKeysOutOfTimeOrder) {
  World w;
  const InstanceId inst = w.actor(0, "obj_attack_win", {300, 420, 350, 415, 500, 430, 0.8});
  // The key times are those of obj_attack, but the third key has scalex 1.0 where that action has
  // 0.9, so the two tracks cannot share one expectation.
  expect_keys(hero::track_on(w, inst, "obj_attack_win", w.root(0), 0, {"scalex", "scaley"}),
              {{0, 1, {0.8, 0.8}}, {100, 1, {0.7, 0.8}}, {50, 1, {1.0, 0.8}}, {0, 1, {0.8, 0.8}}},
              "first scale track");
}

TEST(HeroAttackWin, CentreSparkAndSpeedLinesFollowR) {
  struct Case {
    int r;
    double scr_w, scr_h;
  };
  // The third row changes the screen to 1024 x 640, so the spark has to move to (512, 320). A
  // centre fixed at (400, 240) would still pass the first two rows.
  const Case cases[] = {{1, 800, 480}, {100, 800, 480}, {37, 1024, 640}};
  for (const Case& c : cases) {
    const std::string label = "r = " + std::to_string(c.r) + ", screen " + std::to_string(int(c.scr_w));
    WorldOptions o;
    // One number delays both objects: with r = 37 the spark appears at 287 and the speed lines at
    // 487.
    o.random = {static_cast<double>(c.r)};
    o.screen_w = c.scr_w;
    o.screen_h = c.scr_h;
    World w(o);
    const InstanceId inst = w.actor(0, "obj_attack_win", {300, 420, 350, 415, 500, 430, 0.8});
    const auto sparks = hero::made_by_action(w, inst, "hit5");
    const auto lines = hero::made_by_action(w, inst, "bettle_14");
    ASSERT_EQ(sparks.size(), 1u) << label;
    ASSERT_EQ(lines.size(), 1u) << label;
    const ObjId spark = sparks[0];
    const ObjId line = lines[0];
    EXPECT_EQ(loader_args(w, inst, "obj_attack_win", "api_scene_animation_init", "hit5"),
              (nlohmann::json{hero::ref_of(spark), "hit5", 1, 1}))
        << label;
    EXPECT_EQ(loader_args(w, inst, "obj_attack_win", "api_scene_animation_init", "bettle_14"),
              (nlohmann::json{hero::ref_of(line), "bettle_14", -1, 1}))
        << label;

    w.at(249 + c.r);
    EXPECT_FALSE(w.host().present(spark)) << label;
    w.at(250 + c.r);
    EXPECT_TRUE(w.host().present(spark)) << label;
    expect_on_stage(w, spark,
                    {{"posx", c.scr_w / 2}, {"posy", c.scr_h / 2}, {"abs", 1}, {"scalex", 2}, {"scaley", 2},
                     {"life", -1}},
                    4, label + " spark");
    w.at(449 + c.r);
    EXPECT_FALSE(w.host().present(line)) << label;
    w.at(450 + c.r);
    EXPECT_TRUE(w.host().present(line)) << label;
    // The lines follow the begin point and not the screen: x is 300 and y is 200 px above it, 420
    // - 200 = 220. They keep this place on the wider screen as well.
    expect_on_stage(w, line, {{"posx", 300}, {"posy", 220}, {"scalex", 1.5}, {"scaley", 1.5}, {"life", 250}}, 4,
                    label + " speed lines");
    // The life of 250 counts from the moment the lines appear, so they go at 450 + 250 + r, which
    // is 737 for r = 37.
    w.at(699 + c.r);
    EXPECT_TRUE(w.host().present(line)) << label;
    w.at(700 + c.r);
    EXPECT_FALSE(w.host().present(line)) << label << ": the speed lines' life ends";
  }
}

// ---------------------------------------------------------------------------
// obj_attack_lost (clash (400, 410), begin (300, 420), out (100, 380), 0.8)

TEST(HeroAttackLost, IsThrownOutSpinning) {
  for (const Facing& f : facings) {
    World w;
    const double D = f.D;
    const InstanceId inst = w.actor(f.fighter, "obj_attack_lost", {400, 410, 300, 420, 100, 380, 0.8});
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "effect@350", "end@2000"}))
        << f.name;
    // The travel is on the root, while the spin and the shrinking are on the body, so the two are
    // probed apart. The root jumps to (430, 410) at 400, is back at the clash point at 450 and
    // reaches the out point at 800; half way, at 625, it is at (250, 395). From 500 to 1000 the
    // body's roll goes from 0 to 1080 and its scale from 1 to 0.1, so 750 gives 540 and 0.55.
    expect_probes(w, f.fighter,
                  {{0, Of::root, "posx", 400},           {0, Of::root, "posy", 410},
                   {50, Of::root, "posx", 350},          {50, Of::root, "posy", 415},
                   {100, Of::root, "posx", 300},         {100, Of::root, "posy", 420},
                   {200, Of::root, "posx", 300 - 100 * D}, {200, Of::root, "posy", 415},
                   {300, Of::root, "posx", 300 - 200 * D}, {300, Of::root, "posy", 410},
                   {400, Of::root, "posx", 430},         {400, Of::root, "posy", 410},
                   {400, Of::root, "scalex", 0.7},       {425, Of::root, "posx", 415},
                   {425, Of::root, "scalex", 0.75},      {450, Of::root, "posx", 400},
                   {450, Of::root, "scalex", 0.8},       {499, Of::body, "roll", 0},
                   {499, Of::body, "scalex", 1},         {500, Of::body, "roll", 0},
                   {625, Of::root, "posx", 250},         {625, Of::root, "posy", 395},
                   {750, Of::body, "roll", 540},         {750, Of::body, "scalex", 0.55},
                   {750, Of::body, "scaley", 0.55},      {800, Of::root, "posx", 100},
                   {800, Of::root, "posy", 380},         {800, Of::root, "scalex", 0.8},
                   {1000, Of::body, "roll", 1080},       {1000, Of::body, "scalex", 0.1},
                   {1000, Of::body, "scaley", 0.1},      {2000, Of::body, "roll", 1080},
                   {2000, Of::body, "scalex", 0.1},      {2000, Of::root, "posx", 100},
                   {2000, Of::root, "posy", 380}},
                  f.name);
  }
}

TEST(HeroAttackLost, PostsTheClashHaloMirroredByTheSide) {
  for (const Facing& f : facings) {
    World w;
    const InstanceId inst = w.actor(f.fighter, "obj_attack_lost", {400, 410, 300, 420, 100, 380, 0.8});
    const std::vector<MsgValue> expected{400.0, 410.0, 0.8, "test_effect", static_cast<double>(f.S), 1.0, 1.0, 1.0};
    // The values are the clash point, the scale, the effect's name, f.S and three ones, and their
    // order is part of the message. Only f.S may differ between the facings.
    EXPECT_EQ(hero::values_of(w, inst, "effect"), expected) << f.name;
  }
}

TEST(HeroAttackLost, CollisionEmitterSpraysFrom300To400AtTheScreenCentre) {
  World w;
  const InstanceId inst = w.actor(0, "obj_attack_lost", {400, 410, 300, 420, 100, 380, 0.8});
  const auto emitters = hero::made_by_action(w, inst, "partical/par_pengzhuan.xml");
  ASSERT_EQ(emitters.size(), 1u);
  const ObjId e = emitters[0];
  EXPECT_EQ(w.host().info(e).kind, "partical");
  // The spraying window is half-open: on at 300, still on at 399 and off at 400. The loop leaves
  // the clock at 2000, so the checks after it see the emitter long after it fell silent.
  const std::pair<ref::Time, bool> emitting[] = {{299, false}, {300, true}, {399, true}, {400, false}, {2000, false}};
  for (const auto& [t, expected] : emitting) {
    w.at(t);
    EXPECT_EQ(w.host().emitting(e), expected) << "at " << t;
  }
  EXPECT_TRUE(w.host().present(e)) << "stays attached without emitting";
  EXPECT_EQ(w.host().info(e).attached_at, 300);
  // The clash point also has x 400, so only y tells the two apart: 240 is half of a 480 px screen,
  // not the clash point's 410.
  expect_on_stage(w, e, {{"posx", 400}, {"posy", 240}, {"life", -1}}, 4, "collision emitter");
}

// ---------------------------------------------------------------------------
// obj_attack_lost_to_near (clash (400, 410), begin (300, 420), 0.8); the
// offsets are fixed +x offsets, the same for both facings.

TEST(HeroAttackLostToNear, KnocksTheWholeFighterBackWithASpin) {
  for (const Facing& f : facings) {
    World w;
    const InstanceId inst = w.actor(f.fighter, "obj_attack_lost_to_near", {400, 410, 300, 420, 0.8});
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "end@2000"})) << f.name;
    // Here the spin is on the root, and the body keeps roll 0. From 600 to 650 roll goes from 0 to
    // 360 while scaley grows from 0.5 to 0.8, so 625 gives 180 and 0.65. Roll then stays at 360
    // and is not set back to 0. The last return starts at x 600 at 700, passes 450 at 800 and ends
    // at the begin point at 900.
    expect_probes(w, f.fighter,
                  {{0, Of::root, "posx", 400},     {0, Of::root, "posy", 410},     {100, Of::root, "posx", 300},
                   {100, Of::root, "posy", 420},   {299, Of::root, "posx", 300},   {299, Of::root, "posy", 420},
                   {300, Of::root, "posx", 330},   {300, Of::root, "posy", 360},   {375, Of::root, "posx", 365},
                   {375, Of::root, "posy", 385},   {400, Of::root, "roll", 0},     {400, Of::root, "scalex", 1},
                   {400, Of::root, "scaley", 1},   {450, Of::root, "posx", 400},   {450, Of::root, "posy", 410},
                   {500, Of::root, "posx", 400},   {500, Of::root, "scaley", 0.75}, {550, Of::root, "scaley", 0.625},
                   {600, Of::root, "scaley", 0.5}, {600, Of::root, "roll", 0},     {625, Of::root, "roll", 180},
                   {625, Of::root, "scaley", 0.65}, {625, Of::body, "roll", 0},   {650, Of::root, "roll", 360},
                   {650, Of::root, "scaley", 0.8}, {700, Of::root, "posx", 600},   {700, Of::root, "posy", 400},
                   {700, Of::root, "scalex", 0.5}, {750, Of::root, "posx", 525},   {750, Of::root, "scalex", 0.65},
                   {800, Of::root, "posx", 450},   {800, Of::root, "posy", 400},   {800, Of::root, "scalex", 0.8},
                   {900, Of::root, "posx", 300},   {900, Of::root, "posy", 420},   {2000, Of::root, "roll", 360},
                   {2000, Of::root, "scalex", 0.8}, {2000, Of::root, "scaley", 0.8}, {2000, Of::body, "roll", 0}},
                  f.name);
    EXPECT_TRUE(hero::made_by_action(w, inst).empty()) << f.name << ": no effect, no object";
  }
}

TEST(HeroAttackLostToNear, TwoKeysAt300MakeTheRootJump) {
  World w;
  const InstanceId inst = w.actor(0, "obj_attack_lost_to_near", {400, 410, 300, 420, 0.8});
  // The order of the two keys at 300 matters. The first holds the root at the begin point through
  // 299, and the second puts it at (330, 360) at 300, a jump of 30 and -60. Without the first key
  // the root would glide there from 100 on instead of jumping.
  expect_keys(hero::track_on(w, inst, "obj_attack_lost_to_near", w.root(0), 0, {"posx", "posy"}),
              {{0, 1, {400, 410}}, {100, 1, {300, 420}}, {300, 1, {300, 420}}, {300, 1, {330, 360}},
               {450, 1, {400, 410}}},
              "first position track");
}

}  // namespace
}  // namespace bfx::test
