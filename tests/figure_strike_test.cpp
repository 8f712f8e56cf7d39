// The figure strikes: skill_083 in full on both sides at two scales (the
// strike figure, the crossing figure and the additive flashes), then what
// skill_090 changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Absolute tolerance for values that pass through interpolation or scaling; positions copied or
// offset by whole pixels are mostly compared exactly with EXPECT_EQ.
constexpr double eps = 1e-9;

// The two rows differ in side, distance and scale (0.8 and 0.5), so an expectation that ignores
// the scale, such as the charge's fixed 2, is told apart from one that follows it, such as 2 *
// c.scale.
const Launch launches[] = {{"plus_x_near", 1, 240, 320, 0.8, 600, 260},
                           {"minus_x_far", -1, 560, 330, 0.5, 200, 250}};

// The caster's figure set hero_a: "hit7" 270 x 320, "skill_83_1" 220 x 260;
// the plain animation "hit7" is 240 x 240.
class Strike083 : public ::testing::TestWithParam<Launch> {
 protected:
  // The launch happens here, before a test body runs, so the bodies only move the clock and read.
  // No time has to pass first: objects can be looked up by key straight away, even those attached
  // seconds later.
  Strike083()
      : c(GetParam()),
        S(c.side > 0 ? 0 : 1),
        w(facing(c.side, c.src_x, c.dst_x)),
        inst(w.launch("skill/skill_083", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)),
        stage(w.host().stage_root()) {}

  // Reads the object as it stands at the world's current time, so the caller has to move the clock
  // with w.at first.
  void expect_params(ObjId obj, const std::vector<std::pair<const char*, double>>& params, const char* what) {
    for (const auto& [name, value] : params) EXPECT_NEAR(w.p(obj, name), value, eps) << what << " " << name;
  }

  // The declaration order matters: S and w are computed from c, inst is launched in w, and stage
  // is read from w. C++ initialises members in this order whatever the constructor's list says.
  Launch c;
  // 0 when the caster faces +x and 1 when it faces -x. It is both the expected "mirror" value and
  // a factor that switches an offset on for one side only.
  int S;
  World w;
  InstanceId inst;
  ObjId stage;
};

TEST_P(Strike083, OpensWithRootsThenSideAndPostsItsTimeline) {
  const std::vector<std::string> calls = launch_calls(w, inst);
  // Fatal, because the next check takes begin() + 6 and would run past the end of a shorter list.
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6),
            (std::vector<std::string>{"post begin at 0", "my_skill_root", "mgr_root",
                                      fmt::format("root.posx = {}", c.src_x), fmt::format("root.posy = {}", c.src_y),
                                      "scene_hero_launch_get_bool_side"}));
  // The burst point moves on one side only: with S = 0 it stays at dst_x = 600, with S = 1 it is
  // 200 - 10 = 190.
  const std::string burst = fmt::format("{},{}", c.dst_x - 10 * S, c.dst_y);
  // The list is in posting order, not in time order: the burst at 1800 is posted before those at
  // 900, 1100 and 1300.
  EXPECT_EQ(described(w.posted_by(inst)),
            (std::vector<std::string>{
                "begin@0", fmt::format("effect@1({},{},0.6,halo_r,200,1,1,1)", c.src_x, c.src_y - 180),
                "effect@1800(" + burst + ",0.4,effect/eff_bo_01,1,1,1,1)",
                "effect@900(" + burst + ",0.1,effect/eff_bo_01,1,1,1,1)",
                "effect@1100(" + burst + ",0.1,effect/eff_bo_01,1,1,1,1)",
                "effect@1300(" + burst + ",0.1,effect/eff_bo_01,1,1,1,1)",
                "effect@3300(" + burst + ",1,effect/eff_bo_01,1,1,1,1)", "hit@3800", "zhendong@1000(3)",
                "zhendong@1800(3)", "zhendong@2700(3)", "zhendong@3300(3)", "end@4300"}));
  // The halo effect is handed the flag 200 as it stands.
  w.at(1);
  // The message due at 1 has been delivered by now, so the halo exists as an instance of its own
  // and can be found by its key.
  const auto& records = w.host().instances();
  const auto halo = std::find_if(records.begin(), records.end(), [](const auto& r) { return r.key == "halo_r"; });
  ASSERT_NE(halo, records.end());
  // Arguments count from 0 in the order of the posted text: x, y, 0.6, halo_r, then this flag.
  EXPECT_EQ(halo->args.at(4), 200);
  w.at(5000);
  // By 5000, 700 ms after the end message, nothing may be left on the instance's own root. The
  // strike figure hangs on the stage root and is not covered by this check.
  EXPECT_TRUE(w.host().children(w.host().instance(inst).root).empty());
}

TEST_P(Strike083, StrikeFigureFromTheCastersSetAndThePlainHitAnimation) {
  // Two objects share the name hit7: the one prefixed with the hero's set is a smart_obj, the bare
  // one a plain animation with its own size, start and lifetime.
  const ObjId figure = made(w, inst, "hero_a:hit7");
  const ObjId hit = made(w, inst, "hit7");
  EXPECT_EQ(w.host().info(figure).kind, "smart_obj");
  EXPECT_EQ(w.host().info(hit).kind, "animation");
  w.at(0);
  EXPECT_EQ(w.host().info(figure).parent, stage);
  // The anchor x is 135 whatever the figure's width, the anchor y 100 px
  // above its bottom; it stands at dst_x - 10 on both sides, only mirrored.
  expect_params(figure,
                {{"gravityx", 135}, {"centerx", 135}, {"gravityy", 220}, {"centery", 160}, {"posx", c.dst_x - 10},
                 {"posy", c.dst_y + 10}, {"scalex", c.scale}, {"scaley", c.scale}, {"abs", 1}, {"mirror", S},
                 {"life", -1}, {"layer", 4}},
                "strike figure");
  // The figure stands from 0, but the hit animation joins only at 1000; the reads on both sides of
  // that moment pin the attachment to the millisecond.
  w.at(999);
  EXPECT_FALSE(w.host().present(hit));
  w.at(1000);
  // Unlike the figure, the hit animation has twice the launch scale (1.6 and 1.0 for the two rows)
  // and an anchor at half of 240 on both axes. Its +90 offset does not turn with the side.
  expect_params(hit,
                {{"gravityx", 120}, {"centerx", 120}, {"gravityy", 120}, {"centery", 120}, {"posx", c.dst_x + 90},
                 {"posy", c.dst_y}, {"scalex", 2 * c.scale}, {"scaley", 2 * c.scale}, {"abs", 1}, {"layer", 4}},
                "hit animation");
  EXPECT_EQ(w.host().info(hit).parent, stage);
}

TEST_P(Strike083, ImageLongFadesInAndOutOverItsLife) {
  const ObjId image = made(w, inst, "long");  // 256 x 128
  w.at(0);
  expect_params(image,
                {{"gravityx", 128}, {"centerx", 128}, {"gravityy", 64}, {"centery", 64}, {"posx", c.src_x},
                 {"posy", c.src_y - 180}, {"scalex", 2}, {"scaley", 2}, {"abs", 1}, {"mirror", S}, {"layer", 0}},
                "long");
  // The samples lie on straight ramps: up from 0 to 1 over the first 200 ms, level until 800, then
  // down, half-way at 900 and due to reach 0 at 1000, when the image leaves.
  const std::vector<std::pair<ref::Time, double>> alphas = {{100, 0.5}, {200, 1}, {800, 1}, {900, 0.5}};
  for (const auto& [t, alpha] : alphas) {
    w.at(t);
    EXPECT_NEAR(w.p(image, "alpha"), alpha, eps) << t;
  }
  w.at(999);
  EXPECT_TRUE(w.host().present(image));
  w.at(1000);
  EXPECT_FALSE(w.host().present(image));
}

TEST_P(Strike083, ChargeCrossingFigureAndCasterFlashAt2600) {
  const ObjId charge = made(w, inst, "skill_67_1");
  const ObjId crossing = made(w, inst, "hero_a:skill_83_1");
  const auto flashes = w.created_by(inst, "halo_r");
  // Fatal, since flashes[0] is read next. The first halo_r created is the flash at the caster, the
  // second the one pinned at the target.
  ASSERT_EQ(flashes.size(), 2u);
  const ObjId flash = flashes[0];
  w.at(2600);
  expect_params(charge,
                {{"posx", c.src_x + 15 - 200 * S}, {"posy", c.src_y - 80}, {"scalex", 2}, {"mirror", S},
                 {"gravityx", 0}, {"abs", 0}, {"life", -1}},
                "charge");
  // The crossing figure runs from -w to 800 facing +x, from 800 to -w facing
  // -x, w = 220 unscaled, at src_y - 150, mirrored by S.
  const double from = S == 0 ? -220 : 800;
  const double to = S == 0 ? 800 : -220;
  expect_params(crossing,
                {{"posx", from}, {"posy", c.src_y - 150}, {"scalex", 1}, {"mirror", S}, {"abs", 1}, {"gravityx", 0},
                 {"gravityy", 0}},
                "crossing figure");
  // With srcalpha and one as factors the flash is added to what lies beneath it, weighted by its
  // alpha, so at alpha 0 it adds nothing.
  EXPECT_EQ(w.host().info(flash).blend_src, "srcalpha");
  EXPECT_EQ(w.host().info(flash).blend_dst, "one");
  expect_params(flash, {{"posx", c.src_x}, {"posy", c.src_y - 150}, {"scalex", 12}, {"alpha", 0}}, "caster flash");
  // The flash has to come last in drawing order, so that its light falls on the crossing figure
  // and the charge.
  EXPECT_EQ(w.drawn({charge, crossing, flash}), (std::vector<ObjId>{charge, crossing, flash}));
  w.at(2799);
  EXPECT_EQ(w.p(flash, "alpha"), 0);  // attached, but nothing shows before its track
  // Alpha jumps from 0 to 0.9 when the track starts, then climbs to 1 at 3200 and drops to 0
  // within 100 ms.
  w.at(2800);
  EXPECT_NEAR(w.p(flash, "alpha"), 0.9, eps);
  w.at(3200);
  EXPECT_NEAR(w.p(flash, "alpha"), 1, eps);
  w.at(3300);
  EXPECT_NEAR(w.p(flash, "alpha"), 0, eps);
  w.at(3400);
  // 3400 is half-way through the run from 2600 to 4200. The midpoint is 290 on both sides, so only
  // the reads at the two ends tell the direction.
  EXPECT_NEAR(w.p(crossing, "posx"), (from + to) / 2, eps);
  w.at(4200);
  EXPECT_NEAR(w.p(crossing, "posx"), to, eps);
  EXPECT_NEAR(w.p(crossing, "posy"), c.src_y - 150, eps);
}

TEST_P(Strike083, PinnedFlashShowsAtTheTargetsXAndTheLaunchHeight) {
  const ObjId pinned = w.created_by(inst, "halo_r").at(1);
  // This flash joins at the very moment its track starts, with alpha already 0.9, while the
  // caster's flash waits 200 ms at alpha 0 after being attached.
  w.at(3499);
  EXPECT_FALSE(w.host().present(pinned));
  w.at(3500);
  EXPECT_EQ(w.p(pinned, "posx"), c.dst_x);
  // The height comes from the launch point, not from the target: 320 - 150 = 170 in the first row,
  // where dst_y is 260.
  EXPECT_EQ(w.p(pinned, "posy"), c.src_y - 150);
  EXPECT_NEAR(w.p(pinned, "alpha"), 0.9, eps);
  EXPECT_EQ(w.host().info(pinned).blend_dst, "one");
  // The state document shows the additive blend.
  EXPECT_EQ(w.host().state_json()["objects"][pinned.index]["blend"], nlohmann::json::array({"srcalpha", "one"}));
  w.at(4000);
  EXPECT_NEAR(w.p(pinned, "alpha"), 0, eps);
  EXPECT_TRUE(w.host().present(pinned));  // stays, at alpha 0
}

// Figure animations stay after their plays; plain animations leave.
TEST_P(Strike083, StageRootKeepsTheFiguresAndFlashesAfterEnd) {
  // 20000 lies far beyond the end message at 4300, so what is still there has outlived the skill
  // itself.
  w.host().run_until_quiet(20000);
  w.at(20000);
  const ObjId figure = made(w, inst, "hero_a:hit7");
  const ObjId crossing = made(w, inst, "hero_a:skill_83_1");
  EXPECT_TRUE(w.host().shown(figure));
  EXPECT_EQ(w.p(figure, "posx"), c.dst_x - 10);
  EXPECT_TRUE(w.host().shown(crossing));
  EXPECT_EQ(w.p(crossing, "posx"), S == 0 ? 800 : -220);
  EXPECT_EQ(w.host().info(made(w, inst, "hit7")).removed_at, 1000 + 500);  // one play of 500 ms
  // The charge has "life" -1 just like the strike figure, yet it leaves after one play of 400 ms,
  // at 3000.
  EXPECT_EQ(w.host().info(made(w, inst, "skill_67_1")).removed_at, 2600 + 400);
  // Checked with present, not shown: both flashes have faded to alpha 0 by now but remain
  // attached.
  for (ObjId flash : w.created_by(inst, "halo_r")) EXPECT_TRUE(w.host().present(flash));
}

INSTANTIATE_TEST_SUITE_P(Sides, Strike083, ::testing::ValuesIn(launches),
                         [](const auto& info) { return info.param.name; });

class Strike090 : public ::testing::TestWithParam<Launch> {};

TEST_P(Strike090, MovesTheStrikeBySideAndOpensWithAShrinkingRing) {
  const Launch& c = GetParam();
  // The fixture of this suite is empty, so the test derives S and builds its world itself.
  const int S = c.side > 0 ? 0 : 1;
  World w(facing(c.side, c.src_x, c.dst_x));
  const InstanceId inst = w.launch("skill/skill_090", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  // Keys in creation order. Against skill_083 the image, the charge, the crossing figure and one
  // of the two flashes are absent, and the ring is new.
  EXPECT_EQ(contents(w, inst), (std::vector<std::string>{"pohuaiguangxian7", "hero_a:hit7", "hit7", "halo_r"}));
  const auto posted = described(w.posted_by(inst));
  // skill_083 posts thirteen messages; leaving out the halo effect at 1 gives twelve.
  EXPECT_EQ(posted.size(), 12u);  // no halo effect
  for (const std::string& m : posted) EXPECT_EQ(m.find("halo_r"), std::string::npos) << m;

  const ObjId ring = made(w, inst, "pohuaiguangxian7");  // 128 x 128
  w.at(0);
  EXPECT_EQ(w.p(ring, "posx"), c.src_x);  // the root's width is 0
  EXPECT_EQ(w.p(ring, "posy"), c.src_y);
  EXPECT_NEAR(w.p(ring, "scalex"), 12 * c.scale, eps);
  EXPECT_EQ(w.p(ring, "mirror"), S);
  EXPECT_EQ(w.p(ring, "layer"), 0);
  // Half-way between scale factors 3 and 0.1, that is 1.55 times the launch scale: 1.24 for 0.8
  // and 0.775 for 0.5.
  w.at(275);
  EXPECT_NEAR(w.p(ring, "scaley"), (3 + 0.1) / 2 * c.scale, eps);
  EXPECT_NEAR(w.p(ring, "alpha"), 0.5, eps);
  w.at(999);
  EXPECT_TRUE(w.host().present(ring));

  const ObjId figure = made(w, inst, "hero_a:hit7");
  const ObjId hit = made(w, inst, "hit7");
  // In skill_083 the figure stands from 0; here it takes over at 1000, in the same millisecond in
  // which the ring goes.
  EXPECT_FALSE(w.host().present(figure));
  w.at(1000);
  EXPECT_FALSE(w.host().present(ring));
  // The offsets turn with the side here. For dst_x = 200 facing -x the figure stands at 210 and
  // the hit animation at 110, where skill_083 puts them at 190 and 290.
  EXPECT_EQ(w.p(figure, "posx"), c.dst_x - 10 * c.side);
  EXPECT_EQ(w.p(hit, "posx"), c.dst_x + 90 * c.side);
  EXPECT_EQ(w.drawn({figure, hit}), (std::vector<ObjId>{figure, hit}));
  EXPECT_EQ(timeline(w.posted_by(inst)).back(), "end@4300");
}

INSTANTIATE_TEST_SUITE_P(Sides, Strike090, ::testing::ValuesIn(launches),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bfx::test
