// The hurt reactions picked by the skill's bear action, and obj_dodge.
#include <gtest/gtest.h>

#include "tests/hero_support.h"

namespace bfx::test {
namespace {

using hero::expect_probes;
using hero::Facing;
using hero::facings;
using hero::Of;
using hero::Probe;

// Used twice in each test: as the index of the skill data in the world's options and as the first
// argument of obj_hurt, which finds the bear action through it.
constexpr int skillid = 9;

// Options in which the bear action is the one thing that varies, so a difference between two
// worlds comes from it.
WorldOptions with_bear_action(int bear_action) {
  WorldOptions o;
  o.skills[skillid] = ref::SkillData{.launch_action = 0, .bear_action = bear_action, .attack_x = 0, .attack_y = 0,
                                     .script = ""};
  return o;
}

// The colour of the body at a moment.
std::vector<Probe> colour(ref::Time t, double r, double g, double b) {
  return {{t, Of::body, "color_r", r}, {t, Of::body, "color_g", g}, {t, Of::body, "color_b", b}};
}

// Merges probe lists written apart, motion and colour, into one timeline. Motion at 0, 40, 80, 115
// and colour at 0, 100 become 0, 0, 40, 80, 100, 115. The sort is stable, so probes of the same
// moment stay in the order they were written.
std::vector<Probe> join(std::initializer_list<std::vector<Probe>> parts) {
  std::vector<Probe> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  std::stable_sort(out.begin(), out.end(), [](const Probe& a, const Probe& b) { return a.t < b.t; });
  return out;
}

TEST(HeroHurt, BearActionPicksTheReaction) {
  struct Case {
    int bear_action;
    const char* end_at;
    std::size_t tracks;  // motion and tint
  };
  // Bear actions 1, 2 and 5 have a reaction, built from two tracks. The other values still post
  // "begin" and "end", both at 0, so whoever waits for the end is not held up.
  const Case cases[] = {{0, "end@0", 0},    {1, "end@1500", 2}, {2, "end@1500", 2}, {3, "end@0", 0},
                        {4, "end@0", 0},    {5, "end@200", 2},  {6, "end@0", 0}};
  for (const Facing& f : facings) {
    for (const Case& c : cases) {
      const std::string label = "bear action " + std::to_string(c.bear_action) + ", " + f.name;
      // The body is moved off its rest position first; otherwise a reaction that put it back to 0
      // would look the same as one that left it alone.
      World w = hero::posed_world(with_bear_action(c.bear_action), {{"posx", 30}, {"posy", -20}});
      const double x0 = f.fighter == 0 ? 200 : 600;
      // The point (123, 456) and the scale 0.8 match nothing in the world, so the root probes
      // below would show it if obj_hurt used them.
      const InstanceId inst = w.actor(f.fighter, "obj_hurt", {skillid, 123, 456, 0.8});
      EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", c.end_at})) << label;
      EXPECT_EQ(hero::built_tracks(w, inst, "obj_hurt").size(), c.tracks) << label;
      EXPECT_TRUE(hero::made_by_action(w, inst).empty()) << label;
      // Holds for all seven bear actions: a hurt reaction drives the body, while the root keeps
      // its place and scale.
      std::vector<Probe> root_kept = {{0, Of::root, "posx", x0},    {0, Of::root, "posy", 400},
                                      {100, Of::root, "posx", x0},  {100, Of::root, "scalex", 1},
                                      {1000, Of::root, "posx", x0}, {1000, Of::root, "posy", 400}};
      // With a reaction the body does move, so the probes of its untouched pose and colour are
      // added just for the cases without tracks.
      if (c.tracks == 0) {
        // Nothing moves or tints.
        root_kept.insert(root_kept.end(), {{1000, Of::body, "posx", 30},
                                           {1000, Of::body, "posy", -20},
                                           {1000, Of::body, "scalex", 1},
                                           {1000, Of::body, "color_g", 1}});
        std::stable_sort(root_kept.begin(), root_kept.end(), [](const Probe& a, const Probe& b) { return a.t < b.t; });
      }
      expect_probes(w, f.fighter, root_kept, label);
    }
  }
}

TEST(HeroHurt, ShakeIsTheSameForBothFacings) {
  for (const Facing& f : facings) {
    // The body gets a scaley of 0.7 beforehand, and the probe at 1500 finds it unchanged: the
    // shake drives scalex but not scaley.
    World w = hero::posed_world(with_bear_action(1), {{"scaley", 0.7}});
    w.actor(f.fighter, "obj_hurt", {skillid, 0, 0, 0.8});
    // Values between two keys are linear. At 40, halfway from 0 to 80, posx is (50 + 60) / 2 = 55
    // and scalex (0.3 + 2) / 2 = 1.15. The colour at 350 lies halfway between 300 and 400, so
    // green is (1 + 0.2) / 2 = 0.6. No number carries the facing.
    expect_probes(w, f.fighter,
                  join({{{0, Of::body, "posx", 50},     {0, Of::body, "posy", 100},    {0, Of::body, "scalex", 0.3},
                         {40, Of::body, "posx", 55},    {40, Of::body, "posy", 125},   {40, Of::body, "scalex", 1.15},
                         {80, Of::body, "posx", 60},    {80, Of::body, "posy", 150},   {80, Of::body, "scalex", 2},
                         {115, Of::body, "posx", 15},   {115, Of::body, "posy", 75},   {115, Of::body, "scalex", 1.6},
                         {200, Of::body, "posx", -20},  {200, Of::body, "scalex", 0.8}, {250, Of::body, "posx", 70},
                         {250, Of::body, "posy", -40},  {250, Of::body, "scalex", 1.2}, {400, Of::body, "posx", 30},
                         {400, Of::body, "posy", 30},   {1000, Of::body, "posx", 5},   {1000, Of::body, "posy", 10},
                         {1400, Of::body, "posx", 2},   {1400, Of::body, "posy", 3},   {1500, Of::body, "posx", 0},
                         {1500, Of::body, "posy", 0},   {1500, Of::body, "scalex", 1.0}, {1500, Of::body, "scaley", 0.7}},
                        colour(0, 1, 0.2, 1), colour(100, 1, 0.2, 0.5), colour(200, 1, 0.2, 0), colour(300, 1, 1, 1),
                        colour(350, 1, 0.6, 0.5), colour(400, 1, 0.2, 0), colour(1000, 1, 0.2, 0),
                        colour(1100, 1, 1, 1), colour(1500, 1, 1, 1)}),
                  f.name);
  }
}

TEST(HeroHurt, KnockBackIsThrownAgainstTheFacingAndRunsPastEnd) {
  for (const Facing& f : facings) {
    World w = hero::posed_world(with_bear_action(2), {{"posy", -20}});
    const double D = f.D;
    w.actor(f.fighter, "obj_hurt", {skillid, 0, 0, 0.8});
    // "end" is posted at 1500, but the way back takes from 1200 to 1600: -193, -96.5 at 1400,
    // -48.25 at 1500, then 0. An action started right on "end" therefore meets a body still about
    // 48 px from rest. posy keeps the -20 it was given, as this motion drives x alone.
    expect_probes(w, f.fighter,
                  join({{{0, Of::body, "posx", 0},             {40, Of::body, "posx", -35 * D},
                         {80, Of::body, "posx", -70 * D},      {150, Of::body, "posx", -70 * D},
                         {200, Of::body, "posx", -35 * D},     {310, Of::body, "posx", -127.5 * D},
                         {400, Of::body, "posx", -220 * D},    {450, Of::body, "posx", -220 * D},
                         {1200, Of::body, "posx", -193 * D},   {1400, Of::body, "posx", -96.5 * D},
                         {1500, Of::body, "posx", -48.25 * D}, {1550, Of::body, "posx", -24.125 * D},
                         {1600, Of::body, "posx", 0},          {1700, Of::body, "posx", 0},
                         {1700, Of::body, "posy", -20},        {1700, Of::body, "scalex", 1}},
                        colour(0, 1, 0.2, 1), colour(200, 1, 0.2, 0), colour(300, 1, 1, 1), colour(900, 1, 1, 1),
                        colour(1000, 1, 0.2, 0), colour(1100, 1, 1, 1)}),
                  f.name);
  }
}

TEST(HeroHurt, JoltAndRedTintIn200Ms) {
  for (const Facing& f : facings) {
    // The same pose as for the knock-back, with another outcome: the jolt sets posy to 0 from its
    // first moment, so the earlier -20 is lost.
    World w = hero::posed_world(with_bear_action(5), {{"posy", -20}});
    const double D = f.D;
    w.actor(f.fighter, "obj_hurt", {skillid, 0, 0, 0.8});
    // The x values turn with the facing, and the tint fades evenly from pure red to white, half of
    // it at 100. Motion and colour both finish at 200, the moment "end" is due, so nothing of this
    // reaction outlasts it.
    expect_probes(w, f.fighter,
                  join({{{0, Of::body, "posx", 0},        {0, Of::body, "posy", 0},         {10, Of::body, "posx", -25 * D},
                         {20, Of::body, "posx", -50 * D}, {80, Of::body, "posx", -50 * D},  {90, Of::body, "posx", -10 * D},
                         {100, Of::body, "posx", 30 * D}, {120, Of::body, "posx", 20 * D},  {140, Of::body, "posx", -10 * D},
                         {160, Of::body, "posx", 10 * D}, {180, Of::body, "posx", -5 * D},  {200, Of::body, "posx", 0},
                         {200, Of::body, "posy", 0}},
                        colour(0, 1, 0, 0), colour(100, 1, 0.5, 0.5), colour(200, 1, 1, 1)}),
                  f.name);
  }
}

TEST(HeroDodge, PostsAndChangesNothing) {
  for (const Facing& f : facings) {
    World w;
    const InstanceId inst = w.actor(f.fighter, "obj_dodge");
    // Unlike the hurt reactions without movement, which post both messages at once, a dodge posts
    // neither. Code that waits for its "end" would wait in vain.
    EXPECT_TRUE(w.posted_by(inst).empty()) << f.name << ": no \"begin\", no \"end\"";
    EXPECT_TRUE(hero::host_calls(w, inst, "obj_dodge").empty()) << f.name;
    EXPECT_EQ(w.host().open_actions(), 0) << f.name;
    // Looked at again after a second, so that an object made later would also be noticed.
    w.at(1000);
    EXPECT_TRUE(hero::made_by_action(w, inst).empty()) << f.name;
  }
}

}  // namespace
}  // namespace bfx::test
