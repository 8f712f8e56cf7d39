// The eye-flash skills: skill_034 in full on both sides, then what skill_042
// and skill_008 change, and skill_008's after-image over the caster.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/beam_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// Tolerance for values that a track interpolates, such as 4.992 at 499 ms. Values a script sets
// directly are compared exactly.
constexpr double eps = 1e-9;

// The (object, track) of each bind an instance made, in call order.
std::vector<std::pair<std::string, std::string>> binds(World& w, InstanceId inst) {
  std::vector<std::pair<std::string, std::string>> out;
  // Each recorded call carries its delay in args[0], the object in args[1] and the track in
  // args[2]. Only the last two are kept, as text, so callers compare objects through ref_of.
  for (const nlohmann::json& j : calls_of(w.host(), inst, {}, "api_obj_bind_auto")) {
    out.emplace_back(j["args"][1].get<std::string>(), j["args"][2].get<std::string>());
  }
  return out;
}

using test::ref_of;

// The members initialise in declaration order and each needs the one before it: the side picks
// where the two fighters stand, the world is built from that, the launch runs in the world, and
// the eyes are looked up from the launched instance. Reordering the declarations would read
// members before they are set.
class Eyes034 : public ::testing::TestWithParam<SideCase> {
 protected:
  Eyes034()
      : u(GetParam()),
        w(facing(u.D, u.D > 0 ? 200 : 600, u.D > 0 ? 600 : 200)),
        inst(w.launch("skill/skill_034", 240, 320, 590, 260, u.scale)),
        eyes(w.created_by(inst, "shijian")) {}
  SideCase u;
  World w;
  InstanceId inst;
  std::vector<ObjId> eyes;  // flash left, flash right, steady left, steady right
};

TEST_P(Eyes034, TwoPairsAtTheLaunchPointTheFlashPairInFront) {
  ASSERT_EQ(eyes.size(), 4u);
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), 240);
  EXPECT_EQ(w.p(root, "posy"), 320);
  // Offsets from the instance's root at (240, 320), not stage positions, so the left eyes stand at
  // 215 and the right ones at 260. The pairs share these offsets, which puts each flash eye
  // exactly over its steady eye.
  const double x[] = {-25, 20, -25, 20};
  const double layer[] = {3, 3, 2, 2};
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    EXPECT_TRUE(w.host().shown(eyes[i])) << "eye " << i;
    EXPECT_EQ(w.host().info(eyes[i]).parent, root) << "eye " << i;
    EXPECT_EQ(w.p(eyes[i], "posx"), x[i]) << "eye " << i;
    EXPECT_EQ(w.p(eyes[i], "posy"), 0) << "eye " << i;
    EXPECT_EQ(w.p(eyes[i], "layer"), layer[i]) << "eye " << i;
    // Gravity and centre are half the image size, 40 / 2 = 20 across and 24 / 2 = 12 down. This is
    // what lets an eye grow about its middle instead of a corner.
    EXPECT_EQ(w.p(eyes[i], "gravityx"), 20) << "eye " << i;  // shijian is 40 x 24
    EXPECT_EQ(w.p(eyes[i], "centery"), 12) << "eye " << i;
    EXPECT_EQ(w.p(eyes[i], "life"), -1) << "eye " << i;
    EXPECT_FALSE(w.host().drawn_mirrored(eyes[i])) << "eye " << i;
  }
  // Drawn order runs from back to front, so the steady pair on layer 2 comes before the flash pair
  // on layer 3, although the flash pair was created first.
  EXPECT_EQ(w.drawn(eyes), (std::vector<ObjId>{eyes[2], eyes[3], eyes[0], eyes[1]}));
  // One flash track and one steady track, each bound to the right eye first.
  const auto b = binds(w, inst);
  // The emitters may add binds of their own after these, so only the first four are looked at, and
  // a shorter list stops the test before the indexing.
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[0].first, ref_of(eyes[1]));
  EXPECT_EQ(b[1].first, ref_of(eyes[0]));
  EXPECT_EQ(b[0].second, b[1].second);
  EXPECT_EQ(b[2].first, ref_of(eyes[3]));
  EXPECT_EQ(b[3].first, ref_of(eyes[2]));
  EXPECT_EQ(b[2].second, b[3].second);
  EXPECT_NE(b[0].second, b[2].second);
}

TEST_P(Eyes034, FlashPairSwellsAndFadesTheSteadyPairHidesAt500) {
  ASSERT_EQ(eyes.size(), 4u);
  struct Sample {
    ref::Time t;
    double scale, alpha;
    bool steady_shown;
  };
  // Scale runs linearly from 1 to 5 and alpha from 1 to 0 over 500 ms: at 250 that is 1 + 4 x 0.5
  // = 3, at 499 it is 1 + 4 x 0.998 = 4.992. The samples at 499 and 500 pin the millisecond at
  // which the steady pair vanishes, and the one at 3000 shows that the end values hold.
  for (const Sample& s : {Sample{0, 1, 1, true}, Sample{250, 3, 0.5, true}, Sample{499, 4.992, 0.002, true},
                          Sample{500, 5, 0, false}, Sample{3000, 5, 0, false}}) {
    w.at(s.t);
    for (std::size_t i : {0u, 1u}) {
      EXPECT_NEAR(w.p(eyes[i], "scalex"), s.scale, eps) << "flash eye " << i << " at " << s.t;
      EXPECT_NEAR(w.p(eyes[i], "scaley"), s.scale, eps) << "flash eye " << i << " at " << s.t;
      EXPECT_NEAR(w.p(eyes[i], "alpha"), s.alpha, eps) << "flash eye " << i << " at " << s.t;
    }
    for (std::size_t i : {2u, 3u}) {
      EXPECT_EQ(w.host().shown(eyes[i]), s.steady_shown) << "steady eye " << i << " at " << s.t;
      EXPECT_EQ(w.p(eyes[i], "scalex"), 1) << "steady eye " << i << " at " << s.t;
    }
    if (s.t == 250) {
      // Centred on its point, it swells about its middle: 3 x (40 x 24).
      expect_box(w.host().box(eyes[0]), 215 - 60, 320 - 36, 215 + 60, 320 + 36, "left flash eye at 250");
    }
  }
  EXPECT_TRUE(w.host().present(eyes[0]));  // invisible, they stay
  EXPECT_TRUE(w.host().present(eyes[2]));
}

TEST_P(Eyes034, BurstsAtTheLaunchPointAndMessages) {
  const ObjId first = made(w, inst, "partical/par_lan_shu.xml");
  const ObjId second = made(w, inst, "partical/par_bo1_shoot_circle.xml");
  // The times sit on both sides of every switch. Each burst sprays for 200 ms, the first from 0
  // and the second from 100, so both are on between 100 and 199.
  for (ref::Time t : {0, 99, 100, 199, 200, 299, 300, 3000}) {
    w.at(t);
    EXPECT_EQ(w.host().emitting(first), t < 200) << "first at " << t;
    EXPECT_EQ(w.host().emitting(second), t >= 100 && t < 300) << "second at " << t;
  }
  for (ObjId e : {first, second}) {
    // The emitters hang on the stage itself, so their position is the launch point in stage
    // coordinates, while the eyes hold offsets from the instance's root.
    EXPECT_EQ(w.host().info(e).parent, w.host().stage_root());
    EXPECT_EQ(w.p(e, "posx"), 240);
    EXPECT_EQ(w.p(e, "posy"), 320);
    EXPECT_EQ(w.p(e, "layer"), 4);
    // Checked at 3000, long after spraying stopped: an emitter that has gone quiet is still an
    // object on the stage.
    EXPECT_TRUE(w.host().present(e));
  }
  EXPECT_EQ(described(w.delivered_from(inst)), (std::vector<std::string>{"begin@0", "hit@800", "end@3000"}));
  // This skill hangs nothing on the caster: its root still has the figure as its sole child.
  EXPECT_EQ(w.host().children(w.root(0)), (std::vector<ObjId>{w.body(0)}));
}

INSTANTIATE_TEST_SUITE_P(Sides, Eyes034, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

// What differs in skill_042 and skill_008.
struct Member {
  // Also the suffix of the generated test's name, so it must be unique and hold just letters,
  // digits and underscores.
  std::string name;
  std::string key;
  int side;
  std::string image;
  // The right eye is at 20 in every row, so the left offset alone is a column.
  double left_x;
  struct Burst {
    std::string file;
    // Both ends are inclusive: 0 to 199 means on at 199 and off at 200.
    ref::Time first, last;  // first and last ms of spraying
  };
  std::vector<Burst> bursts;
  std::vector<std::string> messages;
  std::size_t clones;  // after-images on the caster's root
};

// Makes googletest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

const Member members[] = {
    {"skill_042_plus_x", "skill/skill_042", 1, "dingshen1", -20,
     {{"partical/par_red_shu.xml", 0, 199}, {"partical/par_bo_shoot_circle.xml", 100, 299}},
     {"begin@0", "hit@1500", "end@3000"}, 0},
    {"skill_042_minus_x", "skill/skill_042", -1, "dingshen1", -20,
     {{"partical/par_red_shu.xml", 0, 199}, {"partical/par_bo_shoot_circle.xml", 100, 299}},
     {"begin@0", "hit@1500", "end@3000"}, 0},
    // The "shoot" track is bound at 1, before the attachment at 20.
    {"skill_008_plus_x", "skill/skill_008", 1, "dingshen1", -20, {{"partical/par_skill_008.xml", 20, 500}},
     {"begin@0", "hit@800", "end@2300"}, 1},
    {"skill_008_minus_x", "skill/skill_008", -1, "dingshen1", -20, {{"partical/par_skill_008.xml", 20, 500}},
     {"begin@0", "hit@800", "end@2300"}, 1},
};

class EyeMembers : public ::testing::TestWithParam<Member> {};

TEST_P(EyeMembers, EyesBurstsAndMessages) {
  const Member& m = GetParam();
  World w(facing(m.side, m.side > 0 ? 200 : 600, m.side > 0 ? 600 : 200));
  // The launch scale is 0.8, yet the eyes are expected to reach a full 5 below: it does not shrink
  // their swelling.
  const InstanceId inst = w.launch(m.key, 240, 320, 590, 260, 0.8);
  const auto eyes = w.created_by(inst, m.image);
  ASSERT_EQ(eyes.size(), 4u);
  std::vector<ObjId> bursts;
  for (const auto& b : m.bursts) bursts.push_back(made(w, inst, b.file));
  // The exact total catches any extra object. Both skills come to six: 4 eyes + 2 bursts for
  // skill_042, and 4 eyes + 1 burst + 1 after-image for skill_008.
  EXPECT_EQ(w.created_by(inst).size(), 4 + bursts.size() + m.clones);
  // One list serves all rows: 19/20 and 500/501 bracket skill_008's burst, 199/200 and 299/300 the
  // ends of skill_042's two.
  for (ref::Time t : {0, 19, 20, 199, 200, 299, 300, 500, 501, 3000}) {
    w.at(t);
    for (std::size_t i = 0; i < bursts.size(); ++i) {
      EXPECT_EQ(w.host().emitting(bursts[i]), t >= m.bursts[i].first && t <= m.bursts[i].last)
          << m.bursts[i].file << " at " << t;
    }
    // Read at the start and halfway through the swelling, so an eye that drifted while growing
    // would fail.
    if (t == 250 || t == 0) {
      EXPECT_EQ(w.p(eyes[0], "posx"), m.left_x);
      EXPECT_EQ(w.p(eyes[2], "posx"), m.left_x);
      EXPECT_EQ(w.p(eyes[1], "posx"), 20);
      EXPECT_EQ(w.p(eyes[0], "gravityx"), 24);  // dingshen1 is 48 x 32
      EXPECT_EQ(w.p(eyes[3], "gravityy"), 16);
    }
  }
  // The world now stands at 3000, well after the 500 ms flash: the flash eye keeps its end scale
  // and the steady eye is hidden.
  EXPECT_EQ(w.p(eyes[0], "scalex"), 5);
  EXPECT_FALSE(w.host().shown(eyes[3]));
  EXPECT_EQ(described(w.delivered_from(inst)), m.messages);
  EXPECT_EQ(w.host().children(w.root(0)).size(), 1 + m.clones);
}

INSTANTIATE_TEST_SUITE_P(Rows, EyeMembers, ::testing::ValuesIn(members), [](const auto& info) { return info.param.name; });

// skill_008's after-image: a copy of the caster's figure, shown although the
// figure is hidden (obj_init leaves it at "visible" 0), standing over it in
// front and fading while it grows; it stays, transparent, on the root.
TEST(EyeAfterImage, ShownOverTheHiddenFigureFadingAndGrowing) {
  for (int side : {1, -1}) {
    World w(facing(side, side > 0 ? 200 : 600, side > 0 ? 600 : 200));
    const ObjId body = w.body(0);
    // A precondition for the rest: unless the figure starts hidden, a visible copy would not prove
    // that the skill shows it independently of the figure.
    ASSERT_EQ(w.p(body, "visible"), 0);
    const InstanceId inst = w.launch("skill/skill_008", 240, 320, 590, 260, 0.5);
    const auto copies = w.created_by(inst, "");
    ObjId clone{};
    for (ObjId id : copies) {
      // The copy is recognised by its kind. The default ObjId stands for "none found" and is ruled
      // out before the id is used.
      if (w.host().info(id).kind == "smart_obj") clone = id;
    }
    ASSERT_NE(clone, ObjId{}) << "side " << side;
    w.at(0);
    EXPECT_EQ(w.host().children(w.root(0)), (std::vector<ObjId>{body, clone})) << "side " << side;
    EXPECT_EQ(w.p(clone, "layer"), 2);
    EXPECT_TRUE(w.host().shown(clone)) << "side " << side;
    EXPECT_FALSE(w.host().shown(body)) << "side " << side;
    // Unlike the eyes, the copy turns with the caster, so it is flipped when the caster faces -x.
    EXPECT_EQ(w.host().drawn_mirrored(clone), side < 0) << "side " << side;
    // Alpha falls from 0.4 to 0 and scale grows from 1 to 1.4 over 300 ms, giving 0.2 and 1.2
    // halfway. The launch scale of 0.5 does not enter these sizes. At 2300, when the skill's "end"
    // is due, the last values still hold.
    for (const auto& [t, alpha, scale] : {std::tuple{0, 0.4, 1.0}, {150, 0.2, 1.2}, {300, 0.0, 1.4}, {2300, 0.0, 1.4}}) {
      w.at(t);
      EXPECT_NEAR(w.p(clone, "alpha"), alpha, eps) << "side " << side << " at " << t;
      EXPECT_NEAR(w.p(clone, "scalex"), scale, eps) << "side " << side << " at " << t;
      EXPECT_NEAR(w.p(clone, "scaley"), scale, eps) << "side " << side << " at " << t;
    }
    EXPECT_TRUE(w.host().present(clone));
    EXPECT_EQ(w.p(body, "alpha"), 1);  // the figure itself is untouched
    EXPECT_EQ(w.p(body, "scalex"), 1);
  }
}

}  // namespace
}  // namespace bfx::test
