// The skill wind-ups: obj_skill with its launch actions and obj_new_skill
// with a named attack animation.
#include <gtest/gtest.h>

#include "tests/hero_support.h"

namespace bfx::test {
namespace {

using hero::expect_probes;
using hero::Facing;
using hero::facings;
using hero::Of;
using hero::Probe;

// The key under which the test skill is stored in the options, and also the first argument of the
// obj_skill and obj_new_skill calls below; the two must agree for the script to meet this skill's
// launch action and attack point.
constexpr int skillid = 7;

// Skill 7 with the given launch action and the attack point (50, -120).
WorldOptions with_launch_action(int launch_action) {
  WorldOptions o;
  // The point is off zero on both axes and differs in sign, so a lost factor or swapped axes would
  // show: at scale 0.8 it must come out as (40, -96).
  o.skills[skillid] = ref::SkillData{.launch_action = launch_action, .bear_action = 0, .attack_x = 50,
                                     .attack_y = -120, .script = ""};
  return o;
}

// Compares a message's values with plain numbers within 1e-9. The size is asserted first so that
// the indexing stays in range, and is_number() before number() is read. A failed ASSERT returns
// from this helper alone; the calling test carries on with its next line.
void expect_numbers(const std::vector<MsgValue>& values, const std::vector<double>& expected,
                    const std::string& label) {
  ASSERT_EQ(values.size(), expected.size()) << label;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(values[i].is_number()) << label << ": value " << i;
    EXPECT_NEAR(values[i].number(), expected[i], 1e-9) << label << ": value " << i;
  }
}

// ---------------------------------------------------------------------------
// obj_skill

TEST(HeroSkill, LaunchActionPicksTheWindUp) {
  struct Case {
    int launch_action;
    const char* skill_at;
    const char* end_at;
    std::size_t objects;  // after-image or clones made
    // The pose starts at 0.5, so 1 at 400 can only come from the reset.
    double body_scale_at_400;  // 1 where the body reset runs, else the pose
  };
  // Actions 0, 4 and 12 share one result, the default wind-up. Action 1 is the one that holds
  // "skill" back, to 500. Action 3 keeps the scale of 0.5 at 400 although its jolt starts at that
  // very moment, because the jolt moves the position and leaves the scale alone.
  const Case cases[] = {
      {1, "skill@500", "end@2300", 1, 0.5}, {2, "skill@0", "end@2000", 0, 0.5},
      {3, "skill@0", "end@950", 1, 0.5},    {11, "skill@0", "end@3200", 3, 1.0},
      {0, "skill@0", "end@2100", 0, 1.0},   {4, "skill@0", "end@2100", 0, 1.0},
      {12, "skill@0", "end@2100", 0, 1.0},
  };
  for (const Case& c : cases) {
    const std::string label = "launch action " + std::to_string(c.launch_action);
    World w = hero::posed_world(with_launch_action(c.launch_action), {{"scalex", 0.5}, {"scaley", 0.5}});
    const InstanceId inst = w.actor(0, "obj_skill", {skillid, 123, 456, 0.8});
    // The test has not moved the clock yet: the times come from the delays the messages were
    // posted with, so "end@2300" can be read straight after the call.
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", c.skill_at, c.end_at})) << label;
    // The attack point (50, -120) times 0.8 is (40, -96), followed by the scale itself. The
    // arguments 123 and 456 do not show up in the message.
    expect_numbers(hero::values_of(w, inst, "skill"), {40, -96, 0.8}, label);
    EXPECT_EQ(hero::made_by_action(w, inst).size(), c.objects) << label;
    expect_probes(w, 0, {{400, Of::body, "scalex", c.body_scale_at_400}, {400, Of::body, "scaley", c.body_scale_at_400}},
                  label);
  }
}

// Two scales tell a product from a fixed offset: 50 * 0.5 = 25 and -120 * 0.5 = -60. The caster is
// fighter 1, which faces -x, and x still comes out positive, so the message carries the point
// without the facing's sign.
TEST(HeroSkill, SkillCarriesTheAttackPointTimesTheScale) {
  const std::pair<double, std::vector<double>> cases[] = {{0.8, {40, -96, 0.8}}, {0.5, {25, -60, 0.5}}};
  for (const auto& [scale, expected] : cases) {
    World w(with_launch_action(0));
    const InstanceId inst = w.actor(1, "obj_skill", {skillid, 0, 0, scale});
    expect_numbers(hero::values_of(w, inst, "skill"), expected, "scale " + std::to_string(scale));
  }
}

TEST(HeroSkill, DefaultWindUpResetsPositionAndScaleButNotRollAt400) {
  // Each parameter is posed away from its reset value, so one that is reset can be told from one
  // that is left alone; roll is there to prove the latter.
  World w = hero::posed_world(with_launch_action(0),
                              {{"posx", 30}, {"posy", -20}, {"scalex", 0.5}, {"scaley", 0.5}, {"roll", 45}});
  w.actor(0, "obj_skill", {skillid, 0, 0, 0.8});
  // The pairs at 399 and 400 show a step, not a glide: posx is still 30 one millisecond before it
  // is 0. The probes at 2100, where this action posts "end", show that nothing moves the body
  // afterwards or straightens its roll.
  expect_probes(w, 0,
                {{399, Of::body, "posx", 30},   {399, Of::body, "scalex", 0.5}, {400, Of::body, "posx", 0},
                 {400, Of::body, "posy", 0},    {400, Of::body, "scalex", 1},   {400, Of::body, "scaley", 1},
                 {400, Of::body, "roll", 45},   {2100, Of::body, "posx", 0},    {2100, Of::body, "roll", 45}},
                "launch action 0");
}

TEST(HeroSkill, AfterImageAndJolt) {
  struct Case {
    int launch_action;
    ref::Time afterimage_at;
    ref::Time jolt_at;
  };
  // The after-image takes 300 ms to fade. With action 1 it is gone at 1600, before the jolt at
  // 1700; with action 3 it lasts until 500 and overlaps the jolt that starts at 400.
  const Case cases[] = {{1, 1300, 1700}, {3, 200, 400}};
  for (const Case& c : cases) {
    for (const Facing& f : facings) {
      const std::string label = "launch action " + std::to_string(c.launch_action) + ", " + f.name;
      World w = hero::posed_world(with_launch_action(c.launch_action), {{"posx", 30}, {"roll", 45}});
      const double D = f.D;
      const ObjId root = w.root(f.fighter);
      const ObjId body = w.body(f.fighter);
      const InstanceId inst = w.actor(f.fighter, "obj_skill", {skillid, 0, 0, 0.8});
      const auto made = hero::made_by_action(w, inst);
      ASSERT_EQ(made.size(), 1u) << label;
      const ObjId image = made[0];
      // The after-image is a second object with the body's content, so it looks like the body
      // whatever figure the fighter uses.
      EXPECT_EQ(w.host().info(image).content, w.host().info(body).content) << label;
      const ref::Time A = c.afterimage_at;
      // The object exists from the call on but joins the stage by a delayed attachment, hence
      // absent at A - 1 and present at A.
      w.at(A - 1);
      EXPECT_FALSE(w.host().present(image)) << label;
      w.at(A);
      EXPECT_TRUE(w.host().present(image)) << label;
      EXPECT_EQ(w.host().info(image).parent, root) << label;
      EXPECT_EQ(w.host().children(root), (std::vector<ObjId>{body, image})) << label << ": in front of the body";
      // posx 30 and roll 45 are the body's pose carried over to the copy; a copy built from
      // defaults would have 0 for both.
      const std::pair<const char*, double> at_start[] = {{"layer", 2}, {"visible", 1}, {"alpha", 0.4}, {"scalex", 1},
                                                         {"scaley", 1}, {"posx", 30},   {"roll", 45}};
      for (const auto& [name, value] : at_start) EXPECT_NEAR(w.p(image, name), value, 1e-9) << label << " " << name;
      // Halfway through the 300 ms, both changes are at their midpoint: alpha from 0.4 to 0 gives
      // 0.2, and the scale from 1 to 1.4 gives 1.2.
      w.at(A + 150);
      EXPECT_NEAR(w.p(image, "alpha"), 0.2, 1e-9) << label;
      EXPECT_NEAR(w.p(image, "scalex"), 1.2, 1e-9) << label;
      w.at(A + 300);
      EXPECT_NEAR(w.p(image, "alpha"), 0.0, 1e-9) << label;
      EXPECT_NEAR(w.p(image, "scaley"), 1.4, 1e-9) << label;

      w.at(4000);
      EXPECT_TRUE(w.host().present(image)) << label << ": the after-image stays, transparent";

      // The jolt, in a world of its own (it may start before the
      // after-image has faded).
      World j = hero::posed_world(with_launch_action(c.launch_action), {{"posx", 30}, {"roll", 45}});
      j.actor(f.fighter, "obj_skill", {skillid, 0, 0, 0.8});
      const ref::Time J = c.jolt_at;
      // Offsets are multiplied by D, so a negative factor means backwards for either facing: -40 *
      // D is -40 for fighter 0 and +40 for fighter 1. The jolt drops the posed 30 at J, slides
      // back to -40 * D in 100 ms, swings to 20 * D by J + 200 and then settles in a straight
      // line, passing 10 * D at J + 350 and reaching 0 at J + 500.
      expect_probes(j, f.fighter,
                    {{J - 1, Of::body, "posx", 30},      {J, Of::body, "posx", 0},
                     {J + 50, Of::body, "posx", -20 * D}, {J + 100, Of::body, "posx", -40 * D},
                     {J + 200, Of::body, "posx", 20 * D}, {J + 350, Of::body, "posx", 10 * D},
                     {J + 350, Of::body, "posy", 0},     {J + 500, Of::body, "posx", 0}},
                    label);
    }
  }
}

TEST(HeroSkill, RecoilShakeRunsFrom1000To2200) {
  for (const Facing& f : facings) {
    // scaley is posed because the shake's track does not name it: it must still be 0.5 at 2200,
    // while scalex is driven throughout and ends at 1.
    World w = hero::posed_world(with_launch_action(2), {{"scaley", 0.5}});
    const double D = f.D;
    const InstanceId inst = w.actor(f.fighter, "obj_skill", {skillid, 0, 0, 0.8});
    // The probes between keys check linear interpolation: at 1075, halfway from 1000 to 1150,
    // scalex is (0.5 + 1.2) / 2 = 0.85. From 2100 to 2200 posx runs from -3 * D towards 3 * D, so
    // three quarters along, at 2175, it is 1.5 * D.
    expect_probes(w, f.fighter,
                  {{999, Of::body, "posx", 0},        {999, Of::body, "scalex", 1},
                   {1000, Of::body, "posx", -60 * D}, {1000, Of::body, "posy", 10},
                   {1000, Of::body, "scalex", 0.5},   {1000, Of::body, "scaley", 0.5},
                   {1075, Of::body, "posx", -50 * D}, {1075, Of::body, "posy", 5},
                   {1075, Of::body, "scalex", 0.85},  {1150, Of::body, "posx", -40 * D},
                   {1150, Of::body, "scalex", 1.2},   {1200, Of::body, "posx", 20 * D},
                   {1200, Of::body, "scalex", 0.8},   {1250, Of::body, "posx", -10 * D},
                   {1250, Of::body, "scalex", 1.1},   {2000, Of::body, "posx", 5 * D},
                   {2100, Of::body, "posx", -3 * D},  {2175, Of::body, "posx", 1.5 * D},
                   {2200, Of::body, "posx", 0},       {2200, Of::body, "posy", 0},
                   {2200, Of::body, "scalex", 1.0},   {2200, Of::body, "scaley", 0.5}},
                  f.name);
    // Key times count from the binding, so with a delay of 1000 a key at 1200 takes effect at
    // 2200. The names must match in this order, since the values in a key follow it.
    const auto shake = hero::track_on(w, inst, "obj_skill", w.body(f.fighter), 1000, {"posx", "posy", "scalex"});
    ASSERT_EQ(shake.keys.size(), 15u) << f.name;
    // Two keys share the time 1200: the first is the target of the last swing, the second snaps to
    // rest, and the later one wins, which is why the probe at 2200 reads 0 and not 3 * D.
    // expect_keys looks at the keys alone, so the other fields of this track are fillers.
    hero::expect_keys({.names = {}, .keys = {shake.keys[13], shake.keys[14]}, .delay = 0, .obj = ""},
                      {{1200, 1, {3 * D, 0, 1.0}}, {1200, 1, {0, 0, 1.0}}}, std::string(f.name) + ": two keys at 1200");
  }
}

TEST(HeroSkill, CloneTrioOfTheBody) {
  for (const Facing& f : facings) {
    World w = hero::posed_world(with_launch_action(11), {{"scalex", 0.5}});
    const double D = f.D;
    const ObjId root = w.root(f.fighter);
    const ObjId body = w.body(f.fighter);
    w.actor(f.fighter, "obj_idle");  // the body shown
    const InstanceId inst = w.actor(f.fighter, "obj_skill", {skillid, 0, 0, 0.8});
    const auto clones = hero::made_by_action(w, inst);
    ASSERT_EQ(clones.size(), 3u) << f.name;
    for (ObjId c : clones) EXPECT_EQ(w.host().info(c).content, w.host().info(body).content) << f.name;

    struct ClonePoint {
      ref::Time t;
      int clone;  // 0 A, 1 B, 2 C
      double x, y, visible;
    };
    // Listed in time order, because the loop moves the clock forward from one to the next. The
    // motion starts at 2: B overshoots to 80 * D and settles at 64 * D, C goes the other way to
    // -66 * D, and A follows to 104 * D. On the way back each swings out once more, then glides
    // home while "visible" falls to 0. For B that glide is 2352 to 2802, so at 2577 it is halfway:
    // 40 * D and 0.5.
    const std::vector<ClonePoint> points = {
        {2, 0, 0, 0, 1},           {2, 1, 0, 0, 1},           {2, 2, 0, 0, 1},
        {77, 1, 40 * D, 0, 1},     {152, 1, 80 * D, 0, 1},    {172, 1, 64 * D, 0, 1},
        {197, 2, -100 * D, 17, 1}, {202, 2, -66 * D, 15, 1},  {297, 0, 120 * D, 17, 1},
        {302, 0, 104 * D, 15, 1},  {1000, 0, 104 * D, 15, 1}, {1000, 1, 64 * D, 0, 1},
        {1000, 2, -66 * D, 15, 1}, {2302, 1, 64 * D, 0, 1},   {2352, 1, 80 * D, 0, 1},
        {2402, 2, -66 * D, 15, 1}, {2452, 2, -90 * D, 17, 1}, {2502, 0, 104 * D, 15, 1},
        {2552, 0, 120 * D, 17, 1}, {2577, 1, 40 * D, 0, 0.5}, {2627, 2, -45 * D, 8.5, 0.5},
        {2777, 0, 60 * D, 8.5, 0.5}, {2802, 1, 0, 0, 0},      {2802, 2, 0, 0, 0},
    };
    // This has to come before the loop, whose first point already moves the clock to 2, where the
    // clones are on stage.
    w.at(1);
    for (ObjId c : clones) EXPECT_FALSE(w.host().present(c)) << f.name;
    for (const ClonePoint& p : points) {
      w.at(p.t);
      const ObjId c = clones[static_cast<std::size_t>(p.clone)];
      const std::string label = std::string(f.name) + ": clone " + "ABC"[p.clone] + " at " + std::to_string(p.t);
      EXPECT_NEAR(w.p(c, "posx"), p.x, 1e-9) << label;
      EXPECT_NEAR(w.p(c, "posy"), p.y, 1e-9) << label;
      EXPECT_NEAR(w.p(c, "visible"), p.visible, 1e-9) << label;
      if (p.t == 2) {
        EXPECT_EQ(w.host().info(c).parent, root) << label;
        EXPECT_EQ(w.p(c, "layer"), p.clone == 2 ? 4 : 0) << label;
      }
      // The body stays shown beside the resting trio; the clones do not replace it.
      if (p.t == 1000) {
        EXPECT_TRUE(w.host().shown(body)) << label;
      }
      // Clone C's entry is the last of the three at 1000, so the order is compared once.
      if (p.t == 1000 && p.clone == 2) {
        // A and B behind the body, B in front of A; C in front of the body.
        const auto order = w.host().draw_order();
        // Index in the draw order, counted from the back, so a smaller number is drawn further
        // behind. A and B share layer 0, and this is what tells them apart.
        auto place = [&](ObjId id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
        EXPECT_LT(place(clones[0]), place(clones[1])) << label;
        EXPECT_LT(place(clones[1]), place(body)) << label;
        EXPECT_LT(place(body), place(clones[2])) << label;
        EXPECT_EQ(w.p(body, "scalex"), 1) << label << ": body reset at 400";
      }
    }
    // The clock stands at 2802 after the last point, where B and C have reached visible 0. A is
    // still gliding and ends 200 ms later.
    EXPECT_FALSE(w.host().shown(clones[1])) << f.name;
    EXPECT_FALSE(w.host().shown(clones[2])) << f.name;
    // A's "visible" falls from 1 at 2552 to 0 at 3002, so at 3001 it is still 1/450: nearly
    // transparent, but it counts as shown.
    w.at(3001);
    EXPECT_TRUE(w.host().shown(clones[0])) << f.name;
    w.at(3002);
    EXPECT_NEAR(w.p(clones[0], "posx"), 0, 1e-9) << f.name;
    EXPECT_NEAR(w.p(clones[0], "posy"), 0, 1e-9) << f.name;
    EXPECT_FALSE(w.host().shown(clones[0])) << f.name;
    // The time at which launch action 11 posts "end". The clones finish through visibility alone;
    // nothing in the action detaches them by then.
    w.at(3200);
    for (ObjId c : clones) {
      EXPECT_FALSE(w.host().shown(c)) << f.name << ": hidden before \"end\"";
      EXPECT_TRUE(w.host().present(c)) << f.name << ": still attached";
    }
    EXPECT_TRUE(w.host().shown(body)) << f.name;
  }
}

// ---------------------------------------------------------------------------
// obj_new_skill

// Both fighters use the figure set hero_a (figure 200 x 300), whose attack
// animation "atk" is w px wide, 300 high and plays for play_ms.
WorldOptions with_attack(int launch_action, double w, double play_ms = 700) {
  WorldOptions o = with_launch_action(launch_action);
  o.target_figure = "hero_a";
  // nlohmann::json turns a braced list of string-and-value pairs into an object, so each level of
  // names needs its own pair of braces around the list as well as around each pair.
  o.catalogue = {{"figure_sets", {{"hero_a", {{"animations", {{"atk", {{"w", w}, {"h", 300}, {"play_ms", play_ms}}}}}}}}}};
  return o;
}

TEST(HeroNewSkill, AnchorsTheAttackFigureByItsWidthAndSide) {
  struct Case {
    const char* name;
    const char* animation;
    double w;
    Facing f;
    double gravityx, gravityy;
    const char* end_at;
  };
  // The rule changes between 599 and 600 px. Below it the anchor is half the width, 599 / 2 =
  // 299.5, for both facings; from 600 on it is 200, the width of the body's figure, facing +x and
  // 0 facing -x. "end" comes 500 ms after the animation's length: 700 + 500 = 1200, or 500 for a
  // missing animation, which takes no time.
  const Case cases[] = {
      {"599 px, +x: bottom centre", "atk", 599, facings[0], 299.5, 300, "end@1200"},
      {"599 px, -x: bottom centre", "atk", 599, facings[1], 299.5, 300, "end@1200"},
      {"600 px, +x: the body's width", "atk", 600, facings[0], 200, 300, "end@1200"},
      {"600 px, -x: left at 0", "atk", 600, facings[1], 0, 300, "end@1200"},
      {"missing, +x", "no_such_attack", 599, facings[0], 0, 0, "end@500"},
      {"missing, -x", "no_such_attack", 599, facings[1], 0, 0, "end@500"},
  };
  for (const Case& c : cases) {
    World w(with_attack(0, c.w));
    const InstanceId inst = w.actor(c.f.fighter, "obj_new_skill", {skillid, 123, 456, 0.8}, c.animation);
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "skill@0", c.end_at})) << c.name;
    expect_numbers(hero::values_of(w, inst, "skill"), {40, -96, 0.8}, c.name);
    const auto made = hero::made_by_action(w, inst);
    ASSERT_EQ(made.size(), 1u) << c.name;
    const ObjId fig = made[0];
    // A copy taken before the clock runs. Its parent, checked further down after w.at(0),
    // therefore still shows the state during the call, while a fresh info() shows the attachment.
    const auto info = w.host().info(fig);
    EXPECT_EQ(info.kind, "smart_obj") << c.name;
    EXPECT_EQ(info.content, std::vector<std::string>{std::string("hero_a:") + c.animation}) << c.name;
    for (const auto& call : hero::host_calls(w, inst, "obj_new_skill")) {
      if (call["fn"] == "api_scene_smart_obj_init") {
        EXPECT_EQ(call["args"], (nlohmann::json{hero::ref_of(fig), "animation", c.animation, 1, 1})) << c.name;
      }
    }
    // The mirror follows the bool side S, so the figure of the fighter facing -x has mirror 1. The
    // scale is 1 here although the call passes 0.8: that number scales the attack point, not the
    // figure.
    const std::pair<const char*, double> params[] = {{"gravityx", c.gravityx}, {"gravityy", c.gravityy},
                                                     {"scalex", 1},           {"scaley", 1},
                                                     {"roll", 0},             {"life", -1},
                                                     {"mirror", static_cast<double>(c.f.S)}};
    for (const auto& [name, value] : params) EXPECT_NEAR(w.p(fig, name), value, 1e-9) << c.name << " " << name;
    w.at(0);
    EXPECT_EQ(info.parent, ObjId{}) << c.name << ": attached by the clock, not during the call";
    EXPECT_EQ(w.host().info(fig).attached_at, 0) << c.name;
    EXPECT_EQ(w.host().info(fig).parent, w.root(c.f.fighter)) << c.name;
    EXPECT_EQ(w.p(fig, "layer"), 2) << c.name;
  }
}

TEST(HeroNewSkill, HidesTheBodyUntilTheAttackAnimationHasPlayed) {
  World w = hero::posed_world(with_attack(0, 599), {{"posx", 30}, {"scalex", 0.5}, {"scaley", 0.5}});
  // Shows the body first, so that finding it hidden at 0 is the effect of the attack and not its
  // starting state.
  w.actor(0, "obj_idle");
  const InstanceId inst = w.actor(0, "obj_new_skill", {skillid, 0, 0, 0.8}, "atk");
  const ObjId fig = hero::made_by_action(w, inst).at(0);
  const ObjId body = w.body(0);
  w.at(0);
  EXPECT_FALSE(w.host().shown(body));
  EXPECT_TRUE(w.host().shown(fig));
  // The reset at 400 happens while the attack figure covers for the body, and "visible" is still 0
  // at 699, one millisecond before the 700 ms animation is over. The body thus reappears already
  // at its base position and full scale.
  expect_probes(w, 0,
                {{399, Of::body, "scalex", 0.5}, {399, Of::body, "posx", 30}, {400, Of::body, "scalex", 1},
                 {400, Of::body, "scaley", 1},   {400, Of::body, "posx", 0},  {699, Of::body, "visible", 0}},
                "body reset");
  EXPECT_TRUE(w.host().present(fig));
  w.at(700);
  EXPECT_FALSE(w.host().present(fig)) << "the host takes the attack figure away";
  EXPECT_TRUE(w.host().shown(body)) << "and shows the body again";
}

// A figure without content has no width and does not stay on stage: at 0 it is gone and the body
// is shown, the state the test above finds at 700.
TEST(HeroNewSkill, MissingAnimationLeavesTheBodyToTheFinishBinding) {
  World w(with_attack(0, 599));
  w.actor(0, "obj_idle");
  const InstanceId inst = w.actor(0, "obj_new_skill", {skillid, 0, 0, 0.8}, "no_such_attack");
  const ObjId fig = hero::made_by_action(w, inst).at(0);
  EXPECT_EQ(w.host().width(fig), 0);
  w.at(0);
  EXPECT_FALSE(w.host().present(fig));
  EXPECT_TRUE(w.host().shown(w.body(0)));
}

TEST(HeroNewSkill, LaunchActionOnlyChoosesTheClonesAndTheEnd) {
  struct Case {
    int launch_action;
    double play_ms;
    const char* end_at;
    std::size_t objects;
  };
  // "end" follows the play time, 900 + 500 = 1400, except with action 11, where it is 3200 for 700
  // and 3000 alike because the clones set the length. Action 1 posts "skill" at 0 here, unlike in
  // obj_skill. The count is the attack figure, plus three clones for action 11.
  const Case cases[] = {
      {0, 700, "end@1200", 1},  {1, 700, "end@1200", 1},  {2, 700, "end@1200", 1},  {3, 700, "end@1200", 1},
      {12, 900, "end@1400", 1}, {11, 700, "end@3200", 4}, {11, 3000, "end@3200", 4},
  };
  for (const Case& c : cases) {
    const std::string label = "launch action " + std::to_string(c.launch_action) + ", play " +
                              std::to_string(static_cast<int>(c.play_ms));
    World w = hero::posed_world(with_attack(c.launch_action, 599, c.play_ms), {{"posx", 30}});
    const InstanceId inst = w.actor(0, "obj_new_skill", {skillid, 0, 0, 0.8}, "atk");
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "skill@0", c.end_at})) << label;
    const auto made = hero::made_by_action(w, inst);
    ASSERT_EQ(made.size(), c.objects) << label;
    // The clones copy the attack figure and not the body, so the content is the same throughout.
    for (ObjId m : made) EXPECT_EQ(w.host().info(m).content, std::vector<std::string>{"hero_a:atk"}) << label;
    // No shake at 1000, no jolt at 1800: the body stays where the reset put it.
    expect_probes(w, 0, {{400, Of::body, "posx", 0}, {1000, Of::body, "posx", 0}, {1800, Of::body, "posx", 0}}, label);
  }
}

TEST(HeroNewSkill, ClonesOfTheAttackFigureWithLaunchAction11) {
  for (const Facing& f : facings) {
    World w(with_attack(11, 599, 3000));
    const InstanceId inst = w.actor(f.fighter, "obj_new_skill", {skillid, 0, 0, 0.8}, "atk");
    const auto made = hero::made_by_action(w, inst);
    ASSERT_EQ(made.size(), 4u) << f.name;
    const ObjId fig = made[0];
    // The last of the three, A, settles at 302, so one moment serves to check them together.
    w.at(302);
    // Resting places for a fighter facing +x, in the order A, B, C; they match those of
    // obj_skill's trio. x is multiplied by D below, y is the same for both facings.
    const double rest_x[] = {104, 64, -66};
    const double rest_y[] = {15, 0, 15};
    const int layer[] = {0, 0, 4};
    for (std::size_t i = 0; i < 3; ++i) {
      const ObjId c = made[i + 1];
      EXPECT_EQ(w.host().info(c).parent, w.root(f.fighter)) << f.name << " clone " << i;
      EXPECT_EQ(w.p(c, "layer"), layer[i]) << f.name << " clone " << i;
      EXPECT_NEAR(w.p(c, "posx"), rest_x[i] * f.D, 1e-9) << f.name << " clone " << i;
      EXPECT_NEAR(w.p(c, "posy"), rest_y[i], 1e-9) << f.name << " clone " << i;
      EXPECT_EQ(w.p(c, "gravityx"), w.p(fig, "gravityx")) << f.name << " clone " << i << " copies the anchor";
      EXPECT_EQ(w.p(c, "mirror"), f.S) << f.name << " clone " << i;
    }
  }
}

// The clones keep sliding after a short attack animation has played and left:
// a copy does not leave by its source's plays.
TEST(HeroNewSkill, ClonesOfAShortAttackFigureSlideOnAfterItLeaves) {
  // The animation plays for 700 ms, far less than the 3002 ms the clones need, so the figure they
  // were copied from leaves long before they are done.
  World w(with_attack(11, 320, 700));
  const InstanceId inst = w.actor(0, "obj_new_skill", {skillid, 0, 0, 0.8}, "atk");
  const auto made = hero::made_by_action(w, inst);
  ASSERT_EQ(made.size(), 4u);
  w.at(700);
  EXPECT_FALSE(w.host().present(made[0])) << "the attack figure has played";
  EXPECT_TRUE(w.host().shown(w.body(0))) << "and the body is shown again";
  // One millisecond before B and C fade out at 2802, and 2101 ms after the attack figure left.
  w.at(2801);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_TRUE(w.host().present(made[i])) << "clone " << i;
  // A glides back onto the base point and is hidden by 3002.
  w.at(3002);
  // Hidden but still attached: the glide ends by setting "visible" to 0, and the clone is not
  // removed from the stage.
  EXPECT_TRUE(w.host().present(made[1]));
  EXPECT_EQ(w.p(made[1], "visible"), 0);
  EXPECT_EQ(w.p(made[1], "posx"), 0);
}

}  // namespace
}  // namespace bfx::test
