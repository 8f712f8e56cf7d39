// The link skills: a strip from the launch point to the hurt point with a
// flickering image at each end, and their messages.
#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support.h"

namespace bfx {
namespace {

using test::World;
using test::caster_facing_minus_x;
using test::centre;
using test::WorldOptions;

// Tolerance for values that go through scaling or interpolation, where 1.2 x 1.2 need not be the
// double nearest 1.44. Values a script hands over unchanged are compared with EXPECT_EQ instead.
constexpr double eps = 1e-9;

// The caster end, the target end and the strip, in creation order.
struct LinkObjects {
  // The two ends share one image, so creation order alone tells them apart: the first made is the
  // caster's, the second the target's.
  ObjId caster_end;
  ObjId target_end;
  ObjId strip;
};

// Can be called straight after launch, since all three objects are created then even though two of
// them stay at scale 0 until later. The counts use EXPECT because gtest's ASSERT macros need a
// function returning void.
LinkObjects link_objects(World& w, InstanceId inst, std::string_view end_image, std::string_view strip_image) {
  const auto ends = w.created_by(inst, end_image);
  const auto strips = w.created_by(inst, strip_image);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(strips.size(), 1u);
  // With other counts the indexing below would run past a vector, so default ids are returned; the
  // EXPECTs above have already failed the test by then.
  if (ends.size() != 2 || strips.size() != 1) return {};
  return {ends[0], ends[1], strips[0]};
}

// --- Geometry, for a caster facing either way -------------------------------

struct Facing {
  const char* name;
  WorldOptions options;
  // The launch point (src) and the hurt point (dst), passed to launch() as they stand.
  double src_x, src_y, dst_x, dst_y;
  // Halfway between the two points, written out by hand: (240 + 600) / 2 = 420 and (300 + 250) / 2
  // = 275.
  double mid_x, mid_y;
};

// The second row is the first reflected about x = 400, so each pair of x values adds up to 800
// (240 and 560, 600 and 200, 420 and 380), while the y values stay the same.
const Facing facings[] = {
    {"faces_plus_x", WorldOptions{}, 240, 300, 600, 250, 420, 275},
    {"faces_minus_x", caster_facing_minus_x(), 560, 300, 200, 250, 380, 275},
};

// gtest finds this overload by argument lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const Facing& f, std::ostream* os) { *os << f.name; }

class LinkGeometry : public testing::TestWithParam<Facing> {};

TEST_P(LinkGeometry, StripJoinsLaunchPointAndHurtPoint) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_051", f.src_x, f.src_y, f.dst_x, f.dst_y, 0.8);
  const LinkObjects o = link_objects(w, inst, "heimofa_1", "heimofa_2");
  // 800 ms is when the target end and the strip leave scale 0, so from here all three objects have
  // an extent to measure.
  w.at(800);

  EXPECT_EQ(w.p(o.strip, "abs"), 1);
  // The strip carries three points at once: gravity holds the launch point, center the midpoint
  // and pos the hurt point. Swapping two of them would still join the same ends, so each is
  // checked by itself.
  EXPECT_EQ(w.p(o.strip, "gravityx"), f.src_x);
  EXPECT_EQ(w.p(o.strip, "gravityy"), f.src_y);
  EXPECT_EQ(w.p(o.strip, "centerx"), f.mid_x);
  EXPECT_EQ(w.p(o.strip, "centery"), f.mid_y);
  EXPECT_EQ(w.p(o.strip, "posx"), f.dst_x);
  EXPECT_EQ(w.p(o.strip, "posy"), f.dst_y);
  // The host draws it centred on the midpoint.
  EXPECT_NEAR(centre(w, o.strip).x, f.mid_x, eps);
  EXPECT_NEAR(centre(w, o.strip).y, f.mid_y, eps);

  // The end images are centred on their points and never mirrored.
  for (ObjId end : {o.caster_end, o.target_end}) {
    EXPECT_EQ(w.p(end, "abs"), 1);
    // Asked of the host rather than read from a parameter, and run for both facings: a caster
    // turned to -x must not flip its images.
    EXPECT_FALSE(w.host().drawn_mirrored(end));
  }
  EXPECT_NEAR(centre(w, o.caster_end).x, f.src_x, eps);
  EXPECT_NEAR(centre(w, o.caster_end).y, f.src_y, eps);
  EXPECT_NEAR(centre(w, o.target_end).x, f.dst_x, eps);
  EXPECT_NEAR(centre(w, o.target_end).y, f.dst_y, eps);

  // Every link object hangs on the skill root; the ends draw in front of the
  // strip.
  const ObjId root = w.host().instance(inst).root;
  // Comparing the whole list also proves that nothing else hangs on the root at this time. The
  // order is that of creation, not of layer: the strip comes last although its layer is the
  // lowest.
  EXPECT_EQ(w.host().children(root), (std::vector<ObjId>{o.caster_end, o.target_end, o.strip}));
  EXPECT_EQ(w.p(o.caster_end, "layer"), 2);
  EXPECT_EQ(w.p(o.target_end, "layer"), 2);
  EXPECT_EQ(w.p(o.strip, "layer"), 1);
  // The root stands at the launch point, yet the children's positions above are stage coordinates:
  // the target end is centred at x 600, not at 360 from the root. Their "abs" of 1 goes with this.
  EXPECT_EQ(w.p(root, "posx"), f.src_x);
  EXPECT_EQ(w.p(root, "posy"), f.src_y);

  // Messages are posted ahead of their due time, so at 800 ms this already includes the effects
  // due at 900 and 1000. Values 0 and 1 are the position, and 3 is the effect's key, used here to
  // label a failure.
  for (const auto& m : w.posted_by(inst)) {
    if (m.name == "effect") {
      EXPECT_EQ(m.values[4].number(), 0) << m.values[3].text();
      EXPECT_EQ(m.values[0].number(), f.dst_x);
      EXPECT_EQ(m.values[1].number(), f.dst_y);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Link, LinkGeometry, testing::ValuesIn(facings),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The timeline of skill_051 at skill scale 0.8 (k = 1.2) ------------------

enum class Part { caster_end, target_end, strip };

// One expected reading: parameter `param` of object `part` is `value` at `t` ms after launch.
// Pairs 1 ms apart pin a jump: the target end's scalex is 0 at 799 and 0.8 at 800, so a ramp
// between the two keys would fail.
struct Sample {
  int t;
  Part part;
  const char* param;
  double value;
};

// The samples sorted by time, for a clock that only runs forward.
std::vector<Sample> in_time_order(std::span<const Sample> samples) {
  std::vector<Sample> out(samples.begin(), samples.end());
  // The tables are grouped by object, so their times go back (1500 for the caster end, then 799
  // for the target end). A stable sort keeps the table's order among samples of the same time.
  std::stable_sort(out.begin(), out.end(), [](const Sample& a, const Sample& b) { return a.t < b.t; });
  return out;
}

// Scale values written out for k = 1.2 and scale 0.8.
const Sample timeline_051[] = {
    {0, Part::caster_end, "scalex", 0},       {0, Part::caster_end, "alpha", 0},
    {100, Part::caster_end, "scalex", 0.12},  {100, Part::caster_end, "alpha", 0.2},
    {150, Part::caster_end, "scaley", 0.78},  {150, Part::caster_end, "alpha", 0.6},
    {150, Part::caster_end, "roll", 35},      {200, Part::caster_end, "scalex", 1.44},
    {250, Part::caster_end, "scalex", 1.44},  {250, Part::caster_end, "roll", 70},
    {300, Part::caster_end, "scaley", 1.68},  {300, Part::caster_end, "alpha", 0.8},
    {300, Part::caster_end, "roll", 210},     {1300, Part::caster_end, "roll", 240},
    {1400, Part::caster_end, "scalex", 1.44}, {1450, Part::caster_end, "scalex", 0.72},
    {1450, Part::caster_end, "alpha", 0.5},   {1450, Part::caster_end, "roll", 0},
    {1500, Part::caster_end, "scaley", 0},    {1500, Part::caster_end, "alpha", 0},
    {799, Part::target_end, "scalex", 0},     {799, Part::target_end, "alpha", 0},
    {800, Part::target_end, "scalex", 0.8},   {800, Part::target_end, "alpha", 1},
    {900, Part::target_end, "roll", 290},     {1100, Part::target_end, "scaley", 3.84},
    {1450, Part::target_end, "scalex", 1.32}, {1450, Part::target_end, "alpha", 0.5},
    {1500, Part::target_end, "scalex", 0},    {799, Part::strip, "scaley", 0},
    {800, Part::strip, "scaley", 2.9},        {800, Part::strip, "alpha", 0.8},
    {850, Part::strip, "scaley", 2.95},       {850, Part::strip, "alpha", 0.9},
    {1500, Part::strip, "scaley", 2.5},       {1500, Part::strip, "alpha", 0},
    {999, Part::strip, "tex_trans", 0},       {1000, Part::strip, "tex_trans", 4},
    {1100, Part::strip, "tex_trans", 0},      {1200, Part::strip, "tex_trans", 4},
    {1300, Part::strip, "tex_trans", 2},      {1400, Part::strip, "tex_trans", 0},
    {1400, Part::strip, "scalex", 1},         {1450, Part::strip, "scalex", 0.5},
    {1500, Part::strip, "scalex", 0},
};

// Being shown does not mean being visible to the player: the host reports all three objects as
// shown, and the zero scale is what hides two of them.
TEST(Link, OnlyTheCasterEndShowsBefore800) {
  World w;
  const InstanceId inst = w.launch("skill/skill_051", 240, 300, 600, 250, 0.8);
  const LinkObjects o = link_objects(w, inst, "heimofa_1", "heimofa_2");
  w.at(700);
  // All three are attached and "visible"; the target end and the strip are
  // drawn at scale 0.
  for (ObjId obj : {o.caster_end, o.target_end, o.strip}) EXPECT_TRUE(w.host().shown(obj));
  EXPECT_GT(w.p(o.caster_end, "scalex"), 0);
  EXPECT_GT(w.p(o.caster_end, "alpha"), 0);
  EXPECT_EQ(w.p(o.target_end, "scalex"), 0);
  EXPECT_EQ(w.p(o.strip, "scaley"), 0);
}

// --- What the members change -------------------------------------------------

struct Member {
  const char* key;
  const char* end_image;
  const char* strip_image;
  // Caster end at its 1.2 x k key (200) and 1.4 x k key (300), skill scale
  // 0.8 and 0.5; alpha at 100 and at the 1.4 x k keys.
  double wide_08, narrow_08, wide_05, narrow_05;
  double alpha_100, alpha_wide;
  // Each entry is "name@due ms". Posting order is not time order: skill_051 posts its zhendong for
  // 800 after its hit for 1500.
  std::vector<std::string> messages;  // in posting order
  std::vector<std::string> effects;   // "key scale" at skill scale 0.8, in delivery order
};

// The wide and narrow columns are 1.2 x k and 1.4 x k. In the first four rows k is 1.5 x scale: at
// 0.8 it is 1.2, giving 1.44 and 1.68; at 0.5 it is 0.75, giving 0.9 and 1.05. For skill_068 k is
// the scale itself, giving 0.96 and 1.12, then 0.6 and 0.7.
const Member members[] = {
    {"skill/skill_051", "heimofa_1", "heimofa_2", 1.44, 1.68, 0.9, 1.05, 0.2, 0.8,
     {"begin@0", "effect@900", "effect@1000", "hit@1500", "zhendong@800", "end@2500"},
     {"halo2hit 0.8", "effect/eff_bo_03 1"}},
    {"skill/skill_023", "tolvamir_1", "tolvamir_2", 1.44, 1.68, 0.9, 1.05, 0.5, 0.5,
     {"begin@0", "effect@700", "effect@700", "hit@1500", "zhendong@650", "end@2500"},
     {"halo_b 0.6", "effect/eff_bo_05 1"}},
    {"skill/skill_037", "qiaokeli1", "qiaokeli3", 1.44, 1.68, 0.9, 1.05, 0.5, 0.5,
     {"begin@0", "hit@4200", "zhendong@700", "zhendong@3600", "end@5000"}, {}},
    {"skill/skill_070", "qiaokeli1", "qiaokeli3", 1.44, 1.68, 0.9, 1.05, 0.5, 0.5,
     {"begin@0", "hit@4000", "zhendong@800", "zhendong@3700", "end@5000"}, {}},
    {"skill/skill_068", "qiaokeli1", "qiaokeli3", 0.96, 1.12, 0.6, 0.7, 0.5, 0.5,
     {"begin@0", "hit@4000", "end@5200"}, {}},
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.key; }

class LinkMember : public testing::TestWithParam<Member> {};

TEST_P(LinkMember, KeyScaleAlphasAndMessages) {
  const Member& m = GetParam();
  for (double scale : {0.8, 0.5}) {
    // Each scale needs a fresh world, because the clock runs forward and the readings start again
    // at 100 ms.
    World w;
    const InstanceId inst = w.launch(m.key, 240, 300, 600, 250, scale);
    const LinkObjects o = link_objects(w, inst, m.end_image, m.strip_image);
    w.at(100);
    EXPECT_NEAR(w.p(o.caster_end, "alpha"), m.alpha_100, eps) << "scale " << scale;
    w.at(200);
    // Comparing doubles with == is exact here, since `scale` is a copy of the same literal 0.8
    // from the loop's list.
    EXPECT_NEAR(w.p(o.caster_end, "scalex"), scale == 0.8 ? m.wide_08 : m.wide_05, eps) << "scale " << scale;
    w.at(300);
    EXPECT_NEAR(w.p(o.caster_end, "scaley"), scale == 0.8 ? m.narrow_08 : m.narrow_05, eps) << "scale " << scale;
    EXPECT_NEAR(w.p(o.caster_end, "alpha"), m.alpha_wide, eps) << "scale " << scale;
    // The target end peaks at 4.8 x scale.
    w.at(1100);
    // This peak follows the skill scale and not k, so one pair of numbers serves all members,
    // skill_068 included: 4.8 x 0.8 = 3.84 and 4.8 x 0.5 = 2.4.
    EXPECT_NEAR(w.p(o.target_end, "scalex"), scale == 0.8 ? 3.84 : 2.4, eps) << "scale " << scale;

    // Checked at both scales against the same list, so message times must not depend on the skill
    // scale.
    EXPECT_EQ(test::timeline(w.posted_by(inst)), m.messages);
    std::vector<std::string> effects;
    // Delivered messages, unlike posted ones, appear once due. The clock stands at 1100, past the
    // latest effect in the table (1000 for skill_051), so the list is complete.
    for (const auto& msg : w.delivered_from(inst)) {
      if (msg.name != "effect") continue;
      // Value 2 is the effect's scale. A whole number prints without a decimal point, hence
      // "effect/eff_bo_03 1" in the rows.
      effects.push_back(msg.values[3].text() + " " + fmt::format("{}", msg.values[2].number()));
      EXPECT_EQ(msg.values[4].number(), 0);
      EXPECT_EQ(msg.values[5].number(), 1);
      EXPECT_EQ(msg.values[6].number(), 1);
      EXPECT_EQ(msg.values[7].number(), 1);
    }
    // The rows hold effect scales for 0.8 alone. At 0.5 the halo of skill_051 would read "halo2hit
    // 0.5", which a test of its own covers below.
    if (scale == 0.8) {
      EXPECT_EQ(effects, m.effects);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Link, LinkMember, testing::ValuesIn(members), [](const auto& info) {
  // Drops the six characters of "skill/", because a gtest parameter name may not contain a slash:
  // "skill/skill_051" becomes "skill_051".
  return std::string(info.param.key).substr(6);
});

TEST(Link, Skill051PostsItsHaloAtTheSkillScale) {
  World w;
  const InstanceId inst = w.launch("skill/skill_051", 240, 300, 600, 250, 0.5);
  const auto posted = w.posted_by(inst);
  ASSERT_GE(posted.size(), 2u);
  // Index 1 is the first effect, right after "begin". The clock has not been advanced: posting
  // happens at launch.
  EXPECT_EQ(posted[1].values[3].text(), "halo2hit");
  EXPECT_EQ(posted[1].values[2].number(), 0.5);
}

// skill_023 runs its link 300 ms longer and bursts a hit animation at the
// target while the link stands.
const Sample timeline_023[] = {
    {1300, Part::caster_end, "scalex", 1.68},  {1300, Part::caster_end, "alpha", 0.5},
    {1450, Part::caster_end, "scalex", 1.44},  {1450, Part::caster_end, "alpha", 1},
    {1450, Part::caster_end, "roll", 5},       {1600, Part::caster_end, "roll", 240},
    {1600, Part::caster_end, "alpha", 0.5},    {1750, Part::caster_end, "scalex", 0.72},
    {1750, Part::caster_end, "alpha", 0.5},    {1800, Part::caster_end, "scalex", 0},
    {1450, Part::target_end, "scalex", 3.84},  {1450, Part::target_end, "roll", 60},
    {1500, Part::target_end, "roll", 230},     {1600, Part::target_end, "scaley", 3.76},
    {1750, Part::target_end, "scalex", 1.32},  {1750, Part::target_end, "alpha", 0.5},
    {1800, Part::target_end, "scalex", 0},     {1450, Part::strip, "scaley", 2.9},
    {1650, Part::strip, "scaley", 3.0},        {1750, Part::strip, "scaley", 2.7},
    {1750, Part::strip, "alpha", 0.4},         {1500, Part::strip, "tex_trans", 4},
    {1600, Part::strip, "tex_trans", 2},       {1700, Part::strip, "tex_trans", 0},
    {1500, Part::strip, "scalex", 1},          {1750, Part::strip, "scalex", 0.5},
    {1800, Part::strip, "scalex", 0},
};

// One member's link objects sampled over time.
struct Timeline {
  const char* key;
  const char* end_image;
  const char* strip_image;
  // A view that owns nothing; it points into the constant arrays above, which live as long as the
  // program.
  std::span<const Sample> samples;  // in any order
};

const Timeline timelines[] = {
    {"skill/skill_051", "heimofa_1", "heimofa_2", timeline_051},
    {"skill/skill_023", "tolvamir_1", "tolvamir_2", timeline_023},
};

void PrintTo(const Timeline& t, std::ostream* os) { *os << t.key; }

class LinkTimeline : public testing::TestWithParam<Timeline> {};

TEST_P(LinkTimeline, FlickerPulseAndShrink) {
  const Timeline& c = GetParam();
  World w;
  const InstanceId inst = w.launch(c.key, 240, 300, 600, 250, 0.8);
  const LinkObjects o = link_objects(w, inst, c.end_image, c.strip_image);
  // A single world is walked through all samples, so they must come sorted. A row for skill_023
  // often repeats one of skill_051 300 ms later: the caster end's scalex is 0.72 at 1450 in one
  // and at 1750 in the other.
  for (const Sample& s : in_time_order(c.samples)) {
    w.at(s.t);
    const ObjId obj = s.part == Part::caster_end ? o.caster_end : s.part == Part::target_end ? o.target_end : o.strip;
    EXPECT_NEAR(w.p(obj, s.param), s.value, eps) << "part " << static_cast<int>(s.part) << " " << s.param << " at "
                                                 << s.t;
  }
}

INSTANTIATE_TEST_SUITE_P(Link, LinkTimeline, testing::ValuesIn(timelines), [](const auto& info) {
  return std::string(info.param.key).substr(6);
});

TEST(Link, Skill023HitAnimationAtTheHurtPoint) {
  World w;
  const InstanceId inst = w.launch("skill/skill_023", 240, 300, 600, 250, 0.8);
  // The animation is created at launch and can be looked up at once, but it is not attached to the
  // stage until 1200; the readings at 1199 and 1200 pin that moment to the millisecond.
  const auto sparks = w.created_by(inst, "hit6");
  ASSERT_EQ(sparks.size(), 1u);
  const ObjId spark = sparks[0];
  EXPECT_EQ(w.host().info(spark).kind, "animation");
  w.at(1199);
  EXPECT_FALSE(w.host().present(spark));
  w.at(1200);
  EXPECT_TRUE(w.host().shown(spark));
  // Unlike the link's own objects, it hangs on the stage root and not on the skill root.
  EXPECT_EQ(w.host().info(spark).parent, w.host().stage_root());
  EXPECT_EQ(w.p(spark, "layer"), 3);
  EXPECT_EQ(w.p(spark, "posx"), 600);
  EXPECT_EQ(w.p(spark, "posy"), 250);
  // Twice the launch scale of 0.8.
  EXPECT_EQ(w.p(spark, "scalex"), 1.6);
  EXPECT_EQ(w.p(spark, "scaley"), 1.6);
  EXPECT_EQ(w.p(spark, "abs"), 1);
  EXPECT_EQ(w.p(spark, "life"), -1);
}

}  // namespace
}  // namespace bfx
