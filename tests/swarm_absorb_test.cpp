// The target swarm (skill_028) and the absorb (skill_063): gather blocks
// that close in on a point 100 px above the target and on the caster.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/beam_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

constexpr double eps = 1e-9;

// A mote's draws: offsets, scale, attach time.
struct Draw {
  double x, y, s, t;
};

// (x, y, s, t) for the first motes of each set, then `fill` for the rest.
std::vector<double> draws(std::initializer_list<Draw> near, Draw near_fill, std::initializer_list<Draw> far,
                          Draw far_fill, int count = 51) {
  // The list is flat, four numbers per mote, with the whole near set before the far set. With the
  // default count, near motes are 0 to 50 and far motes 51 to 101, which is why the tests use
  // motes[51] as the first far one.
  std::vector<double> out;
  auto set = [&](std::initializer_list<Draw> first, Draw fill) {
    int n = 0;
    for (const Draw& d : first) {
      out.insert(out.end(), {d.x, d.y, d.s, d.t});
      ++n;
    }
    // Pads the set to count: three given draws are followed by 48 fills. The far set would shift
    // if this padding fell short.
    for (; n < count; ++n) out.insert(out.end(), {fill.x, fill.y, fill.s, fill.t});
  };
  set(near, near_fill);
  set(far, far_fill);
  return out;
}

WorldOptions options(const SideCase& c, std::vector<double> random) {
  WorldOptions o = facing(c.D, c.src_x, c.dst_x);
  // Entry 1 matches the skill id that launch passes by default.
  o.skills[1] = {.launch_action = 0, .bear_action = 1, .attack_x = 0, .attack_y = 0, .script = ""};
  o.random = std::move(random);
  return o;
}

void expect_no_diagnostics(World& w) {
  // Each diagnostic becomes a failure of its own, so the test output shows its key, call and text
  // rather than just a count.
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << d.key << " " << d.call << ": " << d.text;
}

// The host calls an instance made in a callback other than obj_launch.
int calls_in(World& w, InstanceId inst, std::string_view callback) {
  return static_cast<int>(calls_of(w.host(), inst, callback).size());
}

// One row checks a mote's position, scale and alpha together; s stands for both scalex and scaley.
// Within this namespace the name hides the Value of support.h, which holds a single parameter.
struct Value {
  ref::Time t;
  std::size_t mote;
  double x, y, s, alpha;
};

void expect_motes(World& w, const std::vector<ObjId>& motes, std::initializer_list<Value> values) {
  for (const Value& v : values) {
    // The clock only goes forward here, so rows must be in time order; several rows may share one
    // time.
    w.at(v.t);
    // The index is not checked, so tests assert the number of motes before they call this.
    const ObjId m = motes[v.mote];
    EXPECT_TRUE(w.host().present(m)) << "mote " << v.mote << " at " << v.t;
    EXPECT_NEAR(w.p(m, "posx"), v.x, eps) << "mote " << v.mote << " at " << v.t;
    EXPECT_NEAR(w.p(m, "posy"), v.y, eps) << "mote " << v.mote << " at " << v.t;
    EXPECT_NEAR(w.p(m, "scalex"), v.s, eps) << "mote " << v.mote << " at " << v.t;
    EXPECT_NEAR(w.p(m, "scaley"), v.s, eps) << "mote " << v.mote << " at " << v.t;
    EXPECT_NEAR(w.p(m, "alpha"), v.alpha, eps) << "mote " << v.mote << " at " << v.t;
  }
}

// --- skill_028 --------------------------------------------------------------

class Swarm : public testing::TestWithParam<SideCase> {
 protected:
  // The members initialise in the order they are declared, and each needs the one before: the side
  // shapes the world's options, the world launches the skill, and the instance id finds the motes.
  // The scripted draws must be in the options by then, because the world takes them when it is
  // built.
  Swarm()
      : c(GetParam()),
        // Near: one attached at 500, one at 1000, one at 0; far: one at 750.
        w(options(c, draws({{400, -400, 2.0, 500}, {-400, 400, 0.5, 1000}, {100, -200, 1.25, 0}},
                           {0, 0, 1, 2000}, {{200, -200, 0.1, 750}}, {0, 0, 0.3, 0}))),
        inst(w.launch("skill/skill_028", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)),
        motes(w.created_by(inst, "skill_28")) {}

  SideCase c;
  World w;
  InstanceId inst;
  std::vector<ObjId> motes;
};

TEST_P(Swarm, MotesGatherOnThePointAboveTheTargetFrom500To1000) {
  // Two sets of 51. This is an ASSERT because the indexing below needs the motes to be there.
  ASSERT_EQ(motes.size(), 102u);
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), c.dst_x);
  EXPECT_EQ(w.p(root, "posy"), c.dst_y - 100);
  EXPECT_FALSE(w.host().present(motes[0]));
  // Mote 2 is attached at 0 but must not have moved by 499: the gathering starts at 500 for it
  // too.
  expect_motes(w, motes, {{0, 2, 100, -200, 1.25, 1}, {499, 2, 100, -200, 1.25, 1}});
  EXPECT_FALSE(w.host().present(motes[0]));
  // The first comes into view as its tracks start, at its offset, fully
  // opaque.
  expect_motes(w, motes, {{500, 0, 400, -400, 2, 1}});
  EXPECT_TRUE(w.host().shown(motes[0]));
  for (const char* p : {"centerx", "gravityx"}) EXPECT_EQ(w.p(motes[0], p), 32) << p;
  for (const char* p : {"centery", "gravityy"}) EXPECT_EQ(w.p(motes[0], p), 24) << p;
  // At 750 the gathering from 500 to 1000 is half done: mote 0 goes from 400 to 200 in x, from
  // scale 2 to 1.5 and from alpha 1 to 0.5. Mote 51 is attached only at 750, yet is already
  // halfway, from 200 to 100 and from 0.1 to 0.55, so progress follows the skill's time and not
  // the mote's attach time.
  expect_motes(w, motes,
               {{750, 0, 200, -200, 1.5, 0.5}, {750, 51, 100, -100, 0.55, 0.5}, {750, 2, 50, -100, 1.125, 0.5},
                {1000, 0, 0, 0, 1, 0},         {1000, 1, 0, 0, 1, 0},           {1000, 51, 0, 0, 1, 0}});
  // A late mote is attached at the centre, unseen, and stays, looping.
  w.at(2000);
  // Mote 3 is the first one padded with the near fill, whose attach time is 2000, well after the
  // gathering has ended.
  EXPECT_EQ(w.host().info(motes[3]).attached_at, 2000);
  EXPECT_NEAR(w.p(motes[3], "alpha"), 0, eps);
  EXPECT_EQ(w.p(motes[0], "layer"), 3);
  EXPECT_EQ(w.p(motes[51], "layer"), 1);
  for (ObjId m : motes) EXPECT_EQ(w.host().info(m).parent, root);
  w.at(8000);
  for (ObjId m : motes) EXPECT_TRUE(w.host().present(m));
}

TEST_P(Swarm, RingEmitterOnTheSkillRootAndTheEffectPairs) {
  const ObjId root = w.host().instance(inst).root;
  const ObjId ring = w.one(inst, "partical/par_zi1_quan.xml");
  // These times sit on both sides of each edge: the ring emits at 600 and at 1599, but not at 599
  // or 1600.
  for (ref::Time t : {599, 600, 1599, 1600}) {
    w.at(t);
    EXPECT_EQ(w.host().emitting(ring), t >= 600 && t < 1600) << "at " << t;
  }
  EXPECT_EQ(w.host().info(ring).parent, root);
  EXPECT_EQ(w.p(ring, "layer"), 0);
  // Zero is relative to the parent, so the ring sits on the skill's root, 100 px above the target.
  EXPECT_EQ(w.p(ring, "posx"), 0);
  EXPECT_EQ(w.p(ring, "posy"), 0);

  w.at(3000);
  const double x = c.dst_x, y = c.dst_y;
  // Both effects of a pair share time and point and differ in key and scale. For a target at (600,
  // 400) the first pair lies at (520, 300). The numbers are formatted with plain braces, as
  // describe does, so the texts can match exactly.
  auto pair = [&](int t, double px, double py, double halo, double burst) {
    return std::vector<std::string>{fmt::format("effect@{}({},{},{},halo2,0,1,1,1)", t, px, py, halo),
                                    fmt::format("effect@{}({},{},{},effect/eff_bo_03,0,1,1,1)", t, px, py, burst)};
  };
  std::vector<std::string> expected{"begin@0"};
  for (const auto& p : {pair(600, x - 80, y - 100, 0.8, 1.5), pair(700, x + 40, y - 60, 0.8, 1.6),
                        pair(800, x, y - 140, 1, 1.4), pair(1000, x, y - 100, 1.2, 1.7)}) {
    expected.insert(expected.end(), p.begin(), p.end());
  }
  // posted_by keeps posting order, so hit@1000 stands before zhendong@700 although it is due
  // later.
  expected.insert(expected.end(), {"hit@1000", "zhendong@700(3)", "end@2250"});
  EXPECT_EQ(described(w.posted_by(inst)), expected);
  // It asks no side, and its obj_init does nothing.
  for (const std::string& call : launch_calls(w, inst)) EXPECT_EQ(call.find("side"), std::string::npos) << call;
  EXPECT_EQ(calls_in(w, inst, "obj_init"), 0);
  expect_no_diagnostics(w);
}

// GoogleTest builds test names from this function's result, so the sides need distinct names made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, Swarm, testing::ValuesIn(sides), [](const auto& i) { return i.param.name; });

// --- skill_063 --------------------------------------------------------------

class Absorb : public testing::TestWithParam<SideCase> {
 protected:
  // Motes 0 and 1 are the given near draws and mote 51 the given far one; the rest use the fills.
  // As in Swarm, each member is initialised from those declared before it.
  Absorb()
      : c(GetParam()),
        w(options(c, draws({{1000, -1000, 20.0, 200}, {-1000, 1000, 1.1, 0}}, {0, 0, 2, 0}, {{500, 250, 0.3, 0}},
                           {0, 0, 0.5, 0}))),
        inst(w.launch("skill/skill_063", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)),
        motes(w.created_by(inst, "dibao")) {}

  // Facing -x moves the root 80 px further to -x: a caster at 600 gives 520.
  double root_x() const { return c.D > 0 ? c.src_x : c.src_x - 80; }

  SideCase c;
  World w;
  InstanceId inst;
  std::vector<ObjId> motes;
};

TEST_P(Absorb, WideGatherClosesInOnTheCasterAroundTheAbsorbAnimation) {
  ASSERT_EQ(motes.size(), 102u);
  const ObjId root = w.host().instance(inst).root;
  const ObjId absorb = w.one(inst, "skill_63");
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), root_x());
  EXPECT_EQ(w.p(root, "posy"), c.src_y);
  EXPECT_TRUE(w.host().shown(absorb));
  EXPECT_EQ(w.host().info(absorb).parent, root);
  EXPECT_EQ(w.p(absorb, "layer"), 3);
  EXPECT_EQ(w.p(absorb, "scalex"), 3);
  EXPECT_EQ(w.p(absorb, "scaley"), 3);
  // The gathering runs from 200 to 1000 and ends at scale 4, so 600 is its midpoint: scale 20
  // becomes 12, 1.1 becomes 2.55 and 0.3 becomes 2.15, while offsets and alpha are halved. Motes
  // thus shrink or grow towards 4 depending on their draw.
  expect_motes(w, motes,
               {{100, 1, -1000, 1000, 1.1, 1}, {200, 0, 1000, -1000, 20, 1}, {600, 0, 500, -500, 12, 0.5},
                {600, 1, -500, 500, 2.55, 0.5}, {600, 51, 250, 125, 2.15, 0.5}, {1000, 0, 0, 0, 4, 0},
                {1000, 1, 0, 0, 4, 0},        {1000, 51, 0, 0, 4, 0}});
  EXPECT_EQ(w.p(motes[0], "layer"), 3);
  EXPECT_EQ(w.p(motes[51], "layer"), 1);
  // The motes meet on the caster (moved 80 px to -x when facing -x).
  const ref::Point mid = centre(w, motes[51]);
  // The clock still stands at 1000, where the mote's offset is 0, so the middle of its box must
  // coincide with the root.
  EXPECT_NEAR(mid.x, root_x(), 1e-6);
  EXPECT_NEAR(mid.y, c.src_y, 1e-6);
  // The absorb animation leaves after its one play; the motes stay.
  w.at(3000);
  EXPECT_FALSE(w.host().present(absorb));
  EXPECT_TRUE(w.host().present(motes[0]));
}

TEST_P(Absorb, ReadsTheSideBeforeBeginAndShakesTwiceAt700) {
  w.at(2000);
  // Delivery order is compared here, not posting order, so both shakes at 700 come before the hit,
  // the one with value 1 first.
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "zhendong@700(1)", "zhendong@700(2)", "hit@1000", "end@1500"}));
  const std::vector<std::string> calls = launch_calls(w, inst);
  ASSERT_GE(calls.size(), 4u);
  // The side must be asked first, since the root's x depends on it; only then come begin and the
  // root's placement.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"scene_hero_launch_get_bool_side", "post begin at 0", "my_skill_root",
                                      fmt::format("root.posx = {}", root_x())}));
  // The absorb animation: its anchor, no pivot.
  const std::vector<std::string> absorb_calls(calls.end() - 14, calls.end() - 3);
  // The slice is counted from the end of the launch calls: eleven entries, leaving out the last
  // three. A call added to the script after the hit would shift it.
  EXPECT_EQ(absorb_calls, (std::vector<std::string>{"create animation", "load skill_63 1 1", "skill_63.posx = 0",
                                                    "skill_63.posy = 0", "skill_63.gravityx = 0",
                                                    "skill_63.gravityy = 0", "skill_63.scalex = 3",
                                                    "skill_63.scaley = 3", "skill_63.life = -1",
                                                    "attach skill_63 to root at 0 layer 3", "post hit at 1000"}));
  EXPECT_EQ(calls_in(w, inst, "obj_init"), 0);
  expect_no_diagnostics(w);
}

INSTANTIATE_TEST_SUITE_P(Sides, Absorb, testing::ValuesIn(sides), [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace bfx::test
