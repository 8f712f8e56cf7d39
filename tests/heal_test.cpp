// The heal skills: skill_073 in full on both sides, then each other member
// by its own values, and the heal animations that stay on the caster.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/beam_support.h"
#include "tests/two_sides.h"

namespace bfx::test {
namespace {

// Launches heal skills in a simulated host, steps its clock and compares parents, positions,
// scales, layers, visibility and messages with literal expected values. Every test builds its
// world through caster_facing, so fighter 0 is the caster and the launch point is (240, 320). The
// instance id that launch returns is the handle by which the tests look up the objects a skill
// made and the messages it sent. Parent and position belong together: on the caster's root a
// position is an offset from the figure, on the stage root it is a stage coordinate. Checks run in
// ascending time, because each one reads the state the clock has just reached.
constexpr double eps = 1e-9;

// The caster at (200, 400) facing `side`, launching from (240, 320).
World caster_facing(int side, nlohmann::json catalogue = {}) {
  // Only the caster's facing and the catalogue vary between callers. HealEat passes a catalogue to
  // change the figure's size; with the default the json is null.
  WorldOptions o = facing(side, 200, 600);
  o.catalogue = std::move(catalogue);
  return World(o);
}

// Launches in the constructor, so each test starts with the skill already running but with the
// clock not yet stepped by the test. The members must stay declared in this order: w is built from
// u.D, and inst needs both w and u.scale, and C++ initialises members in declaration order
// whatever the initialiser list says.
class Heal073 : public ::testing::TestWithParam<SideCase> {
 protected:
  Heal073() : u(GetParam()), w(caster_facing(u.D)), inst(w.launch("skill/skill_073", 240, 320, 590, 260, u.scale)) {}
  SideCase u;
  World w;
  InstanceId inst;
};

TEST_P(Heal073, EatAboveTheFigureThenHealAheadOfItForGood) {
  const ObjId hero = w.root(0);
  const ObjId eat = made(w, inst, "skill_73_2");
  const ObjId heal = made(w, inst, "skill_73");
  const ObjId root = w.host().instance(inst).root;
  w.at(0);
  EXPECT_EQ(w.p(root, "posx"), 240);
  EXPECT_EQ(w.p(root, "posy"), 320);
  // Both animations hang on the caster's root instead, so the skill's own root only marks the
  // launch point.
  EXPECT_TRUE(w.host().children(root).empty());
  EXPECT_TRUE(w.host().shown(eat));
  EXPECT_EQ(w.host().info(eat).parent, hero);
  EXPECT_EQ(w.p(eat, "layer"), 3);
  EXPECT_EQ(w.p(eat, "posx"), 0);
  EXPECT_EQ(w.p(eat, "posy"), -150);  // half of hero_a's 300 px figure
  EXPECT_EQ(w.p(eat, "scalex"), 2);
  EXPECT_EQ(w.p(eat, "scaley"), 2);
  EXPECT_EQ(w.p(eat, "gravityx"), 0);
  // The last millisecond before the heal attaches. The first animation ran from 0 to 900, so for a
  // moment neither of the two is in view.
  w.at(999);
  EXPECT_FALSE(w.host().present(eat));  // played once, 900 ms
  EXPECT_FALSE(w.host().present(heal));
  w.at(1000);
  EXPECT_TRUE(w.host().shown(heal));
  EXPECT_EQ(w.host().info(heal).parent, hero);
  EXPECT_EQ(w.p(heal, "layer"), 3);
  // The offset is relative to the caster's root and mirrored by the side: 30 when facing +x, -30
  // when facing -x. Either way the heal stands ahead of the figure.
  EXPECT_EQ(w.p(heal, "posx"), 30 * u.D);
  EXPECT_EQ(w.p(heal, "posy"), 0);
  EXPECT_EQ(w.p(heal, "scalex"), 2);
  EXPECT_EQ(w.p(heal, "scaley"), 2);
  EXPECT_EQ(w.p(heal, "life"), -1);
  // Looping without end, it stays on the caster after "end" and past idle.
  w.at(5000);
  // Sends the caster back to idle, to prove that the actor script's own change of state does not
  // take the heal away.
  w.actor(0, "obj_idle");
  w.at(20000);
  EXPECT_TRUE(w.host().shown(heal));
  std::vector<ObjId> present;
  // Children that are no longer present are skipped, so the list compared below holds just what is
  // still in view. The comparison is ordered: the body comes first, then the heal.
  for (ObjId child : w.host().children(hero)) {
    if (w.host().present(child)) present.push_back(child);
  }
  EXPECT_EQ(present, (std::vector<ObjId>{w.body(0), heal}));
}

TEST_P(Heal073, EmittersAtTheLaunchPointAndMessages) {
  const ObjId first = made(w, inst, "partical/par_huixue1.xml");
  const ObjId second = made(w, inst, "partical/par_huixue2.xml");
  // The times straddle each edge of the two spraying windows, which include their start and
  // exclude their end: 1100 sprays, 1600 no longer does for the first, 2300 no longer does for the
  // second. 5000 lies well after both and after the last message.
  for (ref::Time t : {1099, 1100, 1599, 1600, 2299, 2300, 5000}) {
    w.at(t);
    EXPECT_EQ(w.host().emitting(first), t >= 1100 && t < 1600) << "first at " << t;
    EXPECT_EQ(w.host().emitting(second), t >= 1100 && t < 2300) << "second at " << t;
  }
  for (ObjId e : {first, second}) {
    EXPECT_EQ(w.host().info(e).parent, w.host().stage_root());
    EXPECT_EQ(w.p(e, "posx"), 240);
    EXPECT_EQ(w.p(e, "posy"), 320);
    EXPECT_EQ(w.p(e, "layer"), 4);
    // The clock stands at 5000 here, so an emitter that has stopped spraying is still an object on
    // the stage; emitting and present are separate states.
    EXPECT_TRUE(w.host().present(e));
  }
  EXPECT_EQ(described(w.delivered_from(inst)), (std::vector<std::string>{"begin@0", "hit@1500", "end@2500"}));
}

// The side's name becomes the suffix of the test's name, so GoogleTest needs it to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, Heal073, ::testing::ValuesIn(sides), [](const auto& info) { return info.param.name; });

TEST(HealEat, HalfTheFigureHeightAboveTheRoot) {
  // nlohmann::json turns a braced list into an object when each element is a pair that starts with
  // a string, and into an array otherwise. So "figure" becomes an object, while {60, 200} stays an
  // array of two numbers.
  World w = caster_facing(1, {{"figure_sets", {{"hero_a", {{"figure", {{"w", 120}, {"h", 200}, {"origin", {60, 200}}}}}}}}});
  const InstanceId inst = w.launch("skill/skill_073", 240, 320, 590, 260, 0.8);
  // Half of 200 is 100, upwards, against -150 for the 300 px figure above; together they show that
  // the offset follows the figure's height. The clock is not stepped first, so the value must be
  // set by the time launch returns.
  EXPECT_EQ(w.p(made(w, inst, "skill_73_2"), "posy"), -100);
}

TEST(HealQueries, EachMemberAsksInItsOwnOrder) {
  struct Row {
    const char* key;
    std::vector<std::string> queries;
  };
  const Row rows[] = {
      {"skill/skill_073",
       {"my_skill_root", "my_skill_launch_hero_root", "scene_obj_find_child", "body height?",
        "scene_hero_launch_get_side", "mgr_root"}},
      {"skill/skill_075", {"mgr_root", "scene_hero_launch_get_side"}},
      {"skill/skill_058", {"mgr_root", "scene_hero_launch_get_side"}},
      // The prelude's sizes are asked before it is loaded.
      {"skill/skill_076",
       {"my_skill_root", "my_skill_launch_hero_root", "scene_obj_find_child", "get_scr_w", "get_scr_h",
        "skill_76 width?", "skill_76 height?", "mgr_root"}},
      {"skill/skill_044",
       {"mgr_root", "my_skill_launch_hero_root", "get_scr_w", "get_scr_h", "scene_hero_launch_get_bool_side"}},
  };
  for (const Row& r : rows) {
    // A fresh world for each row keeps one skill's calls out of the next one's list.
    World w = caster_facing(1);
    const InstanceId inst = w.launch(r.key, 240, 320, 590, 260, 0.8);
    std::vector<std::string> queries;
    for (std::string c : launch_calls(w, inst)) {
      // Keeps the calls written without a space and those that end in a question mark, and drops
      // the rest. "mgr_root" passes by the first test, "skill_76 width?" by the second.
      if (c.find(' ') == std::string::npos || c.ends_with('?')) {
        // The body's label begins with "obj" and is not a fixed name, so its height query is
        // rewritten to one the table can spell out. "skill_76 height?" does not start with "obj"
        // and is kept as it is.
        if (c.starts_with("obj") && c.ends_with("height?")) c = "body height?";
        queries.push_back(c);
      }
    }
    EXPECT_EQ(queries, r.queries) << r.key;
  }
}

// The other members by their own values. The screen is 800 x 480.
struct Anim {
  std::string key;
  bool on_caster;  // else the stage root
  int layer;
  double x, y, scalex, scaley;
  ref::Time attach;
  // HealMembers reads this for the heal alone. Each prelude leaves it empty, and the test expects
  // the prelude to be gone by 20000 all the same.
  std::optional<ref::Time> gone;  // its life ends here; none: it loops for good
};

struct Emitter {
  std::string file;
  double x;
  int layer;
  // Both ends are inclusive, unlike Anim's gone: a row with 1100 and 1599 still sprays at 1550 and
  // no longer at 1600.
  ref::Time first, last;  // first and last ms of spraying
};

struct Member {
  std::string name;
  std::string key;
  int side;
  double scale;
  Anim prelude;
  Anim heal;
  std::vector<Emitter> emitters;
  std::vector<std::string> messages;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the struct's raw bytes. It has to stay in Member's namespace.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

// Expected values are written out, not computed, so a new row needs them worked out by hand. For
// skill_075 the animations scale by three times the launch scale (0.5 gives 1.5, 0.8 gives 2.4)
// and the heal stands at 240 + 30 * side, so 270 or 210. In skill_076 and skill_044 the animation
// scales stay the same at 0.8 and 0.5.
const Member members[] = {
    {"skill_075_plus_x", "skill/skill_075", 1, 0.5,
     {"skill_75", false, 3, 240, 350, 1.5, 1.5, 0, std::nullopt},
     {"skill_73", false, 3, 270, 340, 1.5, 1.5, 1000, 2000},
     {{"partical/par_huixue1.xml", 240, 4, 1100, 1599}, {"partical/par_huixue2.xml", 240, 4, 1100, 2299}},
     {"begin@0", "effect@300(240,320,0.5,halo_g,0,1,1,1)", "zhendong@300(4)", "effect@400(240,320,0.7,halo_g,0,1,1,1)",
      "effect@500(240,320,1,halo_g,0,1,1,1)", "hit@1500", "end@2500"}},
    {"skill_075_minus_x", "skill/skill_075", -1, 0.8,
     {"skill_75", false, 3, 240, 350, 2.4, 2.4, 0, std::nullopt},
     {"skill_73", false, 3, 210, 340, 2.4, 2.4, 1000, 2000},
     {{"partical/par_huixue1.xml", 240, 4, 1100, 1599}, {"partical/par_huixue2.xml", 240, 4, 1100, 2299}},
     {"begin@0", "effect@300(240,320,0.5,halo_g,0,1,1,1)", "zhendong@300(4)", "effect@400(240,320,0.7,halo_g,0,1,1,1)",
      "effect@500(240,320,1,halo_g,0,1,1,1)", "hit@1500", "end@2500"}},
    // The green emitters draw behind the stage backdrop (layer 0).
    {"skill_058_plus_x", "skill/skill_058", 1, 0.5,
     {"skill_58", false, 3, 240, 220, 2.25, 2.25, 0, std::nullopt},
     {"skill_73", false, 3, 270, 340, 1.5, 1.5, 1000, 2000},
     {{"partical/par_huixue1.xml", 240, 4, 1300, 1799},
      {"partical/par_huixue2.xml", 240, 4, 1300, 2499},
      {"partical/par_green_circle.xml", 240, 0, 1300, 2299},
      {"partical/par_green_yuanhuan.xml", 240, 0, 1300, 1999}},
     {"begin@0", "effect@1000(240,220,0.5,halo_g,0,1,1,1)", "zhendong@1000(4)",
      "effect@1100(240,220,0.8,halo_g,0,1,1,1)", "hit@1500", "end@2500"}},
    {"skill_058_minus_x", "skill/skill_058", -1, 0.5,
     {"skill_58", false, 3, 240, 220, 2.25, 2.25, 0, std::nullopt},
     {"skill_73", false, 3, 210, 340, 1.5, 1.5, 1000, 2000},
     {{"partical/par_huixue1.xml", 240, 4, 1300, 1799},
      {"partical/par_huixue2.xml", 240, 4, 1300, 2499},
      {"partical/par_green_circle.xml", 240, 0, 1300, 2299},
      {"partical/par_green_yuanhuan.xml", 240, 0, 1300, 1999}},
     {"begin@0", "effect@1000(240,220,0.5,halo_g,0,1,1,1)", "zhendong@1000(4)",
      "effect@1100(240,220,0.8,halo_g,0,1,1,1)", "hit@1500", "end@2500"}},
    // The prelude hangs behind the figure on the caster's root but stands at
    // the screen centre under "abs" -1; the halo_rd posted after the
    // halo2hitd at 450 starts before it, at 350.
    {"skill_076_plus_x", "skill/skill_076", 1, 0.8,
     {"skill_76", true, 0, 400, 240, 1.5, 1.5, 50, std::nullopt},
     {"skill_73", true, 3, 0, 0, 2.0, 2.5, 2000, std::nullopt},
     {{"partical/par_huixue1.xml", 240, 4, 2000, 2499}, {"partical/par_huixue2.xml", 240, 4, 2000, 3199}},
     {"begin@0", "effect@50(400,180,0.5,halo_r,0,1,1,1)", "effect@100(400,180,0.5,halo_rd,0,1,1,1)",
      "zhendong@200(4)", "effect@250(400,180,0.6,halo2hitd,0,1,1,1)", "effect@350(400,180,1,halo_rd,0,1,1,1)",
      "effect@450(400,180,1.2,halo2hitd,0,1,1,1)", "zhendong@1900(2)", "hit@2000", "end@3500"}},
    {"skill_076_minus_x", "skill/skill_076", -1, 0.5,
     {"skill_76", true, 0, 400, 240, 1.5, 1.5, 50, std::nullopt},
     {"skill_73", true, 3, 0, 0, 2.0, 2.5, 2000, std::nullopt},
     {{"partical/par_huixue1.xml", 240, 4, 2000, 2499}, {"partical/par_huixue2.xml", 240, 4, 2000, 3199}},
     {"begin@0", "effect@50(400,180,0.5,halo_r,0,1,1,1)", "effect@100(400,180,0.5,halo_rd,0,1,1,1)",
      "zhendong@200(4)", "effect@250(400,180,0.6,halo2hitd,0,1,1,1)", "effect@350(400,180,1,halo_rd,0,1,1,1)",
      "effect@450(400,180,1.2,halo2hitd,0,1,1,1)", "zhendong@1900(2)", "hit@2000", "end@3500"}},
    // The first heal emitter stands 100 px behind the launch point; the
    // second sprays until 3700, past "end".
    {"skill_044_plus_x", "skill/skill_044", 1, 0.8,
     {"skill_44", false, 4, 400, 240, 1.5, 1.5, 50, std::nullopt},
     {"skill_73", true, 3, 0, 0, 2.5, 2.5, 2500, std::nullopt},
     {{"partical/par_huixue1.xml", 140, 4, 2500, 2999}, {"partical/par_huixue2.xml", 240, 4, 2500, 3699}},
     {"begin@0", "effect@1000(400,240,0.5,halo_r,0,1,1,1)", "effect@1000(400,240,0.7,halo_r,0,1,1,1)",
      "zhendong@1100(3)", "effect@1200(400,240,1,halo_r,0,1,1,1)", "effect@1300(400,240,1.3,halo_r,0,1,1,1)",
      "hit@2500", "end@3600"}},
    {"skill_044_minus_x", "skill/skill_044", -1, 0.5,
     {"skill_44", false, 4, 400, 240, 1.5, 1.5, 50, std::nullopt},
     {"skill_73", true, 3, 0, 0, 2.5, 2.5, 2500, std::nullopt},
     {{"partical/par_huixue1.xml", 340, 4, 2500, 2999}, {"partical/par_huixue2.xml", 240, 4, 2500, 3699}},
     {"begin@0", "effect@1000(400,240,0.5,halo_r,0,1,1,1)", "effect@1000(400,240,0.7,halo_r,0,1,1,1)",
      "zhendong@1100(3)", "effect@1200(400,240,1,halo_r,0,1,1,1)", "effect@1300(400,240,1.3,halo_r,0,1,1,1)",
      "hit@2500", "end@3600"}},
};

class HealMembers : public ::testing::TestWithParam<Member> {};

TEST_P(HealMembers, PreludeHealEmittersAndMessages) {
  const Member& m = GetParam();
  World w = caster_facing(m.side);
  const InstanceId inst = w.launch(m.key, 240, 320, 590, 260, m.scale);
  const ObjId prelude = made(w, inst, m.prelude.key);
  const ObjId heal = made(w, inst, m.heal.key);
  std::vector<ObjId> emitters;
  for (const Emitter& e : m.emitters) emitters.push_back(made(w, inst, e.file));
  // Prelude, heal and the listed emitters must be all that the skill creates, so an extra object
  // fails here even though no row describes it.
  EXPECT_EQ(w.created_by(inst).size(), 2 + emitters.size());

  // Called at the very moment an animation attaches, so the row's values are those it comes into
  // view with.
  auto check = [&](const Anim& a, ObjId obj) {
    const ref::ObjectInfo info = w.host().info(obj);
    EXPECT_EQ(info.parent, a.on_caster ? w.root(0) : w.host().stage_root()) << a.key;
    EXPECT_EQ(info.attached_at, a.attach) << a.key;
    EXPECT_EQ(w.p(obj, "layer"), a.layer) << a.key;
    EXPECT_EQ(w.p(obj, "posx"), a.x) << a.key;
    EXPECT_EQ(w.p(obj, "posy"), a.y) << a.key;
    // Scales are products of the launch scale and need a tolerance: in doubles 3 * 0.8 is not
    // exactly 2.4.
    EXPECT_NEAR(w.p(obj, "scalex"), a.scalex, eps) << a.key;
    EXPECT_NEAR(w.p(obj, "scaley"), a.scaley, eps) << a.key;
    EXPECT_EQ(w.p(obj, "gravityx"), 0) << a.key;
    EXPECT_EQ(w.p(obj, "centery"), 0) << a.key;
  };
  // The attach times in the table must be multiples of 50 and at most 4000, or the equality tests
  // below never match and the checks are silently skipped. 4000 lies past the last spraying, which
  // ends at 3699.
  for (ref::Time t = 0; t <= 4000; t += 50) {
    w.at(t);
    if (t == m.prelude.attach) {
      EXPECT_TRUE(w.host().shown(prelude));
      check(m.prelude, prelude);
      EXPECT_EQ(w.p(prelude, "abs"), m.key == "skill/skill_076" ? -1 : 0);
    }
    // The fallback of 20000 lies beyond the sweep, so a heal without an end is expected at every
    // step from its attachment on.
    EXPECT_EQ(w.host().present(heal), t >= m.heal.attach && t < m.heal.gone.value_or(20000)) << "heal at " << t;
    if (t == m.heal.attach) check(m.heal, heal);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      const Emitter& e = m.emitters[i];
      EXPECT_EQ(w.host().emitting(emitters[i]), t >= e.first && t <= e.last) << e.file << " at " << t;
    }
  }
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    EXPECT_EQ(w.host().info(emitters[i]).parent, w.host().stage_root()) << m.emitters[i].file;
    EXPECT_EQ(w.p(emitters[i], "posx"), m.emitters[i].x) << m.emitters[i].file;
    EXPECT_EQ(w.p(emitters[i], "posy"), 320) << m.emitters[i].file;
    EXPECT_EQ(w.p(emitters[i], "layer"), m.emitters[i].layer) << m.emitters[i].file;
    EXPECT_TRUE(w.host().present(emitters[i])) << m.emitters[i].file;
  }
  // One long jump separates the looping heals from those with a life, and leaves every listed
  // message delivered before the list is compared.
  w.at(20000);
  EXPECT_EQ(w.host().present(heal), !m.heal.gone.has_value());
  EXPECT_FALSE(w.host().present(prelude));
  EXPECT_EQ(described(w.delivered_from(inst)), m.messages);
}

INSTANTIATE_TEST_SUITE_P(Rows, HealMembers, ::testing::ValuesIn(members), [](const auto& info) { return info.param.name; });

// skill_076 shows the caster's figure from 2000, whoever hid it; a shown
// figure is left as it is.
TEST(HealShow, Skill076ShowsTheFigureAt2000) {
  // Starting hidden, the figure must turn visible at 2000 and not a millisecond earlier; starting
  // visible, it must stay so, which rules out a toggle.
  for (double before : {0.0, 1.0}) {
    World w = caster_facing(1);
    const ObjId body = w.body(0);
    if (before == 1) w.actor(0, "obj_idle");  // shows the figure; obj_init left it hidden
    w.launch("skill/skill_076", 240, 320, 590, 260, 0.8);
    w.at(1999);
    EXPECT_EQ(w.p(body, "visible"), before);
    w.at(2000);
    EXPECT_EQ(w.p(body, "visible"), 1);
    EXPECT_EQ(w.p(w.body(1), "visible"), 0);  // nothing of the target
  }
}

}  // namespace
}  // namespace bfx::test

namespace bfx::test {
namespace {

// skill_058's green emitters hang on the stage root on layer 0, behind the
// stage backdrop (layer 2); the heal emitters (layer 4) draw in front.
TEST(HealGreen, Skill058GreenEmittersDrawBehindTheBackdrop) {
  World w = caster_facing(1);
  const InstanceId backdrop_inst = w.stage("background");
  const InstanceId inst = w.launch("skill/skill_058", 240, 320, 590, 260, 0.8);
  // 1300 is when skill_058's emitters start to spray, as its rows in the members table say.
  w.at(1300);
  const ObjId backdrop = w.created_by(backdrop_inst).front();
  const ObjId circle = made(w, inst, "partical/par_green_circle.xml");
  const ObjId ring = made(w, inst, "partical/par_green_yuanhuan.xml");
  const ObjId heal = made(w, inst, "partical/par_huixue1.xml");
  // The backdrop is passed first but expected third, so the result cannot simply echo the order of
  // the arguments. The two green emitters share layer 0 and are expected circle first.
  EXPECT_EQ(w.drawn({backdrop, circle, ring, heal}), (std::vector<ObjId>{circle, ring, backdrop, heal}));
}

}  // namespace
}  // namespace bfx::test
