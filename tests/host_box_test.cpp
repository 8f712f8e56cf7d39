// The drawn box of an object in stage coordinates: the unscaled content box
// placed by its anchor at the position, scale and roll about the pivot,
// "mirror" flipping the content inside its own box, a mirrored parent
// flipping its subtree about its own position, "abs", and an "imageex" drawn
// from its anchor for "length" pixels in its facing direction. Each case is
// drawn with mirror 0 and mirror 1 (bool side S = 0 and S = 1).
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

using Params = std::vector<std::pair<const char*, double>>;

struct Node {
  const char* kind;     // "image", "imageex" or "animation"
  const char* content;  // "box" 40x20, "bar" 16x8, "burst" 100x100 with its origin at (50, 50)
  Params params;
};

struct BoxCase {
  std::string name;
  std::vector<Node> chain;  // from the stage root's child down to the object measured
  ref::Box want;
  bool mirrored;            // drawn mirrored
};

ObjId build(UserData ud, const Node& n, ObjId parent, int side) {
  const ObjId obj = api_scene_obj_create(ud, n.kind);
  const std::string_view kind = n.kind;
  if (kind == "image") api_scene_image_init(ud, obj, n.content, -1);
  if (kind == "imageex") api_scene_imageex_init(ud, obj, n.content, -1, 0, 1);
  if (kind == "animation") api_scene_animation_init(ud, obj, n.content, -1, 1);
  for (const auto& [name, value] : n.params) {
    const bool flag = std::string_view(name) == "mirror";
    api_scene_obj_set_param(ud, obj, name, flag && value < 0 ? side : value);
  }
  api_obj_addto_obj(ud, -1, obj, parent, 0);
  return obj;
}

// "mirror" given as -1 in a case stands for S.
constexpr double S = -1;

void check(const std::vector<BoxCase>& cases, int side) {
  for (const BoxCase& c : cases) {
    Probe probe;
    ObjId last;
    probe.launch("skill/p", [&](UserData ud) {
      ObjId parent = api_mgr_root(ud);
      for (const Node& n : c.chain) parent = build(ud, n, parent, side);
      last = parent;
    });
    const ref::Box b = probe.host().box(last);
    const std::string name = c.name + " (S = " + std::to_string(side) + ")";
    EXPECT_NEAR(b.left, c.want.left, 1e-9) << name << ": left";
    EXPECT_NEAR(b.top, c.want.top, 1e-9) << name << ": top";
    EXPECT_NEAR(b.right, c.want.right, 1e-9) << name << ": right";
    EXPECT_NEAR(b.bottom, c.want.bottom, 1e-9) << name << ": bottom";
    EXPECT_EQ(probe.host().drawn_mirrored(last), c.mirrored) << name << ": drawn mirrored";
    EXPECT_TRUE(probe.host().diagnostics().empty()) << name;
  }
}

// Cases whose box is the same for S = 0 and S = 1: the object's own mirror
// flips its content inside its box.
TEST(HostBox, AnObjectsOwnMirrorDoesNotMoveItsBox) {
  for (int side : {0, 1}) {
    const bool m = side == 1;
    check({
              {"at its position", {{"image", "box", {{"posx", 100}, {"posy", 50}, {"mirror", S}}}},
               {100, 50, 140, 70}, m},
              {"placed by its anchor",
               {{"image", "box", {{"posx", 100}, {"posy", 50}, {"gravityx", 20}, {"gravityy", 10}, {"mirror", S}}}},
               {80, 40, 120, 60}, m},
              {"scaled about a pivot at its centre",
               {{"image", "box", {{"posx", 100}, {"posy", 50}, {"centerx", 20}, {"centery", 10},
                                  {"scalex", 2}, {"scaley", 2}, {"mirror", S}}}},
               {80, 40, 160, 80}, m},
              {"scaled about its top-left corner",
               {{"image", "box", {{"posx", 100}, {"posy", 50}, {"scalex", 2}, {"scaley", 3}, {"mirror", S}}}},
               {100, 50, 180, 110}, m},
              {"rolled 90 degrees about its centre",
               {{"image", "box", {{"posx", 100}, {"posy", 50}, {"centerx", 20}, {"centery", 10},
                                  {"roll", 90}, {"mirror", S}}}},
               {110, 40, 130, 80}, m},
              {"rolled and scaled about its centre",
               {{"image", "box", {{"posx", 100}, {"posy", 50}, {"centerx", 20}, {"centery", 10},
                                  {"roll", 90}, {"scalex", 2}, {"scaley", 2}, {"mirror", S}}}},
               {100, 20, 140, 100}, m},
              {"anchored, rolled 180 degrees about its anchor",
               {{"image", "box", {{"posx", 100}, {"posy", 50}, {"gravityx", 40}, {"gravityy", 20},
                                  {"centerx", 40}, {"centery", 20}, {"roll", 180}, {"mirror", S}}}},
               {100, 50, 140, 70}, m},
              {"an animation placed by its origin",
               {{"animation", "burst", {{"posx", 200}, {"posy", 200}, {"mirror", S}}}},
               {150, 150, 250, 250}, m},
              {"an animation's anchor counts from its origin",
               {{"animation", "burst", {{"posx", 200}, {"posy", 200}, {"gravityx", -50}, {"mirror", S}}}},
               {200, 150, 300, 250}, m},
          },
          side);
  }
}

// A mirrored parent flips its subtree about its own position.
TEST(HostBox, AMirroredParentFlipsItsSubtreeAboutItsPosition) {
  const Node parent0{"image", "box", {{"posx", 300}, {"posy", 200}}};
  const Node parent_s{"image", "box", {{"posx", 300}, {"posy", 200}, {"gravityx", 20}, {"mirror", S}}};
  const Node child{"image", "box", {{"posx", 100}, {"posy", 50}}};
  const Node mirrored_child{"image", "box", {{"posx", 100}, {"posy", 50}, {"mirror", S}}};
  const Node abs_child{"image", "box", {{"posx", 100}, {"posy", 50}, {"abs", 1}}};
  check({{"child of an unmirrored parent", {parent0, child}, {400, 250, 440, 270}, false},
         {"child of a parent at S = 0", {parent_s, child}, {400, 250, 440, 270}, false}},
        0);
  check({{"child of a mirrored parent", {parent_s, child}, {160, 250, 200, 270}, true},
         {"mirrored child of a mirrored parent", {parent_s, mirrored_child}, {160, 250, 200, 270}, false},
         {"grandchild of a mirrored parent",
          {parent_s, {"image", "box", {{"posx", 100}}}, {"image", "box", {{"posx", 10}, {"posy", 5}}}},
          {150, 205, 190, 225}, true},
         {"an abs child is in stage coordinates", {parent_s, abs_child}, {100, 50, 140, 70}, false}},
        1);
}

TEST(HostBox, AbsPutsThePositionInStageCoordinates) {
  const Node parent{"image", "box", {{"posx", 300}, {"posy", 200}, {"scalex", 2}, {"roll", 30}}};
  check({{"abs 1", {parent, {"image", "box", {{"posx", 100}, {"posy", 50}, {"abs", 1}}}}, {100, 50, 140, 70}, false},
         {"abs -1 counts as abs", {parent, {"image", "box", {{"posx", 100}, {"posy", 50}, {"abs", -1}}}},
          {100, 50, 140, 70}, false},
         {"under an abs parent",
          {{"image", "box", {{"posx", 300}, {"posy", 200}}},
           {"image", "box", {{"posx", 100}, {"posy", 50}, {"abs", 1}}},
           {"image", "box", {{"posx", 10}, {"posy", 10}}}},
          {110, 60, 150, 80}, false}},
        0);
}

// An "imageex" is drawn from its anchor for "length" pixels in its facing
// direction, towards -x when mirrored, its height that of its image.
TEST(HostBox, AnImageexIsDrawnFromItsAnchorForItsLength) {
  const Params bar{{"posx", 200}, {"posy", 100}, {"gravityy", 4}, {"length", 100}, {"mirror", S}};
  check({{"facing +x", {{"imageex", "bar", bar}}, {200, 96, 300, 104}, false},
         {"a negative length draws nothing", {{"imageex", "bar", {{"posx", 200}, {"length", -30}}}},
          {200, 0, 200, 8}, false},
         {"facing +x under a mirrored parent",
          {{"image", "box", {{"posx", 400}, {"mirror", 1}}}, {"imageex", "bar", {{"length", 50}}}},
          {350, 0, 400, 8}, true}},
        0);
  check({{"facing -x", {{"imageex", "bar", bar}}, {100, 96, 200, 104}, true},
         {"scaled along its length",
          {{"imageex", "bar", {{"posx", 200}, {"length", 100}, {"scalex", 0.5}, {"mirror", S}}}},
          {150, 0, 200, 8}, true}},
        1);
}

// The default figure of a fighter facing -x is drawn mirrored by the host.
TEST(HostBox, AFighterFacingMinusXIsDrawnMirrored) {
  for (int side : {+1, -1}) {
    Probe probe;
    probe.actor("hero/p", {{"obj_init", [](UserData ud) {
                              const ObjId body = api_scene_obj_create(ud, "smart_obj");
                              api_scene_smart_obj_default_init(ud, body);
                              api_scene_obj_set_name(ud, body, "body");
                              api_obj_addto_obj(ud, -1, body, api_my_root(ud), 2);
                            }}});
    ref::FighterSetup setup;
    setup.actor_key = "hero/p";
    setup.figure_set = "probe_fig";
    setup.x = 300;
    setup.y = 400;
    setup.side = side;
    probe.host().add_fighter(setup);
    const ObjId body = probe.host().fighter_body(0);
    const ref::Box b = probe.host().box(body);
    EXPECT_EQ(probe.host().drawn_mirrored(body), side < 0) << "side " << side;
    EXPECT_DOUBLE_EQ(probe.p(body, "mirror"), 0) << "side " << side;
    EXPECT_DOUBLE_EQ(b.left, 260) << "side " << side;
    EXPECT_DOUBLE_EQ(b.right, 340) << "side " << side;
    EXPECT_DOUBLE_EQ(b.top, 280) << "side " << side;
    EXPECT_DOUBLE_EQ(b.bottom, 400) << "side " << side;
  }
}

}  // namespace
}  // namespace bfx
