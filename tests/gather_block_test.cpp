// The gather block: a near set and a far set of motes that start at random
// offsets around the skill root and converge on its origin while they shrink
// or grow and fade; in its tight form (skill_006, and a push skill's row with
// its sets bound at different times), its wide form and the target swarm.
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/refhost/ref_host.h"
#include "tests/support.h"

namespace bfx {
namespace {

// The tolerance for values read off running tracks, where interpolation can leave rounding in the
// last digits. Start values that were scripted are compared exactly where no track has moved them
// yet.
constexpr double eps = 1e-9;

// One set of a row as the test checks it.
struct SetRow {
  // Goes into the failure messages only; no check depends on it.
  const char* name;
  int count;
  // Inclusive on both sides of zero and used for x and y alike: 100 admits -100 to 100.
  int offset_bound;
  double scale_lo, scale_hi;
  // The latest attachment in ms. The clock must have reached this bound before expect_within is
  // called, or a mote still waiting for its attachment would be judged too early.
  int attach_bound;
  int layer;
};

// Serves both as a value read back from the host and as a scripted draw. In a scripted draw sy
// stays unused, because one drawn scale sets both axes; starts() fills it so that the two axes can
// be compared.
struct Start {
  double x, y, s;
  double sy = 0;
};

// Start values of every mote right after the launch, before any track or
// attachment is due: the offsets and scales the block drew and set.
std::vector<Start> starts(const ref::RefHost& h, std::span<const ObjId> motes) {
  // Call it before the clock is first advanced: in the tight form the near tracks run from 0 and
  // change offset and scale, after which the drawn values can't be read from the params. The
  // result keeps the order of motes, so one index names the same mote in both lists.
  std::vector<Start> out;
  for (ObjId m : motes) {
    out.push_back({h.param(m, "posx"), h.param(m, "posy"), h.param(m, "scalex"), h.param(m, "scaley")});
  }
  return out;
}

// Checks one set once every attachment has fallen due.
void expect_within(const ref::RefHost& h, ObjId root, std::span<const ObjId> motes, std::span<const Start> start,
                   const SetRow& row) {
  // A failed ASSERT leaves this helper but not the calling test. Only the length of motes is
  // compared with the row, so callers have to cut both spans at the same places; start[i] has no
  // bounds check.
  ASSERT_EQ(motes.size(), static_cast<std::size_t>(row.count)) << row.name;
  for (std::size_t i = 0; i < motes.size(); ++i) {
    const Start& s = start[i];
    EXPECT_GE(s.x, -row.offset_bound) << row.name << " mote " << i;
    EXPECT_LE(s.x, row.offset_bound) << row.name << " mote " << i;
    EXPECT_GE(s.y, -row.offset_bound) << row.name << " mote " << i;
    EXPECT_LE(s.y, row.offset_bound) << row.name << " mote " << i;
    EXPECT_EQ(s.x, std::floor(s.x)) << row.name << " mote " << i << ": a whole number";
    EXPECT_GE(s.s, row.scale_lo) << row.name << " mote " << i;
    EXPECT_LE(s.s, row.scale_hi) << row.name << " mote " << i;
    // One draw scales both axes, so a mote starts undistorted. Its fade may still end with
    // different axes, such as 0.2 by 0.6 in the tight near set.
    EXPECT_EQ(s.sy, s.s) << row.name << " mote " << i;
    const ref::ObjectInfo info = h.info(motes[i]);
    EXPECT_EQ(info.parent, root) << row.name << " mote " << i;
    EXPECT_GE(info.attached_at, 0) << row.name << " mote " << i;
    EXPECT_LE(info.attached_at, row.attach_bound) << row.name << " mote " << i;
    // The layer reads 0 until a mote is attached, as the push test shows, so this check too
    // depends on the attachments having fallen due.
    EXPECT_EQ(h.param(motes[i], "layer"), row.layer) << row.name << " mote " << i;
  }
}

// Scripted draws: (x, y, s, t) for each mote in turn, filler for the rest.
std::vector<double> draws(std::initializer_list<Start> near_first, std::initializer_list<int> near_attach,
                          int near_count, Start near_fill, std::initializer_list<Start> far_first,
                          std::initializer_list<int> far_attach, int far_count, Start far_fill) {
  // The block draws four numbers a mote, the near set before the far set, so 11 near and 31 far
  // motes take 42 * 4 = 168 values. One value too many or too few would shift the draws of the
  // motes after it.
  std::vector<double> out;
  auto set = [&](std::initializer_list<Start> first, std::initializer_list<int> attach, int count, Start fill) {
    auto a = attach.begin();
    int n = 0;
    for (const Start& s : first) {
      // The attach list is walked in step with the scripted motes and has no end check of its own,
      // so it needs at least as many entries as they do.
      out.insert(out.end(), {s.x, s.y, s.s, static_cast<double>(*a++)});
      ++n;
    }
    // The filler keeps the far set's values in their place: with 11 near motes and two of them
    // scripted, nine fillers are needed before the first far mote's draws. Fillers attach at 0.
    for (; n < count; ++n) out.insert(out.end(), {fill.x, fill.y, fill.s, 0});
  };
  set(near_first, near_attach, near_count, near_fill);
  set(far_first, far_attach, far_count, far_fill);
  return out;
}

struct Expect {
  int t;
  std::size_t mote;
  const char* param;
  double value;
};

void expect_values(ref::RefHost& h, std::span<const ObjId> motes, std::span<const Expect> table) {
  for (const Expect& e : table) {
    // The host is advanced before each read, so rows with the same time see the same moment, and
    // the host is left where the table took it. The mote index is unchecked, which is why the
    // tests assert the size of the list first.
    h.advance_to(e.t);
    EXPECT_NEAR(h.param(motes[e.mote], e.param), e.value, eps) << "mote " << e.mote << " " << e.param << " at " << e.t;
  }
}

// --- The tight gather of skill_006 ------------------------------------------

TEST(TightGather, Skill006RowWithTheSeed) {
  test::World w;
  const InstanceId inst = w.launch("skill/skill_006", 260, 250, 600, 250, 0.8);
  const auto motes = w.created_by(inst, "vollimsar1");
  // Asserted, not expected, because the spans cut below would be undefined on a list shorter than
  // 11.
  ASSERT_EQ(motes.size(), 42u);
  const auto start = starts(w.host(), motes);
  w.at(50);
  const ObjId root = w.host().instance(inst).root;
  const std::span<const ObjId> all(motes);
  const std::span<const Start> from(start);
  // Near motes are created first, so 0 to 10 are the near set and 11 to 41 the far set. Both sets
  // have their last attachments due by 50.
  expect_within(w.host(), root, all.first(11), from.first(11), {"near", 11, 100, 0.7, 2.6, 50, 3});
  expect_within(w.host(), root, all.subspan(11), from.subspan(11), {"far", 31, 300, 3.3, 3.9, 50, 1});
  for (ObjId m : motes) EXPECT_EQ(w.host().info(m).kind, "image");
}

TEST(TightGather, Skill006MotesConvergeAndFade) {
  test::WorldOptions o;
  // The scripted motes take the corners of the allowed ranges, with attachments at both ends, 0
  // and 50. They become motes 0 and 1 of the near set and 11 and 12 of the far set.
  o.random = draws({{-100, 100, 0.7}, {100, -100, 2.6}}, {50, 0}, 11, {10, 20, 1.5},
                   {{300, -300, 3.9}, {-300, 300, 3.3}}, {0, 50}, 31, {0, 0, 3.5});
  test::World w(o);
  const InstanceId inst = w.launch("skill/skill_006", 260, 250, 600, 250, 0.8);
  const auto motes = w.created_by(inst, "vollimsar1");
  ASSERT_EQ(motes.size(), 42u);
  ref::RefHost& h = w.host();

  h.advance_to(0);
  EXPECT_TRUE(h.shown(motes[1]));
  EXPECT_EQ(h.param(motes[1], "posx"), 100);
  EXPECT_EQ(h.param(motes[1], "scalex"), 2.6);
  // Creating a mote does not put it on the stage: mote 0 exists since the launch but is present
  // only from its attachment. Asking at 49 and at 50 pins that to the millisecond.
  EXPECT_FALSE(h.present(motes[0]));
  h.advance_to(49);
  EXPECT_FALSE(h.present(motes[0]));
  // Attached at 50, 50 ms into its convergence and its fade.
  h.advance_to(50);
  EXPECT_TRUE(h.shown(motes[0]));
  EXPECT_EQ(h.param(motes[0], "layer"), 3);
  EXPECT_EQ(h.param(motes[11], "layer"), 1);
  EXPECT_EQ(h.param(motes[12], "layer"), 1);

  // Near motes converge over 800 ms but fade over 400. At 50 mote 0 stands at -100 * (1 - 50 /
  // 800) = -93.75, while its scalex on the way to 0.2 is 0.7 - 0.5 * 50 / 400 = 0.6375. Far motes
  // take 800 ms for both, so mote 11 is half-way at 400: x 150, scalex (3.9 + 0.05) / 2 = 1.975.
  const Expect table[] = {
      {50, 0, "posx", -93.75},   {50, 0, "posy", 93.75},    {50, 0, "scalex", 0.6375}, {50, 0, "scaley", 0.6875},
      {50, 0, "alpha", 0.875},   {250, 0, "scalex", 0.3875}, {250, 0, "scaley", 0.6375}, {250, 0, "alpha", 0.375},
      {400, 11, "posx", 150},    {400, 11, "posy", -150},   {400, 11, "scalex", 1.975}, {400, 11, "scaley", 2.0},
      {400, 11, "alpha", 0.5},   {800, 11, "posx", 0},      {800, 11, "scalex", 0.05}, {800, 11, "scaley", 0.1},
      {800, 11, "alpha", 0},     {900, 0, "posx", 0},       {900, 0, "posy", 0},       {900, 0, "scalex", 0.2},
      {900, 0, "scaley", 0.6},   {900, 0, "alpha", 0},      {900, 1, "scalex", 0.2},   {900, 1, "alpha", 0},
      {3000, 0, "alpha", 0},     {3000, 11, "alpha", 0},
  };
  expect_values(h, motes, table);
  EXPECT_TRUE(h.present(motes[0]));  // no life: it stays, transparent
}

// --- The rows the other skills register ------------------------------------

// Each row as a registered script runs it: the wide gather of skill_063, the
// target swarm of skill_028 and the tight gather of the push skills
// (skill_018), whose sets bind at different times.
class GatherRows : public testing::Test {
 protected:
  // Starts `key` from (260, 250) at (600, 250) with the given scripted draws
  // (none: the seed's); its motes are the objects it loads with `mote`.
  InstanceId start(std::string_view key, std::string_view mote, std::vector<double> random = {}) {
    test::WorldOptions o;
    o.random = std::move(random);
    o.skills[1] = ref::SkillData{};  // the target's hurt reaction asks for it
    world_ = std::make_unique<test::World>(o);
    host_ = &world_->host();
    const InstanceId inst = world_->launch(key, 260, 250, 600, 250, 0.8);
    motes_ = world_->created_by(inst, mote);
    return inst;
  }

  std::unique_ptr<test::World> world_;
  ref::RefHost* host_ = nullptr;
  std::vector<ObjId> motes_;  // of the skill started last
};

TEST_F(GatherRows, WideGatherWithTheSeed) {
  const InstanceId inst = start("skill/skill_063", "dibao");
  const auto all = motes_;
  ASSERT_EQ(all.size(), 102u);
  const auto from = starts(*host_, all);
  host_->advance_to(200);
  const ObjId root = host_->instance(inst).root;
  const std::span<const ObjId> m(all);
  const std::span<const Start> s(from);
  expect_within(*host_, root, m.first(51), s.first(51), {"near", 51, 1000, 1.1, 20.0, 200, 3});
  expect_within(*host_, root, m.subspan(51), s.subspan(51), {"far", 51, 1000, 0.3, 0.9, 200, 1});
  EXPECT_TRUE(host_->diagnostics().empty());
}

TEST_F(GatherRows, WideGatherStandsUntil200ThenFliesInGrowingTo4) {
  start("skill/skill_063", "dibao",
        draws({{1000, -1000, 20.0}, {-1000, 1000, 1.1}}, {200, 0}, 51, {0, 0, 2},
              {{500, 250, 0.3}}, {0}, 51, {0, 0, 0.5}));
  const auto m = motes_;
  ASSERT_EQ(m.size(), 102u);
  host_->advance_to(199);
  EXPECT_FALSE(host_->present(m[0]));
  host_->advance_to(200);
  EXPECT_TRUE(host_->shown(m[0]));
  const Expect table[] = {
      {200, 1, "posy", 1000},  {200, 1, "posx", -1000}, {100, 1, "posy", 1000}, {100, 1, "scalex", 1.1}, {100, 1, "alpha", 1},
      {200, 0, "posx", 1000},  {200, 0, "scalex", 20}, {200, 1, "posx", -1000}, {600, 1, "posx", -500},
      {600, 1, "posy", 500},   {600, 1, "scalex", 2.55}, {600, 1, "scaley", 2.55}, {600, 1, "alpha", 0.5},
      {600, 0, "scalex", 12},  {600, 51, "posx", 250},  {600, 51, "posy", 125},  {600, 51, "scalex", 2.15},
      {1000, 0, "posx", 0},    {1000, 0, "scalex", 4},  {1000, 0, "alpha", 0},   {1000, 51, "scaley", 4},
      {1000, 51, "alpha", 0},
  };
  expect_values(*host_, m, table);
}

TEST_F(GatherRows, WideGatherMotesStandStillBeforeTheirTracks) {
  start("skill/skill_063", "dibao",
        draws({{1000, -1000, 20.0}, {-1000, 1000, 1.1}}, {200, 0}, 51, {0, 0, 2}, {{500, 250, 0.3}}, {0}, 51,
              {0, 0, 0.5}));
  const auto m = motes_;
  ASSERT_EQ(m.size(), 102u);
  const Expect table[] = {
      {100, 1, "posx", -1000}, {100, 1, "posy", 1000}, {100, 1, "scalex", 1.1}, {100, 1, "alpha", 1},
      {199, 1, "posx", -1000}, {199, 1, "scaley", 1.1},
  };
  expect_values(*host_, m, table);
  EXPECT_TRUE(host_->shown(m[1]));
}

TEST_F(GatherRows, TargetSwarmWithTheSeed) {
  const InstanceId inst = start("skill/skill_028", "skill_28");
  const auto all = motes_;
  ASSERT_EQ(all.size(), 102u);
  const auto from = starts(*host_, all);
  host_->advance_to(2000);
  const ObjId root = host_->instance(inst).root;
  EXPECT_EQ(host_->param(root, "posx"), 600);
  EXPECT_EQ(host_->param(root, "posy"), 150);
  const std::span<const ObjId> m(all);
  const std::span<const Start> s(from);
  expect_within(*host_, root, m.first(51), s.first(51), {"near", 51, 400, 0.5, 2.0, 2000, 3});
  expect_within(*host_, root, m.subspan(51), s.subspan(51), {"far", 51, 400, 0.1, 0.5, 2000, 1});
  for (ObjId mote : all) EXPECT_EQ(host_->info(mote).kind, "animation");
  EXPECT_TRUE(host_->diagnostics().empty());
}

TEST_F(GatherRows, TargetSwarmMotesJoinWhereTheirTracksHaveGot) {
  start("skill/skill_028", "skill_28",
        draws({{400, -400, 2.0}, {-400, 400, 0.5}, {100, 100, 1.0}}, {500, 750, 2000}, 51,
              {0, 0, 1}, {{200, -200, 0.1}}, {0}, 51, {0, 0, 0.3}));
  const auto m = motes_;
  ASSERT_EQ(m.size(), 102u);
  host_->advance_to(499);
  EXPECT_FALSE(host_->present(m[0]));
  // At 500 the first comes into view at its offset, fully opaque, as its
  // tracks start; the second joins at 750 half-way; the third comes after
  // the tracks have ended, at the root's origin, unseen.
  const Expect table[] = {
      {250, 51, "posx", 200},  {250, 51, "posy", -200}, {250, 51, "scalex", 0.1}, {250, 51, "alpha", 1},
      {500, 0, "posx", 400},   {500, 0, "posy", -400},  {500, 0, "scalex", 2},    {500, 0, "alpha", 1},
      {750, 1, "posx", -200},  {750, 1, "posy", 200},   {750, 1, "scalex", 0.75}, {750, 1, "alpha", 0.5},
      {1000, 51, "posx", 0},   {1000, 51, "scalex", 1}, {1000, 51, "alpha", 0},   {2000, 2, "posx", 0},
      {2000, 2, "posy", 0},    {2000, 2, "scalex", 1},  {2000, 2, "alpha", 0},
  };
  expect_values(*host_, m, table);
  EXPECT_TRUE(host_->present(m[2]));
  EXPECT_EQ(host_->info(m[2]).attached_at, 2000);
  // Looping without end, the motes stay.
  host_->advance_to(6000);
  EXPECT_TRUE(host_->present(m[0]));
}

TEST_F(GatherRows, PushTightGatherBindsItsSetsAtDifferentTimes) {
  start("skill/skill_018", "ustrel3",
        draws({{200, -200, 2.6}}, {50}, 21, {0, 0, 1}, {{-1000, 1000, 3.9}}, {50}, 31, {0, 0, 3.5}));
  const auto m = motes_;
  ASSERT_EQ(m.size(), 52u);
  EXPECT_EQ(host_->param(m[0], "layer"), 0);  // not attached yet
  host_->advance_to(50);
  EXPECT_EQ(host_->param(m[0], "layer"), 3);
  EXPECT_EQ(host_->param(m[21], "layer"), 1);
  // A near mote attached at 50 is already 50 ms into its flight; a far mote
  // attached at 50 waits at its offset until its tracks start at 100.
  const Expect table[] = {
      {50, 0, "posx", 187.5},   {50, 0, "posy", -187.5},  {50, 21, "posx", -1000}, {50, 21, "scalex", 3.9},
      {99, 21, "posx", -1000},  {99, 21, "alpha", 1},     {100, 21, "posx", -1000}, {500, 21, "posx", -500},
      {500, 21, "posy", 500},   {500, 21, "scalex", 1.975}, {500, 21, "alpha", 0.5}, {800, 0, "posx", 0},
      {800, 0, "scalex", 0.2},  {800, 0, "scaley", 0.6},  {800, 0, "alpha", 0},    {900, 21, "posx", 0},
      {900, 21, "scalex", 0.05}, {900, 21, "scaley", 0.1}, {900, 21, "alpha", 0},
  };
  expect_values(*host_, m, table);
}

}  // namespace
}  // namespace bfx
