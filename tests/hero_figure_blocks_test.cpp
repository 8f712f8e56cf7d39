// The figure blocks as a skill uses them, with a parent, point, times and
// set-up of its own: speed lines on the caster's root, the body after-image
// at launch, and the clone trio of the caster's whole root on the stage.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "blocks/figure.h"
#include "blocks/track.h"
#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"
#include "tests/support.h"

namespace bfx {
namespace {

// The ids that launch gets back from the three figure blocks, kept so that a test can look the
// objects up in the host afterwards.
struct Made {
  ObjId lines;
  ObjId image;
  std::array<ObjId, 3> clones;
};
// Shared by launch and the tests: launch returns nothing, so its ids leave through this global.
// Building a Stage overwrites it, so a test must build its Stage first and read the ids while that
// Stage is alive. They mean nothing in the host of another Stage.
Made g_made;

// Runs inside the Stage constructor, through start_skill, before a test moves the clock. The two
// unnamed numbers are not used here; the start point goes to the clones and the scale to their
// set-up.
void launch(UserData ud, double src_x, double src_y, double, double, double scale) {
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const int D = api_scene_hero_launch_get_side(ud);
  g_made.lines = speed_lines(ud, {.parent = hero, .x = 0, .y = -120, .start = 0, .life = 1000});
  // The figure is looked up by the name "body" under the hero's root, so this relies on the hero
  // script having made and named that child before the skill starts.
  g_made.image = body_afterimage(
      ud, {.figure = api_scene_obj_find_child(ud, hero, "body"), .parent = hero, .start = 0});
  g_made.clones = clone_trio(ud, {.figure = hero,
                                  .parent = api_mgr_root(ud),
                                  .bx = src_x,
                                  .by = src_y,
                                  .side = {.D = D, .S = D < 0},
                                  .setup = [scale](UserData u, ObjId clone) {
                                    // Three parameters in a deliberate order, with "abs" between
                                    // the two scales: the call-order test below expects exactly
                                    // this sequence for a clone. The scale is captured by value,
                                    // so the callback does not lean on launch's locals.
                                    set_params(u, clone, {{"scalex", scale}, {"abs", 1}, {"scaley", scale}});
                                  }});
  // The end comes at 3200, later than 3002, the last moment the tests look at, so the clones are
  // examined while the skill is still running.
  api_post_msg(ud, 3200, msg::end);
}

const SkillScript blocks_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = launch};

// A host with two fighters and the blocks skill already launched. The registry is declared before
// the host because the host is built from it; members are destroyed in reverse, so the registry
// also outlives the host.
struct Stage {
  Registry registry;
  std::unique_ptr<ref::RefHost> host;
  InstanceId skill = 0;

  explicit Stage(int caster_side) {
    registry.add("hero/hero_default", *builtin_scripts().find("hero/hero_default")->actor);
    registry.add("skill/blocks", blocks_skill);
    host = std::make_unique<ref::RefHost>(registry, ref::Catalogue::builtin());
    ref::FighterSetup caster;
    caster.x = 200;
    caster.y = 400;
    caster.side = caster_side;
    // Copied after the caster is filled in, so the two differ just in x and in side, which is the
    // opposite one.
    ref::FighterSetup target = caster;
    target.x = 600;
    target.side = -caster_side;
    host->add_fighter(caster);
    host->add_fighter(target);
    // The last five numbers become launch's arguments. The start point (260, 250) differs from the
    // caster's own place (200, 400), so a clone found at 260 got there from the skill's numbers
    // and not from the root it copies.
    skill = host->start_skill("skill/blocks", 0, 1, 1, 260, 250, 600, 250, 0.8);
  }
};

TEST(FigureBlocks, SpeedLinesOnAHeroRoot) {
  Stage s(1);
  ref::RefHost& h = *s.host;
  const ObjId lines = g_made.lines;
  EXPECT_EQ(h.info(lines).kind, "animation");
  EXPECT_EQ(h.info(lines).content, std::vector<std::string>{"bettle_14"});
  h.advance_to(0);
  EXPECT_EQ(h.info(lines).parent, h.fighter_root(0));
  // posx, posy and life were passed by launch; the scale of 1.5 and the layer 4 were not, so they
  // come from the block itself.
  const std::pair<const char*, double> params[] = {{"posx", 0},     {"posy", -120}, {"scalex", 1.5},
                                                   {"scaley", 1.5}, {"life", 1000}, {"layer", 4}};
  for (const auto& [name, value] : params) EXPECT_EQ(h.param(lines, name), value) << name;
  // The life is half open: with start 0 and life 1000 the lines are there at 999 and gone at 1000.
  h.advance_to(999);
  EXPECT_TRUE(h.present(lines));
  h.advance_to(1000);
  EXPECT_FALSE(h.present(lines)) << "its life ends it";
}

TEST(FigureBlocks, AfterImageAtLaunchOnTheCastersRoot) {
  Stage s(1);
  ref::RefHost& h = *s.host;
  const ObjId image = g_made.image;
  const ObjId body = h.fighter_body(0);
  EXPECT_EQ(h.info(image).content, h.info(body).content);
  // The hero script leaves its body at visible 0, and a copy would take that over, so the image
  // needs its own visible value. This is read before the clock moves.
  EXPECT_EQ(h.param(image, "visible"), 1) << "shown although the body is hidden";
  h.advance_to(0);
  EXPECT_EQ(h.info(image).parent, h.fighter_root(0));
  EXPECT_EQ(h.param(image, "layer"), 2);
  EXPECT_DOUBLE_EQ(h.param(image, "alpha"), 0.4);
  // Halfway through 300 ms both tracks are at their middle: alpha falls from 0.4 to 0, giving 0.2,
  // and the scale grows from 1 to 1.4, giving 1.2.
  h.advance_to(150);
  EXPECT_DOUBLE_EQ(h.param(image, "alpha"), 0.2);
  EXPECT_DOUBLE_EQ(h.param(image, "scalex"), 1.2);
  h.advance_to(300);
  EXPECT_DOUBLE_EQ(h.param(image, "alpha"), 0.0);
  EXPECT_DOUBLE_EQ(h.param(image, "scaley"), 1.4);
  EXPECT_EQ(h.param(body, "scalex"), 1) << "the body itself is not driven";
}

TEST(FigureBlocks, CloneTrioOfTheHeroRootOnTheStage) {
  for (const int D : {1, -1}) {
    const std::string label = D > 0 ? "facing +x" : "facing -x";
    // A new Stage for each side runs launch again and refills g_made, so the reference to the
    // clones below must be read after this line.
    Stage s(D);
    ref::RefHost& h = *s.host;
    const auto& clones = g_made.clones;
    // The clones are attached at 2, not at 0, as the call-order test also shows. At that moment
    // the three still lie on top of each other at the start point.
    h.advance_to(2);
    for (std::size_t i = 0; i < 3; ++i) {
      const ObjId c = clones[i];
      EXPECT_EQ(h.info(c).parent, h.stage_root()) << label << " clone " << i;
      EXPECT_EQ(h.param(c, "layer"), i == 2 ? 4 : 0) << label << " clone " << i;
      EXPECT_DOUBLE_EQ(h.param(c, "scalex"), 0.8) << label << " clone " << i;
      EXPECT_DOUBLE_EQ(h.param(c, "scaley"), 0.8) << label << " clone " << i;
      EXPECT_EQ(h.param(c, "abs"), 1) << label << " clone " << i;
      EXPECT_DOUBLE_EQ(h.param(c, "posx"), 260) << label << " clone " << i;
      EXPECT_DOUBLE_EQ(h.param(c, "posy"), 250) << label << " clone " << i;
      EXPECT_FALSE(h.children(c).empty()) << label << " clone " << i << " carries the root's children";
    }
    h.advance_to(302);
    // The x offsets turn with the side and the y offsets do not. For D = 1 the clones rest at x
    // 364, 324 and 194; for D = -1 at 156, 196 and 326.
    const double rest[3][2] = {{260 + 104.0 * D, 265}, {260 + 64.0 * D, 250}, {260 - 66.0 * D, 265}};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(h.param(clones[i], "posx"), rest[i][0]) << label << " clone " << i;
      EXPECT_DOUBLE_EQ(h.param(clones[i], "posy"), rest[i][1]) << label << " clone " << i;
    }
    // By now the clones are back at the start x and hidden through "visible", yet still present:
    // hiding does not remove them.
    h.advance_to(3002);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(h.param(clones[i], "posx"), 260) << label << " clone " << i;
      EXPECT_EQ(h.param(clones[i], "visible"), 0) << label << " clone " << i;
      EXPECT_TRUE(h.present(clones[i])) << label << " clone " << i;
    }
    EXPECT_EQ(h.param(h.fighter_root(0), "posx"), 200) << label << ": the hero root is not moved";
  }
}

TEST(FigureBlocks, EachCloneIsMadeShownSetUpAttachedThenBound) {
  Stage s(1);
  std::vector<std::string> order;
  for (const nlohmann::json& j : test::calls_of(*s.host, s.skill)) {
    const std::string fn = j["fn"];
    const auto& a = j["args"];
    bool is_clone = false;
    // The call record writes an object as "obj" and its index. The size must be tested before
    // a[0], since a call without arguments has no first element to read.
    for (ObjId c : g_made.clones) is_clone = is_clone || (a.size() > 0 && a[0] == "obj" + std::to_string(c.index));
    // The after-image is made with the same clone call, so it is told apart by the id returned and
    // left out.
    if (fn == "api_scene_obj_clone" && j["ret"] != "obj" + std::to_string(g_made.image.index)) {
      order.push_back("clone");
    } else if (fn == "api_scene_obj_set_param" && is_clone) {
      order.push_back(a[1].get<std::string>());
    } else if (fn == "api_obj_addto_obj" && a[0] == 2) {
      order.push_back("attach");
    } else if (fn == "api_obj_bind_auto" && a[0] == 2) {
      order.push_back("bind");
    }
  }
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) {
    // Seven steps for one clone, completed before the next clone begins, 21 in all. "visible"
    // comes from the block and the next three from launch's set-up callback; attaching after them
    // means a clone joins the stage fully set up.
    for (const char* step : {"clone", "visible", "scalex", "abs", "scaley", "attach", "bind"}) expected.push_back(step);
  }
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace bfx
