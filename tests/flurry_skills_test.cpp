// The flurry skills: skill_040 in full on both sides, with scripted and with
// seeded draws, then what skill_061, 078, 047, 039 and 026 change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/impact_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// Checks skills that open with an image or animation at the caster and then shower the target with
// fifteen impacts, in five salvos of a centre, a left and a right one. The objects are created
// during the launch and attached later, so tests find them by creation order and then move the
// clock to see them appear. skill_040 is compared in full, with scripted draws for exact positions
// and without them for the order and ranges of the draws. The other skills share one table-driven
// test that holds only their differences. eps is for interpolated values.
constexpr double eps = 1e-9;


// Draws are consumed in the order given. Tests that look only at times, messages or the arguments
// of the draws leave the list out.
World world_for(const SideCase& c, std::vector<double> random = {}) { return impact_world(c.D, std::move(random)); }

// Scripted draws of salvo i: sc, sl, sr, then xc, xl, xr, all inside their
// bands.
std::vector<double> salvo_draws(double dst_x) {
  // Holds thirty values, six per salvo, in the order the script asks for them; another order would
  // hand a scale to a position. The steps keep the last salvo inside its bands: for i = 4 the
  // scales are 1.58, 1.68 and 1.78, and the positions dst_x + 23, dst_x - 28 and dst_x + 97.
  std::vector<double> out;
  for (int i = 0; i < 5; ++i) {
    out.insert(out.end(), {1.5 + 0.02 * i, 1.6 + 0.02 * i, 1.7 + 0.02 * i, dst_x - 25 + 12 * i, dst_x - 100 + 18 * i,
                           dst_x + 25 + 18 * i});
  }
  return out;
}

// Runs each test once per side; the flurry itself does not depend on the side except through the
// coordinates.
class Flurry040 : public ::testing::TestWithParam<SideCase> {};

TEST_P(Flurry040, EmblemFlurryEmitterAndMessages) {
  const SideCase& c = GetParam();
  World w = world_for(c, salvo_draws(c.dst_x));
  const InstanceId inst = w.launch("skill/skill_040", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);

  // Emblem and after-image at the caster, unmirrored on either side; then
  // the fifteen impacts, centre, left, right per salvo; then the emitter.
  std::vector<Placed> rows = {
      {.key = "skill_40", .x = c.src_x, .y = c.src_y - 30, .sx = 1.2, .sy = 1.2, .at = 2, .layer = 3},
      {.key = "skill_40", .x = c.src_x, .y = c.src_y - 30, .sx = 1.8, .sy = 1.8, .at = 2, .layer = 4},
  };
  // Rows follow creation order, not time. The centre falls behind its sides as the salvos go on:
  // salvo 1 has its centre at 380 and its sides at 350, salvo 4 at 920 and 800.
  for (int i = 0; i < 5; ++i) {
    const double d = 0.02 * i;
    rows.push_back({.key = "bettle_10_1",
                    .x = c.dst_x - 25 + 12 * i,
                    .y = c.dst_y,
                    .sx = 1.5 + d,
                    .sy = 1.5 + d,
                    .at = 200 + 180 * i});
    rows.push_back({.key = "bettle_10_2",
                    .x = c.dst_x - 100 + 18 * i,
                    .y = c.dst_y,
                    .sx = 1.6 + d,
                    .sy = 1.6 + d,
                    .at = 200 + 150 * i});
    rows.push_back({.key = "bettle_10_3",
                    .x = c.dst_x + 25 + 18 * i,
                    .y = c.dst_y,
                    .sx = 1.7 + d,
                    .sy = 1.7 + d,
                    .at = 200 + 150 * i});
  }
  rows.push_back({.key = "partical/par_pengzhuan.xml",
                  .x = c.dst_x,
                  .y = c.dst_y,
                  .at = 400,
                  .layer = 4,
                  .on_stage = true,
                  .abs = 0});
  // 920 is the attachment of the last centre impact, 200 + 180 * 4, and so the latest time among
  // the rows. The after-image, at scale 1.0 when it appears, has grown to the 1.8 of its row by
  // then.
  expect_all_placed(w, inst, rows, 920, c.name);

  const std::vector<ObjId> made = w.created_by(inst);
  const ObjId emblem = made[0], after = made[1], emitter = made.back();
  // Leaves out the emblem and its after-image at the front and the emitter at the back, which
  // leaves the fifteen impacts.
  for (ObjId anim : std::vector<ObjId>(made.begin() + 2, made.end() - 1)) {
    EXPECT_EQ(w.p(anim, "life"), -1);
    EXPECT_FALSE(w.host().drawn_mirrored(anim));
  }
  EXPECT_FALSE(w.host().drawn_mirrored(emblem));
  EXPECT_FALSE(w.host().drawn_mirrored(after));

  // The after-image fades in 250 ms while it grows; the emitter sprays from
  // 400 to 800; the emblem stands full until 1002 and fades out with its
  // life at 1202. A null parameter reads whether the object emits.
  struct At {
    ref::Time t;
    std::size_t obj;  // 0 the emblem, 1 its after-image, 2 the emitter
    const char* param;
    double value;
  };
  // Ordered by time across all three objects, because one clock serves them. The after-image does
  // not fade in a straight line: that would give 0.48 at 102, where 0.6 is expected. The emblem's
  // fade does pass 0.5 half-way between 1002 and 1202.
  const At values[] = {
      {2, 1, "alpha", 0.8}, {2, 1, "scalex", 1.0}, {102, 1, "alpha", 0.6},  {152, 1, "scaley", 1.4},
      {252, 1, "alpha", 0}, {399, 2, nullptr, 0},  {400, 2, nullptr, 1},    {799, 2, nullptr, 1},
      {800, 2, nullptr, 0}, {1002, 0, "alpha", 1}, {1102, 0, "alpha", 0.5},
  };
  // A new world with the same draws, since w already stands at 920 and the first value is due at
  // 2.
  World fresh = world_for(c, salvo_draws(c.dst_x));
  const InstanceId again = fresh.launch("skill/skill_040", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  const std::vector<ObjId> second = fresh.created_by(again);
  // The order here gives the meaning of At::obj.
  const ObjId objs[] = {second[0], second[1], second.back()};
  for (const At& v : values) {
    fresh.at(v.t);
    if (v.param == nullptr) {
      EXPECT_EQ(fresh.host().emitting(objs[v.obj]), v.value == 1) << c.name << " emitter at " << v.t;
    } else {
      EXPECT_NEAR(fresh.p(objs[v.obj], v.param), v.value, eps) << c.name << " " << v.param << " at " << v.t;
    }
  }
  // The emblem is attached at 2 and is gone at 1202, so 1201 is its last moment. For the
  // after-image only its absence by then is checked.
  fresh.at(1201);
  EXPECT_TRUE(fresh.host().present(objs[0]));
  fresh.at(1202);
  EXPECT_FALSE(fresh.host().present(objs[0]));
  EXPECT_FALSE(fresh.host().present(objs[1]));

  // The emitter stays present long after its spray has stopped at 800. The same step lets "end" at
  // 2000 be delivered before the messages are compared.
  w.at(5000);
  EXPECT_TRUE(w.host().present(emitter));

  // The effect message carries the hurt point as text, so the expected string is built from the
  // same two numbers. Messages due at the same time are compared in order too: the effect comes
  // before the hit at 400.
  const std::string dst = fmt::format("{},{}", c.dst_x, c.dst_y);
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "zhendong@300(4)", "effect@400(" + dst + ",0.6,halo2hit,0,1,1,1)",
                                      "hit@400", "zhendong@700(4)", "end@2000"}))
      << c.name;
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << c.name << ": " << d.call << ": " << d.text;
}

TEST_P(Flurry040, EachSalvoDrawsScalesThenBandsThenCreates) {
  const SideCase& c = GetParam();
  World w = world_for(c);
  const InstanceId inst = w.launch("skill/skill_040", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  // Only draws and creations are kept, in the order they were made. The three bands adjoin at
  // dst_x - 25 and dst_x + 25, and all six draws of a salvo come before its first creation, the
  // order salvo_draws relies on.
  const std::vector<std::string> calls = calls_named(w, inst, {"script_random", "api_scene_obj_create"});
  const std::vector<std::string> salvo = {
      "script_random(1.5,1.8)",
      "script_random(1.5,1.8)",
      "script_random(1.5,1.8)",
      fmt::format("script_random({},{})", c.dst_x - 25, c.dst_x + 25),
      fmt::format("script_random({},{})", c.dst_x - 100, c.dst_x - 25),
      fmt::format("script_random({},{})", c.dst_x + 25, c.dst_x + 100),
      "api_scene_obj_create(\"animation\")",
      "api_scene_obj_create(\"animation\")",
      "api_scene_obj_create(\"animation\")",
  };
  std::vector<std::string> expected = {"api_scene_obj_create(\"image\")"};  // the emblem; its copy is a clone
  // Five salvos of nine calls stand between the image and the emitter, 47 in all. They hold 17
  // creations for 18 objects, the clone being the difference.
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), salvo.begin(), salvo.end());
  expected.push_back("api_scene_obj_create(\"partical\")");
  EXPECT_EQ(calls, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sides, Flurry040, ::testing::ValuesIn(sides),
                         [](const auto& info) { return info.param.name; });

// With the seed: whole positions in their bands for a whole dst_x, real ones
// inside the bands for a fractional one; every scale its own, 1.5 to 1.8.
TEST(FlurryBands, SeededDrawsStayInTheirBands) {
  // With 600 the band limits are whole, such as 575 and 625 for the centre; with 600.5 they are
  // 575.5 and 625.5. The parameters are read straight after the launch, without moving the clock.
  for (double dst_x : {600.0, 600.5}) {
    World w;
    const InstanceId inst = w.launch("skill/skill_040", 240, 320, dst_x, 260, 0.8);
    const std::vector<ObjId> made = w.created_by(inst);
    // Stops the test on a wrong count, because the loop below indexes made up to 16.
    ASSERT_EQ(made.size(), 18u);
    bool fractional = false;
    for (int i = 0; i < 15; ++i) {
      const ObjId anim = made[2 + i];
      const double x = w.p(anim, "posx");
      // Indexed by i % 3: centre, left, right, the order in which a salvo creates its impacts.
      const double lo[] = {dst_x - 25, dst_x - 100, dst_x + 25};
      const double hi[] = {dst_x + 25, dst_x - 25, dst_x + 100};
      EXPECT_GE(x, lo[i % 3]) << dst_x << " impact " << i;
      EXPECT_LE(x, hi[i % 3]) << dst_x << " impact " << i;
      if (dst_x == 600.0) {
        EXPECT_EQ(x, std::floor(x)) << "impact " << i << ": a whole number";
      }
      // A real draw may happen to be whole, so one fractional position among the fifteen is enough
      // for 600.5, while 600 must give none.
      fractional = fractional || x != std::floor(x);
      EXPECT_GE(w.p(anim, "scalex"), 1.5) << i;
      EXPECT_LE(w.p(anim, "scalex"), 1.8) << i;
      // One draw serves both axes.
      EXPECT_EQ(w.p(anim, "scaley"), w.p(anim, "scalex")) << i;
      EXPECT_EQ(w.p(anim, "posy"), 260) << i;
    }
    EXPECT_EQ(fractional, dst_x != 600.0) << dst_x;
  }
}

// --- What the other members change ------------------------------------------

struct Member {
  const char* key;
  const char* opener;
  double dy;    // the opener's y from src_y
  // With S = 0 the opener stands at src_x; with S = 1 and a value of 350 it stands at src_x - 350.
  double back;  // the opener stands back*S px further to -x
  double scale;
  bool mirrored;  // "mirror" S
  int at;         // the opener attached
  int layer;
  bool on_stage;
  double life;     // the opener's "life"
  int T1;          // salvo 0
  // Also tells whether there is an after-image: the test expects both or neither, and takes the
  // object count from this.
  int emitter_at;  // -1: no emitter
  std::vector<std::string> queries;
  std::vector<std::string> messages;  // {0}, {1}: the hurt point; {2}, {3}: the launch point
};

// GoogleTest finds this by argument-dependent lookup and prints the key in failures instead of the
// raw bytes of the struct.
void PrintTo(const Member& m, std::ostream* os) { *os << m.key; }

// In each row the hit comes 200 after T1, and so does the emitter where there is one.
// api_mgr_root() is asked in the rows with an emitter or an opener on the stage; skill_039 has
// neither. The order of the queries counts: skill_026 asks for the stage before the side.
const Member members[] = {
    {"skill/skill_061",
     "xiequan",
     -50,
     0,
     1.0,
     false,
     2,
     3,
     false,
     1200,
     200,
     400,
     {"api_my_skill_root()", "api_mgr_root()"},
     {"begin@0", "effect@400({0},{1},0.6,halo2hit,0,1,1,1)", "hit@400", "zhendong@400(4)", "zhendong@700(4)",
      "end@2000"}},
    {"skill/skill_078",
     "skill_78",
     0,
     0,
     1.0,
     false,
     2,
     3,
     false,
     1200,
     200,
     400,
     {"api_my_skill_root()", "api_mgr_root()"},
     {"begin@0", "effect@400({0},{1},0.6,halo2hit,0,1,1,1)", "hit@400", "zhendong@400(4)", "zhendong@700(4)",
      "end@2000"}},
    {"skill/skill_047",
     "skill_47",
     -30,
     0,
     1.0,
     true,
     2,
     3,
     false,
     1200,
     0,
     200,
     {"api_my_skill_root()", "api_scene_hero_launch_get_bool_side()", "api_mgr_root()"},
     {"begin@0", "effect@200({0},{1},0.6,halo2hit,0,1,1,1)", "hit@200", "zhendong@200(4)", "zhendong@400(4)",
      "end@2000"}},
    {"skill/skill_039",
     "skill_39",
     0,
     0,
     2.5,
     false,
     0,
     3,
     false,
     1200,
     200,
     -1,
     {"api_my_skill_root()"},
     {"begin@0", "hit@400", "zhendong@400(4)", "zhendong@700(4)", "end@2000"}},
    {"skill/skill_026",
     "skill_26",
     -180,
     350,
     2.7,
     true,
     0,
     0,
     true,
     1000,
     0,
     -1,
     {"api_my_skill_root()", "api_mgr_root()", "api_scene_hero_launch_get_bool_side()"},
     {"begin@0", "effect@1({2},{3},0.6,halo_r,0,1,1,1)", "zhendong@150(4)", "hit@200", "end@2000"}},
};

// The parameter is the skill; the test goes through the sides itself, so each message carries both
// names.
class FlurryMembers : public ::testing::TestWithParam<Member> {};

TEST_P(FlurryMembers, OpenerFlurryTimesEmitterAndMessages) {
  const Member& m = GetParam();
  for (const SideCase& c : sides) {
    const std::string what = std::string(m.key) + " " + c.name;
    World w = world_for(c);
    const InstanceId inst = w.launch(m.key, c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
    const std::vector<ObjId> made = w.created_by(inst);
    const bool emblem = m.emitter_at >= 0;
    // Opener, after-image, fifteen impacts and emitter make 18; without the after-image and the
    // emitter it is 16. The indexing below depends on it, so a wrong count ends the test.
    ASSERT_EQ(made.size(), emblem ? 18u : 16u) << what;
    // The latest time at which an opener in the table is attached.
    w.at(2);
    const double mirror = m.mirrored ? c.S : 0;
    expect_placed(w, inst, made[0],
                  {.key = m.opener,
                   .x = c.src_x - m.back * c.S,
                   .y = c.src_y + m.dy,
                   .sx = m.scale,
                   .sy = m.scale,
                   .at = m.at,
                   .layer = m.layer,
                   .on_stage = m.on_stage,
                   .mirror = mirror},
                  what + " opener");
    EXPECT_EQ(w.p(made[0], "life"), m.life) << what;
    if (emblem) {
      // The after-image copies the emblem's mirror.
      EXPECT_EQ(w.p(made[1], "mirror"), mirror) << what;
      EXPECT_EQ(w.host().drawn_mirrored(made[1]), m.mirrored && c.S == 1) << what;
      EXPECT_EQ(w.p(made[1], "layer"), 4) << what;
    }

    // Salvo i: the centre at T1 + 180 i, the sides at T1 + 150 i.
    const std::size_t first = emblem ? 2 : 1;
    // The last centre impact comes at T1 + 180 * 4, so all fifteen are attached by now.
    w.at(m.T1 + 720);
    for (int i = 0; i < 15; ++i) {
      const int salvo = i / 3;
      // For T1 = 200, impact 12 is the centre of salvo 4 and due at 920, while impact 14 is on its
      // right and due at 800.
      const ref::Time expected = m.T1 + (i % 3 == 0 ? 180 : 150) * salvo;
      EXPECT_EQ(w.host().info(made[first + i]).attached_at, expected) << what << " impact " << i;
      // The impacts hang on the skill's own root even when the opener hangs on the stage.
      EXPECT_EQ(w.host().info(made[first + i]).parent, w.host().instance(inst).root) << what << " impact " << i;
    }

    if (emblem) {
      // The spray starts before the time w has reached, so it is watched in a new launch: off just
      // before its start, on for 400, off again at the end.
      World e = world_for(c);
      const InstanceId i = e.launch(m.key, c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
      const ObjId emitter = e.created_by(i).back();
      for (auto [t, on] : std::vector<std::pair<ref::Time, bool>>{{m.emitter_at - 1, false},
                                                                  {m.emitter_at, true},
                                                                  {m.emitter_at + 399, true},
                                                                  {m.emitter_at + 400, false}}) {
        e.at(t);
        EXPECT_EQ(e.host().emitting(emitter), on) << what << " emitter at " << t;
      }
    }

    EXPECT_EQ(queries(w, inst), m.queries) << what;
    w.at(3000);
    std::vector<std::string> expected;
    for (const std::string& s : m.messages) {
      // The pattern is known only at run time, which fmt::runtime states. A message without
      // placeholders passes through unchanged. {3} is 180 px above src_y, the height at which
      // skill_026 places its opener.
      expected.push_back(fmt::format(fmt::runtime(s), c.dst_x, c.dst_y, c.src_x, c.src_y - 180));
    }
    EXPECT_EQ(described(w.delivered_from(inst)), expected) << what;
    for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << what << ": " << d.call << ": " << d.text;
  }
}

// Cuts off the six characters of "skill/", because a slash is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Members, FlurryMembers, ::testing::ValuesIn(members),
                         [](const auto& info) { return std::string(info.param.key).substr(6); });

// skill_026's opening animation lies on the stage root's layer 0, behind the
// stage backdrop.
TEST(Flurry026, OpeningAnimationDrawsBehindTheBackdrop) {
  // The opener is created after the backdrop and yet drawn first, so the layer decides and not the
  // age. The objects are passed in the opposite order to the expected one, so an answer that
  // merely repeated its argument would fail.
  World w;
  const InstanceId stage = w.stage("background");
  const InstanceId inst = w.launch("skill/skill_026", 240, 320, 600, 260, 0.8);
  w.at(1);
  const ObjId opener = w.created_by(inst).front();
  const ObjId backdrop = w.created_by(stage).front();
  EXPECT_EQ(w.drawn({backdrop, opener}), (std::vector<ObjId>{opener, backdrop}));
}

}  // namespace
}  // namespace bfx::test
