// The flicker-charged beams: skill_010 (flicker images over a looped charge
// animation, the beam from the shifted launch x) and skill_020 (a gather and a
// drifting flicker image, the beam shown at once at full length at its hit).
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support.h"

namespace bfx {
namespace {

using test::World;
using test::caster_facing_minus_x;
using test::centre;
using test::WorldOptions;

// Tolerance for interpolated or computed values; positions set directly are compared without it.
constexpr double eps = 1e-9;

using test::expect_values;
using test::Value;

// The host calls one instance made, in order, as (function, arguments).
std::vector<std::pair<std::string, nlohmann::json>> calls(World& w, InstanceId inst) {
  std::vector<std::pair<std::string, nlohmann::json>> out;
  // The arguments stay JSON values, so a caller can compare them with a string or read them as
  // numbers as it needs.
  for (const nlohmann::json& j : test::calls_of(w.host(), inst)) out.emplace_back(j["fn"], j["args"]);
  return out;
}

using test::ref_of;

// --- skill_010 for a caster facing either way --------------------------------

struct Facing010 {
  const char* name;
  WorldOptions options;
  double src_x, dst_x;  // launch y 240, hurt point y 250
  // The root's x: the launch x for +x, but 40 px nearer the target for -x, 540 - 40 = 500.
  double x0;
  double mirror;
  double body_left, body_right;    // at 850
  // Measured against the target at 600 these are +65, +75 and +59, against the one at 200 they are
  // -35, -25 and -41. Without the 50 px along the beam both would be +15, +25 and +9.
  double end_950, end_1050, end_1150;  // impact end, stage x
  std::vector<std::string> messages;   // in delivery order
};

void PrintTo(const Facing010& f, std::ostream* os) { *os << f.name; }

// Each message at the launch end uses the shifted x0, 260 or 500, and each one at the target end
// the hurt point's x, but with the launch's y of 240 and not 250. The mirror flag follows the
// direction in all of the effects.
const Facing010 facings_010[] = {
    {"faces_plus_x", WorldOptions{}, 260, 600, 260, 0, 275, 630, 665, 675, 659,
     {"begin@0", "halo 0.5 (260, 240) m0 c(1, 1, 1)@500", "halo 0.6 (260, 240) m0 c(1, 1, 1)@700", "hit@850",
      "zhendong 3@850", "effect/eff_bo_01 1 (600, 240) m0 c(1, 1, 1)@850", "halo 0.5 (260, 240) m0 c(1, 1, 1)@900",
      "halo2hit 0.5 (600, 240) m0 c(1.3, 1.3, 0.8)@900", "effect/eff_bo_01 1 (600, 240) m0 c(1, 1, 1)@1050",
      "halo2hit 0.7 (600, 240) m0 c(1, 1, 0.6)@1100", "halo2hit 0.6 (600, 240) m0 c(1.5, 1.5, 1)@1200",
      "end@3000"}},
    {"faces_minus_x", caster_facing_minus_x(), 540, 200, 500, 1, 200, 485, 165, 175, 159,
     {"begin@0", "halo 0.5 (500, 240) m1 c(1, 1, 1)@500", "halo 0.6 (500, 240) m1 c(1, 1, 1)@700", "hit@850",
      "zhendong 3@850", "effect/eff_bo_01 1 (200, 240) m1 c(1, 1, 1)@850", "halo 0.5 (500, 240) m1 c(1, 1, 1)@900",
      "halo2hit 0.5 (200, 240) m1 c(1.3, 1.3, 0.8)@900", "effect/eff_bo_01 1 (200, 240) m1 c(1, 1, 1)@1050",
      "halo2hit 0.7 (200, 240) m1 c(1, 1, 0.6)@1100", "halo2hit 0.6 (200, 240) m1 c(1.5, 1.5, 1)@1200",
      "end@3000"}},
};

class Skill010 : public testing::TestWithParam<Facing010> {};

// Walks one world through charge, beam and fade in rising time order, then lets the queue run
// empty and compares the messages.
TEST_P(Skill010, ChargeAtTheShiftedLaunchXAndImpactEnd50PxFurther) {
  const Facing010& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_010", f.src_x, 240, f.dst_x, 250, 0.8);
  const ObjId root = w.host().instance(inst).root;
  const ObjId charge = w.one(inst, "skill_10");
  const auto flickers = w.created_by(inst, "fenrak_5");
  // Stops the test on failure, as both entries are read by index below.
  ASSERT_EQ(flickers.size(), 2u);
  const ObjId head = w.one(inst, "fenrak_1");
  const ObjId body = w.one(inst, "fenrak_3");
  const ObjId end = w.one(inst, "fenrak_4");
  const ObjId spark = w.one(inst, "hit6");

  w.at(0);
  // The launch x and the root differ for -x, so what is placed below the root inherits the shift.
  EXPECT_EQ(w.p(root, "posx"), f.x0);
  EXPECT_EQ(w.p(root, "posy"), 240);
  EXPECT_TRUE(w.host().shown(charge));
  EXPECT_EQ(w.host().info(charge).parent, root);
  // The flicker images share this layer, so which of them lies in front depends on the order of
  // the children checked below.
  EXPECT_EQ(w.p(charge, "layer"), 1);
  EXPECT_EQ(w.p(head, "mirror"), f.mirror);
  EXPECT_EQ(w.p(body, "mirror"), f.mirror);

  // The flicker images, in front of the charge animation on layer 1, are
  // centred on the shifted launch point.
  w.at(400);
  const auto kids = w.host().children(root);
  // Index within the root's children as they are at 400; an object that isn't among them would get
  // the length of the list.
  const auto place = [&](ObjId obj) { return std::find(kids.begin(), kids.end(), obj) - kids.begin(); };
  // Later children of the same layer lie further in front, so the expected order is charge
  // animation, first flicker, second flicker.
  EXPECT_LT(place(charge), place(flickers[0]));
  EXPECT_LT(place(flickers[0]), place(flickers[1]));
  EXPECT_EQ(w.p(flickers[0], "layer"), 1);
  EXPECT_EQ(w.p(flickers[1], "layer"), 1);
  EXPECT_NEAR(centre(w, flickers[0]).x, f.x0, eps);
  EXPECT_NEAR(centre(w, flickers[0]).y, 240, eps);

  w.at(449);
  EXPECT_FALSE(w.host().shown(head));
  // The body is in place from the start and only its length is 0, while the head is hidden; hence
  // two different checks for the same wait.
  EXPECT_EQ(w.p(body, "length"), 0);
  w.at(450);
  EXPECT_TRUE(w.host().shown(head));
  EXPECT_TRUE(w.host().shown(end));
  const ref::Box hb = w.host().box(head);
  // The near edge stays on the root: the left one at 260, or the mirrored head's right one at 500.
  EXPECT_NEAR(f.mirror == 0 ? hb.left : hb.right, f.x0, eps);

  w.at(849);
  // Not attached at all before the hit, which is stricter than being hidden.
  EXPECT_FALSE(w.host().present(spark));
  w.at(850);
  EXPECT_NEAR(w.host().box(body).left, f.body_left, eps);
  EXPECT_NEAR(w.host().box(body).right, f.body_right, eps);
  EXPECT_TRUE(w.host().shown(spark));
  // A child of the stage and not of the shifted root, so posx can be compared with the target's x
  // as it stands; posy is again the launch's 240.
  EXPECT_EQ(w.host().info(spark).parent, w.host().stage_root());
  EXPECT_EQ(w.p(spark, "posx"), f.dst_x);
  EXPECT_EQ(w.p(spark, "posy"), 240);
  EXPECT_EQ(w.p(spark, "abs"), 1);
  EXPECT_EQ(w.p(spark, "scalex"), 1.6);
  EXPECT_EQ(w.p(spark, "layer"), 3);
  w.at(950);
  EXPECT_NEAR(centre(w, end).x, f.end_950, eps);
  w.at(999);
  // Together with the next sample this fixes the removal to exactly 1000.
  EXPECT_TRUE(w.host().present(charge));
  w.at(1000);
  EXPECT_FALSE(w.host().present(charge));  // taken away by its life while looping
  w.at(1050);
  EXPECT_NEAR(centre(w, end).x, f.end_1050, eps);
  w.at(1150);
  EXPECT_NEAR(centre(w, end).x, f.end_1150, eps);

  // Runs on until nothing is left to do, with 5000 as the limit, so the end message of 3000 is
  // included.
  w.host().run_until_quiet(5000);
  // In posting order. The three halo2hit effects are posted latest first, 1200, 1100, 900, after
  // the halos of the launch end; that is why the halo of 900 is delivered before the halo2hit of
  // 900.
  EXPECT_EQ(test::timeline(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0", "effect@500", "effect@700", "effect@900", "effect@1200",
                                      "effect@1100", "effect@900", "hit@850", "zhendong@850", "effect@850",
                                      "effect@1050", "end@3000"}));
  EXPECT_EQ(test::described(w.delivered_from(inst), test::Shown::effect_colour), f.messages);
}

INSTANTIATE_TEST_SUITE_P(Flicker, Skill010, testing::ValuesIn(facings_010),
                         [](const auto& info) { return std::string(info.param.name); });

// The samples are world times and the track starts at 400, so a key at track time 601 is seen at
// 1001. At 1050, 49 of the stretch's 99 ms have passed: the roll has 400 * 50 / 99 left and alpha
// has reached 0.5 * 49 / 99.
TEST(Flicker, Skill010FlickerTracks) {
  World w;
  const InstanceId inst = w.launch("skill/skill_010", 260, 240, 600, 250, 0.8);
  const auto flickers = w.created_by(inst, "fenrak_5");
  // Guards flickers[0], which is the one created first and carries the earlier track.
  ASSERT_EQ(flickers.size(), 2u);
  w.at(200);
  EXPECT_TRUE(w.host().shown(flickers[0]));
  // Being shown doesn't mean being visible here: the scale of 0 hides the image for another 200
  // ms.
  EXPECT_EQ(w.p(flickers[0], "scalex"), 0);  // attached, showing nothing until its track starts
  // The stretch from 601 to 700 turns the image back by 400 degrees; it ends
  // with a 4 ms flash and is transparent from 1205.
  expect_values(w, flickers[0],
                {{399, "scalex", 0},
                 {400, "scalex", 3.0},
                 {400, "alpha", 0.5},
                 {450, "scalex", 2.5},
                 {450, "alpha", 0.25},
                 {501, "roll", 180},
                 {501, "alpha", 0.5},
                 {1001, "roll", 400},
                 {1001, "alpha", 0},
                 {1050, "roll", 400.0 * 50 / 99},
                 {1050, "alpha", 0.5 * 49 / 99},
                 {1100, "roll", 0},
                 {1100, "scaley", 3.4},
                 {1204, "scalex", 2.25},
                 {1204, "alpha", 0.125},
                 {1205, "scalex", 2.0},
                 {1205, "alpha", 0},
                 {1205, "roll", 180},
                 {3000, "alpha", 0}},
                "first");
}

// This track starts at 500, so track time 601 is 1101. The samples at 1100 and 1101 lie on either
// side of the jump: alpha falls from 1 to 0 within that millisecond while scaley goes from 2.31 to
// 1.4.
TEST(Flicker, Skill010SecondFlickerTrack) {
  World w;
  const InstanceId inst = w.launch("skill/skill_010", 260, 240, 600, 250, 0.8);
  const auto flickers = w.created_by(inst, "fenrak_5");
  ASSERT_EQ(flickers.size(), 2u);
  // The flash from 501 keeps full alpha and is cut at 601, where the two keys
  // of one time jump to the second.
  expect_values(w, flickers[1],
                {{499, "scalex", 0},
                 {500, "scalex", 3.4},
                 {500, "alpha", 1},
                 {1100, "scalex", 2.32},
                 {1100, "scaley", 2.31},
                 {1100, "alpha", 1},
                 {1101, "scalex", 2.4},
                 {1101, "scaley", 1.4},
                 {1101, "alpha", 0},
                 {1101, "roll", 93},
                 {1201, "alpha", 1},
                 {1201, "roll", 270},
                 {1203, "scalex", 3.65},
                 {1203, "alpha", 0.5},
                 {1306, "alpha", 0},
                 {1306, "roll", 180},
                 {1503, "alpha", 1},
                 {1604, "scalex", 1.6},
                 {1604, "alpha", 0.35},
                 {1605, "scalex", 1.8},
                 {1605, "alpha", 0},
                 {3000, "alpha", 0}},
                "second");
}

// Looks at the recorded calls and not at the picture, so the clock needn't be moved after the
// launch.
TEST(Flicker, Skill010FlickerTracksPlayOnce) {
  World w;
  const InstanceId inst = w.launch("skill/skill_010", 260, 240, 600, 250, 0.8);
  std::vector<std::string> loops;
  for (const auto& [fn, args] : calls(w, inst)) {
    // Keeps the whole argument list as compact JSON text, which also serves as the message of a
    // failure.
    if (fn == "api_auto_set_loop") loops.push_back(args.dump());
  }
  // One call for each flicker image; without this check an empty list would pass the loop below.
  ASSERT_EQ(loops.size(), 2u);
  // The last argument has to be the integer 0; a 1 or a 0.0 would end the text differently.
  for (const auto& l : loops) EXPECT_TRUE(l.ends_with(",0]")) << l;
}

// --- skill_020 for a caster facing either way --------------------------------

struct Facing020 {
  const char* name;
  WorldOptions options;
  double src_x, dst_x;  // launch y 240, hurt point y 250
  double mirror;
  // From 1900 the far end lies 300 px beyond where it was at the hit: 625 + 300 = 925, or 150 -
  // 300 = -150.
  double body_left, body_right, body_far_1900;  // the body's far end from 1900
  // 10 px towards plus x from the target on both sides, so it isn't reflected.
  double end_1000;                              // impact end, stage x
  std::vector<std::string> messages;            // in delivery order
};

void PrintTo(const Facing020& f, std::ostream* os) { *os << f.name; }

// The body is 365 px long at the hit in both entries, but the mirrored one isn't an exact
// reflection: that would span 175 to 540, and it spans 150 to 515. Of the messages, only the
// eff_bo_01 effects carry the mirror flag for -x; the halos keep m0.
const Facing020 facings_020[] = {
    {"faces_plus_x", WorldOptions{}, 260, 600, 0, 260, 625, 925, 610,
     {"begin@0", "halo 0.5 (260, 240) m0 c(1, 1, 1)@900", "halo 0.6 (260, 240) m0 c(1, 1, 1)@1000", "hit@1000",
      "effect/eff_bo_01 0.48 (600, 240) m0 c(1, 1, 1)@1000", "halo2hit 0.5 (600, 240) m0 c(1, 1, 0)@1000",
      "zhendong 3@1000", "halo 0.5 (260, 240) m0 c(1, 1, 1)@1100", "halo2hit 0.7 (600, 240) m0 c(1, 1, 0)@1200",
      "zhendong 3@1200", "effect/eff_bo_01 0.8 (600, 240) m0 c(1, 1, 1)@1300",
      "halo2hit 0.6 (600, 240) m0 c(1, 1, 1)@1300", "end@2300"}},
    {"faces_minus_x", caster_facing_minus_x(), 540, 200, 1, 150, 515, -150, 210,
     {"begin@0", "halo 0.5 (540, 240) m0 c(1, 1, 1)@900", "halo 0.6 (540, 240) m0 c(1, 1, 1)@1000", "hit@1000",
      "effect/eff_bo_01 0.48 (200, 240) m1 c(1, 1, 1)@1000", "halo2hit 0.5 (200, 240) m0 c(1, 1, 0)@1000",
      "zhendong 3@1000", "halo 0.5 (540, 240) m0 c(1, 1, 1)@1100", "halo2hit 0.7 (200, 240) m0 c(1, 1, 0)@1200",
      "zhendong 3@1200", "effect/eff_bo_01 0.8 (200, 240) m1 c(1, 1, 1)@1300",
      "halo2hit 0.6 (200, 240) m0 c(1, 1, 1)@1300", "end@2300"}},
};

class Skill020 : public testing::TestWithParam<Facing020> {};

// Head and flicker appear at 100 and the beam at 1000; the samples one millisecond earlier show
// that the parts aren't attached before their time.
TEST_P(Skill020, BeamShowsAtOnceAtFullLengthAtTheHit) {
  const Facing020& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_020", f.src_x, 240, f.dst_x, 250, 0.8);
  const ObjId root = w.host().instance(inst).root;
  const ObjId head = w.one(inst, "ustrel1");
  const ObjId body = w.one(inst, "bo2_2");
  const ObjId end = w.one(inst, "bigbo4");
  const ObjId flicker = w.one(inst, "ustrel4");
  // Counted straight after the launch, so the motes have to be created by then, whenever they are
  // shown.
  EXPECT_EQ(w.created_by(inst, "ustrel3").size(), 52u);

  w.at(0);
  // No shift for the caster facing -x: the root is at 540, where skill_010 would put it at 500.
  EXPECT_EQ(w.p(root, "posx"), f.src_x);
  EXPECT_EQ(w.p(root, "posy"), 240);
  EXPECT_EQ(w.p(head, "mirror"), f.mirror);
  EXPECT_EQ(w.p(body, "mirror"), f.mirror);
  w.at(99);
  EXPECT_FALSE(w.host().present(head));
  EXPECT_FALSE(w.host().present(flicker));
  // The head is attached at 100, already at 3.9 x k, centred on the launch
  // point for either side.
  w.at(100);
  EXPECT_TRUE(w.host().shown(head));
  EXPECT_EQ(w.p(head, "layer"), 3);
  // 3.9 times the launch scale of 0.8.
  EXPECT_NEAR(w.p(head, "scaley"), 3.12, eps);
  EXPECT_NEAR(centre(w, head).x, f.src_x, eps);
  EXPECT_NEAR(centre(w, head).y, 240, eps);
  EXPECT_TRUE(w.host().shown(flicker));
  // Behind the head, which is on layer 3.
  EXPECT_EQ(w.p(flicker, "layer"), 0);

  w.at(999);
  // Absent before the hit, while skill_010 attaches its body at once with length 0.
  EXPECT_FALSE(w.host().present(body));
  EXPECT_FALSE(w.host().present(end));
  w.at(1000);
  EXPECT_TRUE(w.host().shown(body));
  EXPECT_TRUE(w.host().shown(end));
  // The full length is there on the first moment, without growing from the launch point.
  EXPECT_NEAR(w.host().box(body).left, f.body_left, eps);
  EXPECT_NEAR(w.host().box(body).right, f.body_right, eps);
  EXPECT_NEAR(centre(w, end).x, f.end_1000, eps);
  w.at(1900);
  const ref::Box far_body = w.host().box(body);
  // The far end is the right edge for +x and the left edge for -x.
  EXPECT_NEAR(f.mirror == 0 ? far_body.right : far_body.left, f.body_far_1900, eps);
  w.at(2100);
  // The end has drifted from 10 px past the target to 6 px before it in x, again the same way for
  // both directions.
  EXPECT_NEAR(centre(w, end).x, f.dst_x - 6, eps);
  // By now the beam has gone without being removed: the impact end is scaled to 0 and the head is
  // transparent.
  EXPECT_NEAR(w.p(end, "scalex"), 0, eps);
  EXPECT_NEAR(w.p(head, "alpha"), 0, eps);

  w.host().run_until_quiet(5000);
  // The launch end's halos are posted latest first, 1100, 1000, 900, and delivered the other way
  // round. At 1000 five messages fall together and arrive as posted: halo, hit, burst, halo2hit,
  // shake.
  EXPECT_EQ(test::timeline(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0", "effect@1100", "effect@1000", "effect@900", "hit@1000",
                                      "effect@1000", "effect@1300", "effect@1300", "effect@1200", "effect@1000",
                                      "zhendong@1000", "zhendong@1200", "end@2300"}));
  EXPECT_EQ(test::described(w.delivered_from(inst), test::Shown::effect_colour), f.messages);
}

INSTANTIATE_TEST_SUITE_P(Flicker, Skill020, testing::ValuesIn(facings_020),
                         [](const auto& info) { return std::string(info.param.name); });

// Two tracks act on one image, the flicker on scale, alpha and roll and the drift on the position.
// Both start at 100, so track time 801 is seen at 901. The drift covers 9 px in x per 50 ms, from
// 2 through 11 to 20, and then rests.
TEST(Flicker, Skill020FlickerAndDrift) {
  World w;
  const InstanceId inst = w.launch("skill/skill_020", 260, 240, 600, 250, 0.8);
  const ObjId flicker = w.one(inst, "ustrel4");
  w.at(0);
  EXPECT_EQ(w.p(flicker, "centerx"), 64);
  EXPECT_EQ(w.p(flicker, "centery"), 64);
  // The gravity point lies 4 px to the right of the centre in x and on it in y, so the two can't
  // be swapped unnoticed.
  EXPECT_EQ(w.p(flicker, "gravityx"), 68);
  EXPECT_EQ(w.p(flicker, "gravityy"), 64);
  // The reference host merges the keys added after the track's end (801 is
  // one of them); the two brightest flashes carry alpha 3.0.
  expect_values(w, flicker,
                {{99, "scalex", 0},
                 {100, "scalex", 2},
                 {100, "alpha", 1},
                 {100, "posx", 2},
                 {100, "posy", 2},
                 {150, "posx", 11},
                 {150, "posy", 1.75},
                 {200, "scalex", 1.5},
                 {200, "alpha", 0},
                 {200, "posx", 20},
                 {201, "alpha", 1},
                 {201, "roll", 180},
                 {300, "scalex", 3},
                 {300, "alpha", 0},
                 {301, "alpha", 1},
                 {301, "roll", 270},
                 {901, "alpha", 1},
                 {901, "roll", 270},
                 {1301, "scalex", 5},
                 {1301, "scaley", 3},
                 {1301, "alpha", 3.0},
                 {1400, "posx", 20},
                 {1400, "posy", 1.5},
                 {1501, "scalex", 6},
                 {1501, "alpha", 3.0},
                 {1501, "roll", 90},
                 {1600, "alpha", 1},
                 {1650, "alpha", 0.5},
                 {1650, "roll", 45},
                 {1700, "scalex", 1.5},
                 {1700, "alpha", 0},
                 {1700, "roll", 0},
                 {2500, "alpha", 0},
                 {2500, "posx", 20}},
                "flicker");
}

// The five keys of the flicker track are added after it has been ended and
// bound, between the head pulse track's keys at 500 and at 1200.
TEST(Flicker, Skill020AddsFlickerKeysInTheMiddleOfTheHeadPulse) {
  // Works on the order of the recorded calls alone; the clock isn't moved after the launch.
  World w;
  const InstanceId inst = w.launch("skill/skill_020", 260, 240, 600, 250, 0.8);
  // The reference text under which the object appears in the recorded arguments, to compare with
  // args[1] of a bind call.
  const std::string flicker = ref_of(w.one(inst, "ustrel4"));
  const std::string head = ref_of(w.one(inst, "ustrel1"));
  const auto all = calls(w, inst);
  // The tracks bound to the flicker image and to the head, by bind order.
  std::vector<std::string> flicker_tracks, head_tracks;
  // A first pass finds the names of the tracks, as keys are recorded against a track and not
  // against the object it moves. In a bind call args[1] is the object and args[2] the track.
  for (const auto& [fn, args] : all) {
    if (fn != "api_obj_bind_auto") continue;
    if (args[1] == flicker) flicker_tracks.push_back(args[2].get<std::string>());
    if (args[1] == head) head_tracks.push_back(args[2].get<std::string>());
  }
  // Both sizes have to hold before the tracks are picked by index, as the index stands for the
  // order of binding.
  ASSERT_EQ(flicker_tracks.size(), 2u);  // flicker, drift
  ASSERT_EQ(head_tracks.size(), 2u);     // visibility, pulse
  const std::string& flick = flicker_tracks[0];
  const std::string& pulse = head_tracks[1];
  std::vector<std::string> seen;
  // Splits the flicker's keys in two: those added before the bind are the normal ones and are
  // skipped, those after it are collected.
  bool flicker_bound = false;
  for (const auto& [fn, args] : all) {
    // Set within the same pass that reads the keys, so it reflects the state at each call and not
    // the final one.
    if (fn == "api_obj_bind_auto" && args[2] == flick) flicker_bound = true;
    // The pulse's keys are taken from the start, as they frame the late flicker keys.
    if (fn == "api_auto_param_add" && (args[0] == pulse || (args[0] == flick && flicker_bound))) {
      // args[1] of a key is its time within the track, so these numbers are 100 less than the
      // world times sampled in Skill020FlickerAndDrift.
      seen.push_back(fmt::format("{} {}", args[0] == pulse ? "pulse" : "flicker", args[1].get<double>()));
    }
    if (fn == "api_auto_param_end" && args[0] == pulse) seen.push_back("pulse end");
    if (fn == "api_obj_bind_auto" && args[2] == pulse) seen.push_back("pulse bound");
  }
  // The five late keys have to stand between "pulse 500" and "pulse 1200"; the pulse itself is
  // ended and bound only after its last key.
  EXPECT_EQ(seen, (std::vector<std::string>{"pulse 0",      "pulse 100",    "pulse 200",    "pulse 300",
                                            "pulse 400",    "pulse 500",    "flicker 601",  "flicker 700",
                                            "flicker 801",  "flicker 900",  "flicker 1000", "pulse 1200",
                                            "pulse 1300",   "pulse 1400",   "pulse 1500",   "pulse 1600",
                                            "pulse 1700",   "pulse 1800",   "pulse 1900",   "pulse 2000",
                                            "pulse 2100",   "pulse end",    "pulse bound"}));
}

TEST(Flicker, Skill020ScalesWithTheSkillScale) {
  // The numbers in the names are the world times of the samples; for the two bursts they are the
  // times of the messages.
  struct Row {
    double scale;
    double head_100, head_850_y, head_850_x, thickness_1100, end_1100_y, end_1100_x, burst_1000, burst_1300;
  };
  // Each value is a fixed factor times the scale: the head at 100 is 3.9 * 0.8 = 3.12 and 3.9 *
  // 0.5 = 1.95, the thickness 2 * 0.8 = 1.6 and 2 * 0.5 = 1.0. A part that ignored the scale would
  // pass one row at most.
  const Row rows[] = {
      {0.8, 3.12, 0.96, 1.08, 1.6, 1.36, 1.2, 0.48, 0.8},
      {0.5, 1.95, 0.6, 0.675, 1.0, 0.85, 0.75, 0.3, 0.5},
  };
  for (const Row& r : rows) {
    World w;
    const InstanceId inst = w.launch("skill/skill_020", 260, 240, 600, 250, r.scale);
    const ObjId head = w.one(inst, "ustrel1");
    const ObjId body = w.one(inst, "bo2_2");
    const ObjId end = w.one(inst, "bigbo4");
    // The samples rise in time, as one world is used for the whole row.
    w.at(100);
    EXPECT_NEAR(w.p(head, "scalex"), r.head_100, eps) << "scale " << r.scale;
    w.at(850);
    EXPECT_NEAR(w.p(head, "scaley"), r.head_850_y, eps) << "scale " << r.scale;
    EXPECT_NEAR(w.p(head, "scalex"), r.head_850_x, eps) << "scale " << r.scale;
    w.at(1100);
    EXPECT_NEAR(w.p(body, "scaley"), r.thickness_1100, eps) << "scale " << r.scale;
    EXPECT_NEAR(w.p(end, "scaley"), r.end_1100_y, eps) << "scale " << r.scale;
    EXPECT_NEAR(w.p(end, "scalex"), r.end_1100_x, eps) << "scale " << r.scale;
    w.at(2000);
    // Zero at any scale, so it needs no column: the beam has thinned out to nothing by 2000.
    EXPECT_NEAR(w.p(body, "scaley"), 0, eps) << "scale " << r.scale;
    std::vector<double> bursts;
    for (const auto& m : w.posted_by(inst)) {
      // values[3] is the effect's file and values[2] its scale. The filter leaves out the halos,
      // which are effects too.
      if (m.name == "effect" && m.values[3].text() == "effect/eff_bo_01") bursts.push_back(m.values[2].number());
    }
    ASSERT_EQ(bursts.size(), 2u);
    // Messages are read in posting order, in which the burst of 1000 comes before that of 1300.
    EXPECT_NEAR(bursts[0], r.burst_1000, eps) << "scale " << r.scale;
    EXPECT_NEAR(bursts[1], r.burst_1300, eps) << "scale " << r.scale;
  }
}

}  // namespace
}  // namespace bfx
