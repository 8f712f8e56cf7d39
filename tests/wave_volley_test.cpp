// The wave volleys: 21 wave units at drawn points beside the caster and drawn
// moments in the first second, each growing on its way to the target and
// shrinking to nothing there; skill_005 in depth, skill_080 by a table of
// what differs.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Tolerance for the flight stations, some of which are midpoints of drawn doubles; parameters set
// once are compared exactly.
constexpr double eps = 1e-9;

// What the members differ in, as their Part gives it.
struct Member {
  const char* key;
  const char* charge;
  const char* wave;
  // Upper bound of the ox draw; the lower bound is 0 for both skills.
  double ox_high;
  double charge_shift;  // the charge animation stands S*charge_shift*wc left of its point
  double from_shift;    // the wave starts S*from_shift*wc left of (src_x + ox, src_y + oy)
  double to_shift;      // the vanish x is (1 - S)*to_shift*ww short of dst_x
  ref::Time arrival;    // ms from the wave's showing up to its arrival key
  const char* ring;
  // Whether two hurt emitters are made after the ring. It is true for skill_005 alone, so the
  // tests also use it to pick which message list to expect.
  bool hurt_emitters;
};

const Member skill_005{"skill/skill_005", "skill_62_1", "skill_62_2", 10, 1, 1, 0.5, 400,
                       "partical/par_blue_quan.xml", true};
// On side -1 the charge shifts left by 0.5 * 120 = 60 and the wave not at all; on side +1 the wave
// vanishes 160 short of dst_x.
const Member skill_080{"skill/skill_080", "skill_zerim_1", "skill_zerim_2", 30, 0.5, 0, 1, 300,
                       "partical/par_kasterm_quan.xml", false};

// One launch of one skill. The scale goes into the launch but into no expected value, so these
// tests also hold that positions, wave sizes and effects don't follow it.
struct Case {
  const char* name;
  const Member* member;
  int side;
  double src_x, src_y, dst_x, dst_y;
  double scale;
};

// Side and scale are crossed between the two skills, so each skill runs on both sides and at both
// scales without doubling the table.
const Case cases[] = {
    {"skill_005_plus_x_near", &skill_005, 1, 240, 320, 600, 260, 0.8},
    {"skill_005_minus_x_far", &skill_005, -1, 560, 320, 200, 260, 0.5},
    {"skill_080_plus_x_far", &skill_080, 1, 240, 320, 600, 260, 0.5},
    {"skill_080_minus_x_near", &skill_080, -1, 560, 320, 200, 260, 0.8},
};

// gtest finds this by argument-dependent lookup, so it has to stay in Case's namespace; without it
// a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A unit's draws.
struct Draw {
  double ox, oy, t, k0, kA;
};

// Charge animations 120 px wide, waves 160 px wide.
nlohmann::json sizes() {
  // Both skills' animations go into one catalogue, so the same sizes serve whichever member a case
  // names.
  nlohmann::json a = nlohmann::json::object();
  for (const char* key : {"skill_62_1", "skill_zerim_1"}) {
    a[key] = {{"w", 120}, {"h", 100}, {"play_ms", 300}, {"origin", {0, 50}}};
  }
  for (const char* key : {"skill_62_2", "skill_zerim_2"}) {
    a[key] = {{"w", 160}, {"h", 80}, {"play_ms", 200}, {"origin", {0, 40}}};
  }
  return {{"animations", a}};
}
// The two widths from sizes(), repeated for the expected positions. Change them together, or the
// expectations that hold a width term will be off.
constexpr double wc = 120, ww = 160;

// Launches the case's skill in the constructor with its random numbers fixed in advance, so a test
// has only to move the clock and compare. The charges and waves lists are indexed by unit, in step
// with draws.
class Volley : public testing::TestWithParam<Case> {
 protected:
  // Members are initialised in the order they are declared, not the order written here: options()
  // reads c and m and fills draws, so those three must stay declared above w.
  Volley() : c(GetParam()), m(*c.member), S(c.side > 0 ? 0 : 1), w(options()) {
    inst = w.launch(m.key, c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
    charges = w.created_by(inst, m.charge);
    waves = w.created_by(inst, m.wave);
  }
  WorldOptions options() {
    // The first three units drawn; the other 18 all start at 500.
    draws = {{m.ox_high, -50, 0, 0.8, 2.1}, {0, 50, 1000, 1.1, 1.1}, {5, 20, 300, 1.0, 1.5}};
    while (draws.size() < 21) draws.push_back({0, 0, 500, 1.0, 2.0});
    WorldOptions o = facing(c.side, c.src_x, c.dst_x);
    o.skills[1] = {.launch_action = 0, .bear_action = 1, .attack_x = 0, .attack_y = 0, .script = ""};
    // Flattens the draws to 21 * 5 = 105 numbers in the order the script asks for them: ox, oy, t,
    // k0, kA. Another order would hand, say, a moment to a scale.
    for (const Draw& d : draws) o.random.insert(o.random.end(), {d.ox, d.oy, d.t, d.k0, d.kA});
    o.catalogue = sizes();
    return o;
  }

  // The wave's flight keys of unit i, in stage coordinates.
  double start_x(const Draw& d) const { return c.src_x + d.ox - S * m.from_shift * wc; }
  // The width term counts on side +1 alone: skill_005 ends at 600 - 0.5 * 160 = 520 and skill_080
  // at 600 - 160 = 440, while on side -1 both end on dst_x = 200.
  double vanish_x() const { return c.dst_x - (1 - S) * m.to_shift * ww; }

  Case c;
  const Member& m;
  // The side as a 0 or 1 factor: S switches on the terms of side -1 and 1 - S those of side +1. It
  // is also the expected "mirror" value.
  int S;
  std::vector<Draw> draws;
  World w;
  InstanceId inst = 0;
  std::vector<ObjId> charges, waves;
};

TEST_P(Volley, EachUnitDrawsItsFiveNumbersBeforeItsObjects) {
  ASSERT_EQ(charges.size(), 21u);
  ASSERT_EQ(waves.size(), 21u);
  // The bounds of every draw, and the draws of unit 1 before its objects.
  std::vector<std::string> sequence;
  // Keeps just the draws and creations of this instance, so their interleaving can be compared as
  // one list. Whole doubles print without a decimal point, as in "draw 0,1000".
  for (const nlohmann::json& j : calls_of(w.host(), inst)) {
    if (j["fn"] == "script_random") {
      sequence.push_back(fmt::format("draw {},{}", j["args"][0].get<double>(), j["args"][1].get<double>()));
    } else if (j["fn"] == "api_scene_obj_create") {
      sequence.push_back("create");
    }
  }
  std::vector<std::string> unit{fmt::format("draw 0,{}", m.ox_high), "draw -50,50", "draw 0,1000",
                                "draw 0.8,1.1", "draw 1.1,2.1", "create", "create"};
  std::vector<std::string> expected;
  // Seven entries a unit make 147; the ring brings skill_080 to 148, and the two hurt emitters
  // bring skill_005 to 150.
  for (int i = 0; i < 21; ++i) expected.insert(expected.end(), unit.begin(), unit.end());
  expected.push_back("create");  // the ring emitter
  if (m.hurt_emitters) expected.insert(expected.end(), {"create", "create"});
  EXPECT_EQ(sequence, expected);
}

TEST_P(Volley, ChargeAnimationsStandByTheLaunchPointAtTheirDrawnMoments) {
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), c.src_x);
  EXPECT_EQ(w.p(root, "posy"), c.src_y);
  // The parameters are set at launch, so they can be read at 0 although units 1 and 2 are not
  // attached until 1000 and 300.
  for (std::size_t i = 0; i < 3; ++i) {
    const Draw& d = draws[i];
    const ObjId charge = charges[i];
    // Relative to the root, which stands at the launch point. For unit 0 on side -1 that is 10 -
    // 120 = -110 with skill_005 and 30 - 60 = -30 with skill_080.
    EXPECT_EQ(w.p(charge, "posx"), d.ox - S * m.charge_shift * wc) << i;
    EXPECT_EQ(w.p(charge, "posy"), d.oy) << i;
    EXPECT_EQ(w.p(charge, "scalex"), d.k0) << i;
    EXPECT_EQ(w.p(charge, "scaley"), d.k0) << i;
    EXPECT_EQ(w.p(charge, "mirror"), S) << i;
    EXPECT_EQ(w.p(charge, "life"), -1) << i;
    for (const char* p : {"gravityx", "gravityy", "centerx", "centery", "abs"}) EXPECT_EQ(w.p(charge, p), 0) << p;
  }
  // Unit 0 shows its charge at 0, unit 2 at 300, unit 1 at 1000.
  for (const auto& [t, i] : std::vector<std::pair<ref::Time, std::size_t>>{{0, 0}, {300, 2}, {1000, 1}}) {
    // Unit 0 shows at 0, so there is no earlier millisecond to look at.
    if (t > 0) {
      w.at(t - 1);
      EXPECT_FALSE(w.host().present(charges[i])) << i;
    }
    w.at(t);
    EXPECT_TRUE(w.host().shown(charges[i])) << i;
    EXPECT_EQ(w.host().info(charges[i]).parent, root) << i;
    EXPECT_EQ(w.p(charges[i], "layer"), 2) << i;
    EXPECT_EQ(w.host().drawn_mirrored(charges[i]), S == 1) << i;
  }
}

TEST_P(Volley, WavesGrowOnTheWayAndShrinkToNothingAtTheTarget) {
  const ObjId root = w.host().instance(inst).root;
  const ref::Time tA = m.arrival;
  // What one wave should look like at one moment. A negative s marks a wave that must be absent; 0
  // can't serve for that, since a vanished wave stays present at scale 0.
  struct Station {
    ref::Time t;
    std::size_t unit;
    double x, y, s;
  };
  std::vector<Station> stations;
  for (std::size_t i = 0; i < 3; ++i) {
    const Draw& d = draws[i];
    // The wave follows its charge by 200 ms.
    const ref::Time shows = static_cast<ref::Time>(d.t) + 200;
    // The arrival key lies 20 left of and 20 above the vanish point on both sides. Unit 0 of
    // skill_005 on side +1 goes from (250, 270) at 200 through (375, 230) at 400 to (500, 190) at
    // 600, then shrinks to nothing at (520, 210) by 650.
    const double ax = vanish_x() - 20, ay = c.dst_y - 20 + d.oy;
    stations.insert(stations.end(), {
        {shows - 1, i, -1, -1, -1},  // not attached yet
        {shows, i, start_x(d), c.src_y + d.oy, d.k0},
        {shows + tA / 2, i, (start_x(d) + ax) / 2, (c.src_y + d.oy + ay) / 2, (d.k0 + d.kA) / 2},
        {shows + tA, i, ax, ay, d.kA},
        {shows + tA + 25, i, ax + 10, ay + 10, d.kA / 2},
        {shows + tA + 50, i, vanish_x(), c.dst_y + d.oy, 0},
        {4000, i, vanish_x(), c.dst_y + d.oy, 0},  // it stays, invisible
    });
  }
  // The units overlap in time, and unit 0's last station at 4000 was added before unit 1's first
  // at 1199. Sorting lets one world be stepped forward through them all.
  std::stable_sort(stations.begin(), stations.end(), [](const Station& a, const Station& b) { return a.t < b.t; });
  for (const Station& s : stations) {
    w.at(s.t);
    const ObjId wave = waves[s.unit];
    if (s.s < 0) {
      EXPECT_FALSE(w.host().present(wave)) << s.unit << " at " << s.t;
      continue;
    }
    EXPECT_TRUE(w.host().present(wave)) << s.unit << " at " << s.t;
    EXPECT_NEAR(w.p(wave, "posx"), s.x, eps) << s.unit << " at " << s.t;
    EXPECT_NEAR(w.p(wave, "posy"), s.y, eps) << s.unit << " at " << s.t;
    EXPECT_NEAR(w.p(wave, "scalex"), s.s, eps) << s.unit << " at " << s.t;
    EXPECT_NEAR(w.p(wave, "scaley"), s.s, eps) << s.unit << " at " << s.t;
  }
  for (std::size_t i = 0; i < waves.size(); ++i) {
    // With "abs" at 1 the wave's position is in stage coordinates although its parent is the root,
    // which is why its stations start from src_x while the charge's posx does not.
    EXPECT_EQ(w.p(waves[i], "abs"), 1) << i;
    EXPECT_EQ(w.p(waves[i], "layer"), 3) << i;
    EXPECT_EQ(w.p(waves[i], "mirror"), S) << i;
    EXPECT_EQ(w.host().info(waves[i]).parent, root) << i;
  }
}

// The first unit, call by call: its five draws, its charge animation with
// "mirror" before "life", its wave with "life" before "mirror", the flight
// bound right after the wave's attachment.
TEST_P(Volley, OneUnitCallByCall) {
  // Unit 0 has its moment at 0, so its charge is attached at 0 and its wave at 200. The wave gets
  // no scale or position of its own before the attachment; those come from the bound flight.
  const Draw& d = draws[0];
  const std::vector<std::string> calls = launch_calls(w, inst);
  ASSERT_GE(calls.size(), 37u);
  auto n = [](double v) { return fmt::format("{}", v); };
  const std::string mirror = n(S);
  const std::vector<std::string> expected{
      "scene_hero_launch_get_bool_side",
      "script_random", "script_random", "script_random", "script_random", "script_random",
      "create animation",
      fmt::format("load {} 1 1", m.charge),
      fmt::format("{} width?", m.charge),
      fmt::format("{}.posx = {}", m.charge, d.ox - S * m.charge_shift * wc),
      fmt::format("{}.posy = {}", m.charge, d.oy),
      fmt::format("{}.gravityx = 0", m.charge),
      fmt::format("{}.gravityy = 0", m.charge),
      fmt::format("{}.centerx = 0", m.charge),
      fmt::format("{}.centery = 0", m.charge),
      fmt::format("{}.scalex = {}", m.charge, d.k0),
      fmt::format("{}.scaley = {}", m.charge, d.k0),
      fmt::format("{}.mirror = {}", m.charge, mirror),
      fmt::format("{}.life = -1", m.charge),
      fmt::format("attach {} to root at 0 layer 2", m.charge),
      "create animation",
      fmt::format("load {} -1 1", m.wave),
      fmt::format("{} width?", m.wave),
      fmt::format("{}.abs = 1", m.wave),
      fmt::format("{}.gravityx = 0", m.wave),
      fmt::format("{}.gravityy = 0", m.wave),
      fmt::format("{}.centerx = 0", m.wave),
      fmt::format("{}.centery = 0", m.wave),
      fmt::format("{}.life = -1", m.wave),
      fmt::format("{}.mirror = {}", m.wave, mirror),
      fmt::format("attach {} to root at 200 layer 3", m.wave),
      fmt::format("bind posx,posy,scalex,scaley to {} at 200", m.wave),
  };
  // Skips the four calls made before the first unit and compares the next 32. The size assertion
  // above keeps both iterators in range.
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 4, calls.begin() + 4 + static_cast<long>(expected.size())),
            expected);
}

// Units with the same moment show up together, the later made in front.
TEST_P(Volley, UnitsOfOneMomentDrawInTheOrderTheyWereMade) {
  // Units 3 to 20 drew 500, so their 18 waves appear at 500 + 200 = 700. The list is in creation
  // order, and drawn() must give it back unchanged.
  w.at(700);
  const std::vector<ObjId> together(waves.begin() + 3, waves.end());
  EXPECT_EQ(w.drawn(together), together);
}

TEST_P(Volley, RingAndHurtEmittersSprayAtTheHurtPointFrom700) {
  struct Emitter {
    std::string file;
    int layer;
    ref::Time last;  // last ms of spraying
  };
  std::vector<Emitter> emitters{{m.ring, 0, 1699}};
  if (m.hurt_emitters) {
    emitters.push_back({"partical/hurt_blue_circle.xml", 4, 1299});
    emitters.push_back({"partical/hurt_blue_circle1.xml", 4, 1299});
  }
  // The hurt emitters must be absent for skill_080, which the loops below would not notice, as
  // they look just at the emitters listed.
  EXPECT_EQ(w.created_by(inst, "partical/hurt_blue_circle.xml").size(), m.hurt_emitters ? 1u : 0u);
  std::vector<ObjId> ids;
  for (const Emitter& e : emitters) ids.push_back(w.one(inst, e.file));
  // The first and last millisecond of spraying and their outer neighbours: the ring sprays for
  // 1000 ms from 700, the hurt emitters for 600.
  for (ref::Time t : {699, 700, 1299, 1300, 1699, 1700}) {
    w.at(t);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(w.host().emitting(ids[i]), t >= 700 && t <= emitters[i].last) << emitters[i].file << " at " << t;
    }
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(w.p(ids[i], "posx"), c.dst_x) << emitters[i].file;
    EXPECT_EQ(w.p(ids[i], "posy"), c.dst_y) << emitters[i].file;
    EXPECT_EQ(w.p(ids[i], "layer"), emitters[i].layer) << emitters[i].file;
    // Emitters hang on the stage root, so the hurt point is their position as it stands, with no
    // launch point taken off.
    EXPECT_EQ(w.host().info(ids[i]).parent, w.host().stage_root()) << emitters[i].file;
  }
}

TEST_P(Volley, PulsesOfEffectsAndShakesInTheirOwnOrder) {
  // Late enough for the end message at 3000 to have been delivered.
  w.at(3500);
  const double x = c.dst_x, y = c.dst_y;
  // Offsets and sizes are written as plain numbers, so the first burst is 20 left of the hurt
  // point on both sides and at both scales.
  auto fx = [](ref::Time t, double px, double py, double s, std::string_view key) {
    return fmt::format("effect@{}({},{},{},{},0,1,1,1)", t, px, py, s, key);
  };
  std::vector<std::string> expected;
  if (m.hurt_emitters) {
    expected = {"begin@0",
                fx(700, x - 20, y, 0.6, "effect/eff_bo_05"),
                fx(700, x, y, 0.6, "halo2hit"),
                "zhendong@700(1)",
                fx(1000, x, y + 10, 1, "effect/eff_bo_05"),
                fx(1000, x, y, 0.6, "halo2hit"),
                "zhendong@1000(1)",
                "hit@1200",
                fx(1500, x, y + 5, 1.2, "effect/eff_bo_05"),
                "zhendong@1500(1)",
                fx(1500, x, y, 0.8, "halo2hit"),
                "end@3000"};
  } else {
    expected = {"begin@0",
                "zhendong@600(3)",
                fx(700, x - 20, y, 0.6, "effect/eff_bo_06"),
                fx(700, x, y, 0.6, "halo2hit"),
                "zhendong@900(3)",
                fx(1000, x, y + 10, 1, "effect/eff_bo_06"),
                fx(1000, x, y, 0.6, "halo2hit"),
                "zhendong@1400(3)",
                fx(1500, x, y + 5, 1.2, "effect/eff_bo_06"),
                fx(1500, x, y, 0.8, "halo2hit"),
                "hit@1500",
                "end@3000"};
  }
  EXPECT_EQ(described(w.delivered_from(inst)), expected);
  // At 1500 skill_005 bursts, shakes, then rings; skill_080 bursts, rings,
  // then hits.
  const std::string burst = m.hurt_emitters ? "effect effect/eff_bo_05" : "effect effect/eff_bo_06";
  EXPECT_EQ(events_at(w, inst, 1500),
            (m.hurt_emitters ? std::vector<std::string>{burst, "zhendong", "effect halo2hit"}
                             : std::vector<std::string>{burst, "effect halo2hit", "hit"}));
  // A diagnostic from the host fails the test even when the messages match.
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << d.key << " " << d.call << ": " << d.text;
}

INSTANTIATE_TEST_SUITE_P(Members, Volley, testing::ValuesIn(cases), [](const auto& i) { return i.param.name; });

// Widths of 0 remove the width terms: the charge animations stand on
// (src_x + ox, src_y + oy) and every wave vanishes on dst_x, for both sides.
TEST(Volley, WithoutSizesTheWidthTermsVanish) {
  for (int side : {1, -1}) {
    WorldOptions o = facing(side, 240, 600);
    o.catalogue = {{"animations",
                    {{"skill_62_1", {{"w", 0}, {"h", 0}, {"play_ms", 300}, {"origin", {0, 0}}}},
                     {"skill_62_2", {{"w", 0}, {"h", 0}, {"play_ms", 200}, {"origin", {0, 0}}}}}}};
    // Every unit draws the same numbers, so front() can stand for any of them. Both sides use the
    // same launch and hurt points, so they must agree on each value.
    for (int i = 0; i < 21; ++i) o.random.insert(o.random.end(), {7, -10, 100, 1.0, 2.0});
    World w(o);
    const InstanceId inst = w.launch("skill/skill_005", 240, 320, 600, 260, 0.8);
    const ObjId charge = w.created_by(inst, "skill_62_1").front();
    const ObjId wave = w.created_by(inst, "skill_62_2").front();
    w.at(300);
    EXPECT_EQ(w.p(charge, "posx"), 7) << side;
    // The wave shows at 100 + 200 = 300 on x = 240 + 7. It arrives 400 ms later and vanishes at
    // 750 on (600, 260 - 10).
    EXPECT_EQ(w.p(wave, "posx"), 247) << side;
    w.at(750);
    EXPECT_EQ(w.p(wave, "posx"), 600) << side;
    EXPECT_EQ(w.p(wave, "posy"), 250) << side;
  }
}

}  // namespace
}  // namespace bfx::test
