// The stage-anchored beams: skill_022 in full on both sides, then what the
// other five members change.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Launches six beam skills in a simulated world and checks what the host shows as time advances.
// The Beam022 fixture launches skill_022 afresh for each test and side, finds its four objects by
// content key, and the tests then step the clock and compare boxes, tracks, emitters and messages
// with values worked out from the launch points. Two plain tests cover the exact host call order
// facing -x and a target too close for the beam to have length. StageMembers runs the other five
// skills through one body of checks whose expected values come from a table row. Interpolated
// values are compared within eps, since their arithmetic need not come out exact.
constexpr double eps = 1e-6;

struct Beam022Case {
  std::string name;
  // Direction along x: 1 means the target lies towards larger x, -1 towards smaller. Offsets
  // multiplied by side point forwards, so 10 * side is 10 px ahead of the launch point either way.
  int side = 1;
  // dst_y differs from src_y in both rows (350 against 330), so the checks that expect src_y at
  // the far end show that the beam stays level instead of tilting towards the target.
  double src_x = 0, src_y = 0, dst_x = 0, dst_y = 0;
  double scale = 1;
};

// Facing +x: the body runs from 275 to 590, L = 315. Facing -x: from 565 to
// 250, L = 315.
const Beam022Case sides[] = {
    {"plus_x", 1, 250, 330, 590, 350, 0.8},
    {"minus_x", -1, 590, 330, 250, 350, 0.8},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const Beam022Case& s, std::ostream* os) { *os << s.name; }

class Beam022 : public ::testing::TestWithParam<Beam022Case> {
 protected:
  // Members are initialised in the order they are declared, not the order listed here: c feeds w,
  // w feeds inst, and the object ids need both. The fields below must keep that order. made() also
  // records a failure if a content key matches no object or more than one.
  Beam022()
      : c(GetParam()),
        w(facing(c.side, c.src_x, c.dst_x)),
        inst(w.launch("skill/skill_022", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)),
        charge(made(w, inst, "skill_49")),
        head(made(w, inst, "pohuaiguangxian3")),
        body(made(w, inst, "pohuaiguangxian4")),
        end(made(w, inst, "pohuaiguangxian1")) {}

  // Full beam length, measured from 25 px ahead of the launch point to the target. The outer
  // factor makes it positive on both sides: (590 - 250 - 25) * 1 = 315 and (250 - 590 + 25) * -1 =
  // 315.
  double L() const { return (c.dst_x - c.src_x - 25 * c.side) * c.side; }
  // True when facing -x, the case in which the head and body are drawn mirrored and the right-hand
  // emitter files are loaded.
  bool right() const { return c.side < 0; }

  Beam022Case c;
  World w;
  InstanceId inst;
  ObjId charge, head, body, end;
};

// The parts are created during the launch but attached later, so an id can be valid while
// present() is still false. The checks sit on both sides of each boundary: 549/550 for attaching
// and 599/600 for the charge animation's life of 600 ms.
TEST_P(Beam022, ChargeAnimationThenTheThreePartsAt550) {
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  // With the root at the origin, the posx and posy of its children can be compared directly with
  // the launch coordinates.
  EXPECT_EQ(w.p(root, "posx"), 0);
  EXPECT_EQ(w.p(root, "posy"), 0);
  EXPECT_EQ(w.host().children(root), (std::vector<ObjId>{charge}));
  EXPECT_EQ(w.p(charge, "posx"), c.src_x + 10 * c.side);
  EXPECT_EQ(w.p(charge, "posy"), c.src_y);
  EXPECT_EQ(w.p(charge, "scalex"), 1.5);
  EXPECT_EQ(w.p(charge, "layer"), 2);
  w.at(549);
  for (ObjId part : {head, body, end}) EXPECT_FALSE(w.host().present(part));
  w.at(550);
  // The child list follows the order of attaching, not the layers, which run 2, 4, 0, 1 over the
  // same four objects.
  EXPECT_EQ(w.host().children(root), (std::vector<ObjId>{charge, head, body, end}));
  EXPECT_EQ(w.p(head, "layer"), 4);
  EXPECT_EQ(w.p(body, "layer"), 0);
  EXPECT_EQ(w.p(end, "layer"), 1);
  for (ObjId part : {head, body, end}) EXPECT_TRUE(w.host().shown(part));
  EXPECT_EQ(w.host().drawn_mirrored(head), right());
  EXPECT_EQ(w.host().drawn_mirrored(body), right());
  // The impact end is not mirrored on either side, unlike the head and body.
  EXPECT_FALSE(w.host().drawn_mirrored(end));
  w.at(599);
  EXPECT_TRUE(w.host().present(charge));
  w.at(600);
  EXPECT_FALSE(w.host().present(charge));
}

TEST_P(Beam022, HeadShowsMidPulseHeldByItsEdge15PxBehind) {
  const double k = c.scale;
  // The pulse has run 550 ms when the head is attached: midway from 500 to 600.
  w.at(550);
  // At scale 0.8 these come to 0.96 and 1.08, so the head is 128 * 1.08 = 138.24 px wide and
  // reaches 48 * 0.96 = 46.08 px above and below the launch height.
  const double sy = 1.2 * k, sx = 1.35 * k;
  const double edge = c.src_x - 15 * c.side;  // the anchored edge
  const double reach = 128 * sx;
  // The anchored edge stays put while the width pulses, so the box grows forwards from it. Facing
  // +x it spans 235 to 373.24; facing -x it spans 466.76 to 605.
  const double left = right() ? edge - reach : edge;
  expect_box(w.host().box(head), left, c.src_y - 48 * sy, left + reach, c.src_y + 48 * sy, "head at 550");
  EXPECT_EQ(w.p(head, "alpha"), 1);
  w.at(1450);
  // Halfway through the fade that ends at 1500. The height is halfway between 0.5 and 0.2 at the
  // same moment, which gives 0.35 * 0.8 = 0.28.
  EXPECT_NEAR(w.p(head, "alpha"), 0.5, eps);
  EXPECT_NEAR(w.p(head, "scaley"), (0.5 + 0.2) / 2 * k, eps);
  w.at(1500);
  EXPECT_NEAR(w.p(head, "alpha"), 0, eps);
}

// Length and thickness run on different clocks: the length track is bound at 550, when the body is
// attached, but the thickness track is bound at 0. The body therefore appears with no length and a
// thickness already 550 ms into its run.
TEST_P(Beam022, BodyReachesTheTargetIn200Ms) {
  const double k = c.scale;
  const double start = c.src_x + 25 * c.side;
  auto expect_body = [&](double length, double thick, const std::string& what) {
    // Facing -x the far end lies left of the start, so min and max put the two ends into left and
    // right order for the box.
    const double far = start + length * c.side;
    expect_box(w.host().box(body), std::min(start, far), c.src_y - 24 * thick, std::max(start, far),
               c.src_y + 24 * thick, what);
  };
  w.at(550);
  expect_body(0, (1.0 + 0.9) / 2 * k, "body at 550");
  w.at(650);
  // Halfway through the 200 ms growth: 157.5 px long, with a thickness of 0.85 * 0.8 = 0.68.
  expect_body(L() / 2, (0.9 + 0.8) / 2 * k, "body at 650");
  w.at(750);
  expect_body(L(), 0.8 * k, "body at 750");
  // The leading edge is the left one when facing -x and the right one otherwise. It must land on
  // the target exactly when growth ends: 275 + 315 = 590, or 565 - 315 = 250.
  EXPECT_NEAR(right() ? w.host().box(body).left : w.host().box(body).right, c.dst_x, eps);
  w.at(1250);
  EXPECT_NEAR(w.p(body, "scaley"), (0.8 + 0.2) / 2 * k, eps);
  w.at(1400);
  EXPECT_NEAR(w.p(body, "scaley"), 0, eps);
  // The beam vanishes by losing its thickness; its length is still the full 315 when the height
  // reaches 0.
  EXPECT_NEAR(w.p(body, "length"), L(), eps);
}

TEST_P(Beam022, ImpactEndRunsToTheTargetAndSwingsAboutIt) {
  // Box centres over time. The end travels from the launch x to the target by 750, then swings
  // between +10 and -6 px: 850 and 1425 are midpoints of two swings, both at +2. After 1500 it
  // rests at -6. The swing offsets are not multiplied by side, so they have the same sign
  // whichever way the beam faces.
  const std::vector<std::pair<ref::Time, double>> stations = {{550, c.src_x},      {650, (c.src_x + c.dst_x) / 2},
                                                              {750, c.dst_x},      {775, c.dst_x + 5},
                                                              {800, c.dst_x + 10}, {850, c.dst_x + 2},
                                                              {900, c.dst_x - 6},  {1350, c.dst_x + 10},
                                                              {1425, c.dst_x + 2}, {1500, c.dst_x - 6},
                                                              {2000, c.dst_x - 6}};
  for (const auto& [t, x] : stations) {
    w.at(t);
    const ref::Box b = w.host().box(end);
    EXPECT_NEAR((b.left + b.right) / 2, x, eps) << "impact end at " << t;
    EXPECT_NEAR((b.top + b.bottom) / 2, c.src_y, eps) << "impact end at " << t;
  }
}

TEST_P(Beam022, EndPulseFlattensWidensAndCollapsesBy1500) {
  const double k = c.scale;
  // Each row holds the time, scaley and scalex before the launch scale is applied. 1325 lies
  // halfway from 1300 to 1350, so scalex is (1.0 + 3.1) / 2 = 2.05, or 1.64 at scale 0.8; 1425
  // lies halfway through the collapse from 1350 to 1500.
  const std::vector<std::tuple<ref::Time, double, double>> pulse = {
      {550, 0.3, 0.3}, {1300, 0.1, 1.0}, {1325, 0.1, (1.0 + 3.1) / 2}, {1425, 0.05, 1.55}, {1500, 0, 0}};
  for (const auto& [t, sy, sx] : pulse) {
    w.at(t);
    EXPECT_NEAR(w.p(end, "scaley"), sy * k, eps) << "end pulse at " << t;
    EXPECT_NEAR(w.p(end, "scalex"), sx * k, eps) << "end pulse at " << t;
  }
}

TEST_P(Beam022, MuzzleEmittersSprayFrom520) {
  const bool r = right();
  struct Emitter {
    std::string file;
    double x;
    // Last millisecond at which the emitter still sprays. The bound is inclusive, so an emitter
    // with 600 is on at 600 and off at 601.
    ref::Time last;
  };
  // The two directional emitters sit 10 px ahead of the launch point, while the two circle
  // emitters sit on it.
  const double side_x = c.src_x + (r ? -10 : 10);
  const std::vector<Emitter> emitters = {
      {r ? "partical/par_bo2_shoot_right.xml" : "partical/par_bo2_shoot.xml", side_x, 1000},
      {r ? "partical/par_bo2_shoot_shu_right.xml" : "partical/par_bo2_shoot_shu.xml", side_x, 900},
      {"partical/par_bo2_shoot_circle.xml", c.src_x, 1000},
      {"partical/par_bo2_shoot_circle1.xml", c.src_x, 1000},
      {"partical/par_bo2_shoot360.xml", c.src_x + 10 * c.side, 600},
  };
  std::vector<ObjId> ids;
  for (const auto& e : emitters) ids.push_back(made(w, inst, e.file));
  // The file for the opposite side must not be loaded at all, not merely left silent.
  EXPECT_EQ(w.created_by(inst, r ? "partical/par_bo2_shoot.xml" : "partical/par_bo2_shoot_right.xml").size(), 0u);
  // The shoot tracks are bound at 401 or 501, before the emitters are attached at 520. Sampling
  // 401 and 519 shows that binding alone starts no spray; the later pairs straddle each emitter's
  // stop time.
  for (ref::Time t : {ref::Time{401}, ref::Time{519}, ref::Time{520}, ref::Time{600}, ref::Time{601}, ref::Time{900},
                      ref::Time{901}, ref::Time{1000}, ref::Time{1001}}) {
    w.at(t);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      EXPECT_EQ(w.host().emitting(ids[i]), t >= 520 && t <= emitters[i].last) << emitters[i].file << " at " << t;
    }
  }
  // The stage root can hold objects besides these emitters, so its children are filtered down to
  // the known ids while keeping their order. The clock is at 1001 here, so this also shows that an
  // emitter stays attached after it stops spraying.
  std::vector<ObjId> on_stage;
  for (ObjId id : w.host().children(w.host().stage_root())) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) on_stage.push_back(id);
  }
  EXPECT_EQ(on_stage, ids) << "attached in the order created";
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    EXPECT_EQ(w.p(ids[i], "posx"), emitters[i].x) << emitters[i].file;
    EXPECT_EQ(w.p(ids[i], "posy"), c.src_y) << emitters[i].file;
    EXPECT_EQ(w.p(ids[i], "layer"), 4) << emitters[i].file;
  }
}

// Delivery goes by time, not by posting: zhendong is posted after hit but arrives first, at 750
// against 800. Hit and effect share 800 and arrive in the order posted, so swapping those two
// posts would change what is delivered.
TEST_P(Beam022, ShakeComesBeforeTheHitAndTheHitBeforeTheBurst) {
  w.at(2500);
  // The effect is placed at the target's x but at the launch height, 330 rather than 350, and
  // carries a flag of 1 when facing -x.
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{
                "begin@0",
                "zhendong@750(1)",
                "hit@800",
                fmt::format("effect@800({},{},0.8,effect/eff_bo_03,{},1,1,1)", c.dst_x, c.src_y, right() ? 1 : 0),
                "end@2000",
            }));
  EXPECT_EQ(timeline(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0", "hit@800", "zhendong@750", "effect@800", "end@2000"}));
}

// The six calls expected for one emitter, written in the short form launch_calls produces. The
// height is fixed at 330, so this fits only launches from that height.
std::vector<std::string> emitter_calls(const std::string& file, double x, int bind) {
  return {"create partical",
          "load " + file,
          fmt::format("{}.posx = {}", file, x),
          fmt::format("{}.posy = 330", file),
          fmt::format("attach {} to stage at 520 layer 4", file),
          fmt::format("bind shoot to {} at {}", file, bind)};
}

// Pins the whole call sequence for one side, so reordering creation, property sets or binds fails
// here even when the picture is the same. The x values follow from a launch at 590 facing -x: 580
// is 10 ahead, 605 is 15 behind and 565 is 25 ahead. launch_calls leaves out key adds, so changed
// key values have to be caught by the tests above.
TEST(Beam022Calls, HostCallsInOrderFacingMinusX) {
  World w(facing(-1, 590, 250));
  const InstanceId inst = w.launch("skill/skill_022", 590, 330, 250, 350, 0.8);
  const std::string head = "pohuaiguangxian3", body = "pohuaiguangxian4", end = "pohuaiguangxian1";
  std::vector<std::string> expected = {
      "post begin at 0", "my_skill_root", "root.posx = 0", "root.posy = 0", "scene_hero_launch_get_bool_side",
      "scene_hero_launch_get_side",
      // charge animation
      "create animation", "load skill_49 -1 1", "skill_49.posx = 580", "skill_49.posy = 330", "skill_49.scalex = 1.5",
      "skill_49.scaley = 1.5", "skill_49.life = 600", "attach skill_49 to root at 0 layer 2",
      // beam head, anchored by its right edge 15 px behind the launch point
      "create changeimage", "load pohuaiguangxian3 -1 pohuaiguangxian5 -1", head + " width?", head + ".posx = 605",
      head + ".posy = 330", head + ".visible = 0", head + " height?", head + ".gravityx = 128", head + ".gravityy = 48",
      head + ".centery = 48", head + ".centerx = 128", head + ".mirror = 1", "bind visible to " + head + " at 0",
      "bind scaley,scalex,alpha to " + head + " at 0", "attach " + head + " to root at 550 layer 4",
      // beam body
      "create imageex", "load pohuaiguangxian4 -1 0 1", body + ".posx = 565", body + ".posy = 330",
      body + ".mirror = 1", body + " height?", body + ".gravityy = 24", body + ".centery = 24",
      "attach " + body + " to root at 550 layer 0", "bind length to " + body + " at 550",
      "bind scaley to " + body + " at 0",
      // impact end
      "create image", "load pohuaiguangxian1 -1", end + ".posx = 590", end + ".posy = 330", end + ".visible = 0",
      end + " height?", end + " width?", end + ".gravityy = 48", end + ".gravityx = 48", end + ".centery = 48",
      end + ".centerx = 48", "bind visible to " + end + " at 0", "attach " + end + " to root at 550 layer 1",
      "bind posx to " + end + " at 550", "bind scaley,scalex to " + end + " at 550",
      // messages, then the muzzle emitters on the stage root
      "post hit at 800", "post zhendong at 750", "post effect at 800", "post end at 2000", "mgr_root"};
  // The list must follow the script's creation order, since the result is compared element by
  // element. The last emitter is bound at 401 and the others at 501.
  for (const auto& e : {emitter_calls("partical/par_bo2_shoot_right.xml", 580, 501),
                        emitter_calls("partical/par_bo2_shoot_shu_right.xml", 580, 501),
                        emitter_calls("partical/par_bo2_shoot_circle.xml", 590, 501),
                        emitter_calls("partical/par_bo2_shoot_circle1.xml", 590, 501),
                        emitter_calls("partical/par_bo2_shoot360.xml", 580, 401)}) {
    expected.insert(expected.end(), e.begin(), e.end());
  }
  EXPECT_EQ(launch_calls(w, inst), expected);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sides, Beam022, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

// The target stands at 275, which is also where the body starts (250 + 25), so L is 0. The length
// must stay exactly 0 during and after the growth, and the messages must still arrive at their
// usual times.
TEST(Beam022Edge, HurtPointLevelWithTheBodysStartGivesNoLength) {
  World w(facing(1, 250, 275));
  const InstanceId inst = w.launch("skill/skill_022", 250, 330, 275, 350, 0.8);
  const ObjId body = made(w, inst, "pohuaiguangxian4");
  for (ref::Time t : {ref::Time{650}, ref::Time{750}, ref::Time{1000}}) {
    w.at(t);
    EXPECT_EQ(w.p(body, "length"), 0) << "at " << t;
  }
  w.at(2500);
  EXPECT_EQ(timeline(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "zhendong@750", "hit@800", "effect@800", "end@2000"}));
}

// The other members, each launched at scale 0.8 from (250, 330) at
// (590, 350) facing +x (L = 315), or from (590, 330) at (250, 350) facing -x.
struct Member {
  std::string name{};
  // Skill to launch. Two rows may share a key, as the two facings of skill_087 do, so name is what
  // tells rows apart.
  std::string key{};
  int side = 1;
  std::vector<std::string> created{};  // first content of each object, in order
  double charge_x = 0;                 // when there is a charge animation
  double head_edge = 0;                // the head's anchored edge at 550
  // Scale the parts are expected to show, not the one passed in: the test launches every row at
  // 0.8, and skill_045 doubles that to 1.6.
  double k = 0.8;
  // Pairs of time and expected body length. Times must ascend, because the test walks them with
  // one forward-moving cursor. In the skill_027 row the beam holds 315 until 900 and then grows on
  // to 615 at 1100, so 1000 is the midpoint, 465.
  std::vector<std::pair<ref::Time, double>> length{};
  double thickness_1000 = 0;  // thickness at the 1000 key, bound at 0
  double end_scalex_1400 = 0;
  // Position of the explosion object, left empty for skills without one.
  std::optional<std::pair<double, double>> explosion{};
  std::vector<std::string> messages{};  // in delivery order
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.key; }

const std::vector<std::string> par_bo2_files = {"partical/par_bo2_shoot.xml", "partical/par_bo2_shoot_shu.xml",
                                                "partical/par_bo2_shoot_circle.xml",
                                                "partical/par_bo2_shoot_circle1.xml", "partical/par_bo2_shoot360.xml"};

// Takes its first list by value, so appending changes a copy and the shared lists stay intact. The
// lists it reads are defined above the table, because globals in one source file are initialised
// from top to bottom.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Head, body, impact end: the table test picks these parts by position, so this order has to match
// the order of creation.
const std::vector<std::string> beam_images = {"pohuaiguangxian3", "pohuaiguangxian4", "pohuaiguangxian1"};
// The end pulse at 1400 (850 ms in): two thirds of the way from 3.1 to 0 left.
const double end_1400 = 3.1 * (150.0 - 50.0) / 150.0;

// Designated initialisers must follow the field order of Member; a field left out keeps its
// default, so a row without charge_x simply has no charge animation to check. With a launch x of
// 250 the common values are 260 for the charge and 235 for the head's edge.
const Member members[] = {
    {.name = "skill_027",
     .key = "skill/skill_027",
     .created = join(beam_images, par_bo2_files),
     .head_edge = 235,
     .length = {{750, 315}, {900, 315}, {1000, 465}, {1100, 615}, {1500, 615}},
     .thickness_1000 = 1.0 * 0.8,
     .end_scalex_1400 = end_1400 * 0.8,
     .messages = {"begin@0", "effect@600(250,330,0.8,halo2,0,1,1,1)", "effect@800(590,330,0.8,halo2hit,0,1.5,1.5,1)",
                  "hit@800", "zhendong@800(1)", "effect@800(590,330,0.8,effect/eff_bo_01,0,1,1,1)", "end@1600"}},
    {.name = "skill_045",
     .key = "skill/skill_045",
     .created = join(beam_images, par_bo2_files),
     .head_edge = 235,
     .k = 1.6,
     .length = {{650, 157.5}, {750, 315}, {1500, 315}},
     .thickness_1000 = 3.2,
     .end_scalex_1400 = 0,
     .messages = {"begin@0", "effect@600(250,330,1.6,halo2,0,1,1,1)", "effect@800(590,330,1.6,halo2hit,0,1.5,1.5,1)",
                  "hit@800", "zhendong@800(3)", "effect@800(590,330,1.6,effect/eff_bo_03,0,1,1,1)", "end@1600"}},
    {.name = "skill_049",
     .key = "skill/skill_049",
     .created = join(join({"skill_49"}, beam_images), par_bo2_files),
     .charge_x = 260,
     .head_edge = 235,
     .length = {{750, 315}, {850, 315}, {1100, 465}, {1350, 615}},
     .thickness_1000 = 1.0 * 0.8,
     .end_scalex_1400 = end_1400 * 0.8,
     .messages = {"begin@0", "effect@800(590,330,0.8,halo2hit,0,1.5,1.5,1)", "hit@800", "zhendong@800(3)",
                  "effect@800(590,330,0.8,effect/eff_bo_03,0,1,1,1)", "end@2500"}},
    {.name = "skill_066",
     .key = "skill/skill_066",
     .created = join(join({"skill_49"}, beam_images), join({"skill_29"}, par_bo2_files)),
     .charge_x = 260,
     .head_edge = 235,
     .length = {{750, 315}, {1500, 315}},
     .thickness_1000 = 1.0 * 0.8,
     .end_scalex_1400 = end_1400 * 0.8,
     .explosion = {{590, 370}},
     .messages = {"begin@0", "zhendong@700(3)", "effect@700(590,300,0.6,halo2hit,0,1,1,1)", "hit@800",
                  "effect@800(590,250,0.8,effect/eff_bo_03,0,1,1,1)", "end@2300"}},
    {.name = "skill_087_plus_x",
     .key = "skill/skill_087",
     .created = {"skill_87", "green3", "green6", "green5", "skill_29", "partical/par_bo2_shoot_green.xml",
                 "partical/par_bo2_shoot_shu_green.xml", "partical/par_bo2_shoot_circle_green.xml",
                 "partical/par_bo2_shoot_circle1_green.xml", "partical/par_bo2_shoot360_green.xml"},
     .charge_x = 260,
     .head_edge = 235,
     .length = {{750, 315}, {1500, 315}},
     .thickness_1000 = 1.0 * 0.8,
     .end_scalex_1400 = end_1400 * 0.8,
     .explosion = {{590, 550}},
     .messages = {"begin@0", "zhendong@700(3)", "effect@700(590,330,0.6,halo_g,0,1,1,1)", "hit@800",
                  "effect@800(590,330,0.8,effect/eff_bo_06,0,1,1,1)", "end@2300"}},
    // Facing -x the caster's side moves 45 px: the launch x is 545, L = 270.
    {.name = "skill_087_minus_x",
     .key = "skill/skill_087",
     .side = -1,
     .created = {"skill_87", "green3", "green6", "green5", "skill_29", "partical/par_bo2_shoot_right_green.xml",
                 "partical/par_bo2_shoot_shu_right_green.xml", "partical/par_bo2_shoot_circle_green.xml",
                 "partical/par_bo2_shoot_circle1_green.xml", "partical/par_bo2_shoot360_green.xml"},
     .charge_x = 535,
     .head_edge = 560,
     .length = {{650, 135}, {750, 270}, {1500, 270}},
     .thickness_1000 = 1.0 * 0.8,
     .end_scalex_1400 = end_1400 * 0.8,
     .explosion = {{250, 550}},
     .messages = {"begin@0", "zhendong@700(3)", "effect@700(250,330,0.6,halo_g,0,1,1,1)", "hit@800",
                  "effect@800(250,330,0.8,effect/eff_bo_06,1,1,1,1)", "end@2300"}},
};

class StageMembers : public ::testing::TestWithParam<Member> {};

// One set of checks serves rows with and without a charge animation or explosion. Time only moves
// forwards through the test, so the length checks are interleaved with those at 1000 and 1400.
TEST_P(StageMembers, DifferFromSkill022AsTheirRowSays) {
  const Member& m = GetParam();
  const double src_x = m.side > 0 ? 250 : 590, dst_x = m.side > 0 ? 590 : 250;
  World w(facing(m.side, src_x, dst_x));
  const InstanceId inst = w.launch(m.key, src_x, 330, dst_x, 350, 0.8);
  EXPECT_EQ(contents(w, inst), m.created);
  const auto objs = w.created_by(inst);
  // A leading "skill_" content marks a charge animation, which shifts the three beam parts one
  // place along in creation order. Only the first entry is tested, because skill_29 further down a
  // list is the explosion.
  const bool charged = m.created.front().starts_with("skill_");
  const ObjId head = objs[charged ? 1 : 0], body = objs[charged ? 2 : 1], end = objs[charged ? 3 : 2];
  const ObjId root = w.host().instance(inst).root;

  w.at(0);
  if (charged) {
    EXPECT_EQ(w.p(objs[0], "posx"), m.charge_x);
    EXPECT_EQ(w.p(objs[0], "scalex"), 1.5);
  }
  w.at(550);
  const ref::Box h = w.host().box(head);
  // The anchored edge is the rear one: left when facing +x, right when facing -x.
  EXPECT_NEAR(m.side > 0 ? h.left : h.right, m.head_edge, eps);
  EXPECT_NEAR(h.right - h.left, 128 * 1.35 * m.k, eps);
  // Facing -x, the launch x is recovered from the head's edge, since skill_087 moves it away from
  // the 590 passed in: 560 - 15 = 545. The body then starts at 560 - 40 = 520, which is 25 px
  // ahead of 545.
  EXPECT_NEAR(w.p(end, "posx"), m.side > 0 ? 250 : m.head_edge - 15, eps) << "impact end starts at the launch x";
  EXPECT_NEAR(w.p(body, "posx"), m.side > 0 ? 275 : m.head_edge - 40, eps) << "body starts 25 px ahead";
  // Captured by reference and shared by the three calls below, so each call resumes at the first
  // length not yet checked. For skill_027 the first call covers 750, 900 and 1000, the second 1100
  // and the third 1500.
  std::size_t next = 0;
  auto lengths_until = [&](ref::Time until) {
    for (; next < m.length.size() && m.length[next].first <= until; ++next) {
      w.at(m.length[next].first);
      EXPECT_NEAR(w.p(body, "length"), m.length[next].second, eps) << "length at " << m.length[next].first;
    }
  };
  lengths_until(1000);
  // Still needed after the call above, which leaves the clock at the last length key it checked,
  // such as 750 for skill_066.
  w.at(1000);
  EXPECT_NEAR(w.p(body, "scaley"), m.thickness_1000, eps);
  lengths_until(1400);
  w.at(1400);
  EXPECT_NEAR(w.p(end, "scalex"), m.end_scalex_1400, eps);
  // 1400 is 50 ms into the 150 ms swing from +10 to -6, so the offset is 10 - 16 / 3, about +4.67.
  // This holds even for skill_045, whose end has already shrunk to 0 by then.
  EXPECT_NEAR(w.p(end, "posx"), dst_x + 10 - 16 * (50.0 / 150), eps) << "the jitter still runs";
  lengths_until(3000);
  if (m.explosion) {
    // Index 4 counts the charge animation and the three beam parts first. It fits the rows that
    // have an explosion because each of them also has a charge animation; without one the index
    // would be 3.
    const ObjId boom = objs[4];
    EXPECT_EQ(w.host().info(boom).attached_at, 800);
    EXPECT_EQ(w.host().info(boom).parent, root);
    EXPECT_EQ(w.p(boom, "layer"), 2);
    EXPECT_EQ(w.p(boom, "posx"), m.explosion->first);
    EXPECT_EQ(w.p(boom, "posy"), m.explosion->second);
    EXPECT_EQ(w.p(boom, "scalex"), 2);
  }
  // Past the latest end message in the table, 2500 for skill_049, so the full delivery list is in
  // before it is compared, arguments and order included.
  w.at(3000);
  EXPECT_EQ(described(w.delivered_from(inst)), m.messages);
}

// Uses name rather than key, because a key contains a slash, which GoogleTest does not allow in a
// parameter name, and skill_087 appears twice.
INSTANTIATE_TEST_SUITE_P(Rows, StageMembers, ::testing::ValuesIn(members),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bfx::test
