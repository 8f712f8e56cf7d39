// The gathered balls: the wide gather, the ball and its lights, the root
// flight that carries them to the target, and what bursts there; skill_002
// in depth for a caster facing either way, the other members by what they
// change.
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

// Needed for the one direct comparison of a running track below; the tables go through the shared
// expect_values.
constexpr double eps = 1e-9;

using test::expect_values;
using test::Value;

// The host queries that tell the order of a launch: roots, sides, screen
// (the first skill root is obj_init's).
const std::set<std::string> queries = test::launch_queries({"api_get_scr_h", "api_get_scr_w"});

// --- skill_002 for a caster facing either way ---------------------------------

struct Facing {
  const char* name;
  WorldOptions options;
  // Differs between the two rows while the expected sizes don't, so the tests also show that the
  // skill scale leaves the ball, the blasts and the messages alone.
  double scale;
  double src_x, dst_x;  // launch y 320, hurt point y 260
  // The root's x at 1750, 1800, 1900 and 1950 (y 320, 320, 320, 290).
  double x_1750, x_1800, x_1900, x_1950;
  std::vector<std::string> blasts;  // "(posx, posy) scale"
  // Posting order isn't the order of the due times: halo_b, due at 2100, is posted ahead of halo2,
  // due at 2000.
  std::vector<std::string> messages;  // in posting order
};

// GoogleTest finds this by overload and prints the row's name in failures, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Facing& f, std::ostream* os) { *os << f.name; }

WorldOptions tall_screen(WorldOptions o) {
  // Differs from the 480 that the emitters of the other members show, so an emitter at (0, 640)
  // proves that its y follows the screen height.
  o.screen_h = 640;  // the stone emitter stands at the screen's bottom-left corner
  return o;
}

// The second row mirrors the first in x. The root backs off 20 px away from the target, 240 to 220
// or 560 to 580, then passes the middle of launch and hurt point at 1900: (240 + 600) / 2 = 420
// and (560 + 200) / 2 = 380. The outer two blasts swap their 50 px offsets as well, while their
// heights stay.
const Facing facings[] = {
    {"faces_plus_x", tall_screen(WorldOptions{}), 0.8, 240, 600, 230, 220, 420, 510,
     {"(600, 210) 1.6", "(550, 260) 1.5", "(650, 160) 1.4"},
     {"begin@0", "halo_b 0.8 (600, 260) m0 c(1, 1, 1)@2100", "halo2 2 (600, 260) m0 c(1, 1, 1)@2000",
      "effect/eff_bo_05 2 (600, 210) m0 c(1, 1, 1)@2200", "hit@2000", "zhendong 4@2000", "end@3000"}},
    {"faces_minus_x", tall_screen(test::caster_facing_minus_x()), 0.5, 560, 200, 570, 580, 380, 290,
     {"(200, 210) 1.6", "(250, 260) 1.5", "(150, 160) 1.4"},
     {"begin@0", "halo_b 0.8 (200, 260) m0 c(1, 1, 1)@2100", "halo2 2 (200, 260) m0 c(1, 1, 1)@2000",
      "effect/eff_bo_05 2 (200, 210) m0 c(1, 1, 1)@2200", "hit@2000", "zhendong 4@2000", "end@3000"}},
};

class Skill002 : public testing::TestWithParam<Facing> {
 protected:
  // Both heights are fixed here for either facing, so the rows vary only in x, scale and world
  // options.
  InstanceId launch(World& w) {
    const Facing& f = GetParam();
    return w.launch("skill/skill_002", f.src_x, 320, f.dst_x, 260, f.scale);
  }
};

TEST_P(Skill002, BallGrowsAtTheRootsOrigin) {
  World w(GetParam().options);
  const InstanceId inst = launch(w);
  const ObjId root = w.host().instance(inst).root;
  // Two objects carry this image, and the ball is the one created first; the halo image follows
  // it.
  const ObjId ball = w.created_by(inst, "vollimsar2").at(0);

  w.at(199);
  EXPECT_FALSE(w.host().present(ball));
  w.at(200);
  EXPECT_TRUE(w.host().shown(ball));
  EXPECT_EQ(w.host().info(ball).parent, root);
  EXPECT_EQ(w.p(ball, "layer"), 2);
  // Pivot and anchor at the middle of the 64 x 64 image.
  for (const char* p : {"centerx", "centery", "gravityx", "gravityy"}) EXPECT_EQ(w.p(ball, p), 32) << p;
  // The ball grows from 0.2 to 3.3 between 200 and 800, so at 500 it has (0.2 + 3.3) / 2 = 1.75.
  // It then settles to 3.1 by 900, passing 3.2 at 850, and holds that size.
  expect_values(w, ball,
                {{200, "scalex", 0.2}, {500, "scalex", 1.75}, {500, "scaley", 1.75}, {800, "scalex", 3.3},
                 {850, "scaley", 3.2}, {900, "scalex", 3.1}, {1500, "scalex", 3.1}},
                "ball");
}

TEST_P(Skill002, FlickerAndHaloLightTheBallUntilTheyAreHidden) {
  World w(GetParam().options);
  const InstanceId inst = launch(w);
  const auto balls = w.created_by(inst, "vollimsar2");  // the ball, then the halo image
  // Has to stop the test on failure, since both entries are indexed next.
  ASSERT_EQ(balls.size(), 2u);
  const ObjId ball = balls[0];
  const ObjId halo = balls[1];
  const ObjId flicker = w.one(inst, "vollimsar3");

  w.at(799);
  EXPECT_FALSE(w.host().present(flicker));
  EXPECT_FALSE(w.host().present(halo));
  w.at(800);
  for (const char* p : {"centerx", "centery", "gravityx", "gravityy"}) {
    EXPECT_EQ(w.p(flicker, p), 48) << "flicker " << p;
    EXPECT_EQ(w.p(halo, p), 32) << "halo " << p;
  }
  EXPECT_EQ(w.p(flicker, "layer"), 3);
  EXPECT_EQ(w.p(halo, "layer"), 3);
  // The halo image draws in front of the flicker image, both in front of the
  // ball.
  EXPECT_EQ(w.drawn({halo, flicker, ball}), (std::vector<ObjId>{ball, flicker, halo}));
  // Flicker: three flashes a period of 300 ms, at 0, 180 and 270 degrees.
  // Halo: swells from 3.3 to 3.7 while it fades from 0.6, every 200 ms.
  expect_values(w, flicker, {{800, "scalex", 3.4}, {800, "alpha", 1}}, "flicker");
  // The flicker and halo tables are cut up and interleaved by time, because both read the same
  // world and its clock has to move forward from one call to the next.
  expect_values(w, halo, {{800, "scalex", 3.3}, {800, "alpha", 0.6}}, "halo");
  expect_values(w, flicker, {{850, "alpha", 0.5}, {850, "roll", 0}}, "flicker");
  expect_values(w, halo, {{900, "scaley", 3.5}, {900, "alpha", 0.3}}, "halo");
  // The second and third flashes start one ms late, at 901 and 1001, and so last 99 ms: at 950
  // there are 50 left, giving alpha 50 / 99, and scaley has lost 0.1 * 49 / 99. The first flash of
  // the next period starts at 1100 and is half faded at 1150.
  expect_values(w, flicker,
                {{901, "alpha", 1}, {901, "roll", 180}, {950, "alpha", 50.0 / 99}, {950, "scaley", 3.4 - 4.9 / 99},
                 {1050, "alpha", 50.0 / 99}, {1050, "scalex", 3.35}, {1050, "roll", 270}, {1150, "alpha", 0.5},
                 {1150, "roll", 0}},
                "flicker");
  // The halo's second period starts at 1000. At 1150 it is three quarters through: 3.3 + 0.4 *
  // 0.75 = 3.6 and 0.6 * 0.25 = 0.15.
  expect_values(w, halo, {{1150, "scalex", 3.6}, {1150, "alpha", 0.15}}, "halo");

  // Hidden for good 150 ms after the arrival; their loops run on.
  w.at(2149);
  for (ObjId obj : {ball, halo, flicker}) EXPECT_EQ(w.p(obj, "visible"), 1);
  w.at(2150);
  for (ObjId obj : {ball, halo, flicker}) {
    EXPECT_EQ(w.p(obj, "visible"), 0);
    // Hiding sets visible to 0 and removes nothing, so the object is still present on the stage.
    EXPECT_TRUE(w.host().present(obj));
  }
  w.at(2300);
  // The halo's loop goes on behind the hidden image: 2300 is 1500 ms after its start, 100 ms into
  // a 200 ms period, so alpha is half of 0.6.
  EXPECT_NEAR(w.p(halo, "alpha"), 0.3, eps);
}

TEST_P(Skill002, RootSwingsBackAndFliesSpinning) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = launch(w);
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), f.src_x);
  EXPECT_EQ(w.p(root, "posy"), 320);
  // The flight has three legs: back from 1700 to 1800, level to the middle until 1900, then down
  // to the hurt point, which puts y at 290 at 1950. The spin covers three turns in the last 200
  // ms, 5.4 degrees a ms: 270 at 1850, 540 at 1900, 1080 on arrival, where it stays.
  expect_values(w, root,
                {{1700, "posx", f.src_x}, {1750, "posx", f.x_1750}, {1800, "posx", f.x_1800}, {1800, "roll", 0},
                 {1850, "roll", 270}, {1900, "posx", f.x_1900}, {1900, "posy", 320}, {1900, "roll", 540},
                 {1950, "posx", f.x_1950}, {1950, "posy", 290}, {2000, "posx", f.dst_x}, {2000, "posy", 260},
                 {2000, "roll", 1080}, {3000, "roll", 1080}},
                "root");
}

TEST_P(Skill002, BurstsAtTheTargetInTheStepsOrder) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = launch(w);
  const ObjId stage = w.host().stage_root();

  EXPECT_EQ(test::emitter_windows(w, inst, 3100),
            (std::vector<std::string>{fmt::format("partical/par_quan.xml ({:g}, 260) 0 2000-3000", f.dst_x),
                                      "partical/par_shitou.xml (0, 640) 4 1900-2900"}));

  const ObjId explosion = w.one(inst, "bettle_12");
  // The explosion hangs on the stage, not on the root that carried the ball, so its position is
  // given in stage terms: 40 px below the hurt point at 260.
  EXPECT_EQ(w.host().info(explosion).attached_at, 2100);
  EXPECT_EQ(w.host().info(explosion).parent, stage);
  EXPECT_EQ(w.p(explosion, "posx"), f.dst_x);
  EXPECT_EQ(w.p(explosion, "posy"), 300);
  EXPECT_EQ(w.p(explosion, "scalex"), 3);
  EXPECT_EQ(w.p(explosion, "abs"), 0);
  EXPECT_EQ(w.p(explosion, "layer"), 3);

  std::vector<std::string> blasts;
  // The blasts are collected in creation order and compared as one list, so a change of their
  // order fails as well as a wrong place or size. All three are due 200 ms after the arrival.
  for (ObjId b : w.created_by(inst, "hit6")) {
    EXPECT_EQ(w.host().info(b).attached_at, 2200);
    EXPECT_EQ(w.p(b, "abs"), 1);
    EXPECT_EQ(w.p(b, "layer"), 3);
    blasts.push_back(fmt::format("({:g}, {:g}) {:g}", w.p(b, "posx"), w.p(b, "posy"), w.p(b, "scaley")));
  }
  EXPECT_EQ(blasts, f.blasts);

  // Runs the skill out first, so that the list of messages is complete up to the end message at
  // 3000.
  w.host().run_until_quiet(10000);
  EXPECT_EQ(test::described(w.posted_by(inst), test::Shown::effect_colour), f.messages);
  using V = std::vector<std::string>;
  // Things due in the same millisecond still have a fixed order, and these lists pin it for the
  // three moments of the burst: arrival, 100 ms later and 200 ms later.
  EXPECT_EQ(test::events_at(w, inst, 2000), (V{"effect halo2", "attach partical/par_quan.xml",
                                               "bind partical/par_quan.xml", "hit", "zhendong"}));
  EXPECT_EQ(test::events_at(w, inst, 2100), (V{"attach bettle_12", "effect halo_b"}));
  EXPECT_EQ(test::events_at(w, inst, 2200),
            (V{"attach hit6", "attach hit6", "attach hit6", "effect effect/eff_bo_05"}));
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(GatheredBall, Skill002, testing::ValuesIn(facings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GatheredBall, Skill002DrawsEachMoteInOrderAndFliesItIn) {
  WorldOptions o;
  // The first near mote: x 1000, y -500, scale 20, attached at 0; then the
  // seed's draws.
  o.random = {1000, -500, 20, 0};
  World w(o);
  const InstanceId inst = w.launch("skill/skill_002", 240, 320, 600, 260, 0.8);
  EXPECT_EQ(w.created_by(inst).size(), 111u);
  EXPECT_EQ(test::host_calls(w.host(), inst, {}, {"api_auto_create"}).size(), 212u);
  const auto draws = test::host_calls(w.host(), inst, {}, {"script_random"});
  // 408 draws are four each for 102 motes, so nothing else in this skill draws. The check stops
  // the test on failure because the list is indexed below.
  ASSERT_EQ(draws.size(), 408u);
  EXPECT_EQ(std::vector<std::string>(draws.begin(), draws.begin() + 4),
            (std::vector<std::string>{"script_random -1000 1000", "script_random -1000 1000",
                                      "script_random 1.1 20", "script_random 0 200"}));
  // The near set's 51 motes use the first 204 draws. Two further on, past x and y, stands the
  // first far mote's scale, with the far set's narrower range.
  EXPECT_EQ(draws[204 + 2], "script_random 0.3 0.9");
  const ObjId mote = w.created_by(inst, "vollimsar1").front();
  // The mote is attached from 0 but holds its offset until 200. At 600 it is half-way through its
  // 800 ms: 1000 has become 500, and scale 20 on its way to 4 is 12.
  expect_values(w, mote,
                {{0, "posx", 1000}, {199, "posy", -500}, {199, "scalex", 20}, {600, "posx", 500},
                 {600, "posy", -250}, {600, "scalex", 12}, {600, "alpha", 0.5}, {1000, "posx", 0},
                 {1000, "scaley", 4}, {1000, "alpha", 0}},
                "first mote");
}

// --- What the other members change ---------------------------------------------

struct Member {
  const char* key;
  WorldOptions options;
  double src_x, dst_x;  // launch y 320, hurt point y 260, skill scale 0.5
  const char* mote;
  std::size_t motes;  // in both sets
  const char* ball;
  const char* ball_kind;
  // The scale the ball reaches at 800, the one it settles at by 900, and its pivot and anchor,
  // which are 0 in the rows whose ball is an animation.
  double peak, settle, centre;
  const char* flicker;  // "" for none
  // The time at which the root starts to swing back. The arrival is 300 ms later and the hiding
  // 450 ms later, so a row with 1500 shifts all of these together.
  int flight;           // F
  double root_x0, root_back;  // the root's x at F and at F + 100
  // Totals for the whole launch, so an extra or a lost object or track shows even where no other
  // check looks at it.
  std::size_t objects, tracks;
  // The launch's host queries in call order. Rows differ in whether the second root query comes
  // before or after the one for the side.
  std::vector<std::string> queries;
  std::vector<std::string> messages;  // in posting order
  std::vector<std::string> emitters;
};

// Prints only the key, which two rows may share; the test's name tells the sides apart.
void PrintTo(const Member& m, std::ostream* os) { *os << m.key; }

// Rows that share a key run the same skill from either side. In the mirrored skill_086 row the
// root starts from 560 - 60 = 500 and so swings back to 520, while the mirrored skill_048 row
// starts from 560 unshifted.
const Member members[] = {
    {"skill/skill_086", WorldOptions{}, 240, 600, "dibao", 102, "vollimsar4", "image", 0.9, 0.7, 40, "tolvamir_3", 1700,
     240, 220, 110, 212,
     {"api_my_skill_root", "api_scene_hero_launch_get_bool_side", "api_my_skill_root", "api_mgr_root", "api_get_scr_h"},
     {"begin@0", "halo_b 0.8 (600, 260) m0 c(1, 1, 1)@2100", "halo4 2 (600, 260) m0 c(1, 1, 1)@2000",
      "effect/eff_bo_03 2 (600, 210) m0 c(1, 1, 1)@2200", "hit@2000", "zhendong 4@2000", "end@3000"},
     {"partical/par_quan_zi.xml (600, 260) 0 2000-3000", "partical/par_shitou.xml (0, 480) 4 1900-2900"}},
    // With S = 1 the launch x moves 60 px to -x before anything is placed.
    {"skill/skill_086", test::caster_facing_minus_x(), 560, 200, "dibao", 102, "vollimsar4", "image", 0.9, 0.7, 40,
     "tolvamir_3", 1700, 500, 520, 110, 212,
     {"api_my_skill_root", "api_scene_hero_launch_get_bool_side", "api_my_skill_root", "api_mgr_root", "api_get_scr_h"},
     {"begin@0", "halo_b 0.8 (200, 260) m0 c(1, 1, 1)@2100", "halo4 2 (200, 260) m0 c(1, 1, 1)@2000",
      "effect/eff_bo_03 2 (200, 210) m0 c(1, 1, 1)@2200", "hit@2000", "zhendong 4@2000", "end@3000"},
     {"partical/par_quan_zi.xml (200, 260) 0 2000-3000", "partical/par_shitou.xml (0, 480) 4 1900-2900"}},
    {"skill/skill_048", test::caster_facing_minus_x(), 560, 200, "dibao", 82, "skill_48", "animation", 2.8, 2.6, 0, "",
     1700, 560, 580, 88, 170,
     {"api_my_skill_root", "api_my_skill_root", "api_scene_hero_launch_get_bool_side", "api_mgr_root", "api_get_scr_h"},
     {"begin@0", "halo_b 0.8 (200, 210) m0 c(1, 1, 1)@2000", "effect/eff_bo_03 0.8 (200, 210) m0 c(1, 1, 1)@2000",
      "hit@2000", "zhendong 3@2000", "zhendong 3@2200", "end@3500"},
     {"partical/par_zi_quan.xml (200, 260) 3 2000-3000", "partical/par_shitou.xml (0, 480) 4 1900-2900"}},
    {"skill/skill_057", WorldOptions{}, 240, 600, "baozhaqiu", 42, "skill_57", "animation", 1.8, 1.6, 0, "", 1500, 240,
     220, 43, 88, {"api_my_skill_root", "api_my_skill_root", "api_scene_hero_launch_get_bool_side"},
     {"begin@0", "effect/eff_bo_03 1 (550, 110) m0 c(1, 1, 1)@1800", "effect/eff_bo_03 1 (650, 140) m0 c(1, 1, 1)@1800",
      "effect/eff_bo_03 1 (600, 160) m0 c(1, 1, 1)@1800", "hit@1800", "zhendong 4@1700", "zhendong 4@1900",
      "end@3300"},
     {}},
    {"skill/skill_057", test::caster_facing_minus_x(), 560, 200, "baozhaqiu", 42, "skill_57", "animation", 1.8, 1.6, 0,
     "", 1500, 560, 580, 43, 88, {"api_my_skill_root", "api_my_skill_root", "api_scene_hero_launch_get_bool_side"},
     {"begin@0", "effect/eff_bo_03 1 (250, 110) m0 c(1, 1, 1)@1800", "effect/eff_bo_03 1 (150, 140) m0 c(1, 1, 1)@1800",
      "effect/eff_bo_03 1 (200, 160) m0 c(1, 1, 1)@1800", "hit@1800", "zhendong 4@1700", "zhendong 4@1900",
      "end@3300"},
     {}},
};

class BallMembers : public testing::TestWithParam<Member> {};

TEST_P(BallMembers, DifferFromSkill002InTheirRow) {
  const Member& m = GetParam();
  {
    // The emitters are read in a world of their own, so the world used below still stands at its
    // launch when the ball is checked at 200.
    World e(m.options);
    EXPECT_EQ(test::emitter_windows(e, e.launch(m.key, m.src_x, 320, m.dst_x, 260, 0.5), 3100), m.emitters);
  }
  World w(m.options);
  const InstanceId inst = w.launch(m.key, m.src_x, 320, m.dst_x, 260, 0.5);
  const ObjId root = w.host().instance(inst).root;
  EXPECT_EQ(w.created_by(inst, m.mote).size(), m.motes);
  EXPECT_EQ(w.created_by(inst).size(), m.objects);
  EXPECT_EQ(test::host_calls(w.host(), inst, {}, {"api_auto_create"}).size(), m.tracks);
  EXPECT_EQ(test::host_calls(w.host(), inst, {}, queries), m.queries);

  const ObjId ball = w.created_by(inst, m.ball).front();
  w.at(200);
  EXPECT_EQ(w.host().info(ball).kind, m.ball_kind);
  EXPECT_EQ(w.p(ball, "centerx"), m.centre);
  EXPECT_EQ(w.p(ball, "gravityy"), m.centre);
  expect_values(w, ball, {{200, "scalex", 0.2}, {800, "scalex", m.peak}, {900, "scaley", m.settle}}, m.key);
  // An empty name marks a member without a flicker, and there is no image to look up for it.
  if (*m.flicker != '\0') {
    EXPECT_EQ(w.created_by(inst, m.flicker).size(), 1u);
  }
  // This is skill_002's flicker image, and no member here may create it, whether it has another
  // one or none.
  EXPECT_EQ(w.created_by(inst, "vollimsar3").size(), 0u);

  // Times are counted from the row's flight: for 1700 the root swings back until 1800 and arrives
  // at 2000, for 1500 it does so until 1600 and at 1800. The three full turns are common to these
  // members.
  expect_values(w, root,
                {{m.flight, "posx", m.root_x0}, {m.flight + 100, "posx", m.root_back},
                 {m.flight + 300, "posx", m.dst_x}, {m.flight + 300, "posy", 260}, {m.flight + 300, "roll", 1080}},
                m.key);
  w.at(m.flight + 449);
  EXPECT_EQ(w.p(ball, "visible"), 1);
  // 150 ms after the arrival, as in skill_002: 2150 for a flight at 1700 and 1950 for one at 1500.
  w.at(m.flight + 450);
  EXPECT_EQ(w.p(ball, "visible"), 0);

  w.host().run_until_quiet(10000);
  EXPECT_EQ(test::described(w.posted_by(inst), test::Shown::effect_colour), m.messages);
}

INSTANTIATE_TEST_SUITE_P(GatheredBall, BallMembers, testing::ValuesIn(members), [](const auto& info) {
  // Dropping six characters removes "skill/", since a slash is not allowed in a test's name. The
  // side is added because a key can occur twice and names must be unique.
  return std::string(info.param.key).substr(6) + (info.param.options.caster_side > 0 ? "_plus_x" : "_minus_x");
});

TEST(GatheredBall, Skill048BurstsAtOnceAtTheArrival) {
  World w;
  const InstanceId inst = w.launch("skill/skill_048", 240, 320, 600, 260, 0.8);
  w.host().run_until_quiet(10000);
  using V = std::vector<std::string>;
  // The blasts, which skill_002 holds back until 200 ms after the arrival, are attached here in
  // the same millisecond as the hit, and ahead of the messages.
  EXPECT_EQ(test::events_at(w, inst, 2000),
            (V{"attach hit6", "attach hit6", "attach hit6", "effect halo_b", "effect effect/eff_bo_03",
               "attach partical/par_zi_quan.xml", "bind partical/par_zi_quan.xml", "hit", "zhendong"}));
  // Only the ball is hidden.
  std::vector<std::string> hides;
  // Filters the launch's calls down to bindings of visible, so a second hidden object would show
  // up as an extra entry.
  for (const std::string& c : test::launch_calls(w, inst)) {
    if (c.starts_with("bind visible")) hides.push_back(c);
  }
  EXPECT_EQ(hides, (V{"bind visible to skill_48 at 2150"}));
}

TEST(GatheredBall, Skill002HidesTheBallThenTheHaloThenTheFlicker) {
  World w;
  const InstanceId inst = w.launch("skill/skill_002", 240, 320, 600, 260, 0.8);
  const auto balls = w.created_by(inst, "vollimsar2");
  ASSERT_EQ(balls.size(), 2u);
  // Labels stand in for the object ids in the recorded calls. Ball and halo share one image, so
  // the content name could not tell them apart.
  const test::Labels labels{{balls[0], "ball"}, {balls[1], "halo"}, {w.one(inst, "vollimsar3"), "flicker"}};
  std::vector<std::string> hides;
  for (const std::string& c : test::host_calls(w.host(), inst, labels, {"api_obj_bind_auto"})) {
    // Cuts off the call's last argument, which the expected strings leave out; what counts is the
    // time, the object and the order.
    if (c.starts_with("api_obj_bind_auto 2150")) hides.push_back(c.substr(0, c.rfind(' ')));
  }
  EXPECT_EQ(hides, (std::vector<std::string>{"api_obj_bind_auto 2150 ball", "api_obj_bind_auto 2150 halo",
                                             "api_obj_bind_auto 2150 flicker"}));
  // The halo image asks no size: it takes half the ball's.
  const auto sizes = test::host_calls(w.host(), inst, {}, {"api_scene_obj_get_width", "api_scene_obj_get_height"});
  // Width and height are asked once each for the 102 motes, the ball and the flicker: 204 + 2 + 2
  // = 208 calls. A size query for the halo would raise that to 210.
  EXPECT_EQ(sizes.size(), 2u * 102 + 2 + 2);
}

}  // namespace
}  // namespace bfx
