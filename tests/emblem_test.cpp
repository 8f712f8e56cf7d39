// The emblem skills: the emblem, its after-image and the impact emitter;
// skill_055 in depth for a caster facing either way, skill_017 and skill_060
// by what they change.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/beam_support.h"
#include "tests/effect_calls.h"
#include "tests/support.h"

namespace bfx {
namespace {

using test::World;
using test::WorldOptions;

// Each test builds a fresh World for one Facing, launches one skill, finds the objects that launch
// created by their image, then moves the clock forward and reads their state. Most tests finish by
// letting the host run quiet and comparing the skill's messages. Times are read in ascending
// order, so a new sample belongs between its neighbours. The cases run once per entry of facings,
// and expected values depend on the side only through src_x, dst_x and S.
constexpr double eps = 1e-9;

using test::expect_values;
using test::Value;

// The filter for skill_060's call list. The two size queries are added so that the list shows the
// emblem being measured between the root and side queries.
const std::set<std::string> queries = test::launch_queries({"api_scene_obj_get_width", "api_scene_obj_get_height"});

// The object and its copy: the first two created with the image.
struct Pair {
  // Told apart by creation order alone, since both carry the same image.
  ObjId emblem, copy;
};
Pair emblem_pair(World& w, InstanceId inst, std::string_view image) {
  // Any count other than two is recorded as a failure and gives a Pair of default ids, so the
  // caller goes on without indexing past the end.
  const auto found = w.created_by(inst, image);
  EXPECT_EQ(found.size(), 2u) << image;
  return found.size() == 2 ? Pair{found[0], found[1]} : Pair{};
}

// A caster at either side: its launch and hurt points, and the skill scale.
struct Facing {
  const char* name;
  WorldOptions options;
  double scale;
  // The target lies at greater x for the first facing and at smaller x for the second.
  double src_x, dst_x;  // launch y 320, hurt point y 260
  // 0 facing plus x, 1 facing minus x; tests derive the mirror and the sign of offsets and turns
  // from it.
  int S;
};

// googletest finds this by argument lookup and prints the name in failures in place of the raw
// bytes of the struct.
void PrintTo(const Facing& f, std::ostream* os) { *os << f.name; }

// The two rows mirror each other about x 400: 240 to 600 and 560 to 200. Their scales differ, yet
// no expected size is multiplied by scale, so a skill that began to apply it would fail these
// tests.
const Facing facings[] = {
    {"faces_plus_x", WorldOptions{}, 0.8, 240, 600, 0},
    {"faces_minus_x", test::caster_facing_minus_x(), 0.5, 560, 200, 1},
};

class EmblemSkills : public testing::TestWithParam<Facing> {};

// --- skill_055 ---------------------------------------------------------------

TEST_P(EmblemSkills, Skill055EmblemFadesWithItsLife) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_055", f.src_x, 320, f.dst_x, 260, f.scale);
  const ObjId root = w.host().instance(inst).root;
  const auto [emblem, copy] = emblem_pair(w, inst, "zhanji");

  w.at(0);
  EXPECT_TRUE(w.host().shown(emblem));
  EXPECT_EQ(w.host().info(emblem).parent, root);
  EXPECT_EQ(w.p(emblem, "layer"), 3);
  // Centred on (src_x, src_y - 30) in stage coordinates: zhanji is 240 x 160.
  EXPECT_EQ(w.p(emblem, "abs"), 1);
  EXPECT_NEAR(test::centre(w, emblem).x, f.src_x, eps);
  EXPECT_NEAR(test::centre(w, emblem).y, 290, eps);
  // Half of the 240 px width; gravityy below is half of the 160 px height.
  EXPECT_EQ(w.p(emblem, "centerx"), 120);
  EXPECT_EQ(w.p(emblem, "gravityy"), 80);
  EXPECT_EQ(w.p(emblem, "scalex"), 1.2);
  EXPECT_EQ(w.host().drawn_mirrored(emblem), f.S == 1);
  // Alpha falls by 1/200 per ms from 1002, so 1198 gives 4/200 = 0.02. Zero would come at 1202,
  // just after the emblem is removed at 1200.
  expect_values(w, emblem, {{1002, "alpha", 1}, {1102, "alpha", 0.5}, {1198, "alpha", 0.02}}, "emblem");
  w.at(1199);
  EXPECT_TRUE(w.host().present(emblem));
  w.at(1200);
  EXPECT_FALSE(w.host().present(emblem));
  EXPECT_TRUE(w.host().present(copy));
  // The copy came 2 ms after the emblem and lasts as long, 1200 ms, so it goes at 1202.
  w.at(1202);
  EXPECT_FALSE(w.host().present(copy));
}

TEST_P(EmblemSkills, Skill055AfterImageGrowsAndFadesInFront) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_055", f.src_x, 320, f.dst_x, 260, f.scale);
  const ObjId root = w.host().instance(inst).root;
  const auto [emblem, copy] = emblem_pair(w, inst, "zhanji");
  // The last moment before the copy is attached; its track times below therefore count from 2.
  w.at(1);
  EXPECT_FALSE(w.host().present(copy));
  w.at(2);
  EXPECT_TRUE(w.host().shown(copy));
  EXPECT_EQ(w.host().info(copy).parent, root);
  EXPECT_EQ(w.p(copy, "layer"), 4);
  // drawn lists from back to front. The ids go in reversed, so the result shows the layers 3 and 4
  // rather than echoing the argument.
  EXPECT_EQ(w.drawn({copy, emblem}), (std::vector<ObjId>{emblem, copy}));
  // The copy takes the emblem's place and mirror; it starts at 1.0, below
  // the emblem's 1.2, and overtakes it.
  EXPECT_NEAR(test::centre(w, copy).x, f.src_x, eps);
  EXPECT_NEAR(test::centre(w, copy).y, 290, eps);
  EXPECT_EQ(w.host().drawn_mirrored(copy), f.S == 1);
  // Growth runs from 1.0 to 1.8 over 300 ms. At 102 a third has passed, leaving 0.8 x 2/3 = 1.6/3
  // to go. Alpha takes 200 ms from 0.8 to 0.4, then 50 ms to 0, so the copy is invisible before it
  // stops growing.
  expect_values(w, copy,
                {{2, "scalex", 1.0}, {2, "alpha", 0.8}, {102, "alpha", 0.6}, {102, "scaley", 1.8 - 1.6 / 3},
                 {202, "alpha", 0.4}, {227, "alpha", 0.2}, {252, "alpha", 0}, {302, "scalex", 1.8},
                 {302, "alpha", 0}},
                "after-image");
}

TEST_P(EmblemSkills, Skill055StrikesWithAnImpactAndTheEmitter) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_055", f.src_x, 320, f.dst_x, 260, f.scale);
  const ObjId impact = w.one(inst, "skill_55");
  EXPECT_EQ(test::emitter_windows(w, inst, 400),
            (std::vector<std::string>{fmt::format("partical/par_pengzhuan.xml ({:g}, 260) 4 200-300", f.dst_x)}));
  // The emitter hangs on the stage root, while the impact hangs on the skill's own root and
  // reaches the same point through "abs" 1.
  EXPECT_EQ(w.host().info(w.one(inst, "partical/par_pengzhuan.xml")).parent, w.host().stage_root());
  EXPECT_EQ(w.host().info(impact).attached_at, 200);
  EXPECT_EQ(w.host().info(impact).parent, w.host().instance(inst).root);
  EXPECT_EQ(w.p(impact, "layer"), 3);
  EXPECT_EQ(w.p(impact, "abs"), 1);
  EXPECT_EQ(w.p(impact, "posx"), f.dst_x);
  EXPECT_EQ(w.p(impact, "posy"), 260);
  EXPECT_EQ(w.p(impact, "scaley"), 2.0);
  w.host().run_until_quiet(5000);
  EXPECT_EQ(test::described(w.posted_by(inst), test::Shown::effect_colour),
            (std::vector<std::string>{"begin@0", "hit@300", "end@2000"}));
  // The copy is made right after the emblem's fade track is bound.
  const auto calls = test::launch_calls(w, inst);
  // The 2 in this text is the bind's delay, the same moment at which the copy appears.
  const auto bind = std::find(calls.begin(), calls.end(), "bind alpha to zhanji at 2");
  ASSERT_NE(bind, calls.end());
  EXPECT_EQ(*(bind + 1), "scene_obj_clone");
}

// --- skill_017 ---------------------------------------------------------------

TEST_P(EmblemSkills, Skill017PutsEverythingOnTheStageRoot) {
  const Facing& f = GetParam();
  World w(f.options);
  // The draw order at 800 is checked against a backdrop, so this test sets up a stage before
  // launching.
  w.stage("background");
  const InstanceId inst = w.launch("skill/skill_017", f.src_x, 320, f.dst_x, 260, f.scale);
  const ObjId stage = w.host().stage_root();
  EXPECT_EQ(test::host_calls(w.host(), inst, {}, {"api_my_skill_root", "api_mgr_root",
                                                  "api_scene_hero_launch_get_bool_side"}),
            (std::vector<std::string>{"api_my_skill_root", "api_mgr_root", "api_scene_hero_launch_get_bool_side"}));
  const auto [emblem, copy] = emblem_pair(w, inst, "qigong");
  w.at(2);
  // Unlike skill_055, neither object is mirrored for either facing.
  for (ObjId obj : {emblem, copy}) {
    EXPECT_EQ(w.host().info(obj).parent, stage);
    EXPECT_FALSE(w.host().drawn_mirrored(obj));
    EXPECT_NEAR(test::centre(w, obj).x, f.src_x, eps);
    EXPECT_NEAR(test::centre(w, obj).y, 290, eps);
  }
  EXPECT_EQ(w.p(emblem, "scalex"), 1);
  EXPECT_EQ(w.p(copy, "layer"), 4);

  w.at(800);
  // Expected at x 620 for the first facing (600 + 20) and 180 for the second (200 - 20).
  const ObjId low = w.one(inst, "skill_22_1");
  const ObjId high = w.one(inst, "skill_22_2");
  // 20 px ahead of the target point along the caster's facing, 40 px lower,
  // behind the backdrop.
  EXPECT_EQ(w.p(low, "posx"), f.S == 0 ? f.dst_x + 20 : f.dst_x - 20);
  EXPECT_EQ(w.p(low, "posy"), 300);
  EXPECT_EQ(w.p(high, "posx"), f.dst_x);
  EXPECT_EQ(w.p(high, "posy"), 260);
  for (ObjId obj : {low, high}) {
    EXPECT_EQ(w.p(obj, "scalex"), 3);
    EXPECT_EQ(w.p(obj, "abs"), 1);
    EXPECT_EQ(w.host().info(obj).attached_at, 800);
  }
  const ObjId backdrop = w.host().objects_with_content("UI_bg_battle").at(0);
  // The backdrop has to come out between the two, one image behind it and the other in front.
  EXPECT_EQ(w.drawn({high, backdrop, low}), (std::vector<ObjId>{low, backdrop, high}));

  w.host().run_until_quiet(5000);
  // The effect is placed 120 px above the hurt point, 260 - 120 = 140, and goes out at 800
  // together with the hit and the shake, when both images are attached.
  EXPECT_EQ(test::described(w.posted_by(inst), test::Shown::effect_colour),
            (std::vector<std::string>{"begin@0",
                                      fmt::format("effect/eff_bo_01 1 ({:g}, 140) m0 c(1, 1, 1)@800", f.dst_x),
                                      "hit@800", "zhendong 2@800", "end@1800"}));
}

// --- skill_060 ---------------------------------------------------------------

TEST_P(EmblemSkills, Skill060SpinsItsEmblemAndLandsATriangle) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_060", f.src_x, 320, f.dst_x, 260, f.scale);
  const auto [emblem, copy] = emblem_pair(w, inst, "renshu");
  // Sign of the turn: facing plus x the roll runs negative, facing minus x positive. Fifteen turns
  // are 5400 degrees. The 135 further turns are 48600 over 200 ms, so at 1100 half of them are
  // done: 5400 + 24300 = 29700.
  const double D = f.S == 0 ? 1 : -1;
  const test::Labels labels{{emblem, "emblem"}};
  EXPECT_EQ(test::host_calls(w.host(), inst, labels, queries),
            (std::vector<std::string>{"api_my_skill_root", "api_my_skill_root", "api_scene_obj_get_width emblem",
                                      "api_scene_obj_get_height emblem", "api_scene_hero_launch_get_side",
                                      "api_scene_hero_launch_get_bool_side"}));
  w.at(0);
  // The side shows in the direction of the roll, not in a mirror flag.
  EXPECT_FALSE(w.host().drawn_mirrored(emblem));
  EXPECT_NEAR(test::centre(w, emblem).x, f.src_x, eps);
  // At the launch height itself, without the 30 px lift of the other two emblems.
  EXPECT_NEAR(test::centre(w, emblem).y, 320, eps);
  // Fifteen turns in 300 ms, at rest, then 135 more while it fades.
  expect_values(w, emblem,
                {{0, "roll", 0}, {150, "roll", -2700 * D}, {300, "roll", -5400 * D}, {1000, "roll", -5400 * D},
                 {1000, "alpha", 1}, {1100, "roll", -29700 * D}, {1100, "alpha", 0.5}},
                "emblem");
  w.at(1200);
  EXPECT_FALSE(w.host().present(emblem));
}

TEST_P(EmblemSkills, Skill060AfterImageStaysStillAndSidePicksTheTriangle) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_060", f.src_x, 320, f.dst_x, 260, f.scale);
  const auto [emblem, copy] = emblem_pair(w, inst, "renshu");
  w.at(449);
  EXPECT_FALSE(w.host().present(copy));
  // The same curve as skill_055's copy, shifted to start at 450: transparent after 250 ms, full
  // size after 300. Roll stays 0 although the emblem has turned by then.
  expect_values(w, copy,
                {{450, "roll", 0}, {450, "scalex", 1.0}, {450, "alpha", 0.8}, {700, "alpha", 0}, {750, "scaley", 1.8},
                 {1000, "roll", 0}},
                "after-image");
  // Attached at 450 with 1200 ms to live, so 1650 is the first moment without it.
  w.at(1649);
  EXPECT_TRUE(w.host().present(copy));
  w.at(1650);
  EXPECT_FALSE(w.host().present(copy));

  const ObjId first = w.one(inst, "skill_60");
  EXPECT_EQ(w.host().info(first).attached_at, 0);
  EXPECT_EQ(w.p(first, "scalex"), 1.2);
  EXPECT_EQ(w.p(first, "posx"), f.dst_x);
  // The image belonging to the other side must not be created at all.
  EXPECT_EQ(w.created_by(inst, f.S == 0 ? "skill_60_2" : "skill_60_3").size(), 0u);
  std::vector<std::string> triangle;
  // Positions are written relative to dst_x, so one expected list serves both facings; comparing
  // whole lists also fixes the count at three.
  for (ObjId k : w.created_by(inst, f.S == 0 ? "skill_60_3" : "skill_60_2")) {
    EXPECT_EQ(w.p(k, "scalex"), 1.5);
    EXPECT_EQ(w.p(k, "abs"), 1);
    triangle.push_back(
        fmt::format("({:g}, {:g})@{}", w.p(k, "posx") - f.dst_x, w.p(k, "posy"), w.host().info(k).attached_at));
  }
  EXPECT_EQ(triangle, (std::vector<std::string>{"(0, 260)@0", "(-50, 210)@100", "(50, 210)@200"}));

  w.host().run_until_quiet(5000);
  // Posting order: the hit is posted before the shakes although it is due after the first of them.
  // The delivered list below is ordered by time instead.
  EXPECT_EQ(test::timeline(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0", "hit@400", "zhendong@300", "zhendong@500", "zhendong@700",
                                      "end@2000"}));
  EXPECT_EQ(test::timeline(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "zhendong@300", "hit@400", "zhendong@500", "zhendong@700",
                                      "end@2000"}));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Emblem, EmblemSkills, testing::ValuesIn(facings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bfx
