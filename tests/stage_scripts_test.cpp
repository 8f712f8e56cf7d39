// The stage scripts on the reference host: one object per call on the stage
// root, backdrops fitted to the screen, particle layers that never stop.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/scripts/registration.h"
#include "tests/effect_calls.h"
#include "tests/support.h"

namespace bfx::test {
namespace {

// Used for scale factors and box edges, which come from divisions and products; values set as
// constants are compared exactly.
constexpr double eps = 1e-9;

// One expected stage script. The flag decides which kind of object is expected and whether it
// emits, so a row needs no separate field for either.
struct Stage {
  std::string key;
  bool backdrop;         // otherwise a particle layer
  std::string resource;  // image key or emitter file
  int layer;
};

// Resources are written out per row because they do not follow from the key: scene/fb_006 shows
// UI_bg_battle_09 and scene/fb_011_bg plays fb17_bg.xml. The "scene/" rows are also compared with
// the registry below, so adding or removing such a script means changing this table as well.
const std::vector<Stage> stages = {
    {"background", true, "UI_bg_battle", 2},
    {"bg_lizi", false, "partical/par_xingxing.xml", 0},
    {"front_lizi", false, "partical/par_front.xml", 0},
    {"scene/fb_001", true, "UI_bg_battle_01", 2},
    {"scene/fb_001_bg", false, "partical/fb1_bg.xml", 4},
    {"scene/fb_002", true, "UI_bg_battle_02", 2},
    {"scene/fb_003", true, "UI_bg_battle_03", 2},
    {"scene/fb_003_bg", false, "partical/fb3_bg.xml", 4},
    {"scene/fb_004_bg", false, "partical/fb4_bg.xml", 4},
    {"scene/fb_006", true, "UI_bg_battle_09", 2},
    {"scene/fb_006_bg", false, "partical/fb6_bg.xml", 4},
    {"scene/fb_007", true, "UI_bg_battle_05", 2},
    {"scene/fb_007_bg", false, "partical/fb7_bg.xml", 4},
    {"scene/fb_008", true, "UI_bg_battle_06", 2},
    {"scene/fb_008_bg", false, "partical/fb8_bg.xml", 4},
    {"scene/fb_009_bg", false, "partical/fb9_bg.xml", 4},
    {"scene/fb_010", true, "UI_bg_battle_07", 2},
    {"scene/fb_010_bg", false, "partical/fb10_bg.xml", 4},
    {"scene/fb_011", true, "UI_bg_battle_04", 2},
    {"scene/fb_011_bg", false, "partical/fb17_bg.xml", 4},
    {"scene/fb_012", true, "UI_bg_battle_08", 2},
    {"scene/fb_012_bg", false, "partical/fb12_bg.xml", 4},
    {"scene/fb_013", true, "UI_bg_battle_10", 2},
    {"scene/fb_013_bg", false, "partical/fb13_bg.xml", 4},
    {"scene/fb_014", true, "UI_bg_battle_11", 2},
    {"scene/fb_014_bg", false, "partical/fb14_bg.xml", 4},
    {"scene/fb_015", true, "UI_bg_battle_12", 2},
    {"scene/fb_015_bg", false, "partical/fb15_bg.xml", 4},
    {"scene/fb_016", true, "UI_bg_battle_13", 2},
    {"scene/fb_016_bg", false, "partical/fb16_bg.xml", 4},
};

TEST(StageScripts, OneObjectOnTheStageRootPerScript) {
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.key);
    // A fresh world per row keeps one script's objects, messages and diagnostics out of the next
    // row's checks.
    World w;
    const InstanceId inst = w.stage(s.key);
    // An id of 0 means that no script was started, as the unregistered keys further down show. A
    // failed ASSERT leaves the whole test, so the remaining rows are then not tried.
    ASSERT_NE(inst, 0u);
    w.at(0);
    const auto objects = w.created_by(inst);
    ASSERT_EQ(objects.size(), 1u);
    const ObjId obj = objects[0];
    const auto info = w.host().info(obj);
    EXPECT_EQ(info.kind, s.backdrop ? "image" : "partical");
    EXPECT_EQ(info.content, std::vector<std::string>{s.resource});
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.parent, w.host().stage_root());
    EXPECT_EQ(info.attached_at, 0);
    EXPECT_EQ(w.p(obj, "layer"), s.layer);
    EXPECT_EQ(w.p(obj, "posx"), 0);
    EXPECT_EQ(w.p(obj, "posy"), 0);
    EXPECT_EQ(w.p(obj, "life"), -1);
    EXPECT_TRUE(w.host().shown(obj));
    // Particle layers emit from time 0; an image does not emit at all, so the flag is simply
    // inverted.
    EXPECT_EQ(w.host().emitting(obj), !s.backdrop);
    // It stays, unchanged, and a particle layer never stops; "begin" only.
    w.at(600000);
    // Ten minutes on, far longer than the skills' few seconds, the object must still be there, and
    // the script must not have posted an "end" that would close it.
    EXPECT_TRUE(w.host().present(obj));
    EXPECT_EQ(w.host().emitting(obj), !s.backdrop);
    EXPECT_EQ(timeline(w.delivered_from(inst)), std::vector<std::string>{"begin@0"});
    // The object hangs on the stage root, and the instance has no root of its own: the id is the
    // empty one.
    EXPECT_TRUE(w.host().instance(inst).root == ObjId{});
    // Only complaints raised by this instance count; each one fails the row with the call that
    // caused it.
    for (const auto& d : w.host().diagnostics()) {
      if (d.inst == inst) ADD_FAILURE() << d.call << ": " << d.text;
    }
  }
}

// Exactly the keys above are stage scripts: the stages without a backdrop
// or a particle layer, and stage 005, have no script.
TEST(StageScripts, ExactlyTheListedKeysAreRegistered) {
  std::vector<std::string> listed;
  for (const Stage& s : stages) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It leaves out "background", "bg_lizi" and "front_lizi" here, just as the filter below
    // leaves out the skills and other scripts.
    if (s.key.rfind("scene/", 0) == 0) listed.push_back(s.key);
  }
  std::vector<std::string> registered;
  for (const std::string& key : builtin_scripts().keys()) {
    if (key.rfind("scene/", 0) == 0) registered.push_back(key);
  }
  // Sorting both sides makes the comparison independent of table and registry order, while a
  // missing, extra or repeated key still shows.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(registered, listed);
  World w;
  for (const char* key : {"scene/fb_002_bg", "scene/fb_004", "scene/fb_005", "scene/fb_005_bg", "scene/fb_009",
                          "scene/fb_017", "scene/fb_017_bg"}) {
    // A missing script is an ordinary outcome for the caller: the call returns 0 instead of
    // starting something else in its place.
    EXPECT_EQ(w.stage(key), 0u) << key;
  }
}

// The backdrop fits each axis to the screen by itself; an axis whose image
// size is 0 keeps the factor 1.0.
TEST(StageScripts, BackdropFitsTheScreen) {
  struct Case {
    double image_w;
    double image_h;
    double scalex;
    double scaley;
  };
  // Each factor is the screen size over the image size: 800 / 640 = 1.25 and 480 / 480 = 1 in the
  // second row. In the third the width is 0, so "scalex" stays 1.0 while "scaley" is still 480 /
  // 240 = 2; one unknown size must not spoil the other axis.
  const std::vector<Case> cases = {
      {400, 240, 2, 2},
      {640, 480, 1.25, 1},
      {0, 240, 1.0, 2},
      {400, 0, 2, 1.0},
      {0, 0, 1.0, 1.0},
  };
  for (const std::string key : {"background", "scene/fb_006"}) {
    const std::string image = key == "background" ? "UI_bg_battle" : "UI_bg_battle_09";
    for (const Case& c : cases) {
      SCOPED_TRACE(key + " " + std::to_string(c.image_w) + " x " + std::to_string(c.image_h));
      WorldOptions o;
      o.screen_w = 800;
      o.screen_h = 480;
      // The image's size comes from this catalogue entry, so its key has to be the very image the
      // script shows; hence the choice by script key above.
      o.catalogue = {{"images", {{image, {{"w", c.image_w}, {"h", c.image_h}}}}}};
      World w(o);
      const InstanceId inst = w.stage(key);
      w.at(0);
      const ObjId obj = w.created_by(inst).at(0);
      EXPECT_NEAR(w.p(obj, "scalex"), c.scalex, eps);
      EXPECT_NEAR(w.p(obj, "scaley"), c.scaley, eps);
      EXPECT_EQ(w.p(obj, "visible"), 1);
      EXPECT_EQ(w.p(obj, "layer"), 2);
      EXPECT_TRUE(w.host().shown(obj));
      // The factors are set as worked out, never as a division by 0.
      for (const auto& d : w.host().diagnostics()) {
        if (d.inst == inst) ADD_FAILURE() << d.call << ": " << d.text;
      }
      // With a size of 0 the image cannot cover the screen at any factor, so the box is checked
      // only when both sizes are known. There 400 x 240 at factor 2 gives 800 x 480.
      if (c.image_w != 0 && c.image_h != 0) {
        const ref::Box box = w.host().box(obj);
        EXPECT_NEAR(box.left, 0, eps);
        EXPECT_NEAR(box.top, 0, eps);
        EXPECT_NEAR(box.right, 800, eps);
        EXPECT_NEAR(box.bottom, 480, eps);
      }
    }
  }
}

// Fixes the order of the calls, not just their result. The size is asked for after the image has
// been set, the factors follow the four size queries, and attaching comes last, so the object
// enters the stage complete. The factors of 2 come from a 400 x 240 image on the default screen.
TEST(StageScripts, BackdropCallOrder) {
  WorldOptions o;
  o.catalogue = {{"images", {{"UI_bg_battle_01", {{"w", 400}, {"h", 240}}}}}};
  World w(o);
  const InstanceId inst = w.stage("scene/fb_001");
  const ObjId obj = w.created_by(inst).at(0);
  EXPECT_EQ(host_calls(w.host(), inst, {{w.host().stage_root(), "stage"}, {obj, "bg"}}),
            (std::vector<std::string>{
                "api_post_msg 0 begin",
                "api_mgr_root",
                "api_scene_obj_create image",
                "api_scene_image_init bg UI_bg_battle_01 -1",
                "api_scene_obj_set_param bg posx 0",
                "api_scene_obj_set_param bg posy 0",
                "api_scene_obj_get_width bg",
                "api_scene_obj_get_height bg",
                "api_get_scr_w",
                "api_get_scr_h",
                "api_scene_obj_set_param bg scalex 2",
                "api_scene_obj_set_param bg scaley 2",
                "api_scene_obj_set_param bg visible 1",
                "api_obj_addto_obj 0 bg stage 2",
            }));
}

// A particle layer asks for no sizes and sets no scale, unlike a backdrop. One row stands for
// layer 0 and one for layer 4; apart from file and layer the calls are the same.
TEST(StageScripts, ParticleLayerCallOrder) {
  struct Case {
    std::string key;
    std::string file;
    int layer;
  };
  const std::vector<Case> cases = {{"bg_lizi", "partical/par_xingxing.xml", 0},
                                   {"scene/fb_011_bg", "partical/fb17_bg.xml", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    World w;
    const InstanceId inst = w.stage(c.key);
    const ObjId obj = w.created_by(inst).at(0);
    EXPECT_EQ(host_calls(w.host(), inst, {{w.host().stage_root(), "stage"}, {obj, "p"}}),
              (std::vector<std::string>{
                  "api_post_msg 0 begin",
                  "api_mgr_root",
                  "api_scene_obj_create partical",
                  "api_scene_partical_init p " + c.file,
                  "api_scene_obj_set_param p posx 0",
                  "api_scene_obj_set_param p posy 0",
                  "api_obj_addto_obj 0 p stage " + std::to_string(c.layer),
              }));
  }
}

// The values given to obj_creat change nothing: started as an effect with
// a point, scale, mirror flag and colour, a backdrop is the same object.
TEST(StageScripts, ObjCreatValuesAreIgnored) {
  // Two worlds, so that the two backdrops cannot affect each other and differ in nothing but how
  // they were started.
  World plain;
  World given;
  const ObjId a = plain.created_by(plain.stage("background")).at(0);
  const ObjId b = given.created_by(given.effect("background", 300, 200, 0.5, 1, 0.2, 0.3, 0.4)).at(0);
  plain.at(0);
  given.at(0);
  // The list includes what the given values would change if they were used, such as "posx" by 300,
  // "scalex" by 0.5 or "color_r" by 0.2.
  for (const char* param : {"posx", "posy", "scalex", "scaley", "visible", "mirror", "color_r", "layer"}) {
    EXPECT_EQ(plain.p(a, param), given.p(b, param)) << param;
  }
  EXPECT_EQ(given.host().info(b).parent, given.host().stage_root());
}

// Starting the same script twice does not replace or reuse the first object: the ids differ and
// both layers go on emitting.
TEST(StageScripts, EachCallAddsAnObject) {
  World w;
  const InstanceId first = w.stage("bg_lizi");
  const InstanceId second = w.stage("bg_lizi");
  w.at(0);
  const auto a = w.created_by(first);
  const auto b = w.created_by(second);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a[0], b[0]);
  EXPECT_TRUE(w.host().emitting(a[0]));
  EXPECT_TRUE(w.host().emitting(b[0]));
}

// Layer-0 particle layers behind the backdrop, scene particle layers in
// front; within a layer the later attachment in front.
TEST(StageScripts, DrawOrderOnTheStageRoot) {
  World w;
  std::vector<ObjId> made;
  // The order of the calls is mixed on purpose for the check: scene/fb_001_bg is attached first
  // yet must be drawn last, so attachment order alone would fail. The pairs sharing layers 0 and 2
  // then show the order within a layer.
  for (const char* key : {"scene/fb_001_bg", "background", "bg_lizi", "scene/fb_001", "front_lizi"}) {
    made.push_back(w.created_by(w.stage(key)).at(0));
  }
  w.at(0);
  const std::vector<ObjId> drawn = w.drawn(made);
  // bg_lizi, front_lizi (layer 0); background, scene/fb_001 (2); scene/fb_001_bg (4).
  EXPECT_EQ(drawn, (std::vector<ObjId>{made[2], made[4], made[1], made[3], made[0]}));
}

}  // namespace
}  // namespace bfx::test
