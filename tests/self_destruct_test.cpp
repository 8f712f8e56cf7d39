// The self-destructs: skill_029 in full on both sides at two scales, what
// skill_085 and skill_089 change, and the caster's figure hidden at 800
// through a wind-up.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {
namespace {

// Launches the self-destruct scripts in two ways: directly, to check geometry, layers and timing
// of what they create, and through a fighter's own actions, to check what happens to the caster's
// figure. Objects are looked up by content after the launch and then sampled as the clock
// advances. The figure's visibility is shared state: the script hides it, while obj_idle and the
// end of an attack animation show it. The tests for skill_085 and skill_089 use the values of
// skill_029 as their background.
constexpr double eps = 1e-9;

// The caster's default figure (hero_a) is 300 px high: the chest point is
// 150 px above the launch point.
const Launch launches[] = {{"plus_x_near", 1, 240, 320, 0.8}, {"minus_x_far", -1, 560, 330, 0.5}};

class SelfDestruct029 : public ::testing::TestWithParam<Launch> {
 protected:
  // Each member needs the one before it: the world is built from the case, the launch needs the
  // world, and the root is looked up from the launch. The declaration order below must therefore
  // stay as it is.
  SelfDestruct029()
      : c(GetParam()),
        w(facing(c.side, c.src_x, c.side > 0 ? 600 : 200)),
        inst(w.launch("skill/skill_029", c.src_x, c.src_y, 600, 260, c.scale)),
        root(w.host().instance(inst).root) {}

  Launch c;
  World w;
  InstanceId inst;
  ObjId root;
};

TEST_P(SelfDestruct029, ReadsTheFigureHeightThenBuilds) {
  const std::vector<std::string> calls = launch_calls(w, inst);
  // Fatal, because the next check copies the first seven calls; the eighth shows that building
  // goes on after the height query.
  ASSERT_GE(calls.size(), 8u);
  // The log names a figure by its object index, so the expected text is built from the body the
  // world really holds.
  const std::string body = fmt::format("obj{}", w.body(0).index);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 7),
            (std::vector<std::string>{"post begin at 0", "my_skill_root", fmt::format("root.posx = {}", c.src_x),
                                      fmt::format("root.posy = {}", c.src_y), "my_skill_launch_hero_root",
                                      "scene_obj_find_child", body + " height?"}));
  // The script asks nothing through the scene_hero_ calls, so it does not query the side; the
  // expected layout is the same for both facings apart from the launch point.
  for (const std::string& call : calls) EXPECT_FALSE(call.starts_with("scene_hero_")) << call;
  EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "hit@1000", "end@2000"}));
  EXPECT_EQ(contents(w, inst), (std::vector<std::string>{"bigbo4", "skill_29", "skill_71_1"}));
}

// Follows one ring through appearing, growing, fading and being removed. The chest y is 170 for
// the first launch and 180 for the second.
TEST_P(SelfDestruct029, RingGrowsFromTheChestAndVanishes) {
  const ObjId ring = made(w, inst, "bigbo4");  // 96 x 96
  const double chest = c.src_y - 150;
  w.at(199);
  EXPECT_FALSE(w.host().present(ring));
  w.at(200);  // scale 1, not 1.2
  expect_box(w.host().box(ring), c.src_x - 48, chest - 48, c.src_x + 48, chest + 48, "ring at 200");
  EXPECT_EQ(w.p(ring, "layer"), 4);
  w.at(350);
  // Half way between scale 1 at 200 and 16 at 500: 1 + 15 * 150 / 300 = 8.5. At 500 the half width
  // is 48 * 16 = 768.
  EXPECT_NEAR(w.p(ring, "scalex"), 8.5, eps);
  w.at(500);
  expect_box(w.host().box(ring), c.src_x - 768, chest - 768, c.src_x + 768, chest + 768, "ring at 500");
  w.at(650);
  // Visible runs from 1 at 500 to 0 at 800. A value of 0.5 still counts as shown.
  EXPECT_NEAR(w.p(ring, "visible"), 0.5, eps);
  EXPECT_TRUE(w.host().shown(ring));
  w.at(800);
  // From here to 1200 the ring exists but is not shown, so presence and visibility have to be
  // checked separately.
  EXPECT_FALSE(w.host().shown(ring));
  w.at(1199);
  EXPECT_TRUE(w.host().present(ring));
  w.at(1200);
  EXPECT_FALSE(w.host().present(ring));
}

// The two share a parent but not a coordinate system. The flash has abs 1 and takes stage
// coordinates, while the explosion has abs 0, so its (0, 400) is an offset from the root.
TEST_P(SelfDestruct029, ExplosionAndFlashOnTheSkillRoot) {
  const ObjId explosion = made(w, inst, "skill_29");  // 256 x 256
  const ObjId flash = made(w, inst, "skill_71_1");
  w.at(0);
  EXPECT_TRUE(w.host().present(flash));
  EXPECT_EQ(w.host().info(flash).parent, root);
  EXPECT_EQ(w.p(flash, "layer"), 4);
  EXPECT_EQ(w.p(flash, "posx"), c.src_x);
  EXPECT_EQ(w.p(flash, "posy"), c.src_y - 20);
  EXPECT_EQ(w.p(flash, "abs"), 1);
  EXPECT_EQ(w.p(flash, "scalex"), 1.6);
  w.at(299);
  // The explosion was created at launch but is not on the stage until its attach time, 300.
  EXPECT_FALSE(w.host().present(explosion));
  w.at(300);
  EXPECT_EQ(w.host().info(explosion).parent, root);
  EXPECT_EQ(w.p(explosion, "layer"), 3);
  // Anchored at its bottom centre, 400 px below the launch point; the pivot
  // keeps its default.
  const std::vector<std::pair<const char*, double>> params = {
      {"posx", 0},      {"posy", 400},  {"gravityx", 128}, {"gravityy", 256}, {"centerx", 0},
      {"centery", 0},   {"scalex", 5},  {"scaley", 5},     {"abs", 0},        {"life", -1}};
  for (const auto& [name, value] : params) EXPECT_EQ(w.p(explosion, name), value) << name;
}

INSTANTIATE_TEST_SUITE_P(Sides, SelfDestruct029, ::testing::ValuesIn(launches),
                         [](const auto& info) { return info.param.name; });

// The shipped ring and explosion are square; on a catalogue where they are
// not, the ring is anchored and pivoted at its middle (w / 2, h / 2) and the
// explosion at its bottom centre (w / 2, h).
TEST(SelfDestruct029Anchors, FollowTheWidthAndHeightOfANonSquareRingAndExplosion) {
  WorldOptions o;
  o.catalogue = {{"images", {{"bigbo4", {{"w", 120}, {"h", 60}}}}},
                 {"animations", {{"skill_29", {{"w", 200}, {"h", 100}}}}}};
  World w(o);
  const InstanceId inst = w.launch("skill/skill_029", 240, 320, 600, 260, 0.8);
  const ObjId ring = made(w, inst, "bigbo4");
  const ObjId explosion = made(w, inst, "skill_29");
  const std::vector<std::tuple<ObjId, const char*, double>> anchors = {
      {ring, "gravityx", 60},       {ring, "centerx", 60},       {ring, "gravityy", 30}, {ring, "centery", 30},
      {explosion, "gravityx", 100}, {explosion, "gravityy", 100}};
  for (const auto& [obj, name, value] : anchors) EXPECT_EQ(w.p(obj, name), value) << ref_of(obj) << " " << name;
}

// Through the wind-up (launch action 3 posts "skill" at 0): the figure shown
// by obj_idle disappears at 800 on the launch clock and stays hidden until
// the next obj_idle; skill_085 leaves it alone.
TEST(SelfDestructCaster, HiddenAt800UntilTheNextIdle) {
  // One world per script, so a figure hidden by one run cannot affect the next.
  for (const char* key : {"skill/skill_029", "skill/skill_089", "skill/skill_085"}) {
    WorldOptions o;
    o.skills[29] = {.launch_action = 3, .bear_action = 0, .attack_x = 50, .attack_y = -100, .script = key};
    World w(o);
    // The idle action comes first because it shows the figure; without it the check at 799 would
    // have nothing visible to find.
    w.actor(0, "obj_idle");
    w.actor(0, "obj_skill", {29, 0, 0, 0.8});
    const bool hides = std::string(key) != "skill/skill_085";
    w.at(799);
    EXPECT_TRUE(w.host().shown(w.body(0))) << key;
    w.at(800);
    // 799 and 800 pin the switch to the millisecond, and the check at 5000 shows that time alone
    // does not bring the figure back.
    EXPECT_EQ(w.host().shown(w.body(0)), !hides) << key;
    w.at(5000);
    EXPECT_EQ(w.host().shown(w.body(0)), !hides) << key;
    w.actor(0, "obj_idle");
    EXPECT_TRUE(w.host().shown(w.body(0))) << key;
  }
}

// Through obj_new_skill the host shows the figure again when the attack
// animation has played (hero_a's "attack_1", 900 ms), which undoes the hiding.
TEST(SelfDestructCaster, NewSkillShowsTheFigureAgainAfterItsAttackAnimation) {
  WorldOptions o;
  o.skills[29] = {.launch_action = 3, .bear_action = 0, .attack_x = 50, .attack_y = -100, .script = "skill/skill_029"};
  World w(o);
  // The last argument names the attack animation. Its 900 ms set when the figure returns, leaving
  // it hidden from 800 to 900 only.
  w.actor(0, "obj_new_skill", {29, 0, 0, 0.8}, "attack_1");
  w.at(800);
  EXPECT_FALSE(w.host().shown(w.body(0)));
  w.at(900);
  EXPECT_TRUE(w.host().shown(w.body(0)));
}

TEST(SelfDestruct085, ThreeRingsTheThirdSmallerAndHiddenFirst) {
  World w(facing(-1, 560, 200));
  const InstanceId inst = w.launch("skill/skill_085", 560, 330, 200, 260, 0.5);
  EXPECT_EQ(contents(w, inst), (std::vector<std::string>{"green5", "green11", "green11", "skill_29", "skill_71_1"}));
  // Both green11 rings share a content name, so they are taken as a list; the second entry is the
  // ring placed higher up.
  const auto green11 = w.created_by(inst, "green11");
  const std::vector<ObjId> rings = {made(w, inst, "green5"), green11[0], green11[1]};
  const std::vector<double> ys = {180, 180, 80};  // chest point 330 - 150, the third 100 px above
  w.at(200);
  for (std::size_t i = 0; i < rings.size(); ++i) {
    EXPECT_EQ(w.p(rings[i], "posx"), 560) << i;
    EXPECT_EQ(w.p(rings[i], "posy"), ys[i]) << i;
    EXPECT_EQ(w.p(rings[i], "gravityx"), 48) << i;  // green5 and green11 are 96 x 96
    EXPECT_EQ(w.p(rings[i], "centery"), 48) << i;
    EXPECT_EQ(w.p(rings[i], "scalex"), 1) << i;
  }
  // The rings overlap, so their draw order matters; it has to match the order in which they were
  // created.
  EXPECT_EQ(w.drawn(rings), rings);
  w.at(500);
  EXPECT_EQ(w.p(rings[0], "scalex"), 16);
  // The third ring stops at scale 12 where the first reaches 16, and at 600 it is already hidden
  // while the second is still shown.
  EXPECT_EQ(w.p(rings[2], "scalex"), 12);
  w.at(600);
  EXPECT_FALSE(w.host().shown(rings[2]));
  EXPECT_TRUE(w.host().shown(rings[1]));
  const ObjId explosion = made(w, inst, "skill_29");
  const ObjId flash = made(w, inst, "skill_71_1");
  // The explosion sits at 600 below the root instead of 400 and is attached at 400 instead of 300.
  // The flash stands 80 px below the launch point, where skill_029 puts it 20 px above.
  EXPECT_EQ(w.p(explosion, "posy"), 600);
  EXPECT_EQ(w.p(flash, "posy"), 330 + 80);
  EXPECT_EQ(w.host().info(explosion).attached_at, 400);
}

TEST(SelfDestruct089, ChestAndStoneEmittersAtStagePoints) {
  World w;  // caster facing +x
  const InstanceId inst = w.launch("skill/skill_089", 240, 320, 600, 260, 0.8);
  EXPECT_EQ(contents(w, inst), (std::vector<std::string>{"pohuaiguangxian1", "partical/par_quan_zi.xml",
                                                         "partical/par_shitou.xml", "skill_29", "skill_71_1"}));
  const ObjId root = w.host().instance(inst).root;
  const ObjId chest = made(w, inst, "partical/par_quan_zi.xml");
  const ObjId stones = made(w, inst, "partical/par_shitou.xml");
  w.at(199);
  EXPECT_FALSE(w.host().emitting(stones));
  w.at(200);
  EXPECT_TRUE(w.host().emitting(stones));
  w.at(299);
  EXPECT_FALSE(w.host().emitting(chest));
  w.at(300);
  // The chest ring's y is 320 - 150 = 170. With abs 1 the stones' (0, 480) is a stage point,
  // although the emitter hangs on the skill root.
  struct Expected {
    ObjId e;
    double x, y;
    int layer;
  };
  for (const Expected& e : {Expected{chest, 240, 170, 0}, Expected{stones, 0, 480, 4}}) {
    EXPECT_EQ(w.host().info(e.e).parent, root);
    EXPECT_EQ(w.p(e.e, "posx"), e.x);
    EXPECT_EQ(w.p(e.e, "posy"), e.y);
    EXPECT_EQ(w.p(e.e, "abs"), 1);
    EXPECT_EQ(w.p(e.e, "layer"), e.layer);
  }
  // The stones spray from 200 to 1200, the chest ring from 300 to 1300.
  const std::vector<std::tuple<ref::Time, bool, bool>> emitting = {
      {300, true, true}, {1199, true, true}, {1200, true, false}, {1300, false, false}};
  // The end of each window is exclusive: at 1200 the stones have stopped while the chest ring
  // still sprays, and at 1300 both are idle.
  for (const auto& [t, from_chest, from_stones] : emitting) {
    w.at(t);
    EXPECT_EQ(w.host().emitting(chest), from_chest) << t;
    EXPECT_EQ(w.host().emitting(stones), from_stones) << t;
  }
}

}  // namespace
}  // namespace bfx::test
