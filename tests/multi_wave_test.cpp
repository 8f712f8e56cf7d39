// The multi-point waves: four qigongbo units from a base point above the
// caster and from the three points beside it, meeting at the target at
// 1000; skill_025 adds the clone trio, copies of the caster's hero root.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battlefx/refhost/battle.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"
#include "tests/beam_support.h"

namespace bfx::test {
namespace {

constexpr double eps = 1e-9;
constexpr double ww = 160;  // the flying wave's width, from the catalogue below

struct Case {
  const char* name;
  const char* key;
  int side;
  double src_x, src_y, dst_x, dst_y;
  double scale;
  ref::Point points[4];  // P1 to P4, as the unit points work out
};

// The base point is 185 x scale above the launch point (148 px at 0.8, 92.5
// px at 0.5) and, facing -x, 185 px to its left whatever the scale.
const Case cases[] = {
    {"skill_074_plus_x_near", "skill/skill_074", 1, 240, 320, 600, 260, 0.8,
     {{240, 172}, {344, 187}, {304, 172}, {174, 187}}},
    {"skill_074_minus_x_far", "skill/skill_074", -1, 560, 320, 200, 260, 0.5,
     {{375, 227.5}, {271, 242.5}, {311, 227.5}, {441, 242.5}}},
    {"skill_025_plus_x_far", "skill/skill_025", 1, 240, 320, 600, 260, 0.5,
     {{240, 227.5}, {344, 242.5}, {304, 227.5}, {174, 242.5}}},
    {"skill_025_minus_x_near", "skill/skill_025", -1, 560, 320, 200, 260, 0.8,
     {{375, 172}, {271, 187}, {311, 172}, {441, 187}}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

WorldOptions options(const Case& c) {
  WorldOptions o = facing(c.side, c.src_x, c.dst_x);
  o.skills[1] = {.launch_action = 0, .bear_action = 1, .attack_x = 0, .attack_y = 0, .script = ""};
  o.catalogue = {{"animations",
                  {{"skill_62_1", {{"w", 120}, {"h", 100}, {"play_ms", 300}, {"origin", {0, 50}}}},
                   {"skill_62_2", {{"w", ww}, {"h", 80}, {"play_ms", 200}, {"origin", {0, 40}}}}}}};
  return o;
}

bool has_trio(const Case& c) { return std::string_view(c.key) == "skill/skill_025"; }

class MultiWave : public testing::TestWithParam<Case> {
 protected:
  MultiWave()
      : c(GetParam()),
        S(c.side > 0 ? 0 : 1),
        w(options(c)),
        inst(w.launch(c.key, c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale)),
        charges(w.created_by(inst, "skill_62_1")),
        waves(w.created_by(inst, "skill_62_2")) {}

  Case c;
  int S;
  World w;
  InstanceId inst;
  std::vector<ObjId> charges, waves;
};

TEST_P(MultiWave, ChargesStandOnTheUnitPointsAt500) {
  ASSERT_EQ(charges.size(), 4u);
  w.at(499);
  for (ObjId ch : charges) EXPECT_FALSE(w.host().present(ch));
  w.at(500);
  for (std::size_t i = 0; i < 4; ++i) {
    const ObjId ch = charges[i];
    EXPECT_EQ(w.p(ch, "posx"), c.points[i].x) << "P" << i + 1;
    EXPECT_EQ(w.p(ch, "posy"), c.points[i].y) << "P" << i + 1;
    EXPECT_EQ(w.p(ch, "scalex"), 1.2) << i;
    EXPECT_EQ(w.p(ch, "scaley"), 1.2) << i;
    EXPECT_EQ(w.p(ch, "life"), -1) << i;
    EXPECT_EQ(w.p(ch, "abs"), 0) << i;
    for (const char* p : {"gravityx", "gravityy", "centerx", "centery"}) EXPECT_EQ(w.p(ch, p), 0) << p;
    EXPECT_EQ(w.host().info(ch).parent, w.host().stage_root()) << i;
    EXPECT_EQ(w.p(ch, "layer"), 4) << i;
    EXPECT_TRUE(w.host().shown(ch)) << i;
    EXPECT_EQ(w.host().drawn_mirrored(ch), S == 1) << i;
  }
}

TEST_P(MultiWave, AllFourWavesMeetOnOnePointAt1000) {
  ASSERT_EQ(waves.size(), 4u);
  const double end_x = c.dst_x - (1 - S) * ww;  // 440 facing +x; dst_x itself facing -x
  w.at(699);
  for (ObjId wave : waves) EXPECT_FALSE(w.host().present(wave));
  struct Station {
    ref::Time t;
    double along;  // 0 at the unit point, 1 at the end point
    double scale;
  };
  for (const Station& s : {Station{700, 0, 1}, Station{850, 0.5, 1.5}, Station{1000, 1, 2}, Station{1025, 1, 1},
                           Station{1050, 1, 0}, Station{4000, 1, 0}}) {
    w.at(s.t);
    for (std::size_t i = 0; i < 4; ++i) {
      const ObjId wave = waves[i];
      EXPECT_TRUE(w.host().present(wave)) << i;
      EXPECT_NEAR(w.p(wave, "posx"), c.points[i].x + (end_x - c.points[i].x) * s.along, eps) << i << " at " << s.t;
      EXPECT_NEAR(w.p(wave, "posy"), c.points[i].y + (c.dst_y - c.points[i].y) * s.along, eps) << i << " at " << s.t;
      EXPECT_NEAR(w.p(wave, "scalex"), s.scale, eps) << i << " at " << s.t;
      EXPECT_NEAR(w.p(wave, "scaley"), s.scale, eps) << i << " at " << s.t;
    }
  }
  for (ObjId wave : waves) {
    EXPECT_EQ(w.p(wave, "abs"), 1);
    EXPECT_EQ(w.p(wave, "mirror"), S);
    EXPECT_EQ(w.p(wave, "layer"), 3);
    EXPECT_EQ(w.host().info(wave).parent, w.host().stage_root());
  }
}

TEST_P(MultiWave, MessagesAndHostQueries) {
  w.at(5000);
  const std::string halo_b = fmt::format("effect@1000({},{},0.3,halo_b,0,1,1,1)", c.dst_x, c.dst_y);
  const std::string halo2 = fmt::format("effect@1100({},{},0.8,halo2,0,1,1,0.5)", c.dst_x, c.dst_y);
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", halo_b, halo_b, halo_b, halo_b,
                                      fmt::format("effect@1000({},{},0.6,effect/eff_bo_05,0,1,1,0.5)", c.dst_x,
                                                  c.dst_y),
                                      "zhendong@1000(3)", halo2, halo2, halo2, halo2,
                                      has_trio(c) ? "hit@1300" : "hit@1200", "end@4000"}));
  // At 1000 the four waves arrive: four halo_b, the burst, the shake.
  std::vector<std::string> at_1000;
  for (const std::string& e : events_at(w, inst, 1000)) {
    if (e.starts_with("effect") || e == "zhendong") at_1000.push_back(e);
  }
  EXPECT_EQ(at_1000, (std::vector<std::string>{"effect halo_b", "effect halo_b", "effect halo_b", "effect halo_b",
                                               "effect effect/eff_bo_05", "zhendong"}));
  // D before S; the clone trio's root right after; qigongbo asks S on every
  // call and the width of its flying wave only.
  std::vector<std::string> queries;
  for (const std::string& call : launch_calls(w, inst)) {
    if (call.find("side") != std::string::npos || call.find("root") != std::string::npos ||
        call.ends_with("?")) {
      if (!call.starts_with("attach") && !call.starts_with("bind") && call.find(" = ") == std::string::npos) {
        queries.push_back(call);
      }
    }
  }
  std::vector<std::string> expected{"scene_hero_launch_get_side", "scene_hero_launch_get_bool_side"};
  if (has_trio(c)) expected.insert(expected.end(), {"my_skill_launch_hero_root", "mgr_root"});
  for (int i = 0; i < 4; ++i) {
    expected.insert(expected.end(), {"scene_hero_launch_get_bool_side", "mgr_root", "skill_62_2 width?"});
  }
  EXPECT_EQ(queries, expected);
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << d.key << " " << d.call << ": " << d.text;
}

// The first qigongbo call, call by call: S asked again, the charge
// animation on the unit point with no size asked and "life" before
// "mirror", the wave likewise, then its own pair of halos.
TEST_P(MultiWave, OneQigongboCallByCall) {
  const std::vector<std::string> calls = launch_calls(w, inst);
  const auto first = std::find(calls.begin(), calls.end(), "create animation");
  ASSERT_GE(first - calls.begin(), 2);
  const std::string mirror = fmt::format("{}", S);
  const std::vector<std::string> expected{
      "scene_hero_launch_get_bool_side",
      "mgr_root",
      "create animation",
      "load skill_62_1 1 1",
      fmt::format("skill_62_1.posx = {}", c.points[0].x),
      fmt::format("skill_62_1.posy = {}", c.points[0].y),
      "skill_62_1.gravityx = 0",
      "skill_62_1.gravityy = 0",
      "skill_62_1.centerx = 0",
      "skill_62_1.centery = 0",
      "skill_62_1.scalex = 1.2",
      "skill_62_1.scaley = 1.2",
      "skill_62_1.life = -1",
      "skill_62_1.mirror = " + mirror,
      "attach skill_62_1 to stage at 500 layer 4",
      "create animation",
      "load skill_62_2 -1 1",
      "skill_62_2 width?",
      "skill_62_2.abs = 1",
      "skill_62_2.gravityx = 0",
      "skill_62_2.gravityy = 0",
      "skill_62_2.centerx = 0",
      "skill_62_2.centery = 0",
      "skill_62_2.life = -1",
      "skill_62_2.mirror = " + mirror,
      "attach skill_62_2 to stage at 700 layer 3",
      "bind posx,posy,scalex,scaley to skill_62_2 at 700",
      "post effect at 1000",
      "post effect at 1100",
      "scene_hero_launch_get_bool_side",
  };
  ASSERT_GE(calls.end() - first, static_cast<long>(expected.size()) - 2);
  EXPECT_EQ(std::vector<std::string>(first - 2, first - 2 + static_cast<long>(expected.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(Members, MultiWave, testing::ValuesIn(cases), [](const auto& i) { return i.param.name; });

// --- The clone trio of skill_025 --------------------------------------------

struct TrioCase {
  const char* name;
  int side;
  double src_x, src_y;
  double scale;
};

const TrioCase trio_cases[] = {
    {"plus_x_far", 1, 240, 320, 0.5},
    {"minus_x_near", -1, 560, 320, 0.8},
};

void PrintTo(const TrioCase& c, std::ostream* os) { *os << c.name; }

class CasterRootClones : public testing::TestWithParam<TrioCase> {
 protected:
  CasterRootClones() : c(GetParam()), w(options()) {
    ref::RefHost& h = w.host();
    caster = w.root(0);
    // The caster's root hidden and scaled: the clones are shown at the skill
    // scale all the same.
    h.scene_obj_set_param(0, caster, "visible", 0);
    h.scene_obj_set_param(0, caster, "scalex", 1.3);
    h.scene_obj_set_param(0, caster, "scaley", 1.3);
    // On the caster's root before the call: a badge attached, and a second
    // one whose attachment is still pending; a track running on the body.
    badge = h.scene_obj_create(0, "image");
    h.scene_image_init(0, badge, "dibao", -1);
    h.obj_addto_obj(0, -1, badge, caster, 3);
    pending = h.scene_obj_create(0, "image");
    h.scene_image_init(0, pending, "dibao", -1);
    h.obj_addto_obj(0, 5000, pending, caster, 1);
    const TrackId track = h.auto_create(0, "param");
    const std::string_view names[] = {"posx"};
    h.auto_param_begin(0, track, names);
    const double from[] = {0}, to[] = {-400};
    h.auto_param_add(0, track, 0, 1, from);
    h.auto_param_add(0, track, 4000, 1, to);
    h.auto_param_end(0, track);
    h.obj_bind_auto(0, -1, w.body(0), track);

    inst = w.launch("skill/skill_025", c.src_x, c.src_y, 600, 260, c.scale);
    for (ObjId id : w.created_by(inst)) {
      if (h.info(id).kind == "root") clones.push_back(id);
    }
  }
  WorldOptions options() const {
    WorldOptions o = facing(c.side, c.src_x, 600);
    o.skills[1] = {.launch_action = 0, .bear_action = 1, .attack_x = 0, .attack_y = 0, .script = ""};
    return o;
  }

  TrioCase c;
  World w;
  ObjId caster, badge, pending;
  InstanceId inst = 0;
  std::vector<ObjId> clones;
};

TEST_P(CasterRootClones, CopiesOfTheCasterRootCarryWhatHangsOnItAtTheCall) {
  ref::RefHost& h = w.host();
  ASSERT_EQ(clones.size(), 3u);
  w.at(1);
  for (ObjId clone : clones) EXPECT_FALSE(h.present(clone));
  w.at(2);
  const int layers[] = {0, 0, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    const ObjId clone = clones[i];
    EXPECT_EQ(h.info(clone).parent, h.stage_root()) << i;
    EXPECT_EQ(w.p(clone, "layer"), layers[i]) << i;  // the layer of its own attachment
    EXPECT_EQ(w.p(clone, "visible"), 1) << i;
    EXPECT_EQ(w.p(clone, "scalex"), c.scale) << i;
    EXPECT_EQ(w.p(clone, "scaley"), c.scale) << i;
    EXPECT_EQ(w.p(clone, "abs"), 1) << i;
    EXPECT_TRUE(h.shown(clone)) << i;
    // The body and the badge, on their layers; not the pending attachment.
    const std::vector<ObjId> kids = h.children(clone);
    ASSERT_EQ(kids.size(), 2u) << i;
    EXPECT_EQ(h.info(kids[0]).name, "body") << i;
    EXPECT_EQ(h.info(kids[0]).kind, "smart_obj") << i;
    EXPECT_EQ(w.p(kids[0], "layer"), 2) << i;
    EXPECT_EQ(h.info(kids[1]).content, std::vector<std::string>{"dibao"}) << i;
    EXPECT_EQ(w.p(kids[1], "layer"), 3) << i;
  }
  // Drawn at the skill scale: hero_a's figure is 300 px high.
  w.at(302);
  const ObjId body = h.children(clones[0])[0];
  EXPECT_NEAR(h.box(body).bottom - h.box(body).top, 300 * c.scale, 1e-6);
  // The body's running track is not copied; the caster's root is unchanged.
  w.at(2000);
  EXPECT_NEAR(w.p(w.body(0), "posx"), -200, eps);
  EXPECT_EQ(w.p(body, "posx"), 0);
  EXPECT_EQ(w.p(caster, "visible"), 0);
  EXPECT_EQ(w.p(caster, "scalex"), 1.3);
  w.at(6000);
  EXPECT_TRUE(h.present(pending));
  EXPECT_EQ(h.info(pending).parent, caster);
  for (ObjId clone : clones) EXPECT_EQ(h.children(clone).size(), 2u);
}

TEST_P(CasterRootClones, DartOutRestAndGlideBackFading) {
  ASSERT_EQ(clones.size(), 3u);
  const double D = c.side;
  struct Station {
    ref::Time t;
    std::size_t clone;
    double dx, dy, visible;  // dx along D, from the launch point as received
  };
  std::vector<Station> stations = {
      {2, 0, 0, 0, 1},        {297, 0, 120, 17, 1},   {302, 0, 104, 15, 1},   {1500, 0, 104, 15, 1},
      {2502, 0, 104, 15, 1},  {2552, 0, 120, 17, 1},  {2777, 0, 60, 8.5, 0.5}, {3002, 0, 0, 0, 0},
      {2, 1, 0, 0, 1},        {152, 1, 80, 0, 1},     {172, 1, 64, 0, 1},     {2302, 1, 64, 0, 1},
      {2352, 1, 80, 0, 1},    {2577, 1, 40, 0, 0.5},  {2802, 1, 0, 0, 0},
      {2, 2, 0, 0, 1},        {197, 2, -100, 17, 1},  {202, 2, -66, 15, 1},   {2402, 2, -66, 15, 1},
      {2452, 2, -90, 17, 1},  {2627, 2, -45, 8.5, 0.5}, {2802, 2, 0, 0, 0},
  };
  std::stable_sort(stations.begin(), stations.end(), [](const Station& a, const Station& b) { return a.t < b.t; });
  for (const Station& s : stations) {
    w.at(s.t);
    const ObjId clone = clones[s.clone];
    EXPECT_NEAR(w.p(clone, "posx"), c.src_x + s.dx * D, eps) << "clone " << s.clone << " at " << s.t;
    EXPECT_NEAR(w.p(clone, "posy"), c.src_y + s.dy, eps) << "clone " << s.clone << " at " << s.t;
    EXPECT_NEAR(w.p(clone, "visible"), s.visible, eps) << "clone " << s.clone << " at " << s.t;
    EXPECT_EQ(w.host().shown(clone), s.visible > 0) << "clone " << s.clone << " at " << s.t;
  }
  // They stay, hidden, on the launch point.
  w.at(8000);
  for (ObjId clone : clones) {
    EXPECT_TRUE(w.host().present(clone));
    EXPECT_FALSE(w.host().shown(clone));
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, CasterRootClones, testing::ValuesIn(trio_cases), [](const auto& i) { return i.param.name; });

// An object a scenario attaches to the caster's root before the call goes
// with each clone, beside the body, on its own layer and under its name.
TEST(CasterRootClones, CarryTheScenarioObjectsOfTheCastersRoot) {
  const ref::Scenario s = ref::parse_scenario(R"({
    "fighters": [
      {"objects": [{"kind": "image", "content": "redcircle", "name": "halo", "layer": 1}]},
      {}
    ],
    "call": {"key": "skill/skill_025", "args": [240, 320, 600, 260, 0.5]}
  })",
                                              "test", builtin_scripts());
  auto battle = ref::make_battle(s, builtin_scripts());
  ref::RefHost& h = battle->host();
  battle->advance_to(2);
  std::vector<ObjId> clones;
  for (ObjId id : h.children(h.stage_root())) {
    if (h.info(id).kind == "root" && h.info(id).creator != 0) clones.push_back(id);
  }
  ASSERT_EQ(clones.size(), 3u);
  for (ObjId clone : clones) {
    const auto kids = h.children(clone);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(h.info(kids[0]).name, "body");
    EXPECT_EQ(h.info(kids[1]).name, "halo");
    EXPECT_EQ(h.info(kids[1]).content, std::vector<std::string>{"redcircle"});
    EXPECT_EQ(h.param(kids[1], "layer"), 1);
    EXPECT_TRUE(h.shown(kids[1]));
  }
  // The caster's root keeps its own two children.
  EXPECT_EQ(h.children(h.fighter_root(0)).size(), 2u);
}

}  // namespace
}  // namespace bfx::test
