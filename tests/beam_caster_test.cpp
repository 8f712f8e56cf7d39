// The caster-anchored beams: skill_001 in full on both sides and at two
// scales, then what skill_081 and skill_014 change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Tolerance for values that come out of interpolation or scaling. Values a script sets directly
// are compared exactly.
constexpr double eps = 1e-6;

// One launch of skill_001. src is the launch point and dst the point aimed at; their heights
// differ by 20, so a check can tell which of the two a part takes its y from.
struct Beam001Case {
  std::string name;
  int side = 1;  // the caster's signed side
  double src_x = 0, src_y = 0, dst_x = 0, dst_y = 0;
  double scale = 1;
  double target_stands = 0;  // where the target's root stands before the push-back
};

// Facing +x: L = E = 590 - 250 + 15 = 355. Facing -x: L = 325, E = -325.
const Beam001Case sides[] = {
    {"plus_x_near", 1, 250, 330, 590, 350, 0.8, 600},
    {"plus_x_far", 1, 250, 330, 590, 350, 0.5, 600},
    {"minus_x_near", -1, 590, 330, 250, 350, 0.8, 240},
};

// GoogleTest prints a parameter through this function, so a failure shows the case's name instead
// of raw bytes.
void PrintTo(const Beam001Case& s, std::ostream* os) { *os << s.name; }

// Launches the skill in the constructor, so a test starts with the whole skill scheduled and the
// parts looked up by image name, and then moves the clock itself with w.at().
class Beam001 : public ::testing::TestWithParam<Beam001Case> {
 protected:
  Beam001()
      : c(GetParam()),
        w(facing(c.side, c.src_x, c.target_stands)),
        inst(w.launch("skill/skill_001", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)),
        head(made(w, inst, "bigbo1")),
        body(made(w, inst, "bigbo3")),
        end(made(w, inst, "bigbo4")) {}

  // The span along the facing. The 15 is added before the sign is applied, so it lengthens the
  // beam facing +x and shortens it facing -x: 340 + 15 = 355, but (-340 + 15) * -1 = 325.
  double L() const { return (c.dst_x - c.src_x + 15) * c.side; }
  // The same span as a signed distance on the stage, for parts whose x is not mirrored.
  double E() const { return c.dst_x - c.src_x + 15; }

  // Members are initialised in the order declared here, and each one uses those above it: the
  // world needs the case, the launch needs the world, and the parts need the instance. Keep this
  // order.
  Beam001Case c;
  World w;
  InstanceId inst;
  ObjId head, body, end;
};

TEST_P(Beam001, PartsAreAttachedAtOnceOnLayer2BodyFirst) {
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  // The children stand in the order of attachment, not of creation: the head is created first but
  // attached after the body.
  EXPECT_EQ(w.host().children(root), (std::vector<ObjId>{body, head, end}));
  for (ObjId part : {head, body, end}) EXPECT_EQ(w.p(part, "layer"), 2);
  EXPECT_EQ(w.p(root, "posx"), c.src_x);
  EXPECT_EQ(w.p(root, "posy"), c.src_y);
  EXPECT_TRUE(w.host().shown(head));
  EXPECT_TRUE(w.host().shown(end));
  // Head and body are mirrored when the beam faces -x. The impact end is drawn the same way on
  // both sides.
  EXPECT_EQ(w.host().drawn_mirrored(head), c.side < 0);
  EXPECT_EQ(w.host().drawn_mirrored(body), c.side < 0);
  EXPECT_FALSE(w.host().drawn_mirrored(end));
  // Contents are listed in the order of creation, so the head leads here. Two of the muzzle
  // emitters have a "_right" file for the beam that faces -x.
  EXPECT_EQ(
      contents(w, inst),
      (std::vector<std::string>{
          "bigbo1", "bigbo3", "bigbo4", c.side > 0 ? "partical/par_bo_shoot.xml" : "partical/par_bo_shoot_right.xml",
          c.side > 0 ? "partical/par_bo_shoot_shu.xml" : "partical/par_bo_shoot_shu_right.xml",
          "partical/par_bo_shoot_circle.xml", "partical/hurt_red_circle.xml", "partical/hurt_red_circle1.xml"}));
}

TEST_P(Beam001, HeadReachesFromTheLaunchPointAndPulsesAboutIt) {
  const double k = c.scale;
  // At 250: "scaley" midway from 1.5 to 1.5, "scalex" midway from 3.0 to 1.6.
  w.at(250);
  // At scale 0.8 "scalex" is 2.3 * 0.8 = 1.84 and "scaley" 1.2, so the head is 128 * 1.84 = 235.52
  // px long and reaches 48 * 1.2 = 57.6 px above and below the launch height.
  const double sx = (3.0 + 1.6) / 2 * k, sy = 1.5 * k;
  const double reach = 128 * sx;
  // The head keeps one edge on the launch point and grows away from it, so facing -x the launch
  // point is its right edge.
  const double left = c.side > 0 ? c.src_x : c.src_x - reach;
  expect_box(w.host().box(head), left, c.src_y - 48 * sy, left + reach, c.src_y + 48 * sy, "head at 250");
  // At 950 alpha is midway from 1 to 0.8; at 1100 it is 0.
  w.at(950);
  EXPECT_NEAR(w.p(head, "alpha"), 0.9, eps);
  EXPECT_NEAR(w.p(head, "scalex"), (1.5 + 2) / 2 * k, eps);
  w.at(1100);
  EXPECT_NEAR(w.p(head, "alpha"), 0, eps);
  EXPECT_NEAR(w.p(head, "scaley"), 3 * k, eps);
}

TEST_P(Beam001, BodyGrowsFrom15PxAheadOverTheSpanThenOvershoots) {
  const double k = c.scale;
  // The near edge lies 15 px ahead of the launch point: 265 facing +x and 575 facing -x.
  const double start = c.src_x + 15 * c.side;
  // Checks the body's box from its length and thickness factor; 24 is half the image height.
  // Facing -x the far end lies left of the start, so min and max put the edges in order.
  auto expect_body = [&](double length, double thick, const std::string& what) {
    const double far = start + length * c.side;
    expect_box(w.host().box(body), std::min(start, far), c.src_y - 24 * thick, std::max(start, far),
               c.src_y + 24 * thick, what);
  };
  w.at(0);
  EXPECT_EQ(w.p(body, "length"), 0);
  w.at(250);  // thickness midway from 200 (1.5) to 400 (0.9), a quarter in
  // The length is half way through its growth from 0 to 500, while the thickness runs on keys of
  // its own: 1.5 - 0.15 = 1.35, times 2k.
  expect_body(L() / 2, (1.5 + (0.9 - 1.5) / 4) * 2 * k, "body at 250");
  w.at(500);
  expect_body(L(), 1.1 * 2 * k, "body at 500");
  // Its far end: dst_x + 30 facing +x, dst_x facing -x.
  EXPECT_NEAR(c.side > 0 ? w.host().box(body).right : w.host().box(body).left, c.side > 0 ? c.dst_x + 30 : c.dst_x,
              eps);
  // The full length is held from 500 until 900; the overshoot starts after that.
  w.at(900);
  EXPECT_NEAR(w.p(body, "length"), L(), eps);
  w.at(1050);
  // Half of the 300 px overshoot: for a span of 355 the body is 505 px long. The thickness factor
  // is down to 0.6, half way from 1.0 to 0.2.
  expect_body(L() + 150, (1.0 + (0.2 - 1.0) * 0.5) * 2 * k, "body at 1050");
  w.at(1350);
  EXPECT_NEAR(w.p(body, "scaley"), 0.1 * 2 * k, eps);
  EXPECT_NEAR(w.p(body, "length"), L() + 300, eps);
  w.at(1400);
  // The body vanishes by its thickness; the length is never drawn back.
  EXPECT_NEAR(w.p(body, "scaley"), 0, eps);
}

TEST_P(Beam001, ImpactEndRunsToFifteenPastTheTargetAndSwings) {
  const double k = c.scale;
  // The image's size pulses about its centre, so the centre of its box gives the position whatever
  // the scale is at that moment.
  auto centre_x = [&] {
    const ref::Box b = w.host().box(end);
    return (b.left + b.right) / 2;
  };
  w.at(0);
  EXPECT_NEAR(centre_x(), c.src_x, eps);
  w.at(50);  // end pulse midway from 0.5 to 1.8, times 1.5k
  // At scale 0.8 this is 1.15 * 1.5 * 0.8 = 1.38. The end is a tenth of the way along its run of
  // 500 ms, so its centre is at 250 + 35.5 = 285.5 facing +x.
  const double s = (0.5 + 1.8) / 2 * 1.5 * k;
  expect_box(w.host().box(end), c.src_x + E() / 10 - 48 * s, c.src_y - 48 * s, c.src_x + E() / 10 + 48 * s,
             c.src_y + 48 * s, "impact end at 50");
  w.at(250);
  EXPECT_NEAR(centre_x(), c.src_x + E() / 2, eps);
  // Whichever way the beam faces: dst_x + 15, then dst_x + 25 and dst_x + 9.
  const std::vector<std::pair<ref::Time, double>> stations = {
      {500, c.dst_x + 15}, {550, c.dst_x + 20},  {600, c.dst_x + 25}, {650, c.dst_x + 17},
      {700, c.dst_x + 9},  {2000, c.dst_x + 25}, {2100, c.dst_x + 9}, {2400, c.dst_x + 9}};
  for (const auto& [t, x] : stations) {
    w.at(t);
    EXPECT_NEAR(centre_x(), x, eps) << "impact end at " << t;
  }
}

// The two axes collapse differently: at 950 the height factor is down to 0.2 while the width is
// still growing, at 2.25, and both are 0 at 1100.
TEST_P(Beam001, EndPulseCollapsesBy1100) {
  const double k = c.scale;
  w.at(950);
  EXPECT_NEAR(w.p(end, "scaley"), (0.3 + 0.1) / 2 * 1.5 * k, eps);
  EXPECT_NEAR(w.p(end, "scalex"), (1.2 + 3.3) / 2 * 1.5 * k, eps);
  w.at(1100);
  EXPECT_NEAR(w.p(end, "scaley"), 0, eps);
  EXPECT_NEAR(w.p(end, "scalex"), 0, eps);
}

TEST_P(Beam001, PushBackShovesTheTargetRoot50PxAndBringsItBack) {
  const ObjId target = w.root(1);
  // The push goes the way the caster faces, away from the caster on either side.
  const double D = c.side;
  w.at(499);
  EXPECT_EQ(w.p(target, "posx"), c.target_stands);
  // The track sets the target root's x outright, so at 500 it goes from where it stood to dst_x:
  // from 600 to 590 facing +x. It moves out 50 px over 300 ms, comes back within 50 ms and ends on
  // dst_x, not on the place where it stood before.
  const std::vector<std::pair<ref::Time, double>> stations = {{500, c.dst_x},          {650, c.dst_x + 25 * D},
                                                              {800, c.dst_x + 50 * D}, {825, c.dst_x + 25 * D},
                                                              {850, c.dst_x},          {1500, c.dst_x}};
  for (const auto& [t, x] : stations) {
    w.at(t);
    EXPECT_NEAR(w.p(target, "posx"), x, eps) << "target root at " << t;
  }
}

TEST_P(Beam001, EmittersSprayAtTheMuzzleFrom20To801AndAtTheTargetFrom500To1100) {
  const bool right = c.side < 0;
  // `first` and `last` are both inclusive, so an emitter that stops at 801 has 800 as its last.
  struct Emitter {
    std::string file;
    double x, y;
    ref::Time first, last;  // first and last ms of spraying
  };
  // The emitters at the target take the launch height src_y, not dst_y. The 10 px offset at the
  // muzzle follows the facing; the circle sits on the launch point itself.
  const std::vector<Emitter> emitters = {
      {right ? "partical/par_bo_shoot_right.xml" : "partical/par_bo_shoot.xml", c.src_x + 10 * c.side, c.src_y, 20,
       800},
      {right ? "partical/par_bo_shoot_shu_right.xml" : "partical/par_bo_shoot_shu.xml", c.src_x + 10 * c.side, c.src_y,
       20, 800},
      {"partical/par_bo_shoot_circle.xml", c.src_x, c.src_y, 20, 800},
      {"partical/hurt_red_circle.xml", c.dst_x, c.src_y, 500, 1099},
      {"partical/hurt_red_circle1.xml", c.dst_x, c.src_y, 500, 1099},
  };
  std::vector<ObjId> ids;
  for (const auto& e : emitters) ids.push_back(made(w, inst, e.file));
  // The moments on either side of each start and stop, in rising order because the clock moves
  // forward.
  for (ref::Time t : {ref::Time{0}, ref::Time{19}, ref::Time{20}, ref::Time{499}, ref::Time{500}, ref::Time{800},
                      ref::Time{801}, ref::Time{1099}, ref::Time{1100}}) {
    w.at(t);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      // Compares in both directions: an emitter has to spray inside its span and be silent outside
      // it.
      EXPECT_EQ(w.host().emitting(ids[i]), t >= emitters[i].first && t <= emitters[i].last)
          << emitters[i].file << " at " << t;
    }
  }
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    EXPECT_EQ(w.p(ids[i], "posx"), emitters[i].x) << emitters[i].file;
    EXPECT_EQ(w.p(ids[i], "posy"), emitters[i].y) << emitters[i].file;
    EXPECT_EQ(w.p(ids[i], "layer"), 4) << emitters[i].file;
    // The emitters hang on the stage root and not on the skill's root, which is why their
    // positions are stage coordinates.
    EXPECT_EQ(w.host().info(ids[i]).parent, w.host().stage_root()) << emitters[i].file;
  }
}

TEST_P(Beam001, MessagesComeAtTheirTimes) {
  // Later than the "end" at 2000, so a message posted after it would show up in the list.
  w.at(2500);
  // The effects at the target burst at the launch height too, so this pairs dst_x with src_y.
  const std::string dst = fmt::format("{},{}", c.dst_x, c.src_y);
  const std::string src = fmt::format("{},{}", c.src_x, c.src_y);
  // Messages appear in order of delivery, which differs from the order of posting: the "hit" for
  // 600 is posted before the "zhendong" for 550. The last effect carries the skill's scale and a 1
  // in place of 0 when the beam faces -x.
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{
                "begin@0",
                "effect@50(" + src + ",0.2,halo2hit,0,1,1,1)",
                "zhendong@550(3)",
                "hit@600",
                "effect@700(" + dst + ",0.4,halo2hit,0,1,1,1)",
                fmt::format("effect@800({},{},effect/eff_bo_01,{},1,1,1)", dst, c.scale, c.side > 0 ? 0 : 1),
                "end@2000",
            }));
}

// The emitter's calls: load, place, attach, then its "shoot" track.
std::vector<std::string> emitter_calls(const std::string& file, double x, double y, int attach, int layer, int bind) {
  // `attach` and `bind` are separate delays: the muzzle emitters are attached at 20 but their
  // "shoot" track is bound at 1, the ones at the target use 500 for both.
  return {"create partical",
          "load " + file,
          fmt::format("{}.posx = {}", file, x),
          fmt::format("{}.posy = {}", file, y),
          fmt::format("attach {} to stage at {} layer {}", file, attach, layer),
          fmt::format("bind shoot to {} at {}", file, bind)};
}

// Pins the exact sequence of host calls for one launch, including the size queries. The
// attachments with -1 are made at once, which gives the order of children body, head, end. Half
// sizes such as 48 and 24 become the centres that the box checks above rely on.
TEST(Beam001Calls, HostCallsInOrderFacingPlusX) {
  World w(facing(1, 250, 600));
  const InstanceId inst = w.launch("skill/skill_001", 250, 330, 590, 350, 0.8);
  std::vector<std::string> expected = {
      "post begin at 0", "my_skill_root", "root.posx = 250", "root.posy = 330", "scene_hero_launch_get_bool_side",
      "scene_hero_launch_get_side",
      // beam head, not attached yet: both sizes asked, then its parameters set
      "create changeimage", "load bigbo1 -1 bigbo2 -1", "bigbo1 width?", "bigbo1 height?", "bigbo1.posx = 0",
      "bigbo1.posy = 0", "bigbo1.visible = 0", "bigbo1.gravityy = 48", "bigbo1.centery = 48", "bigbo1.centerx = 0",
      "bigbo1.mirror = 0", "bind visible to bigbo1 at 0", "bind scaley,scalex,alpha to bigbo1 at 0",
      // beam body
      "create imageex", "load bigbo3 -1 0 1", "bigbo3.posx = 15", "bigbo3.posy = 0", "bigbo3.mirror = 0",
      "bigbo3 height?", "bigbo3.gravityy = 24", "bigbo3.centery = 24", "attach bigbo3 to root at -1 layer 2",
      "bind length to bigbo3 at 0", "bind scaley to bigbo3 at 0", "attach bigbo1 to root at -1 layer 2",
      // impact end
      "create image", "load bigbo4 -1", "bigbo4.posx = 0", "bigbo4.posy = 0", "bigbo4.visible = 0",
      "bind scaley,scalex to bigbo4 at 0", "bigbo4 height?", "bigbo4 width?", "bigbo4.gravityy = 48",
      "bigbo4.gravityx = 48", "bigbo4.centery = 48", "bigbo4.centerx = 48", "bind visible to bigbo4 at 0",
      "attach bigbo4 to root at -1 layer 2", "bind posx to bigbo4 at 0",
      // push-back and messages
      "my_skill_positive_hero_root", "bind posx to target at 500", "post hit at 600", "post zhendong at 550",
      "post effect at 700", "post effect at 50", "post effect at 800", "post end at 2000", "mgr_root"};
  // The root of the stage is asked for once, ahead of these, and the five emitters follow in this
  // order. The x values are 250 + 10 for the two directed muzzle emitters, 250 for the circle and
  // 590 at the target.
  for (const auto& e : {emitter_calls("partical/par_bo_shoot.xml", 260, 330, 20, 4, 1),
                        emitter_calls("partical/par_bo_shoot_shu.xml", 260, 330, 20, 4, 1),
                        emitter_calls("partical/par_bo_shoot_circle.xml", 250, 330, 20, 4, 1),
                        emitter_calls("partical/hurt_red_circle.xml", 590, 330, 500, 4, 500),
                        emitter_calls("partical/hurt_red_circle1.xml", 590, 330, 500, 4, 500)}) {
    expected.insert(expected.end(), e.begin(), e.end());
  }
  // Compares the whole list, so an added, missing or moved call fails even if the picture would
  // stay the same.
  EXPECT_EQ(launch_calls(w, inst), expected);
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, Beam001, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

// With src_x equal to dst_x the span is the fixed 15 alone, times the facing: 15 facing +x and -15
// facing -x. The length does go negative here, and the messages still come at their usual times.
TEST(Beam001Edge, TargetLevelWithTheCasterGivesASpanOf15EitherWay) {
  for (int side : {1, -1}) {
    World w(facing(side, 400, 400));
    const InstanceId inst = w.launch("skill/skill_001", 400, 330, 400, 350, 0.8);
    const ObjId body = made(w, inst, "bigbo3");
    w.at(500);
    EXPECT_NEAR(w.p(body, "length"), 15 * side, eps) << "side " << side;
    w.at(2500);
    EXPECT_EQ(timeline(w.delivered_from(inst)),
              (std::vector<std::string>{"begin@0", "effect@50", "zhendong@550", "hit@600", "effect@700", "effect@800",
                                        "end@2000"}))
        << "side " << side;
  }
}

// skill_081: the beam starts at 500 after a charge emitter, at a fixed 1.2.
class Beam081 : public ::testing::TestWithParam<double> {
 protected:
  // The parameter is the skill's scale. It is passed to the launch so that the tests can show that
  // the tracks do not depend on it. The initialisers build on one another in the order of the
  // members.
  Beam081()
      : w(facing(1, 250, 600)),
        inst(w.launch("skill/skill_081", 250, 330, 590, 350, GetParam())),
        head(made(w, inst, "green3")),
        body(made(w, inst, "green6")),
        end(made(w, inst, "green5")) {}
  World w;
  InstanceId inst;
  ObjId head, body, end;
};

TEST_P(Beam081, NothingOfTheBeamShowsBefore500) {
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  EXPECT_EQ(w.p(root, "layer"), 2);
  // The parts are attached at once, in the same order as in skill_001, although the beam starts
  // later.
  EXPECT_EQ(w.host().children(root), (std::vector<ObjId>{body, head, end}));
  w.at(499);
  EXPECT_FALSE(w.host().shown(head));
  EXPECT_FALSE(w.host().shown(end));
  // The body is in the scene from the start and is hidden by its length of 0, whereas head and end
  // are switched off until 500.
  EXPECT_TRUE(w.host().present(body));
  EXPECT_EQ(w.p(body, "length"), 0);
  w.at(500);
  EXPECT_TRUE(w.host().shown(head));
  EXPECT_TRUE(w.host().shown(end));
}

TEST_P(Beam081, TracksUseKeyScale1_2WhateverTheSkillScale) {
  const double L = 590 - 250 + 15;
  struct Sample {
    ref::Time t;
    ObjId obj;
    const char* param;
    double value;
  };
  // Much of this is skill_001 moved 500 ms later: the end pulse that is at (0.3 + 0.1) / 2 at 950
  // there is at the same value at 1450 here. "posx" of the end is relative to the root at 250, so
  // L - 6 = 349 is 599 on the stage, which is dst_x + 9, the same resting place as in skill_001.
  const std::vector<Sample> samples = {
      {550, head, "scaley", (0.5 + 3.9) / 2 * 1.2},
      {750, body, "length", L / 2},
      {1000, head, "alpha", 1},  // 1 on every key but the last
      {1000, body, "length", L},
      {1000, end, "posx", L},
      {1050, body, "scaley", 1.1 * 1.2},
      {1100, head, "alpha", 1},
      {1450, body, "scaley", (0.2 + 0) / 2 * 1.2},
      {1450, end, "scaley", (0.3 + 0.1) / 2 * 1.2},
      {1450, end, "scalex", (1.2 + 3.3) / 2 * 1.2},
      {1550, head, "alpha", 0.5},
      {1700, body, "length", L},  // no hold, no overshoot
      {2600, end, "posx", L - 6},
  };
  ref::Time last = 0;
  for (const auto& s : samples) {
    // Setting the clock moves it forward, so a sample out of order would be read at the wrong
    // moment.
    ASSERT_GE(s.t, last) << "samples in time order";
    last = s.t;
    w.at(s.t);
    EXPECT_NEAR(w.p(s.obj, s.param), s.value, eps) << s.param << " at " << s.t;
  }
}

TEST_P(Beam081, EmittersAndNoPushBack) {
  struct Emitter {
    const char* file;
    double x, y, layer;
    ref::Time first, last;
  };
  // The charge emitter stops at 499, one millisecond before the beam appears. Unlike in skill_001,
  // the emitters at the target take dst_y, 350, and lie on layer 3.
  const std::vector<Emitter> emitters = {
      {"partical/par_xuli.xml", 250, 330, 4, 0, 499},
      {"partical/par_bo_shoot1.xml", 260, 330, 4, 200, 699},
      {"partical/par_bo_shoot_shu1.xml", 260, 330, 4, 200, 699},
      {"partical/par_l_circle.xml", 590, 350, 3, 1000, 1999},
      {"partical/par_l_yuanhuan.xml", 590, 350, 3, 1200, 1899},
  };
  EXPECT_EQ(contents(w, inst), (std::vector<std::string>{"partical/par_xuli.xml", "green3", "green6", "green5",
                                                         "partical/par_bo_shoot1.xml", "partical/par_bo_shoot_shu1.xml",
                                                         "partical/par_l_circle.xml", "partical/par_l_yuanhuan.xml"}));
  std::vector<ObjId> ids;
  for (const auto& e : emitters) ids.push_back(made(w, inst, e.file));
  for (ref::Time t : {0, 199, 200, 499, 500, 699, 700, 999, 1000, 1199, 1200, 1899, 1900, 1999, 2000}) {
    w.at(t);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      EXPECT_EQ(w.host().emitting(ids[i]), t >= emitters[i].first && t <= emitters[i].last)
          << emitters[i].file << " at " << t;
      // Positions are read at the last moment, after all the emitters have stopped; the objects
      // can still be asked for their parameters then.
      if (t == 2000) {
        EXPECT_EQ(w.p(ids[i], "posx"), emitters[i].x) << emitters[i].file;
        EXPECT_EQ(w.p(ids[i], "posy"), emitters[i].y) << emitters[i].file;
        EXPECT_EQ(w.p(ids[i], "layer"), emitters[i].layer) << emitters[i].file;
      }
    }
  }
  // The target still stands at 600 at the end, where skill_001 would have set it to dst_x, 590.
  EXPECT_EQ(w.p(w.root(1), "posx"), 600);
}

TEST_P(Beam081, RingsComeBeforeTheShakeAndTheHitDueWithThem) {
  w.at(3500);
  // Messages due in the same millisecond keep a fixed order: at 900 both rings come before the
  // "zhendong", at 1000 the ring comes before the "hit". The list is the same for both parameters,
  // so no argument follows the skill's scale.
  EXPECT_EQ(described(w.delivered_from(inst)), (std::vector<std::string>{
                                                   "begin@0",
                                                   "effect@700(250,330,0.7,halo3,0,1,1,1)",
                                                   "effect@700(250,330,0.5,halo_l,0,1,1,1)",
                                                   "effect@900(250,330,0.8,halo3,0,1,1,1)",
                                                   "effect@900(250,330,0.4,halo_l,0,1,1,1)",
                                                   "zhendong@900(3)",
                                                   "effect@1000(250,330,0.3,halo_l,0,1,1,1)",
                                                   "hit@1000",
                                                   "zhendong@1100(3)",
                                                   "effect@1200(590,350,1.2,effect/eff_bo_06,0,1,1,1)",
                                                   "effect@1500(590,350,1,halo_l,0,1,1,1)",
                                                   "effect@1700(590,350,0.9,halo_l,0,1,1,1)",
                                                   "end@3000",
                                               }));
}

// The name is chosen by an exact comparison of doubles, which holds because the parameter is the
// same literal 0.8, not a computed value.
INSTANTIATE_TEST_SUITE_P(Scales, Beam081, ::testing::Values(0.8, 0.5),
                         [](const auto& info) { return info.param == 0.8 ? "near" : "far"; });

// skill_014: a body and a travelling animation straight on the stage root.
TEST(Beam014, BodyAndTravellingAnimationOnTheStageRoot) {
  struct Case {
    int side;
    double src_x, dst_x;
    double far_end;  // 120 px past dst_x facing +x, 90 px facing -x
  };
  // The fixed case numbers are 590 + 120 = 710 and 250 - 90 = 160. The target stands on dst_x
  // here, so no offset between the two comes in.
  for (const Case& c : {Case{1, 250, 590, 710}, Case{-1, 590, 250, 160}}) {
    const std::string name = c.side > 0 ? "facing +x" : "facing -x";
    World w(facing(c.side, c.src_x, c.dst_x));
    const InstanceId inst = w.launch("skill/skill_014", c.src_x, 330, c.dst_x, 350, 0.5);
    const ObjId root = w.host().instance(inst).root;
    const ObjId stage = w.host().stage_root();
    // Two objects show the same content, so they are told apart by the order of creation: first
    // the animation at the caster, then the travelling one. The count is checked before either is
    // indexed.
    const auto anims = w.created_by(inst, "skill_14");
    ASSERT_EQ(anims.size(), 2u) << name;
    const ObjId cast = anims[0], travel = anims[1];
    const ObjId body = made(w, inst, "shenti");
    EXPECT_EQ(contents(w, inst), (std::vector<std::string>{"skill_14", "shenti", "skill_14"})) << name;
    w.at(0);
    // The skill's root is placed at the launch point but stays empty, since the parts go straight
    // onto the stage root.
    EXPECT_TRUE(w.host().children(root).empty()) << name;
    EXPECT_EQ(w.p(root, "posx"), c.src_x) << name;
    EXPECT_EQ(w.p(root, "posy"), 330) << name;
    const auto on_stage = w.host().children(stage);
    ASSERT_GE(on_stage.size(), 3u);
    // The stage root may hold other objects ahead of these, so the last three children are
    // compared, once the size check has made sure there are three.
    EXPECT_EQ(std::vector<ObjId>(on_stage.end() - 3, on_stage.end()), (std::vector<ObjId>{body, travel, cast}))
        << name << ": body and travelling animation at once, the cast animation at 0";
    EXPECT_EQ(w.p(cast, "layer"), 0) << name;
    EXPECT_EQ(w.p(body, "layer"), 1) << name;
    EXPECT_EQ(w.p(travel, "layer"), 1) << name;
    EXPECT_EQ(w.p(cast, "abs"), 1) << name;
    EXPECT_EQ(w.p(cast, "posy"), 440) << name;
    EXPECT_EQ(w.p(cast, "scalex"), 2) << name;
    EXPECT_EQ(w.p(body, "posy"), 300) << name;
    EXPECT_TRUE(w.host().shown(travel)) << name;
    w.at(50);  // thickness midway from 1.0 to 3.6 at any skill scale
    // The skill is launched at 0.5, yet the factor is the plain (1.0 + 3.6) / 2 = 2.3.
    EXPECT_NEAR(w.p(body, "scaley"), 2.3, eps) << name;
    w.at(250);
    EXPECT_NEAR(w.p(travel, "posx"), (c.src_x + c.dst_x) / 2, eps) << name;
    w.at(500);
    const ref::Box b = w.host().box(body);
    // The body starts 105 px ahead of the caster, at 355 or 485, and ends at 710 or 160. Its
    // length is thus 355 facing +x and 325 facing -x, the same two spans as in skill_001.
    EXPECT_NEAR(c.side > 0 ? b.left : b.right, c.src_x + 105 * c.side, eps) << name;
    EXPECT_NEAR(c.side > 0 ? b.right : b.left, c.far_end, eps) << name;
    EXPECT_NEAR(w.p(travel, "posx"), c.dst_x, eps) << name;
    w.at(1199);
    EXPECT_TRUE(w.host().present(cast)) << name;
    EXPECT_TRUE(w.host().shown(travel)) << name;
    w.at(1200);
    // At 1200 the cast animation is taken out of the scene, while the travelling one is merely
    // hidden and stays present.
    EXPECT_FALSE(w.host().present(cast)) << name;
    EXPECT_FALSE(w.host().shown(travel)) << name;
    EXPECT_TRUE(w.host().present(travel)) << name;
    w.at(2500);
    // The two effects due at 500 come target first, then caster, and each takes the height of its
    // own point: 350 and 330. Their 0.6 is a constant, not the skill's scale of 0.5.
    EXPECT_EQ(described(w.delivered_from(inst)),
              (std::vector<std::string>{
                  "begin@0",
                  fmt::format("effect@500({},350,0.6,effect/eff_bo_03,0,1,1,1)", c.dst_x),
                  fmt::format("effect@500({},330,0.6,effect/eff_bo_03,0,1,1,1)", c.src_x),
                  "hit@600",
                  "zhendong@650(1)",
                  "end@2000",
              }))
        << name;
  }
}

}  // namespace
}  // namespace bfx::test
