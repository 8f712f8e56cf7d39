// The push skills: skill_018 in full on both sides, then what skill_064 and
// skill_030 change, and the order in which each asks the host its sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

constexpr double eps = 1e-9;

// The caster at src_x facing `side`, the target's root standing 10 px past
// the hurt point, so the push-back's first key is seen to move it.
struct Use {
  std::string name;
  int side;
  double scale;
  double src_x, src_y, dst_x, dst_y;
  double target_stands;
};

void PrintTo(const Use& u, std::ostream* os) { *os << u.name; }

const Use uses[] = {
    {"plus_x_near", 1, 0.8, 240, 320, 590, 260, 600},
    {"minus_x_far", -1, 0.5, 600, 320, 250, 260, 240},
};

class Push018 : public ::testing::TestWithParam<Use> {
 protected:
  Push018()
      : u(GetParam()),
        w(facing(u.side, u.src_x, u.target_stands)),
        inst(w.launch("skill/skill_018", u.src_x, u.src_y, u.dst_x, u.dst_y, u.scale)) {}

  Use u;
  World w;
  InstanceId inst;
};

TEST_P(Push018, RootAndWaveStandAtTheLaunchPointMoved10PxWhenMirrored) {
  const double sx = u.side > 0 ? u.src_x : u.src_x + 10;
  const ObjId root = w.host().instance(inst).root;
  const ObjId wave = made(w, inst, u.side > 0 ? "skill_18" : "skill_18_r");
  EXPECT_TRUE(w.created_by(inst, u.side > 0 ? "skill_18_r" : "skill_18").empty());
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), sx);
  EXPECT_EQ(w.p(root, "posy"), u.src_y);
  w.at(799);
  EXPECT_FALSE(w.host().present(wave));
  w.at(800);
  EXPECT_TRUE(w.host().shown(wave));
  EXPECT_EQ(w.host().info(wave).parent, root);
  EXPECT_EQ(w.p(wave, "layer"), 3);
  // Its own origin at the stage point (sx, sy) under "abs", at scale 1.5.
  EXPECT_EQ(w.p(wave, "abs"), 1);
  EXPECT_EQ(w.p(wave, "posx"), sx);
  EXPECT_EQ(w.p(wave, "posy"), u.src_y);
  EXPECT_EQ(w.p(wave, "scalex"), 1.5);
  EXPECT_EQ(w.p(wave, "scaley"), 1.5);
  EXPECT_EQ(w.p(wave, "gravityx"), 0);
  EXPECT_EQ(w.p(wave, "centery"), 0);
  EXPECT_EQ(w.p(wave, "life"), -1);
  // Played once (600 ms in the catalogue), it leaves.
  w.at(1400);
  EXPECT_FALSE(w.host().present(wave));
}

TEST_P(Push018, PushBackShakesTheTargetRootAndBringsItBackAfterEnd) {
  const ObjId target = w.root(1);
  const double D = u.side;
  const std::vector<std::pair<ref::Time, double>> stations = {
      {999, u.target_stands},           // not driven before the bind
      {1000, u.dst_x},                  // set to dst_x at the bind
      {1050, u.dst_x + 60 * D},         {1100, u.dst_x + 120 * D}, {1150, u.dst_x + 110 * D},
      {1200, u.dst_x + 100 * D},        {1400, u.dst_x + 100 * D}, {1500, u.dst_x + 120 * D},
      {2000, u.dst_x + 120 * D * 2 / 7},  // at "end" 2/7 of the way back is left
      {2200, u.dst_x},                  {3000, u.dst_x},
  };
  for (const auto& [t, x] : stations) {
    w.at(t);
    EXPECT_NEAR(w.p(target, "posx"), x, eps) << "target root at " << t;
    EXPECT_EQ(w.p(target, "posy"), 400) << "target root at " << t;
  }
  // Nothing of the caster is touched.
  EXPECT_EQ(w.p(w.root(0), "posx"), u.src_x);
  EXPECT_EQ(w.host().children(w.root(0)), (std::vector<ObjId>{w.body(0)}));
}

TEST_P(Push018, BurstsAtTheHurtPointThenAtThePushedPointThenHit) {
  w.at(2500);
  const int S = u.side > 0 ? 0 : 1;
  const auto at = [&](double x, double scale) {
    return fmt::format("({},{},{},effect/eff_bo_01,{},1,1,1)", x, u.dst_y, scale, S);
  };
  const double pushed = u.dst_x + 100 * u.side;
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "effect@1000" + at(u.dst_x, u.scale), "effect@1000" + at(u.dst_x, 0.4),
                                      "zhendong@1050(3)", "effect@1100" + at(pushed, u.scale),
                                      "effect@1100" + at(pushed, 0.4), "hit@1100", "end@2000"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, Push018, ::testing::ValuesIn(uses), [](const auto& info) { return info.param.name; });

// An obj_idle of the target before the push-back has ended does not hold:
// the track goes on driving the root and leaves it at dst_x; only an idle
// after 2200 shows the rest at 320.
TEST(PushBack, OutlivesEndAndAnEarlyIdle) {
  World w(facing(1, 240, 600));
  w.launch("skill/skill_018", 240, 320, 590, 260, 0.8);
  const ObjId target = w.root(1);
  w.at(2050);
  w.actor(1, "obj_idle");
  EXPECT_EQ(w.p(target, "posx"), 320);
  w.at(2100);
  EXPECT_NEAR(w.p(target, "posx"), 590 + 120.0 * 100 / 700, eps);
  w.at(2200);
  EXPECT_EQ(w.p(target, "posx"), 590);
  w.at(2300);
  w.actor(1, "obj_idle");
  w.at(2400);
  EXPECT_EQ(w.p(target, "posx"), 320);
}

// Scripted draws for the tight gather: the first near mote and the first far
// mote as given, filler for the near motes between.
std::vector<double> gather_draws() {
  std::vector<double> out = {200, -200, 2.6, 50};
  for (int i = 1; i < 21; ++i) out.insert(out.end(), {0, 0, 1, 0});
  out.insert(out.end(), {-1000, 1000, 3.9, 50});
  return out;
}

TEST(PushGather, NearMotesBoundAt0FarMotesAt100EitherSide) {
  for (int side : {1, -1}) {
    WorldOptions o = facing(side, 400, side > 0 ? 700 : 100);
    o.random = gather_draws();
    World w(o);
    const InstanceId inst = w.launch("skill/skill_064", 400, 320, side > 0 ? 690 : 110, 260, 0.8);
    const auto motes = w.created_by(inst, "ustrel3");
    ASSERT_EQ(motes.size(), 52u);
    const ObjId root = w.host().instance(inst).root;
    const ObjId near = motes[0], far = motes[21];
    w.at(50);
    for (std::size_t i = 0; i < motes.size(); ++i) {
      EXPECT_EQ(w.host().info(motes[i]).parent, root) << "mote " << i;
      EXPECT_EQ(w.p(motes[i], "layer"), i < 21 ? 3 : 1) << "mote " << i;
      EXPECT_EQ(w.p(motes[i], "gravityx"), 16) << "mote " << i;  // centred on its point: ustrel3 is 32 x 32
      EXPECT_EQ(w.p(motes[i], "centery"), 16) << "mote " << i;
    }
    struct Sample {
      ref::Time t;
      ObjId mote;
      const char* param;
      double value;
    };
    const Sample samples[] = {
        // Attached at 50, the near mote is 50 ms into its flight; the far one
        // waits at its offset and drawn scale until 100.
        {50, near, "posx", 187.5},  {50, near, "posy", -187.5}, {50, far, "posx", -1000}, {50, far, "scalex", 3.9},
        {99, far, "posy", 1000},    {99, far, "alpha", 1},      {500, far, "posx", -500}, {500, far, "scalex", 1.975},
        {500, far, "alpha", 0.5},   {800, near, "posx", 0},     {800, near, "scalex", 0.2}, {800, near, "scaley", 0.6},
        {800, near, "alpha", 0},    {900, far, "posy", 0},      {900, far, "scalex", 0.05}, {900, far, "scaley", 0.1},
        {900, far, "alpha", 0},
    };
    for (const Sample& s : samples) {
      w.at(s.t);
      EXPECT_NEAR(w.p(s.mote, s.param), s.value, eps) << "side " << side << " " << s.param << " at " << s.t;
    }
    // Transparent, the motes stay on the skill root.
    w.at(5000);
    EXPECT_TRUE(w.host().present(near));
    EXPECT_TRUE(w.host().present(far));
  }
}

// --- What skill_064 and skill_030 change ------------------------------------

struct Member {
  std::string name;
  std::string key;
  int side;
  double src_x, dst_x;  // src_y 320, dst_y 260, the target root at dst_x + 10 * side
  double scale;
  double root_x, root_y;  // the skill root: where the motes converge
  std::string wave;
  double wave_x, wave_y;
  std::vector<std::pair<ref::Time, double>> pushes;  // the target root's "posx"
  std::vector<std::string> messages;
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

const Member members[] = {
    // The shake leans 20 px towards +x on either side.
    {"skill_064_plus_x", "skill/skill_064", 1, 240, 590, 0.8, 240, 320, "skill_18", 240, 320,
     {{949, 600}, {950, 590}, {1050, 710}, {1150, 690}, {1250, 710}, {1450, 710}, {2000, 710 - 120.0 * 550 / 700},
      {2150, 590}},
     {"begin@0", "zhendong@900(1)", "effect@950(590,260,0.4,halo2hit,0,1,1,1)",
      "effect@950(590,260,1,effect/eff_bo_01,0,1,1,1)", "hit@1100", "zhendong@1100(1)",
      "effect@1150(690,260,0.4,halo2hit,0,1,1,1)", "effect@1150(690,260,1,effect/eff_bo_01,0,1,1,1)",
      "zhendong@1300(1)", "end@2000"}},
    {"skill_064_minus_x", "skill/skill_064", -1, 600, 250, 0.5, 550, 320, "skill_18_r", 550, 320,
     {{949, 240}, {950, 250}, {1050, 170}, {1150, 150}, {1250, 170}, {1450, 170}, {2000, 170 + 80.0 * 550 / 700},
      {2150, 250}},
     {"begin@0", "zhendong@900(1)", "effect@950(250,260,0.4,halo2hit,1,1,1,1)",
      "effect@950(250,260,1,effect/eff_bo_01,1,1,1,1)", "hit@1100", "zhendong@1100(1)",
      "effect@1150(150,260,0.4,halo2hit,1,1,1,1)", "effect@1150(150,260,1,effect/eff_bo_01,1,1,1,1)",
      "zhendong@1300(1)", "end@2000"}},
    // The root stays at the launch point; the wave and the halos stand at
    // the moved point.
    {"skill_030_plus_x", "skill/skill_030", 1, 240, 590, 0.5, 240, 320, "skill_30", 240, 320,
     {{1699, 600}, {1700, 590}, {1800, 690}, {1900, 710}, {2250, 700}, {2300, 710}, {2350, 650}, {2400, 590}},
     {"begin@0", "effect@1400(240,320,0.5,halo,0,1,1,1)", "effect@1700(240,320,0.5,halo,0,1,1,1)",
      "effect@1700(590,260,0.05,effect/eff_bo_01,0,1,1,1)", "effect@1700(590,260,0.4,halo2hit,0,1,1,1)",
      "zhendong@1700(3)", "effect@1800(690,260,0.5,effect/eff_bo_01,0,1,1,1)",
      "effect@1800(690,260,0.4,halo2hit,0,1,1,1)", "hit@1800", "zhendong@1900(3)", "end@3000"}},
    {"skill_030_minus_x", "skill/skill_030", -1, 600, 250, 0.5, 600, 320, "skill_30_r", 470, 300,
     {{1699, 240}, {1700, 250}, {1800, 150}, {1900, 130}, {2250, 140}, {2300, 130}, {2350, 190}, {2400, 250}},
     {"begin@0", "effect@1400(470,300,0.5,halo,0,1,1,1)", "effect@1700(470,300,0.5,halo,0,1,1,1)",
      "effect@1700(250,260,0.05,effect/eff_bo_01,1,1,1,1)", "effect@1700(250,260,0.4,halo2hit,1,1,1,1)",
      "zhendong@1700(3)", "effect@1800(150,260,0.5,effect/eff_bo_01,1,1,1,1)",
      "effect@1800(150,260,0.4,halo2hit,1,1,1,1)", "hit@1800", "zhendong@1900(3)", "end@3000"}},
};

class PushMembers : public ::testing::TestWithParam<Member> {};

TEST_P(PushMembers, RootWavePushBackAndMessages) {
  const Member& m = GetParam();
  WorldOptions o = facing(m.side, m.src_x, m.dst_x + 10 * m.side);
  World w(o);
  const InstanceId inst = w.launch(m.key, m.src_x, 320, m.dst_x, 260, m.scale);
  const ObjId root = w.host().instance(inst).root;
  const ObjId wave = made(w, inst, m.wave);
  w.at(800);
  EXPECT_EQ(w.p(root, "posx"), m.root_x);
  EXPECT_EQ(w.p(root, "posy"), m.root_y);
  EXPECT_TRUE(w.host().shown(wave));
  EXPECT_EQ(w.p(wave, "posx"), m.wave_x);
  EXPECT_EQ(w.p(wave, "posy"), m.wave_y);
  EXPECT_EQ(w.p(wave, "abs"), 1);
  for (ObjId mote : w.created_by(inst, "ustrel3")) EXPECT_EQ(w.host().info(mote).parent, root);
  for (const auto& [t, x] : m.pushes) {
    w.at(t);
    EXPECT_NEAR(w.p(w.root(1), "posx"), x, eps) << "target root at " << t;
  }
  w.at(3500);
  EXPECT_EQ(described(w.delivered_from(inst)), m.messages);
}

INSTANTIATE_TEST_SUITE_P(Rows, PushMembers, ::testing::ValuesIn(members), [](const auto& info) { return info.param.name; });

// The calls of a launch without the motes' own (their draws included).
std::vector<std::string> without_motes(std::vector<std::string> calls) {
  std::erase_if(calls, [](const std::string& c) {
    return c.find("ustrel3") != std::string::npos || c == "create image" || c.ends_with("_random");
  });
  return calls;
}

TEST(PushQueries, Skill018ReadsSBeforeBeginAndDAfterTheWave) {
  World w(facing(-1, 600, 240));
  const InstanceId inst = w.launch("skill/skill_018", 600, 320, 250, 260, 0.8);
  EXPECT_EQ(without_motes(launch_calls(w, inst)),
            (std::vector<std::string>{
                "scene_hero_launch_get_bool_side", "post begin at 0", "my_skill_root", "root.posx = 610",
                "root.posy = 320", "create animation", "load skill_18_r 1 1", "skill_18_r.centerx = 0",
                "skill_18_r.centery = 0", "skill_18_r.gravityx = 0", "skill_18_r.gravityy = 0", "skill_18_r.posx = 610",
                "skill_18_r.posy = 320", "skill_18_r.life = -1", "skill_18_r.scalex = 1.5", "skill_18_r.scaley = 1.5",
                "skill_18_r.abs = 1", "attach skill_18_r to root at 800 layer 3", "scene_hero_launch_get_side",
                "my_skill_positive_hero_root", "bind posx to target at 1000", "post effect at 1100",
                "post effect at 1100", "post effect at 1000", "post effect at 1000", "post hit at 1100",
                "post zhendong at 1050", "post end at 2000"}));
}

TEST(PushQueries, Skill030PlacesItsRootBeforeItReadsS) {
  World w(facing(-1, 600, 240));
  const InstanceId inst = w.launch("skill/skill_030", 600, 320, 250, 260, 0.5);
  const auto calls = without_motes(launch_calls(w, inst));
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6),
            (std::vector<std::string>{"post begin at 0", "my_skill_root", "root.posx = 600", "root.posy = 320",
                                      "scene_hero_launch_get_bool_side", "create animation"}));
  // The halos are posted before the push-back is bound, so at 1700 the
  // second halo starts first; the bursts at the hurt point and the shake
  // follow it.
  const std::vector<std::string> tail(calls.end() - 13, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"post effect at 1400", "post effect at 1700", "scene_hero_launch_get_side",
                                            "my_skill_positive_hero_root", "bind posx to target at 1700",
                                            "post effect at 1700", "post effect at 1700", "post effect at 1800",
                                            "post effect at 1800", "post hit at 1800", "post zhendong at 1700",
                                            "post zhendong at 1900", "post end at 3000"}));
}

}  // namespace
}  // namespace bfx::test
