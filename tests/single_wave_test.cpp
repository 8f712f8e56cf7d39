// The single waves: the wave unit (charge animation, flying wave and its
// flight) and the muzzle emitters; skill_062 in depth for a caster facing
// either way, skill_084 and skill_067 by what they change.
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

// Checks a family of skills in which a charge animation plays at the caster, a wave flies to the
// target and shrinks away, and emitters spray at the muzzle. The first skill is followed in detail
// through positions, messages and call order; the table of members then gives, for the other two,
// the values that the same steps must produce. Expected x values come from the animation widths
// and the facing, so a changed width or side moves both the charge and the arrival point. Tests
// advance the clock for sampled values first and then let the host run quiet before reading
// messages.
constexpr double eps = 1e-9;

using test::expect_values;
using test::Value;

// The width and height calls are added to the shared set so that they pass the filter of
// host_calls. The expected lists below contain widths only, so a height query would fail the
// comparison.
const std::set<std::string> queries = test::launch_queries({"api_scene_obj_get_width", "api_scene_obj_get_height"});

// --- skill_062 for a caster facing either way ---------------------------------

struct Facing {
  const char* name;
  WorldOptions options;
  double scale;
  double src_x, dst_x;  // launch y 320, hurt point y 260
  int S;
  // 0 for +x; for -x half the 160 px charge animation to the left, -80.
  double charge_x;  // relative to the root, on the launch point
  double mid_x;     // the wave at 350, half way
  double end_x;     // the wave's arrival and vanish x
  // Each string holds the content, the position, the layer and the time window. The 4 and the 20
  // are the layer and the attach time that also appear in the call log.
  std::vector<std::string> emitters;
};

void PrintTo(const Facing& f, std::ostream* os) { *os << f.name; }

// skill_62_1 is 160 px wide, skill_62_2 200 px.
const Facing facings[] = {
    {"faces_plus_x", WorldOptions{}, 0.8, 240, 600, 0, 0, 370, 500,
     {"partical/par_bo_shoot_blue.xml (250, 320) 4 20-201", "partical/par_bo_shoot_shu_blue.xml (250, 320) 4 20-201",
      "partical/par_bo_shoot_circle_blue.xml (240, 320) 4 20-201"}},
    {"faces_minus_x", test::caster_facing_minus_x(), 0.5, 560, 200, 1, -80, 380, 200,
     {"partical/par_bo_shoot_right_blue.xml (550, 320) 4 20-201",
      "partical/par_bo_shoot_shu_right_blue.xml (550, 320) 4 20-201",
      "partical/par_bo_shoot_circle_blue.xml (560, 320) 4 20-201"}},
};

// The tests create their own World from the case's options; the fixture supplies just the launch,
// so that both tests start from identical arguments.
class Skill062 : public testing::TestWithParam<Facing> {
 protected:
  InstanceId launch(World& w) {
    const Facing& f = GetParam();
    return w.launch("skill/skill_062", f.src_x, 320, f.dst_x, 260, f.scale);
  }
};

// Checks the charge at 0, before the wave is attached at 200, and then samples the flight. Both
// objects exist from the launch on, which is why they can be looked up before the clock moves.
TEST_P(Skill062, ChargeAtTheLaunchPointWaveFliesToTheTarget) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = launch(w);
  const ObjId root = w.host().instance(inst).root;
  const ObjId charge = w.one(inst, "skill_62_1");
  const ObjId wave = w.one(inst, "skill_62_2");

  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), f.src_x);
  EXPECT_EQ(w.p(root, "posy"), 320);
  EXPECT_TRUE(w.host().shown(charge));
  EXPECT_EQ(w.host().info(charge).parent, root);
  EXPECT_EQ(w.p(charge, "layer"), 2);
  EXPECT_EQ(w.p(charge, "posx"), f.charge_x);
  EXPECT_EQ(w.p(charge, "posy"), 0);
  EXPECT_EQ(w.p(charge, "scalex"), 1.2);
  EXPECT_EQ(w.p(charge, "scaley"), 1.2);
  EXPECT_EQ(w.p(charge, "life"), -1);
  // Mirroring follows the side flag, the same one that shifts the charge to the left.
  EXPECT_EQ(w.host().drawn_mirrored(charge), f.S == 1);

  w.at(199);
  EXPECT_FALSE(w.host().present(wave));
  // It shows first on the launch point at scale 1, for either side.
  w.at(200);
  EXPECT_TRUE(w.host().shown(wave));
  EXPECT_EQ(w.host().info(wave).parent, root);
  EXPECT_EQ(w.p(wave, "layer"), 3);
  EXPECT_EQ(w.p(wave, "abs"), 1);
  EXPECT_EQ(w.host().drawn_mirrored(wave), f.S == 1);
  // The flight lasts from 200 to 500. At 350 half of it is done: y is 320 - 60 / 2 = 290 and the
  // scale 1.5. Then the scale drops from 2 to 0 within 50 ms, giving 1 at 525, while x stays at
  // the arrival point.
  expect_values(w, wave,
                {{200, "posx", f.src_x}, {200, "posy", 320}, {200, "scalex", 1}, {350, "posx", f.mid_x},
                 {350, "posy", 290}, {350, "scaley", 1.5}, {500, "posx", f.end_x}, {500, "posy", 260},
                 {500, "scalex", 2}, {525, "posx", f.end_x}, {525, "scaley", 1}, {550, "scalex", 0},
                 {550, "posx", f.end_x}, {2000, "scaley", 0}},
                "wave");
  // At 2000 the wave has scale 0 but is still on the stage: its life is -1, so shrinking does not
  // remove it.
  EXPECT_TRUE(w.host().present(wave));
}

TEST_P(Skill062, MuzzleEmittersAndMessages) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = launch(w);
  // Emitters are followed up to 1300, past the end message at 1200; only then is the host left to
  // run out.
  EXPECT_EQ(test::emitter_windows(w, inst, 1300), f.emitters);
  w.host().run_until_quiet(5000);
  // The g format prints 600 without a decimal part, which is how the described messages show whole
  // coordinates.
  const std::string at = fmt::format("({:g}, 260)", f.dst_x);
  // posted_by keeps the order in which the script posted, not the order of delivery, so the shake
  // at 500 is listed after the hit at 600. The effect scale is 0.5 for both skill scales.
  EXPECT_EQ(test::described(w.posted_by(inst), test::Shown::effect_colour),
            (std::vector<std::string>{"begin@0", "halo2hit 0.5 " + at + " m0 c(1, 1, 1)@550",
                                      "effect/eff_bo_05 0.5 " + at + " m0 c(1, 1, 1)@550", "hit@600",
                                      "zhendong 1@500", "end@1200"}));
  // Both effects fall on 550, the moment the wave's scale reaches 0, and the halo goes first.
  EXPECT_EQ(test::events_at(w, inst, 550), (std::vector<std::string>{"effect halo2hit", "effect effect/eff_bo_05"}));
}

INSTANTIATE_TEST_SUITE_P(SingleWave, Skill062, testing::ValuesIn(facings),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the -x caster because that side has the extra work to show: the shifted charge, the mirror
// flags set to 1 and the emitters with "right" in their names.
TEST(SingleWave, Skill062CallsInTheUnitsOrder) {
  World w(test::caster_facing_minus_x());
  const InstanceId inst = w.launch("skill/skill_062", 560, 320, 200, 260, 0.5);
  using V = std::vector<std::string>;
  const V calls = test::launch_calls(w, inst);
  // 41 calls reach from the begin message through both animations and the first emitter to the
  // creation of the second one; the remaining emitters repeat the pattern.
  const V head(calls.begin(), calls.begin() + 41);
  // Each width is asked after loading and before the object is placed, since the position depends
  // on it. The wave gets no position of its own: posx and posy come from the bind at 200, its
  // attach time.
  EXPECT_EQ(head, (V{"post begin at 0",
                     "my_skill_root",
                     "root.posx = 560",
                     "root.posy = 320",
                     "scene_hero_launch_get_bool_side",
                     "create animation",
                     "load skill_62_1 1 1",
                     "skill_62_1 width?",
                     "skill_62_1.posx = -80",
                     "skill_62_1.posy = 0",
                     "skill_62_1.gravityx = 0",
                     "skill_62_1.gravityy = 0",
                     "skill_62_1.centerx = 0",
                     "skill_62_1.centery = 0",
                     "skill_62_1.scalex = 1.2",
                     "skill_62_1.scaley = 1.2",
                     "skill_62_1.mirror = 1",
                     "skill_62_1.life = -1",
                     "attach skill_62_1 to root at 0 layer 2",
                     "create animation",
                     "load skill_62_2 -1 1",
                     "skill_62_2 width?",
                     "skill_62_2.abs = 1",
                     "skill_62_2.gravityx = 0",
                     "skill_62_2.gravityy = 0",
                     "skill_62_2.centerx = 0",
                     "skill_62_2.centery = 0",
                     "skill_62_2.mirror = 1",
                     "skill_62_2.life = -1",
                     "attach skill_62_2 to root at 200 layer 3",
                     "bind posx,posy,scalex,scaley to skill_62_2 at 200",
                     "post effect at 550",
                     "post effect at 550",
                     "mgr_root",
                     "create partical",
                     "load partical/par_bo_shoot_right_blue.xml",
                     "partical/par_bo_shoot_right_blue.xml.posx = 550",
                     "partical/par_bo_shoot_right_blue.xml.posy = 320",
                     "attach partical/par_bo_shoot_right_blue.xml to stage at 20 layer 4",
                     "bind shoot to partical/par_bo_shoot_right_blue.xml at 1",
                     "create partical"}));
  // In this skill the last three messages are posted after the emitters have been made, and the
  // hit at 600 before the shake at 500.
  EXPECT_EQ(V(calls.end() - 3, calls.end()), (V{"post hit at 600", "post zhendong at 500", "post end at 1200"}));
}

// The offsets come from the widths, so with width 0 they vanish: the charge stays at 0 instead of
// -80, and the wave ends at 600 instead of 500 on the +x side.
TEST(SingleWave, WidthsOfNothingPutTheWaveOnTheHurtPoint) {
  // The loop variable is a copy because the catalogue is replaced for each side.
  for (WorldOptions o : {WorldOptions{}, test::caster_facing_minus_x()}) {
    o.catalogue = {{"animations",
                    {{"skill_62_1", {{"w", 0}, {"h", 0}, {"play_ms", 400}, {"origin", {0, 0}}}},
                     {"skill_62_2", {{"w", 0}, {"h", 0}, {"play_ms", 300}, {"origin", {0, 0}}}}}}};
    World w(o);
    // The target's x follows the facing, while the launch point 400 lies between the two and
    // serves both sides.
    const double dst_x = o.caster_side > 0 ? 600 : 200;
    const InstanceId inst = w.launch("skill/skill_062", 400, 320, dst_x, 260, 0.8);
    w.at(0);
    EXPECT_EQ(w.p(w.one(inst, "skill_62_1"), "posx"), 0) << "side " << o.caster_side;
    w.at(500);
    EXPECT_EQ(w.p(w.one(inst, "skill_62_2"), "posx"), dst_x) << "side " << o.caster_side;
  }
}

// --- What skill_084 and skill_067 change -------------------------------------------

struct Member {
  const char* key;
  WorldOptions options;
  double src_x, dst_x;  // launch y 320, hurt point y 260, skill scale 0.8
  const char* charge;
  const char* wave;
  // The time the charge is attached, 250 for skill_084 and 0 for skill_067. The test uses it to
  // decide whether the charge is already present at 200.
  int charge_at;
  double charge_x;
  // For +x, skill_084 stops half of its 220 px before 600, at 490, while skill_067 stops the full
  // 240 px before it, at 360. For -x both end on the hurt point.
  double end_x;  // at 500
  // Host queries in call order, with the two animations replaced by the labels charge and wave.
  std::vector<std::string> queries;
  std::vector<std::string> emitters;
  std::vector<std::string> messages;  // in delivery order
  // This can be shorter than the effects in messages: skill_084 sends halo_zi and eff_bo_03, but
  // only the second starts an effect script.
  std::vector<std::string> effects;   // the effect scripts started
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.key; }

// skill_84_1 is 180 px wide, skill_84_2 220 px; skill_67_1 140, skill_67_2 240.
const Member members[] = {
    {"skill/skill_084", WorldOptions{}, 240, 600, "skill_84_1", "skill_84_2", 250, 0, 490,
     {"api_my_skill_root", "api_my_skill_root", "api_scene_hero_launch_get_bool_side", "api_scene_obj_get_width charge",
      "api_scene_obj_get_width wave", "api_mgr_root"},
     {"partical/par_bo2_shoot.xml (250, 320) 4 20-201", "partical/par_bo2_shoot_shu.xml (250, 320) 4 20-201",
      "partical/par_bo_shoot_circle1_zi.xml (240, 320) 4 20-201"},
     {"begin@0", "zhendong 1@500", "zhendong 2@500", "halo_zi 0.5 (600, 260) m0 c(1, 1, 1)@550",
      "effect/eff_bo_03 0.5 (600, 260) m0 c(1, 1, 1)@550", "hit@600", "end@1200"},
     {"effect/eff_bo_03"}},
    // The forward emitter stands 50 px to the left, the vertical one 10 px;
    // the charge animation a fixed 180 px to the left.
    {"skill/skill_084", test::caster_facing_minus_x(), 560, 200, "skill_84_1", "skill_84_2", 250, -180, 200,
     {"api_my_skill_root", "api_my_skill_root", "api_scene_hero_launch_get_bool_side", "api_scene_obj_get_width charge",
      "api_scene_obj_get_width wave", "api_mgr_root"},
     {"partical/par_bo2_shoot_right.xml (510, 320) 4 20-201",
      "partical/par_bo2_shoot_shu_right.xml (550, 320) 4 20-201",
      "partical/par_bo_shoot_circle1_zi.xml (560, 320) 4 20-201"},
     {"begin@0", "zhendong 1@500", "zhendong 2@500", "halo_zi 0.5 (200, 260) m0 c(1, 1, 1)@550",
      "effect/eff_bo_03 0.5 (200, 260) m0 c(1, 1, 1)@550", "hit@600", "end@1200"},
     {"effect/eff_bo_03"}},
    {"skill/skill_067", WorldOptions{}, 240, 600, "skill_67_1", "skill_67_2", 0, 0, 360,
     {"api_my_skill_root", "api_my_skill_root", "api_scene_hero_launch_get_bool_side",
      "api_scene_hero_launch_get_side", "api_scene_obj_get_width charge", "api_scene_obj_get_width wave", "api_mgr_root"},
     {"partical/par_bo2_shoot.xml (250, 320) 4 20-151", "partical/par_bo2_shoot_shu.xml (250, 320) 4 20-401",
      "partical/par_bo2_shoot_circle.xml (240, 320) 4 20-501",
      "partical/par_bo2_shoot_circle1.xml (240, 320) 4 20-501", "partical/par_bo2_shoot360.xml (250, 320) 4 20-201"},
     {"begin@0", "zhendong 1@400", "hit@600", "halo2hit 0.6 (600, 260) m0 c(1, 1, 1)@700",
      "effect/eff_bo_03 0.6 (600, 260) m0 c(1, 1, 1)@700", "end@700"},
     {"halo2hit", "effect/eff_bo_03"}},
    {"skill/skill_067", test::caster_facing_minus_x(), 560, 200, "skill_67_1", "skill_67_2", 0, -70, 200,
     {"api_my_skill_root", "api_my_skill_root", "api_scene_hero_launch_get_bool_side",
      "api_scene_hero_launch_get_side", "api_scene_obj_get_width charge", "api_scene_obj_get_width wave", "api_mgr_root"},
     {"partical/par_bo2_shoot_right.xml (550, 320) 4 20-151",
      "partical/par_bo2_shoot_shu_right.xml (550, 320) 4 20-401",
      "partical/par_bo2_shoot_circle.xml (560, 320) 4 20-501",
      "partical/par_bo2_shoot_circle1.xml (560, 320) 4 20-501", "partical/par_bo2_shoot360.xml (550, 320) 4 20-201"},
     {"begin@0", "zhendong 1@400", "hit@600", "halo2hit 0.6 (200, 260) m0 c(1, 1, 1)@700",
      "effect/eff_bo_03 0.6 (200, 260) m0 c(1, 1, 1)@700", "end@700"},
     {"halo2hit", "effect/eff_bo_03"}},
};

class WaveMembers : public testing::TestWithParam<Member> {};

TEST_P(WaveMembers, DifferFromSkill062InTheirRow) {
  const Member& m = GetParam();
  {
    // The emitters get a world of their own because following them moves the clock on to 1300,
    // past the times that are sampled below.
    World e(m.options);
    EXPECT_EQ(test::emitter_windows(e, e.launch(m.key, m.src_x, 320, m.dst_x, 260, 0.8), 1300), m.emitters);
  }
  World w(m.options);
  const InstanceId inst = w.launch(m.key, m.src_x, 320, m.dst_x, 260, 0.8);
  const ObjId charge = w.one(inst, m.charge);
  const ObjId wave = w.one(inst, m.wave);
  // The labels make the lists independent of object content, so both facings of a skill expect the
  // same queries.
  EXPECT_EQ(test::host_calls(w.host(), inst, {{charge, "charge"}, {wave, "wave"}}, queries), m.queries);
  w.at(200);
  EXPECT_EQ(w.p(wave, "posx"), m.src_x);
  // At 200 the wave has already started. A charge attached at 250 is still missing, so in
  // skill_084 the charge appears after the wave.
  EXPECT_EQ(w.host().present(charge), m.charge_at == 0);
  // Gives 250 for skill_084 and 200 for skill_067, so the clock is not sent back to 0 for a charge
  // that is already there.
  w.at(std::max(200, m.charge_at));
  EXPECT_TRUE(w.host().shown(charge));
  EXPECT_EQ(w.host().info(charge).attached_at, m.charge_at);
  EXPECT_EQ(w.p(charge, "posx"), m.charge_x);
  EXPECT_EQ(w.p(charge, "scalex"), 1.2);
  w.at(500);
  EXPECT_EQ(w.p(wave, "posx"), m.end_x);
  EXPECT_EQ(w.p(wave, "scalex"), 2);

  w.host().run_until_quiet(5000);
  // Delivery order is by time, unlike the posted order checked for skill_062: here the shakes come
  // before the hit.
  EXPECT_EQ(test::described(w.delivered_from(inst), test::Shown::effect_colour), m.messages);
  std::vector<std::string> effects;
  for (const auto& r : w.host().instances()) {
    // Keeps the effect scripts that were started and leaves out instance 0, other kinds of script
    // and stage instances.
    if (r.id != 0 && r.kind == ScriptKind::effect && !r.stage) effects.push_back(r.key);
  }
  EXPECT_EQ(effects, m.effects);
}

INSTANTIATE_TEST_SUITE_P(SingleWave, WaveMembers, testing::ValuesIn(members), [](const auto& info) {
  // substr(6) drops the prefix "skill/", since GoogleTest does not allow a slash in a test name;
  // the suffix keeps the two facings of one skill apart.
  return std::string(info.param.key).substr(6) + (info.param.options.caster_side > 0 ? "_plus_x" : "_minus_x");
});

// Covers what the table does not: the separate explosion animation, and the order of messages and
// emitters, which differs from skill_062.
TEST(SingleWave, Skill067ExplodesAsTheWaveVanishesAndEndsAfterItsEffects) {
  World w(test::caster_facing_minus_x());
  const InstanceId inst = w.launch("skill/skill_067", 560, 320, 200, 260, 0.5);
  const ObjId explosion = w.one(inst, "bettle_4");
  w.at(549);
  EXPECT_FALSE(w.host().present(explosion));
  w.at(550);
  EXPECT_TRUE(w.host().shown(explosion));
  // It hangs on the stage root, not on the skill root, and stands at the hurt point (200, 260).
  EXPECT_EQ(w.host().info(explosion).parent, w.host().stage_root());
  EXPECT_EQ(w.p(explosion, "layer"), 4);
  EXPECT_EQ(w.p(explosion, "abs"), 1);
  EXPECT_EQ(w.p(explosion, "posx"), 200);
  EXPECT_EQ(w.p(explosion, "posy"), 260);
  EXPECT_EQ(w.p(explosion, "scaley"), 2.2);
  w.host().run_until_quiet(5000);
  // The end message shares the time 700 with both effects, so it is the order at equal times that
  // lets them start first.
  EXPECT_EQ(test::events_at(w, inst, 700), (std::vector<std::string>{"effect halo2hit", "effect effect/eff_bo_03", "end"}));
  // The muzzle emitters are made after every message is posted.
  const auto calls = test::launch_calls(w, inst);
  // The search runs backwards, so the result is a reverse iterator. rend minus it minus 1 is the
  // forward index: the third call from the end of ten gives 8 - 1 = 7.
  const auto last_post = std::find(calls.rbegin(), calls.rend(), "post end at 700");
  const auto first_emitter = std::find(calls.begin(), calls.end(), "create partical");
  EXPECT_LT(calls.rend() - last_post - 1, first_emitter - calls.begin());
}

}  // namespace
}  // namespace bfx
