// The crossing-figure skill skill_sardovin on both sides at two scales: its
// counted aura, the standing figure with its flashes, three crossing figures
// timed by draws after a wall-clock reseed, the blast at the target and the
// target's fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Absorbs rounding where a value is multiplied by the scale or read part way along a track, such
// as 360 * 2.4 / 2 or an alpha of 0.9.
constexpr double eps = 1e-9;

// The scale stands between the source point and the target point here, while World::launch takes
// it last: the first row goes from (240, 320) to (600, 260) at 0.8. The rows differ in side, scale
// and both points, so a value that ignores one of them shows up in one of the two runs.
const Launch launches[] = {{"plus_x_near", 1, 240, 320, 0.8, 600, 260},
                           {"minus_x_far", -1, 560, 330, 0.5, 200, 250}};

// The calls of one host function an instance made, in order.
std::vector<nlohmann::json> calls_of(World& w, InstanceId inst, std::string_view fn) {
  // The qualifier is needed: unqualified, the name would find this function in the unnamed
  // namespace, which hides the one in bfx::test that takes the host.
  return test::calls_of(w.host(), inst, {}, fn);
}

// The caster's figure set hero_a: "skill_end" 500 x 360, "skill_83_1"
// 220 x 260, "skill_83_2" 160 x 200. The three draws of r are scripted.
class Sardovin : public ::testing::TestWithParam<Launch> {
 protected:
  // Static because the constructor calls it while the members are still being built.
  // ThreeFiguresCrossInTheirDrawnTimes calls it again to get further worlds with the same three
  // draws.
  static WorldOptions options(const Launch& c) {
    WorldOptions o = facing(c.side, c.src_x, c.dst_x);
    o.random = {100, 200, 300};
    return o;
  }
  // The launch happens here, so every test starts with the skill already running at time 0.
  // Members are initialised in the order they are declared: w needs c, and inst and stage need w,
  // so reordering the fields below would read unbuilt members.
  Sardovin()
      : c(GetParam()),
        S(c.side > 0 ? 0 : 1),
        w(options(c)),
        inst(w.launch("skill/skill_sardovin", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)),
        stage(w.host().stage_root()) {}

  Launch c;
  // Side index, 0 for side 1 and 1 for side -1. It doubles as the expected "mirror" value of the
  // figures.
  int S;
  World w;
  InstanceId inst;
  ObjId stage;
};

// Pins the order of the first host calls, because a script that asks for its roots or the side in
// another order can still draw the same picture.
TEST_P(Sardovin, ReadsRootsFirstAndNoSideBeforeItsFunctions) {
  const std::vector<std::string> calls = launch_calls(w, inst);
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6),
            (std::vector<std::string>{"post begin at 0", "my_skill_root", fmt::format("root.posx = {}", c.src_x),
                                      fmt::format("root.posy = {}", c.src_y), "mgr_root",
                                      "my_skill_launch_hero_root"}));
  // Each of the four functions reads the side itself, once.
  EXPECT_EQ(calls_of(w, inst, "api_scene_hero_launch_get_bool_side").size(), 4u);
  EXPECT_TRUE(calls_of(w, inst, "api_scene_hero_launch_get_side").empty());
  // posted_by lists messages in the order of posting, so this also says that "end" is the last
  // message the script posts.
  EXPECT_EQ(timeline(w.posted_by(inst)).back(), "end@4500");
}

// The auras hang on the caster's root, while three of the emitters stand on the stage root and a
// fourth on the skill root.
TEST_P(Sardovin, CountedAurasAndEmittersAtSrcXPlus10OnBothSides) {
  w.at(20);
  struct Aura {
    const char* key;
    int layer;
    double scale;
    ref::Time leaves;  // 500 ms a play
  };
  for (const Aura& a : {Aura{"skill_71_2", 0, 3.0, 1500}, Aura{"skill_71_3", 1, 2.5, 1500},
                        Aura{"skill_71_1", 3, 2.5, 1500}, Aura{"skill_71_4", 3, 2.5, 1000}}) {
    const ObjId aura = made(w, inst, a.key);
    EXPECT_EQ(w.host().info(aura).parent, w.root(0)) << a.key;
    EXPECT_EQ(w.p(aura, "layer"), a.layer) << a.key;
    EXPECT_EQ(w.p(aura, "scalex"), a.scale) << a.key;
    EXPECT_EQ(w.p(aura, "life"), -1) << a.key;
  }
  struct Emitter {
    const char* file;
    std::size_t nth;
    double x, y;
    int layer;
    ref::Time stops;
  };
  // The skill root's "posx" and "posy" are the source point, so a child of it is placed by offsets
  // alone.
  const ObjId root = w.host().instance(inst).root;
  // par_spark1.xml is created twice. The second one, index 1, is on the stage in stage
  // coordinates; the first is checked below as a child of the skill root at (10, 50), where
  // par_spark.xml has src_x + 10 and src_y + 50.
  for (const Emitter& e : {Emitter{"partical/par_spark.xml", 0, c.src_x + 10, c.src_y + 50, 0, 1001},
                           Emitter{"partical/par_spark1.xml", 1, c.src_x + 10, c.src_y, 1, 1001},
                           Emitter{"partical/par_juqi2.xml", 0, c.src_x + 10, c.src_y, 1, 2001}}) {
    const ObjId emitter = w.created_by(inst, e.file).at(e.nth);
    EXPECT_EQ(w.host().info(emitter).parent, stage) << e.file;
    EXPECT_EQ(w.p(emitter, "posx"), e.x) << e.file;
    EXPECT_EQ(w.p(emitter, "posy"), e.y) << e.file;
    EXPECT_EQ(w.p(emitter, "layer"), e.layer) << e.file;
    EXPECT_TRUE(w.host().emitting(emitter)) << e.file;
  }
  const ObjId on_root = w.created_by(inst, "partical/par_spark1.xml").at(0);
  EXPECT_EQ(w.host().info(on_root).parent, root);
  EXPECT_EQ(w.p(on_root, "posx"), 10);
  EXPECT_EQ(w.p(on_root, "posy"), 50);
  w.at(1500);
  for (const char* key : {"skill_71_2", "skill_71_3", "skill_71_1", "skill_71_4"}) {
    EXPECT_FALSE(w.host().present(made(w, inst, key))) << key;
  }
  // Three plays of 500 ms end at 1500 and two at 1000. The check at 1500 would pass for either
  // count, so the two-play aura is held to its exact removal time.
  EXPECT_EQ(w.host().info(made(w, inst, "skill_71_4")).removed_at, 1000);
}

TEST_P(Sardovin, StandingFigureAtItsFixedXWithTwoFlashes) {
  const ObjId figure = made(w, inst, "hero_a:skill_end");
  const auto flashes = w.created_by(inst, "halo_r");
  ASSERT_EQ(flashes.size(), 3u);  // caster, pinned and target flash
  // The figure is drawn at three times the launch scale: 2.4 at scale 0.8 and 1.5 at 0.5.
  const double k = 3 * c.scale;
  w.at(100);
  EXPECT_EQ(w.host().info(figure).parent, stage);
  EXPECT_NEAR(w.p(figure, "posx"), S == 0 ? -1500 * c.scale : 200, eps);
  // Half the scaled height is taken off so that the figure is centred on src_y - 100. In the first
  // launch that is 320 - 100 - 360 * 2.4 / 2 = -212.
  EXPECT_NEAR(w.p(figure, "posy"), c.src_y - 100 - 360 * k / 2, eps);
  EXPECT_NEAR(w.p(figure, "scalex"), k, eps);
  EXPECT_EQ(w.p(figure, "mirror"), S);
  EXPECT_EQ(w.p(figure, "layer"), 4);
  EXPECT_EQ(w.p(figure, "gravityx"), 0);
  w.at(200);
  EXPECT_EQ(w.p(flashes[0], "layer"), 2);
  EXPECT_EQ(w.p(flashes[0], "posx"), c.src_x);
  EXPECT_EQ(w.p(flashes[0], "posy"), c.src_y - 150);
  EXPECT_NEAR(w.p(flashes[0], "alpha"), 0.9, eps);
  w.at(1100);
  EXPECT_EQ(w.p(flashes[1], "layer"), 4);
  EXPECT_EQ(w.p(flashes[1], "posx"), c.dst_x);
  EXPECT_EQ(w.p(flashes[1], "posy"), c.src_y - 150);
  EXPECT_NEAR(w.p(flashes[1], "alpha"), 0.9, eps);
  w.at(2100);
  EXPECT_EQ(w.p(flashes[2], "posx"), c.dst_x);
  // The target flash takes its x from the target but its y from the caster. The launches have
  // different src_y and dst_y, so the two can be told apart: 320 - 150 = 170 in the first, where
  // dst_y would give 110.
  EXPECT_EQ(w.p(flashes[2], "posy"), c.src_y - 150);
  EXPECT_NEAR(w.p(flashes[2], "alpha"), 0.9, eps);
  for (ObjId f : flashes) EXPECT_EQ(w.host().info(f).blend_src, "srcalpha");
  w.at(4500);
  EXPECT_NEAR(w.p(figure, "posx"), S == 0 ? -1500 * c.scale : 200, eps);
  // Alpha 0 does not mean removed: the flashes are still attached when "end" is due.
  for (ObjId f : flashes) {
    EXPECT_NEAR(w.p(f, "alpha"), 0, eps);
    EXPECT_TRUE(w.host().present(f));
  }
}

// Each figure is checked just before its start, at its start, half way and on arrival. With r =
// 100 the first one takes 1700 ms, from 1500 to 3200.
TEST_P(Sardovin, ThreeFiguresCrossInTheirDrawnTimes) {
  struct Crossing {
    const char* key;
    std::size_t nth;
    double w, h;
    int layer;
    ref::Time start, arrives;  // 1600 + r after the start, r scripted 100, 200, 300
    double lift;               // "posy" is src_y + lift - h x scale
  };
  const double k = 2 * c.scale;
  for (const Crossing& f : {Crossing{"hero_a:skill_83_1", 0, 220, 260, 4, 1500, 3200, -80},
                            Crossing{"hero_a:skill_83_2", 0, 160, 200, 0, 1600, 3400, -150},
                            Crossing{"hero_a:skill_83_2", 1, 160, 200, 0, 1700, 3600, 30}}) {
    // The crossings overlap: the second figure starts at 1600, before the first arrives at 3200. A
    // new world for each lets the clock run forward from 0, and the same three draws are scripted
    // again.
    World v(options(c));
    const InstanceId i = v.launch("skill/skill_sardovin", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
    const ObjId figure = v.created_by(i, f.key).at(f.nth);
    // The end beyond the left edge uses the unscaled width, -220 for the first figure, although
    // the figure is drawn at twice the launch scale.
    const double from = S == 0 ? -f.w : 800;
    const double to = S == 0 ? 800 : -f.w;
    v.at(f.start - 1);
    EXPECT_FALSE(v.host().present(figure)) << f.start;
    v.at(f.start);
    EXPECT_EQ(v.p(figure, "layer"), f.layer) << f.start;
    EXPECT_NEAR(v.p(figure, "posx"), from, eps) << f.start;
    // Half the drawn height, h * k / 2, is h * scale because k is twice the scale. The first
    // figure at scale 0.8 gets 320 - 80 - 208 = 32.
    EXPECT_NEAR(v.p(figure, "posy"), c.src_y + f.lift - f.h * c.scale, eps) << f.start;
    EXPECT_NEAR(v.p(figure, "scalex"), k, eps) << f.start;
    EXPECT_EQ(v.p(figure, "mirror"), S) << f.start;
    v.at((f.start + f.arrives) / 2);
    // The half-way point proves an even speed: -220 to 800 passes 290 at 2350.
    EXPECT_NEAR(v.p(figure, "posx"), (from + to) / 2, eps) << f.start;
    v.at(f.arrives);
    EXPECT_NEAR(v.p(figure, "posx"), to, eps) << f.start;
  }
}

// Shakes are read as delivered, so they come in time order; they are filtered out of the second
// list, which is read as posted.
TEST_P(Sardovin, ShakesBlastAndTheTargetFade) {
  std::vector<std::string> shakes;
  w.host().run_until_quiet(10000);
  for (const std::string& m : described(w.delivered_from(inst))) {
    if (m.starts_with("zhendong")) shakes.push_back(m);
  }
  EXPECT_EQ(shakes, (std::vector<std::string>{"zhendong@1100(3)", "zhendong@1100(4)", "zhendong@2100(3)",
                                              "zhendong@2100(4)", "zhendong@2500(3)", "zhendong@2500(4)",
                                              "zhendong@2600(3)", "zhendong@2600(4)", "zhendong@2700(3)",
                                              "zhendong@2700(4)"}));
  std::vector<std::string> rest;
  for (const std::string& m : described(w.posted_by(inst))) {
    if (!m.starts_with("zhendong")) rest.push_back(m);
  }
  const std::string at = fmt::format("{},{}", c.dst_x, c.dst_y);
  // This is posting order, which is why the effect due at 2100 stands before the one due at 2000.
  // The scales 0.8, 2 and 0.4 are fixed, the same in both launches whatever c.scale is.
  EXPECT_EQ(rest, (std::vector<std::string>{"begin@0", "effect@2100(" + at + ",0.8,halo_r,0,1,1,1)",
                                            "effect@2000(" + at + ",2,halo2hitd,0,1,1,1)",
                                            "effect@2200(" + at + ",0.4,effect/eff_bo_01,0,1,1,1)", "hit@2200",
                                            "end@4500"}));
}

// Both emitters fire for 1000 ms, the stones from 1900 and the ring from 2000, and each is already
// off at the closing millisecond. The stones stand at a fixed point for both sides; the ring
// follows the target.
TEST_P(Sardovin, RingAndStoneEmittersAtTheBlast) {
  const ObjId ring = made(w, inst, "partical/par_quan_red.xml");
  const ObjId stones = made(w, inst, "partical/par_shitou.xml");
  w.at(1899);
  EXPECT_FALSE(w.host().emitting(stones));
  w.at(1900);
  EXPECT_TRUE(w.host().emitting(stones));
  EXPECT_EQ(w.p(stones, "posx"), 0);
  EXPECT_EQ(w.p(stones, "posy"), 480);
  EXPECT_EQ(w.p(stones, "layer"), 4);
  w.at(2000);
  EXPECT_TRUE(w.host().emitting(ring));
  EXPECT_EQ(w.p(ring, "posx"), c.dst_x);
  EXPECT_EQ(w.p(ring, "posy"), c.dst_y);
  EXPECT_EQ(w.p(ring, "layer"), 3);
  w.at(2900);
  EXPECT_FALSE(w.host().emitting(stones));
  EXPECT_TRUE(w.host().emitting(ring));
  w.at(3000);
  EXPECT_FALSE(w.host().emitting(ring));
}

TEST_P(Sardovin, TargetFigureFadesAndStaysAtAlphaZero) {
  const ObjId body = w.body(1);
  w.at(2700);
  EXPECT_NEAR(w.p(body, "alpha"), 1, eps);
  // Half way through the 700 ms fade from 2700 to 3400.
  w.at(3050);
  EXPECT_NEAR(w.p(body, "alpha"), 0.5, eps);
  w.at(3400);
  EXPECT_NEAR(w.p(body, "alpha"), 0, eps);
  w.at(3419);
  // Hiding the target by hand one millisecond earlier makes the script's own write at 3420
  // observable; without this the 1 read below could simply be an earlier value.
  w.host().scene_obj_set_param(0, w.root(1), "visible", 0);
  w.at(3420);
  EXPECT_EQ(w.p(w.root(1), "visible"), 1);
  w.host().run_until_quiet(10000);
  // "visible" is set on the root and "alpha" on the body, so neither showing the root nor going
  // back to idle brings the figure back.
  w.actor(1, "obj_idle");
  EXPECT_NEAR(w.p(body, "alpha"), 0, eps);
}

// The standing figure plays once and the crossing figures loop; all stay on
// the stage root, at their fixed or end x.
TEST_P(Sardovin, StageRootKeepsTheFourFiguresAfterEnd) {
  w.host().run_until_quiet(20000);
  w.at(20000);
  const ObjId standing = made(w, inst, "hero_a:skill_end");
  EXPECT_TRUE(w.host().shown(standing));
  EXPECT_NEAR(w.p(standing, "posx"), S == 0 ? -1500 * c.scale : 200, eps);
  // The widths matter only for side -1, where the figures stop at minus their width; on the other
  // side all three stop at 800.
  const std::vector<std::pair<ObjId, double>> ends = {{made(w, inst, "hero_a:skill_83_1"), 220},
                                                      {w.created_by(inst, "hero_a:skill_83_2").at(0), 160},
                                                      {w.created_by(inst, "hero_a:skill_83_2").at(1), 160}};
  for (const auto& [figure, width] : ends) {
    EXPECT_TRUE(w.host().shown(figure));
    EXPECT_EQ(w.p(figure, "posx"), S == 0 ? 800 : -width);
  }
}

// Objects on stage-root layers 0 and 1 draw behind the stage backdrop.
TEST(SardovinStage, SecondAndThirdCrossingFiguresDrawBehindTheBackdrop) {
  World w;
  const InstanceId backdrop = w.stage("background");
  const InstanceId inst = w.launch("skill/skill_sardovin", 240, 320, 600, 260, 0.8);
  // The third crossing figure starts at 1700, so this is the earliest time at which all three are
  // on the stage.
  w.at(1700);
  const ObjId image = w.one(backdrop, "UI_bg_battle");
  const ObjId first = made(w, inst, "hero_a:skill_83_1");
  const auto others = w.created_by(inst, "hero_a:skill_83_2");
  ASSERT_EQ(others.size(), 2u);
  // The result runs from back to front. Both layer 0 figures come before the backdrop, in the
  // order of their starts, and the layer 4 figure comes after it.
  EXPECT_EQ(w.drawn({first, others[0], others[1], image}), (std::vector<ObjId>{others[0], others[1], image, first}));
}

// The launch names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, Sardovin, ::testing::ValuesIn(launches),
                         [](const auto& info) { return info.param.name; });

// Without scripted answers r follows the wall clock: each crossing figure
// reseeds the one generator from it in whole seconds, then draws r.
TEST(SardovinReseed, FiguresOfOneSecondShareRWhateverTheHostSeed) {
  std::vector<double> first_rs;
  for (std::uint64_t seed : {1u, 99u}) {
    WorldOptions o;
    o.seed = seed;
    // Both worlds share this clock value and differ only in the host seed, and o.random is left
    // unset so that r really comes from the generator.
    o.wall_clock = 1700000000;
    World w(o);
    const InstanceId inst = w.launch("skill/skill_sardovin", 240, 320, 600, 260, 0.8);
    const auto clocks = calls_of(w, inst, "script_clock");
    const auto seeds = calls_of(w, inst, "script_randomseed");
    const auto draws = calls_of(w, inst, "script_random");
    ASSERT_EQ(clocks.size(), 3u);
    ASSERT_EQ(seeds.size(), 3u);
    ASSERT_EQ(draws.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(clocks[i]["ret"], 1700000000.0);
      EXPECT_EQ(seeds[i]["args"][0], 1700000000.0);
      EXPECT_EQ(draws[i]["args"], nlohmann::json::array({1.0, 400.0}));
      // Seeding with the same second restarts the same sequence, so each figure gets the first
      // draw of it again.
      EXPECT_EQ(draws[i]["ret"], draws[0]["ret"]);
    }
    // Each figure reseeds after its attachment is scheduled and draws r
    // before its track is made.
    std::vector<std::string> fns;
    for (const nlohmann::json& j : test::calls_of(w.host(), inst)) fns.push_back(j["fn"]);
    // The window runs from one call before the clock to three after it, so i starts at 1 and i + 3
    // must still be a valid index.
    for (std::size_t i = 1; i + 3 < fns.size(); ++i) {
      if (fns[i] != "script_clock") continue;
      EXPECT_EQ(std::vector<std::string>(fns.begin() + static_cast<std::ptrdiff_t>(i) - 1,
                                         fns.begin() + static_cast<std::ptrdiff_t>(i) + 4),
                (std::vector<std::string>{"api_obj_addto_obj", "script_clock", "script_randomseed", "script_random",
                                          "api_auto_create"}));
    }
    const double r = draws[0]["ret"].get<double>();
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 400);
    first_rs.push_back(r);
    // Every figure arrives 1600 + r after its start.
    for (const auto& [key, nth, start] :
         {std::tuple{"hero_a:skill_83_1", 0u, 1500}, std::tuple{"hero_a:skill_83_2", 1u, 1700}}) {
      const ObjId figure = w.created_by(inst, key).at(nth);
      // The clock can go through both figures in one world because they share r: the first arrives
      // at 3100 + r and the other at 3300 + r.
      w.at(start + 1600 + static_cast<ref::Time>(r) - 1);
      EXPECT_LT(w.p(figure, "posx"), 800) << key;
      w.at(start + 1600 + static_cast<ref::Time>(r));
      EXPECT_EQ(w.p(figure, "posx"), 800) << key;
    }
  }
  EXPECT_EQ(first_rs[0], first_rs[1]);
}

// The reseed acts on the host's one generator: later draws of any script
// follow the wall clock too, whatever the host's own seed.
TEST(SardovinReseed, LaterDrawsFollowTheWallClockSeed) {
  std::vector<std::vector<double>> later;
  for (std::uint64_t seed : {3u, 4u}) {
    WorldOptions o;
    o.seed = seed;
    o.wall_clock = 42;
    World w(o);
    w.launch("skill/skill_sardovin", 240, 320, 600, 260, 0.5);
    std::vector<double> draws;
    // No time passes between the launch and these draws: the three reseeds are made during the
    // launch itself. Five draws from a wide range make an accidental match between the two worlds
    // very unlikely.
    for (int i = 0; i < 5; ++i) draws.push_back(w.host().get_random(0, 1, 1000000));
    later.push_back(draws);
  }
  EXPECT_EQ(later[0], later[1]);
}

}  // namespace
}  // namespace bfx::test
