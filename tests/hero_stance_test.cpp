// The fighter's figure and its stance actions: obj_preload, obj_init,
// obj_idle, obj_enter, obj_move, obj_aoe_out and obj_dead.
#include <functional>

#include <gtest/gtest.h>

#include "tests/hero_support.h"

namespace bfx::test {
namespace {

using hero::expect_probes;
using hero::Facing;
using hero::facings;
using hero::Of;
using hero::Probe;

TEST(HeroInit, MakesTheHiddenBodyUnderTheRoot) {
  // One row per fighter, each with its own figure set. The expected width and height differ
  // between the sets, 200 by 300 and 180 by 280, so they show that the right set was loaded.
  struct Case {
    Facing f;
    const char* figure_set;
    double w, h;
  };
  const Case cases[] = {{facings[0], "hero_a", 200, 300}, {facings[1], "hero_b", 180, 280}};
  for (const Case& c : cases) {
    World w;
    const ObjId root = w.root(c.f.fighter);
    const ObjId body = w.body(c.f.fighter);
    // Stops here if there is no body, as everything below asks the host about it.
    ASSERT_TRUE(body) << c.f.name;
    const auto info = w.host().info(body);
    EXPECT_EQ(info.kind, "smart_obj") << c.f.name;
    EXPECT_EQ(info.name, "body") << c.f.name;
    EXPECT_EQ(info.content, std::vector<std::string>{c.figure_set}) << c.f.name;
    EXPECT_EQ(info.parent, root) << c.f.name;
    EXPECT_EQ(info.attached_at, 0) << c.f.name;
    // The body is the root's one child after init. Later tests count what an action adds on top of
    // this.
    EXPECT_EQ(w.host().children(root), std::vector<ObjId>{body}) << c.f.name;
    EXPECT_EQ(w.host().width(body), c.w) << c.f.name;
    EXPECT_EQ(w.host().height(body), c.h) << c.f.name;
    // The body starts hidden, and an action such as obj_idle or obj_enter must turn it on.
    // "mirror" stays 0 for both facings.
    const std::pair<const char*, double> params[] = {{"posx", 0},  {"posy", 0},    {"scalex", 1},
                                                     {"scaley", 1}, {"roll", 0},   {"life", -1},
                                                     {"visible", 0}, {"layer", 2}, {"mirror", 0}};
    for (const auto& [name, value] : params) EXPECT_EQ(w.p(body, name), value) << c.f.name << " " << name;
    EXPECT_FALSE(w.host().shown(body)) << c.f.name;
    // The host, not the script, mirrors the figure of a fighter facing -x.
    EXPECT_EQ(w.host().drawn_mirrored(body), c.f.D < 0) << c.f.name;
    EXPECT_TRUE(w.posted_by(w.host().fighter_instance(c.f.fighter)).empty()) << c.f.name;
  }
}

TEST(HeroInit, CreatesNamesLoadsSetsThenAttaches) {
  World w;
  const InstanceId inst = w.host().fighter_instance(0);
  std::vector<std::string> order;
  for (const auto& c : hero::host_calls(w, inst, "obj_init")) {
    const std::string fn = c["fn"];
    // Asking for the root changes nothing, so that call is left out and its place in the sequence
    // is free.
    if (fn == "api_my_root") continue;
    // A parameter call is recorded with the parameter's name, so the order of the settings is
    // compared too.
    order.push_back(fn == "api_scene_obj_set_param" ? "set " + c["args"][1].get<std::string>() : fn);
  }
  // Attaching comes last, after "visible" has been set to 0, so the body does not appear under the
  // root for a moment half set up. The layer is missing from the settings because it travels with
  // the attachment.
  const std::vector<std::string> expected{
      "api_scene_obj_create", "api_scene_obj_set_name", "api_scene_smart_obj_default_init",
      "set posx",             "set posy",               "set scalex",
      "set scaley",           "set roll",               "set life",
      "set visible",          "api_obj_addto_obj"};
  EXPECT_EQ(order, expected);
  const auto calls = hero::host_calls(w, inst, "obj_init");
  // The arguments are the time -1, the body, the root and the layer 2. Although the time is -1,
  // the host reports the body as attached at 0.
  EXPECT_EQ(calls.back()["args"], nlohmann::json::parse(R"([-1, "obj2", "obj1", 2])"));
}

TEST(HeroPreload, DoesNothing) {
  World w;
  // Calls the action by hand on a fighter that already exists, then checks messages, objects and
  // host calls separately, since an action could leave a trace in just one of them.
  const InstanceId inst = w.actor(0, "obj_preload");
  EXPECT_TRUE(w.posted_by(inst).empty());
  EXPECT_TRUE(hero::made_by_action(w, inst).empty());
  EXPECT_TRUE(hero::host_calls(w, inst, "obj_preload").empty());
}

// ---------------------------------------------------------------------------

TEST(HeroIdle, PlacesTheRootAtTheFixedPointAndShowsTheBody) {
  // What the action before left, and what idle keeps of it.
  struct Case {
    const char* name;
    // Runs the earlier action and moves the clock far enough for it to finish, so that idle starts
    // from what it left behind.
    std::function<void(World&)> before;
    std::vector<std::pair<Of, std::pair<const char*, double>>> kept;
    // Whether the body can really be seen. That also depends on the root, so it may be false while
    // the body's own "visible" is 1.
    bool body_shown;
  };
  // Idle resets the root's position and roll and the body's "visible", and nothing more. The rows
  // therefore list leftovers that stay: a hidden root, a changed scale, a body still turned by
  // 1080 degrees and shrunk to 0.1. obj_enter is the action that clears the body's spin and scale.
  const Case cases[] = {
      {"fresh", [](World&) {}, {{Of::root, {"scalex", 1}}, {Of::root, {"visible", 1}}}, true},
      {"after obj_aoe_out (the root stays hidden)",
       [](World& w) {
         w.actor(0, "obj_aoe_out", {250, 0, 0.7});
         w.at(500);
       },
       {{Of::root, {"visible", 0}}, {Of::root, {"scalex", 0.7}}, {Of::root, {"scaley", 0.7}}},
       false},
      {"after a lost clash (body spun out)",
       [](World& w) {
         w.actor(0, "obj_attack_lost", {400, 410, 300, 420, 100, 380, 0.8});
         w.at(2000);
       },
       {{Of::root, {"scalex", 0.8}}, {Of::body, {"roll", 1080}}, {Of::body, {"scalex", 0.1}},
        {Of::body, {"scaley", 0.1}}},
       true},
      {"after obj_attack_lost_to_near (root turned)",
       [](World& w) {
         w.actor(0, "obj_attack_lost_to_near", {400, 410, 300, 420, 0.8});
         w.at(2000);
       },
       {{Of::root, {"scalex", 0.8}}, {Of::root, {"scaley", 0.8}}},
       true},
  };
  for (const Case& c : cases) {
    World w;
    c.before(w);
    // The fighter's instance collects the messages of its earlier actions as well, so the count is
    // taken just before idle and compared afterwards.
    const auto posted = w.posted_by(w.host().fighter_instance(0)).size();
    w.actor(0, "obj_idle");
    // At once, without the clock moving.
    EXPECT_EQ(w.p(w.root(0), "posx"), 320) << c.name;
    EXPECT_EQ(w.p(w.root(0), "posy"), 480) << c.name;
    EXPECT_EQ(w.p(w.root(0), "roll"), 0) << c.name;
    EXPECT_EQ(w.p(w.body(0), "visible"), 1) << c.name;
    for (const auto& [of, kv] : c.kept) {
      EXPECT_EQ(w.p(of == Of::root ? w.root(0) : w.body(0), kv.first), kv.second) << c.name << " " << kv.first;
    }
    // After obj_aoe_out the body's "visible" is 1 but the hidden root still covers it, so idle
    // alone does not bring such a fighter back into view.
    EXPECT_EQ(w.host().shown(w.body(0)), c.body_shown) << c.name;
    EXPECT_EQ(w.posted_by(w.host().fighter_instance(0)).size(), posted) << c.name << ": idle posts nothing";
  }
}

// ---------------------------------------------------------------------------

TEST(HeroEnter, PopsInAtTheEndPointWhateverTheBeginPoint) {
  // Two begin points far apart, with the same expected values for both: the action takes them as
  // arguments but does not start from them.
  const std::pair<double, double> begin_points[] = {{50, 60}, {900, -40}};
  for (const Facing& f : facings) {
    for (const auto& [bx, by] : begin_points) {
      const std::string label = std::string(f.name) + ", begin (" + std::to_string(bx) + ", " + std::to_string(by) + ")";
      World w;
      const InstanceId inst = w.actor(f.fighter, "obj_enter", {bx, by, 300, 420, 0.8, 3});
      // "end" is posted at 1200, in the middle of the squash, which runs on until 1300.
      EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "end@1200"})) << label;
      // The root is in place from 0 while the body stays hidden until 1100. It then shrinks to 0.9
      // in height and sinks by 25 px until 1200, and is back at 1300. At 1150 it is halfway: 0.95
      // and 12.5. The same numbers serve both facings.
      expect_probes(w, f.fighter,
                    {{0, Of::root, "posx", 300},    {0, Of::root, "posy", 420},   {0, Of::root, "roll", 0},
                     {0, Of::root, "scalex", 0.8},  {0, Of::root, "scaley", 0.8}, {0, Of::root, "layer", 3},
                     {0, Of::root, "visible", 1},   {0, Of::body, "visible", 0},  {0, Of::body, "roll", 0},
                     {0, Of::body, "scalex", 1},    {0, Of::body, "scaley", 1},   {1099, Of::body, "visible", 0},
                     {1100, Of::body, "visible", 1}, {1100, Of::body, "scaley", 1.0}, {1100, Of::body, "posy", 0},
                     {1150, Of::body, "scaley", 0.95}, {1150, Of::body, "posy", 12.5},
                     {1200, Of::body, "scaley", 0.9}, {1200, Of::body, "posy", 25},
                     {1250, Of::body, "scaley", 0.95}, {1250, Of::body, "posy", 12.5},
                     {1300, Of::body, "scaley", 1.0}, {1300, Of::body, "posy", 0}, {1300, Of::root, "posx", 300}},
                    label);
    }
  }
}

TEST(HeroEnter, FlashesOnTheStageFrom1000To1100) {
  World w;
  const InstanceId inst = w.actor(0, "obj_enter", {0, 0, 300, 420, 0.8, 3});
  const auto flashes = hero::made_by_action(w, inst, "attack_man_1");
  // Exactly one flash must exist before the first element is taken.
  ASSERT_EQ(flashes.size(), 1u);
  const ObjId flash = flashes[0];
  EXPECT_EQ(w.host().info(flash).kind, "image");
  for (const auto& c : hero::host_calls(w, inst, "obj_enter")) {
    if (c["fn"] == "api_scene_image_init") {
      EXPECT_EQ(c["args"][2], 2.0) << "the flash's extra number";
    }
  }
  const std::pair<const char*, double> params[] = {{"posx", 300},    {"posy", 420},    {"gravityx", 68},
                                                   {"gravityy", 200}, {"centerx", 68}, {"centery", 115},
                                                   {"life", 100}};
  // These are read before the clock reaches 1000, so the flash is already set up long before it is
  // attached.
  for (const auto& [name, value] : params) EXPECT_EQ(w.p(flash, name), value) << name;
  w.at(999);
  EXPECT_FALSE(w.host().present(flash));
  // The flash is on the stage from 1000 up to, but not including, 1100. It hangs on the stage root
  // and not on the fighter, so the fighter's scale of 0.8 does not reach it through a parent.
  w.at(1000);
  EXPECT_TRUE(w.host().shown(flash));
  EXPECT_EQ(w.host().info(flash).parent, w.host().stage_root());
  EXPECT_EQ(w.p(flash, "layer"), 2);
  EXPECT_FALSE(w.host().shown(w.body(0)));
  w.at(1099);
  EXPECT_TRUE(w.host().present(flash));
  // The flash goes and the body comes in the same millisecond, so there is neither a gap nor an
  // overlap between them.
  w.at(1100);
  EXPECT_FALSE(w.host().present(flash));
  EXPECT_TRUE(w.host().shown(w.body(0)));
}

TEST(HeroEnter, RestoresASpunOutBody) {
  World w;
  w.actor(0, "obj_attack_lost", {400, 410, 300, 420, 100, 380, 0.8});
  w.at(2000);
  // Makes sure that the lost clash did leave the body spun. Without this the probes below would
  // also pass on a body that had never been turned.
  ASSERT_EQ(w.p(w.body(0), "roll"), 1080);
  w.actor(0, "obj_enter", {0, 0, 300, 420, 1.0, 2});
  // The last argument is the moment the second action began, so the probe times count from 2000.
  expect_probes(w, 0, {{0, Of::body, "roll", 0}, {0, Of::body, "scalex", 1}, {0, Of::body, "scaley", 1}},
                "enter after a lost clash", 2000);
}

// ---------------------------------------------------------------------------

TEST(HeroMove, StaysUntil250ThenRunsToTheDestination) {
  for (const Facing& f : facings) {
    World w;
    const double x0 = f.fighter == 0 ? 200 : 600;  // where the fighter stood
    const InstanceId inst = w.actor(f.fighter, "obj_move", {100, 400, 300, 420, 0.5, 1.0});
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "end@500"})) << f.name;
    // Up to 249 the fighter stands where it was; at 250 it jumps to the begin point (100, 400) at
    // scale 0.5. At 375, half of the run, it is at x 200, y 410 and scale 0.75, and at 500 it
    // arrives together with "end". The path does not turn with the facing.
    expect_probes(w, f.fighter,
                  {{249, Of::root, "posx", x0},   {249, Of::root, "posy", 400},   {249, Of::root, "scalex", 1},
                   {250, Of::root, "posx", 100},  {250, Of::root, "posy", 400},   {250, Of::root, "scalex", 0.5},
                   {250, Of::root, "scaley", 0.5}, {375, Of::root, "posx", 200},  {375, Of::root, "posy", 410},
                   {375, Of::root, "scalex", 0.75}, {500, Of::root, "posx", 300}, {500, Of::root, "posy", 420},
                   {500, Of::root, "scalex", 1.0}, {500, Of::root, "scaley", 1.0}},
                  f.name);
  }
}

// ---------------------------------------------------------------------------

TEST(HeroAoeOut, SlidesBack500PxAndVanishesAt200) {
  for (const Facing& f : facings) {
    World w;
    // The y of 999 is a value the root must not take: the probes find posy still at 400, while x
    // and scale are used.
    const InstanceId inst = w.actor(f.fighter, "obj_aoe_out", {250, 999, 0.7});
    EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "end@500"})) << f.name;
    const double D = f.D;
    // The slide goes backwards from x 250. For D = 1 it passes 0 at 100 and reaches -250 at 200;
    // for D = -1 it passes 500 and reaches 750. The scale changes at 200, in the moment the root
    // is hidden, so the jump to 0.7 is not seen. "end" follows 300 ms later.
    expect_probes(w, f.fighter,
                  {{0, Of::root, "posx", 250},           {0, Of::root, "posy", 400},
                   {100, Of::root, "posx", 250 - 250 * D}, {199, Of::root, "visible", 1},
                   {199, Of::root, "scalex", 1},          {200, Of::root, "posx", 250 - 500 * D},
                   {200, Of::root, "visible", 0},         {200, Of::root, "scalex", 0.7},
                   {200, Of::root, "scaley", 0.7},        {200, Of::root, "roll", 0},
                   {200, Of::root, "posy", 400},          {1000, Of::root, "visible", 0}},
                  f.name);
    EXPECT_FALSE(w.host().shown(w.body(f.fighter))) << f.name;
  }
}

// ---------------------------------------------------------------------------

TEST(HeroDead, ShowsTheRootAtTheNearPointAndTheBodyFor1Ms) {
  struct Case {
    const char* name;
    bool aoe_out_first;
  };
  // The second row starts with a hidden root, so it proves that obj_dead turns the root on again
  // by itself, unlike obj_idle.
  const Case cases[] = {{"standing", false}, {"after obj_aoe_out (root hidden)", true}};
  for (const Facing& f : facings) {
    for (const Case& c : cases) {
      const std::string label = std::string(f.name) + ", " + c.name;
      World w;
      // The start of obj_dead on the world's clock: 0 for a standing fighter, 500 after
      // obj_aoe_out. Expected times are given relative to it.
      ref::Time t0 = 0;
      if (c.aoe_out_first) {
        w.actor(f.fighter, "obj_aoe_out", {250, 400, 0.7});
        t0 = 500;
        w.at(t0);
      }
      const auto before = w.posted_by(w.host().fighter_instance(f.fighter)).size();
      const InstanceId inst = w.actor(f.fighter, "obj_dead", {150, 430, 0.9});
      auto posted = w.posted_by(inst);
      // Drops the messages of earlier actions, which share the fighter's instance. The cast gives
      // the iterator the signed offset it takes.
      posted.erase(posted.begin(), posted.begin() + static_cast<std::ptrdiff_t>(before));
      // One message remains, the "end": obj_dead posts no "begin".
      ASSERT_EQ(posted.size(), 1u) << label;
      EXPECT_EQ(posted[0].name, "end") << label;
      EXPECT_EQ(posted[0].due, t0 + 2) << label;
      // Changes take effect at 2, the moment "end" is due. The body is hidden again at 3, after
      // "end", while the root stays visible, so what hangs on the root can still be seen.
      expect_probes(w, f.fighter,
                    {{2, Of::root, "posx", 150},   {2, Of::root, "posy", 430},  {2, Of::root, "roll", 0},
                     {2, Of::root, "scalex", 0.9}, {2, Of::root, "scaley", 0.9}, {2, Of::root, "visible", 1},
                     {2, Of::body, "visible", 1},  {3, Of::body, "visible", 0},  {3, Of::root, "visible", 1}},
                    label, t0);
      EXPECT_FALSE(w.host().shown(w.body(f.fighter))) << label;
      EXPECT_TRUE(w.host().shown(w.root(f.fighter))) << label;
    }
  }
}

TEST(HeroDead, BodyShownExactlyFrom2To3) {
  World w;
  w.actor(0, "obj_dead", {150, 430, 0.9});
  // Probes both edges of the interval: the body is shown from 2 up to, but not including, 3. The
  // probe at 100 checks that it does not come back.
  const std::pair<ref::Time, bool> shown[] = {{0, false}, {1, false}, {2, true}, {3, false}, {100, false}};
  for (const auto& [t, expected] : shown) {
    w.at(t);
    EXPECT_EQ(w.host().shown(w.body(0)), expected) << "at " << t;
  }
}

}  // namespace
}  // namespace bfx::test
