// The scripted flights skill_003 (disc), skill_035 (dart) and skill_069
// (heart drop) on both sides: positions along their paths key by key, the
// marks of the arrival and the messages after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/impact_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// Launches one scripted skill per test, moves the world's clock through a list of times and
// compares the flying object with hand-computed values at each. Positions are written from the
// launch point, the hurt point and the side's factor D, so one set of formulas serves both
// directions. After the path, each test checks the objects that mark the arrival, then the
// delivered messages, the host queries and the absence of diagnostics. The clock is shared by all
// checks on a world, so their order matters. Values that come out of interpolation are compared
// within eps, values read back as set are compared exactly.
constexpr double eps = 1e-9;


// One value of an object's parameters at a time.
struct Station {
  ref::Time t;
  double x, y;    // "posx", "posy"
  double sx, sy;  // "scalex", "scaley"
  // Independent of position and scale: the disc keeps moving after it is hidden, and the heart
  // still counts as shown at scale 0.
  bool shown;
};

// Sets the clock to each station in turn and leaves it at the last one, which callers build on:
// the dart's emitter is checked at 1300 and the heart's box at 1500 without another at(). Lists
// run in ascending time. The checks are non-fatal, so one wrong station does not hide the later
// ones, and each message names the object, the parameter and the time.
void expect_stations(World& w, ObjId obj, const std::vector<Station>& stations, const std::string& what) {
  for (const Station& s : stations) {
    w.at(s.t);
    EXPECT_NEAR(w.p(obj, "posx"), s.x, eps) << what << " posx at " << s.t;
    EXPECT_NEAR(w.p(obj, "posy"), s.y, eps) << what << " posy at " << s.t;
    EXPECT_NEAR(w.p(obj, "scalex"), s.sx, eps) << what << " scalex at " << s.t;
    EXPECT_NEAR(w.p(obj, "scaley"), s.sy, eps) << what << " scaley at " << s.t;
    EXPECT_EQ(w.host().shown(obj), s.shown) << what << " shown at " << s.t;
  }
}

// The last attachments and posts of an obj_launch, written short.
std::vector<std::string> last_calls(World& w, InstanceId inst, std::size_t n) {
  // Calls other than attachments and posts are dropped before counting, so n counts matching calls
  // only.
  std::vector<std::string> out;
  for (const std::string& call : launch_calls(w, inst)) {
    if (call.starts_with("attach") || call.starts_with("post")) out.push_back(call);
  }
  // Keeps the order of the calls. At least n of them must have matched, otherwise the start
  // iterator would lie before the beginning of the vector.
  return {out.end() - static_cast<std::ptrdiff_t>(n), out.end()};
}

class Flights : public ::testing::TestWithParam<SideCase> {};

// The disc stands at the stage's top-left corner until its path starts at
// 100, holds 50 px behind the caster, swings back 80 px, reaches the target
// at 1600 and is hidden at 1800, half-way along its last leg.
TEST_P(Flights, Disc003) {
  const SideCase& c = GetParam();
  const double D = c.D;
  World w = impact_world(c.D);
  const InstanceId inst = w.launch("skill/skill_003", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  const ObjId root = w.host().instance(inst).root;
  const ObjId disc = w.one(inst, "skill_2");
  const double hx = c.dst_x - 100 * D, hy = c.dst_y + 50;  // where it arrives
  // The stations sit on keys, half-way between keys and one step before a change. The scale gains
  // 0.00275 per time unit up to 100, hence 0.1 + 99 * 0.00275 = 0.37225 at 99. The last leg covers
  // 600 px from 1700 to 1900, or 3 px per unit: 297 px past hx at 1799, which is dst_x + 197 * D,
  // and 300 px at 1800, where the disc is hidden.
  expect_stations(w, disc,
                  {{0, 0, 0, 0.1, 0.1, true},
                   {50, 0, 0, 0.2375, 0.2375, true},
                   {99, 0, 0, 0.37225, 0.37225, true},
                   {100, c.src_x - 50 * D, c.src_y, 0.375, 0.375, true},
                   {425, c.src_x - 50 * D, c.src_y, 1.1, 1.1, true},
                   {500, c.src_x - 50 * D, c.src_y, 1.2, 1.2, true},
                   {1300, c.src_x - 50 * D, c.src_y, 1.2, 1.2, true},
                   {1350, c.src_x - 90 * D, c.src_y, 1.2, 1.2, true},
                   {1400, c.src_x - 130 * D, c.src_y, 1.2, 1.2, true},
                   {1500, (c.src_x - 130 * D + hx) / 2, (c.src_y + hy) / 2, 1.2, 1.2, true},
                   {1600, hx, hy, 1.2, 1.2, true},
                   {1700, hx, hy, 1.2, 1.2, true},
                   {1799, c.dst_x + 197 * D, hy, 1.2, 1.2, true},
                   {1800, c.dst_x + 200 * D, hy, 1.2, 1.2, false},
                   {1900, c.dst_x + 500 * D, hy, 1.2, 1.2, false}},
                  c.name + " disc");
  // The flight moves the disc itself and leaves the root at the origin. The disc is not mirrored
  // on either side, unlike the hurt animations below.
  EXPECT_EQ(w.p(root, "posx"), 0);
  EXPECT_EQ(w.p(root, "posy"), 0);
  EXPECT_FALSE(w.host().drawn_mirrored(disc));
  EXPECT_EQ(w.p(disc, "layer"), 2);

  // The hurt animations: 70 and 270 px further left, and mirrored, facing -x.
  const std::vector<ObjId> hurts = w.created_by(inst, "hit3");
  // Fatal on purpose of the indexing below: hurts[0] and hurts[1] exist only if this holds.
  ASSERT_EQ(hurts.size(), 2u);
  const double mirror = c.D > 0 ? 0 : 1;
  // The offsets are not reflected with D: the first hurt stands at -60 or -130 and the second at
  // 40 or -230 from dst_x, so each side has its own number instead of a factor.
  expect_placed(w, inst, hurts[0],
                {.key = "hit3",
                 .x = c.dst_x + (c.D > 0 ? -60 : -130),
                 .y = c.dst_y + 50,
                 .sx = 3,
                 .sy = 3,
                 .at = 1600,
                 .layer = 2,
                 .mirror = mirror,
                 .abs = 0},
                c.name + " first hurt");
  expect_placed(w, inst, hurts[1],
                {.key = "hit3",
                 .x = c.dst_x + (c.D > 0 ? 40 : -230),
                 .y = c.dst_y + 60,
                 .sx = 3,
                 .sy = 3,
                 .at = 1600,
                 .layer = 2,
                 .mirror = mirror,
                 .abs = 0},
                c.name + " second hurt");

  // These are the calls as the launch made them, with the times they were scheduled for; the
  // delivered messages are compared separately below.
  EXPECT_EQ(last_calls(w, inst, 4),
            (std::vector<std::string>{"attach hit3 to root at 1600 layer 2", "attach hit3 to root at 1600 layer 2",
                                      "post hit at 1600", "post end at 3200"}));
  // Past the last message at 3200, so that "end" has been delivered when the list is read.
  w.at(4000);
  EXPECT_EQ(described(w.delivered_from(inst)), (std::vector<std::string>{"begin@0", "hit@1600", "end@3200"}));
  EXPECT_EQ(queries(w, inst), (std::vector<std::string>{"api_my_skill_root()", "api_scene_hero_launch_get_side()"}));
  // Each diagnostic the host recorded fails the test on its own, with the call it came from, so
  // all of them are reported at once.
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << c.name << ": " << d.call << ": " << d.text;
}

// The dart waits on the launch point until 100, climbs 1000 px while it moves
// 500 px forward, crosses to 600 px beyond the target and dives onto it.
TEST_P(Flights, Dart035) {
  const SideCase& c = GetParam();
  const double D = c.D;
  World w = impact_world(c.D);
  const InstanceId inst = w.launch("skill/skill_035", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  const ObjId dart = w.one(inst, "skill_35");
  const double top = c.src_y - 1000;
  // The climb runs from 100 to 600 and the dive from 800 to 1300, each 500 long, so 350 and 1050
  // are their midpoints. At 1299 one five-hundredth of the dive is left: 600 / 500 = 1.2 px in x.
  // The division is exact enough because D is a double and the product is formed first. The dart
  // is hidden at the very moment it arrives.
  expect_stations(w, dart,
                  {{0, c.src_x, c.src_y, 2, 2, true},
                   {100, c.src_x, c.src_y, 2, 2, true},
                   {350, c.src_x + 250 * D, c.src_y - 500, 2, 2, true},
                   {600, c.src_x + 500 * D, top, 2, 2, true},
                   {700, (c.src_x + 500 * D + c.dst_x + 600 * D) / 2, top, 2, 2, true},
                   {800, c.dst_x + 600 * D, top, 2, 2, true},
                   {1050, c.dst_x + 300 * D, (top + c.dst_y) / 2, 2, 2, true},
                   {1299, c.dst_x + 600 * D * 1 / 500, top + (c.dst_y - top) * 499 / 500, 2, 2, true},
                   {1300, c.dst_x, c.dst_y, 2, 2, false}},
                  c.name + " dart");
  EXPECT_EQ(w.p(dart, "layer"), 4);
  EXPECT_EQ(w.p(dart, "abs"), 1);

  expect_placed(w, inst, w.one(inst, "battle_1"),
                {.key = "battle_1", .x = c.dst_x, .y = c.dst_y, .sx = 2, .sy = 2, .at = 1300}, c.name + " impact");
  const ObjId emitter = w.one(inst, "partical/par_pengzhuan.xml");
  expect_placed(w, inst, emitter,
                {.key = "partical/par_pengzhuan.xml",
                 .x = c.dst_x,
                 .y = c.dst_y,
                 .at = 1300,
                 .layer = 4,
                 .on_stage = true,
                 .abs = 0},
                c.name + " emitter");
  // The clock still stands at 1300 from the last station, the first moment of a spray that covers
  // 1300 to 1399 and is off at 1400.
  EXPECT_TRUE(w.host().emitting(emitter));
  w.at(1399);
  EXPECT_TRUE(w.host().emitting(emitter));
  w.at(1400);
  EXPECT_FALSE(w.host().emitting(emitter));
  // Looped without a life, it stays, hidden.
  w.at(6000);
  EXPECT_TRUE(w.host().present(dart));
  EXPECT_FALSE(w.host().shown(dart));

  EXPECT_EQ(last_calls(w, inst, 4),
            (std::vector<std::string>{"attach battle_1 to root at 1300 layer 3",
                                      "attach partical/par_pengzhuan.xml to stage at 1300 layer 4", "post hit at 1300",
                                      "post end at 3000"}));
  EXPECT_EQ(described(w.delivered_from(inst)), (std::vector<std::string>{"begin@0", "hit@1300", "end@3000"}));
  EXPECT_EQ(queries(w, inst),
            (std::vector<std::string>{"api_my_skill_root()", "api_scene_hero_launch_get_side()", "api_mgr_root()"}));
  for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << c.name << ": " << d.call << ": " << d.text;
}

// Three hearts at the caster; the heart image, still at scale 1 from 500 to
// 800, drops 500 px onto the target by 1300, is flattened at 1400, blows up
// at 1500 and is gone at 1600.
TEST_P(Flights, HeartDrop069) {
  const SideCase& c = GetParam();
  World w = impact_world(c.D);
  const InstanceId inst = w.launch("skill/skill_069", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  // Listed in the order of creation, which the contents check relies on; each row's values are
  // those expected at 1800, not at the time of attachment.
  std::vector<Placed> rows;
  for (const char* key : {"bettle_8_1", "bettle_8_2", "bettle_8_3"}) {
    rows.push_back({.key = key,
                    .x = 0,
                    .y = 0,
                    .sx = 1.5,
                    .sy = 1.5,
                    .at = 50,
                    .layer = 2,
                    .mirror = static_cast<double>(c.S),
                    .abs = 0});
  }
  // The heart image as its track leaves it, at scale 0 on the hurt point.
  rows.push_back({.key = "meirenji1", .x = c.dst_x, .y = c.dst_y, .sx = 0, .sy = 0, .at = 500});
  rows.push_back({.key = "battle_1", .x = c.dst_x, .y = c.dst_y, .sx = 3, .sy = 3, .at = 1500, .layer = 4});
  rows.push_back({.key = "bettle_9", .x = c.dst_x, .y = c.dst_y - 200, .sx = 2, .sy = 2, .at = 1800, .layer = 4});
  EXPECT_EQ(contents(w, inst),
            (std::vector<std::string>{"bettle_8_1", "bettle_8_2", "bettle_8_3", "meirenji1", "battle_1", "bettle_9"}));

  // A second launch in its own world follows the heart through to 6000, while w keeps its clock
  // free for the rows at 1800.
  World d = impact_world(c.D);
  const InstanceId drop = d.launch("skill/skill_069", c.src_x, c.src_y, c.dst_x, c.dst_y, c.scale);
  const ObjId heart = d.one(drop, "meirenji1");
  // The fall is 1 px per time unit from 800, so 850 is 50 px down. The scale jumps from 1 at 799
  // to 0 at 800, then reaches 6 at 900 with 3 half-way. At 499 the heart already has its start
  // values but is not shown, since it is attached at 500.
  expect_stations(d, heart,
                  {{499, c.dst_x, c.dst_y - 500, 1, 1, false},
                   {500, c.dst_x, c.dst_y - 500, 1, 1, true},
                   {799, c.dst_x, c.dst_y - 500, 1, 1, true},
                   {800, c.dst_x, c.dst_y - 500, 0, 0, true},
                   {850, c.dst_x, c.dst_y - 450, 3, 3, true},
                   {900, c.dst_x, c.dst_y - 400, 6, 6, true},
                   {1100, c.dst_x, c.dst_y - 200, 4, 4, true},
                   {1300, c.dst_x, c.dst_y, 1, 1, true},
                   {1400, c.dst_x, c.dst_y, 1, 0.5, true},
                   {1500, c.dst_x, c.dst_y, 6, 6, true}},
                  c.name + " heart");
  // Placed by its centre (128 x 112), it scales about its top-left corner.
  expect_box(d.host().box(heart), c.dst_x - 64, c.dst_y - 56, c.dst_x - 64 + 6 * 128, c.dst_y - 56 + 6 * 112,
             c.name + " heart at 1500");
  // The heart vanishes by its scale of 0 alone: it is still shown at 1600 and long after.
  expect_stations(d, heart, {{1600, c.dst_x, c.dst_y, 0, 0, true}, {6000, c.dst_x, c.dst_y, 0, 0, true}},
                  c.name + " heart");

  // The latest attachment among the rows is at 1800, and the heart's track has already ended at
  // scale 0.
  w.at(1800);
  for (const Placed& row : rows) {
    // Each key occurs once in the contents checked above, so the first match is the only one.
    const ObjId obj = w.created_by(inst, row.key).front();
    expect_placed(w, inst, obj, row, c.name + " " + row.key);
  }
  const ObjId impact = w.one(inst, "battle_1");
  const ObjId dizzy = w.one(inst, "bettle_9");
  EXPECT_EQ(w.p(impact, "gravityx"), 1.4);
  EXPECT_EQ(w.p(impact, "gravityy"), 1.4);
  EXPECT_EQ(w.p(dizzy, "gravityx"), 0);
  EXPECT_EQ(w.p(dizzy, "gravityy"), 40);  // half of its 80 px
  EXPECT_EQ(w.host().drawn_mirrored(w.created_by(inst, "bettle_8_1").front()), c.S == 1);

  w.at(5000);
  // The hit and the shake come at 1400, when the heart is flattened, 100 before battle_1 is
  // attached.
  EXPECT_EQ(described(w.delivered_from(inst)),
            (std::vector<std::string>{"begin@0", "hit@1400", "zhendong@1400(3)", "end@4500"}));
  EXPECT_EQ(queries(w, inst),
            (std::vector<std::string>{"api_my_skill_root()", "api_scene_hero_launch_get_bool_side()"}));
  for (const auto& diag : w.host().diagnostics()) ADD_FAILURE() << c.name << ": " << diag.call << ": " << diag.text;
}

INSTANTIATE_TEST_SUITE_P(Sides, Flights, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bfx::test
