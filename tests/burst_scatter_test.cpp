// The bursts and scatters skill_031, 038, 050, 054 and 077 on both sides and
// at both scene scales: every animation placed once, in stage coordinates,
// at its time; the scatters with scripted draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/impact_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// The scatters' scripted draws: skill_050 draws dx, dy for each of six
// impacts, skill_054 dx, dy, k for each of eleven.
double dx050(int i) { return -30 + 12 * i; }
// With i from 0 to 5 this runs from -150 to 0 while dx050 runs from -30 to 30, so the scripted
// draws touch both ends of the ranges the table expects the skill to ask for.
double dy050(int i) { return -150 + 30 * i; }
// Here i goes up to 10: dx ends at -30 + 60 = 30, dy at -50 + 150 = 100 and k at 0.5 + 0.7 = 1.2,
// each the upper bound of its draw. A twelfth impact would overstep all three.
double dx054(int i) { return -30 + 6 * i; }
double dy054(int i) { return -50 + 15 * i; }
double k054(int i) { return 0.5 + 0.07 * i; }

// Flattened in the order of drawing: -30, -150, -18, -120 and so on, twelve values. The expected
// rows use the same functions, so a changed order here would no longer match them.
std::vector<double> draws050() {
  std::vector<double> out;
  for (int i = 0; i < 6; ++i) out.insert(out.end(), {dx050(i), dy050(i)});
  return out;
}
// Three values per impact, 33 in all; the second impact gets -24, -35 and 0.57.
std::vector<double> draws054() {
  std::vector<double> out;
  for (int i = 0; i < 11; ++i) out.insert(out.end(), {dx054(i), dy054(i), k054(i)});
  return out;
}

// One launch and what it must yield. The rows and messages are functions because coordinates and
// mirroring change from case to case; the queries and bounds are the same for each case, so plain
// lists do.
struct Burst {
  const char* key;
  std::vector<double> random;
  // Equals the latest `at` among the entry's rows: 700 for skill_054, whose last impact comes at
  // 200 + 50 * 10. A later row needs this raised with it.
  ref::Time settled;  // every attachment due
  std::function<std::vector<Placed>(const SideCase&)> rows;
  std::function<std::vector<std::string>(const SideCase&)> messages;
  // The order counts: skill_031 asks for its root before the side, skill_077 the other way round.
  std::vector<std::string> queries;
  std::vector<std::string> bounds;  // the bounds of the script's own draws, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Burst's namespace. It
// makes a failing case print its key instead of the raw bytes of the struct.
void PrintTo(const Burst& b, std::ostream* os) { *os << b.key; }

// Repeats the whole group, not each string: times(2, {"a", "b"}) gives a, b, a, b, as the draws of
// one impact follow those of the one before.
std::vector<std::string> times(int n, const std::vector<std::string>& each) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), each.begin(), each.end());
  return out;
}

// The comma without a space is part of the expected message text, which is compared as a whole
// string.
std::string pt(double x, double y) { return fmt::format("{},{}", x, y); }

// Built on the first call and kept for the whole run, so the table doesn't depend on the order in
// which static objects are initialised.
const std::vector<Burst>& bursts() {
  static const std::vector<Burst> table = {
      {"skill/skill_031",
       {},
       1300,
       [](const SideCase& c) {
         // The x offsets of the first two animations are multiplied by c.S; the third is moved
         // only in y, 100 px below the hurt point, and is given no mirror.
         return std::vector<Placed>{
             {.key = "skill_31", .x = c.src_x - 60.0 * c.S, .y = c.src_y, .sx = 2, .sy = 2, .at = 2},
             {.key = "skill_31_2",
              .x = c.dst_x - 100.0 * c.S,
              .y = c.dst_y,
              .sx = 4,
              .sy = 4,
              .at = 1000,
              .mirror = static_cast<double>(c.S)},
             {.key = "bettle_12", .x = c.dst_x, .y = c.dst_y + 100, .sx = 1.5, .sy = 1.5, .at = 1300},
         };
       },
       [](const SideCase& c) {
         // Both effects lie on the hurt point itself, not 100 px below it like the animation
         // attached at the same time.
         const std::string d = pt(c.dst_x, c.dst_y);
         // In order of delivery. The shake comes 50 ms ahead of the hit, and at 1300 both effects
         // precede the hit, so swapping equal times fails the comparison.
         return std::vector<std::string>{"begin@0",
                                         "zhendong@1250(2)",
                                         "effect@1300(" + d + ",0.4,halo_b,0,1,1,1)",
                                         "effect@1300(" + d + ",1,effect/eff_bo_05,0,1,1,1)",
                                         "hit@1300",
                                         "end@3000"};
       },
       {"api_my_skill_root()", "api_scene_hero_launch_get_bool_side()"},
       {}},
      {"skill/skill_077",
       {},
       400,
       [](const SideCase& c) {
         // Only the caster's animation is mirrored; the one on the target has no offset and looks
         // the same on both sides.
         return std::vector<Placed>{
             {.key = "skill_77",
              .x = c.src_x - 150.0 * c.S,
              .y = c.src_y - 50,
              .sx = 1.5,
              .sy = 1.5,
              .at = 0,
              .mirror = static_cast<double>(c.S)},
             {.key = "skill_29", .x = c.dst_x, .y = c.dst_y, .sx = 2, .sy = 2, .at = 400},
         };
       },
       [](const SideCase& c) {
         // The effect stands 150 px above the hurt point, although the animation attached at the
         // same moment is on the point.
         return std::vector<std::string>{
             "begin@0", "effect@400(" + pt(c.dst_x, c.dst_y - 150) + ",0.6,effect/eff_bo_03,0,1,1,0.5)", "hit@400",
             "zhendong@400(3)", "end@1800"};
       },
       // The skill root is never placed.
       {"api_scene_hero_launch_get_bool_side()", "api_my_skill_root()"},
       {}},
      {"skill/skill_038",
       {},
       600,
       [](const SideCase& c) {
         // "skill_38_1" is 160 px wide, "skill_38_2" 100 px; hero_b's figure
         // is 280 px high.
         return std::vector<Placed>{
             {.key = "skill_38_1",
              .x = -160.0 * c.S,
              .y = 0,
              .sx = 2,
              .sy = 2,
              .at = 0,
              .mirror = static_cast<double>(c.S),
              .abs = 0},
             {.key = "skill_38_2",
              .x = c.dst_x - 400.0 * c.S,
              .y = c.dst_y,
              .sx = 4,
              .sy = 4,
              .at = 600,
              .mirror = static_cast<double>(c.S)},
             {.key = "battle_1", .x = c.dst_x, .y = c.dst_y - 140, .sx = 2, .sy = 2, .at = 600},
         };
       },
       [](const SideCase&) {
         // None of these messages carries a coordinate, so the case isn't needed. The hit follows
         // the cloud and the impact of 600 by 400 ms.
         return std::vector<std::string>{"begin@0", "hit@1000", "end@2800"};
       },
       {"api_my_skill_root()", "api_scene_hero_launch_get_bool_side()", "api_my_skill_positive_hero_root()"},
       {}},
      {"skill/skill_050",
       draws050(),
       800,
       [](const SideCase& c) {
         // The blast's -50 isn't multiplied by c.S, unlike the caster's -160: it is shifted
         // towards minus x on either side, though it is mirrored like the first animation.
         std::vector<Placed> rows = {
             {.key = "skill_50_1",
              .x = c.src_x - 160.0 * c.S,
              .y = c.src_y,
              .sx = 2,
              .sy = 2,
              .at = 0,
              .mirror = static_cast<double>(c.S)},
             {.key = "skill_50_2",
              .x = c.dst_x - 50,
              .y = c.dst_y + 40,
              .sx = 1.5,
              .sy = 1.5,
              .at = 600,
              .mirror = static_cast<double>(c.S)},
         };
         // Spread by the draws from (-30, -150) to (30, 0) around the hurt point, but all attached
         // at one time.
         for (int i = 0; i < 6; ++i) {
           rows.push_back({.key = "battle_1", .x = c.dst_x + dx050(i), .y = c.dst_y + dy050(i), .at = 800, .layer = 2});
         }
         return rows;
       },
       [](const SideCase& c) {
         // Shares its draws with impact i, so burst and impact coincide in place but not in time:
         // the bursts run from 600 to 1100 in steps of 100, the impacts all come at 800.
         auto burst = [&](int i) {
           return fmt::format("effect@{}({},1,effect/eff_bo_05,0,1,1,1)", 600 + 100 * i,
                              pt(c.dst_x + dx050(i), c.dst_y + dy050(i)));
         };
         // The third burst is posted with its impact, before the hit and the
         // second shake at 800.
         return std::vector<std::string>{"begin@0",         "zhendong@500(3)", burst(0), burst(1), burst(2),  "hit@800",
                                         "zhendong@800(3)", burst(3),          burst(4), burst(5), "end@2300"};
       },
       {"api_my_skill_root()", "api_scene_hero_launch_get_bool_side()"},
       times(6, {"script_random(-30,30)", "script_random(-150,0)"})},
      {"skill/skill_054",
       draws054(),
       700,
       [](const SideCase& c) {
         std::vector<Placed> rows = {{.key = "skill_54",
                                      .x = c.src_x - 150.0 * c.S,
                                      .y = c.src_y - 50,
                                      .sx = 1.5,
                                      .sy = 1.5,
                                      .at = 0,
                                      .on_stage = true,
                                      .mirror = static_cast<double>(c.S)}};
         // One k serves both axes, so an impact grows evenly; the first has scale 0.5 at 200, the
         // last 1.2 at 700.
         for (int i = 0; i < 11; ++i) {
           rows.push_back({.key = "battle_1",
                           .x = c.dst_x + dx054(i),
                           .y = c.dst_y + dy054(i),
                           .sx = k054(i),
                           .sy = k054(i),
                           .at = 200 + 50 * i,
                           .on_stage = true});
         }
         // The emitter starts with the first impact and sits on the hurt point, untouched by the
         // draws.
         rows.push_back({.key = "partical/par_pengzhuan.xml",
                         .x = c.dst_x,
                         .y = c.dst_y,
                         .at = 200,
                         .layer = 4,
                         .on_stage = true,
                         .abs = 0});
         return rows;
       },
       [](const SideCase&) {
         // The hit falls on the first impact; the other ten follow it without messages of their
         // own.
         return std::vector<std::string>{"begin@0", "hit@200", "end@1800"};
       },
       // Neither placed nor used: everything lies on the stage root.
       {"api_scene_hero_launch_get_bool_side()", "api_mgr_root()"},
       times(11, {"script_random(-30,30)", "script_random(-50,100)", "script_random(0.5,1.2)"})},
  };
  return table;
}

class Bursts : public ::testing::TestWithParam<Burst> {};

// Launches each entry once per side case, then checks the calls, the placement and the messages in
// that order, moving the clock forward between them.
TEST_P(Bursts, PlacesEveryAnimationOnceAndPostsItsMessages) {
  const Burst& b = GetParam();
  // The rows never read c.scale, so sizes are expected exactly as written whatever scale the
  // launch is given.
  for (const SideCase& c : sides) {
    const std::string what = std::string(b.key) + " " + c.name;
    // A new world for each case starts the scripted draws from the first value again.
    World w = impact_world(c.D, b.random);
    const InstanceId inst = w.launch(b.key, c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
    // Read right after the launch, before the test moves the clock, so the queries and draws have
    // to be made by then.
    EXPECT_EQ(queries(w, inst), b.queries) << what;
    EXPECT_EQ(calls_named(w, inst, {"script_random"}), b.bounds) << what;

    expect_all_placed(w, inst, b.rows(c), b.settled, what);
    for (ObjId obj : w.created_by(inst)) {
      // The emitter of skill_054 is a "partical" and is left out of the life check.
      if (w.host().info(obj).kind == "animation") {
        EXPECT_EQ(w.p(obj, "life"), -1) << what;
      }
    }
    // Later than the last message of the table, skill_031's end at 3000, so the whole list has
    // been delivered.
    w.at(4000);
    EXPECT_EQ(described(w.delivered_from(inst)), b.messages(c)) << what;
    // A diagnostic from the host fails the case even if all values match; ADD_FAILURE doesn't stop
    // the loop, so each one is reported.
    for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << what << ": " << d.call << ": " << d.text;
  }
}

// Test names may not contain a slash, so the six characters of "skill/" are cut off:
// "skill/skill_031" becomes "skill_031".
INSTANTIATE_TEST_SUITE_P(Skills, Bursts, ::testing::ValuesIn(bursts()),
                         [](const auto& info) { return std::string(info.param.key).substr(6); });

// Against a target figure 301 px high the impact stands 150.5 px above the
// hurt point, in front of the cloud attached with it.
TEST(Burst038, ImpactAtHalfTheTargetFiguresHeightInFrontOfTheCloud) {
  WorldOptions o = facing(1, 200, 600);
  // An odd height makes the half a fraction, so rounding to whole pixels would show: 260 - 150.5 =
  // 109.5, which a double holds exactly.
  o.catalogue = {{"figure_sets", {{"hero_b", {{"figure", {{"w", 180}, {"h", 301}, {"origin", {90, 301}}}}}}}}};
  World w(o);
  const InstanceId inst = w.launch("skill/skill_038", 240, 320, 600, 260, 0.8);
  w.at(600);
  const ObjId cloud = w.one(inst, "skill_38_2");
  const ObjId impact = w.one(inst, "battle_1");
  EXPECT_EQ(w.p(impact, "posy"), 260 - 150.5);
  // The two are passed in the opposite order to the one expected, so the result has to come from
  // the drawing order, back to front.
  EXPECT_EQ(w.drawn({impact, cloud}), (std::vector<ObjId>{cloud, impact}));
}

// Each impact's offsets (and skill_054's scale) are drawn just before the
// impact is created.
TEST(Scatter, DrawsBeforeEachImpact) {
  const std::string anim = "api_scene_obj_create(\"animation\")";
  World w = impact_world(1, draws054());
  const InstanceId guns = w.launch("skill/skill_054", 240, 320, 600, 260, 0.8);
  // The leading creation is the caster's animation, which needs no draw. With four calls for each
  // impact and the emitter at the end the list has 46 entries.
  std::vector<std::string> expected = {anim};
  for (int i = 0; i < 11; ++i) {
    expected.insert(expected.end(),
                    {"script_random(-30,30)", "script_random(-50,100)", "script_random(0.5,1.2)", anim});
  }
  expected.push_back("api_scene_obj_create(\"partical\")");
  EXPECT_EQ(calls_named(w, guns, {"script_random", "api_scene_obj_create"}), expected);

  World s = impact_world(1, draws050());
  const InstanceId scatter = s.launch("skill/skill_050", 240, 320, 600, 260, 0.8);
  // Two animations, the caster's and the blast, are created before the first draw; then come three
  // calls per impact, 20 entries in all.
  expected = {anim, anim};
  for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {"script_random(-30,30)", "script_random(-150,0)", anim});
  EXPECT_EQ(calls_named(s, scatter, {"script_random", "api_scene_obj_create"}), expected);
}

// The scatter's impacts show together at 800 behind the blast; the eleven
// impacts of skill_054 come every 50 ms, the last at 700; its emitter sprays
// from 200 to 300.
TEST(Scatter, ImpactTimesAndEmitter) {
  World w = impact_world(1, draws054());
  const InstanceId inst = w.launch("skill/skill_054", 240, 320, 600, 260, 0.8);
  // Relies on the emitter being created last, which DrawsBeforeEachImpact checks.
  const ObjId emitter = w.created_by(inst).back();
  // Samples on both sides of each switch pin the window down to the millisecond: on at 200, off
  // again at 300.
  for (auto [t, on] : std::vector<std::pair<ref::Time, bool>>{{199, false}, {200, true}, {299, true}, {300, false}}) {
    w.at(t);
    EXPECT_EQ(w.host().emitting(emitter), on) << "emitter at " << t;
  }
  w.at(5000);
  // The emitter stays attached after it has stopped spraying and after the skill's end at 1800.
  EXPECT_TRUE(w.host().present(emitter));

  World s = impact_world(-1, draws050());
  const InstanceId scatter = s.launch("skill/skill_050", 560, 320, 200, 260, 0.5);
  s.at(800);
  const std::vector<ObjId> impacts = s.created_by(scatter, "battle_1");
  // Has to stop the test on failure, as impacts[5] is read below.
  ASSERT_EQ(impacts.size(), 6u);
  const ObjId blast = s.one(scatter, "skill_50_2");
  // The blast is attached at 600 and the impacts 200 ms later, yet they are drawn behind it, in
  // the order of their creation.
  EXPECT_EQ(s.drawn({blast, impacts[0], impacts[5]}), (std::vector<ObjId>{impacts[0], impacts[5], blast}));
  // On this side the blast is mirrored while the impacts are not, as their rows in the table give
  // no mirror.
  EXPECT_TRUE(s.host().drawn_mirrored(blast));
  EXPECT_FALSE(s.host().drawn_mirrored(impacts[0]));
}

}  // namespace
}  // namespace bfx::test
