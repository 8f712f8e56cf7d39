// First checks of the reference host core with a script made for the test.
#include <gtest/gtest.h>

#include "blocks/track.h"
#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"

namespace bfx {
namespace {

// launch is a plain function without captures, so the object's id reaches the test through this
// global.
ObjId g_img;

void launch(UserData ud, double, double, double, double, double) {
  api_post_msg(ud, 0, "begin");
  const ObjId root = api_my_skill_root(ud);
  g_img = api_scene_obj_create(ud, "image");
  api_scene_image_init(ud, g_img, "redcircle", -1);
  // Life counts from the attachment, not from the creation: attached at 100, the image is gone at
  // 100 + 300 = 400.
  api_scene_obj_set_param(ud, g_img, "life", 300);
  api_obj_addto_obj(ud, 100, g_img, root, 2);
  // The track runs even though the image is not attached until 100. At 50 a quarter of the 200 ms
  // has passed, so alpha is 0.75.
  bind_track(ud, 0, g_img, {"alpha"}, {{0, 1, {1}}, {200, 1, {0}}});
  api_post_msg(ud, 500, "end");
}

const SkillScript test_skill{.obj_launch = launch};

TEST(HostSmoke, AttachLifeTrackMessages) {
  Registry reg;
  reg.add("skill/test", test_skill);
  ref::RefHost host(reg, ref::Catalogue::builtin());
  const InstanceId inst = host.start_skill("skill/test", -1, -1, 1, 0, 0, 0, 0, 1);
  ASSERT_NE(inst, 0u);
  host.advance_to(50);
  EXPECT_FALSE(host.present(g_img));
  EXPECT_DOUBLE_EQ(host.param(g_img, "alpha"), 0.75);
  host.advance_to(100);
  EXPECT_TRUE(host.present(g_img));
  host.advance_to(399);
  EXPECT_TRUE(host.present(g_img));
  EXPECT_DOUBLE_EQ(host.param(g_img, "alpha"), 0.0);
  host.advance_to(400);
  EXPECT_FALSE(host.present(g_img));
  // The action opened by "begin" stays open until "end" is delivered at 500, although the image is
  // already gone.
  EXPECT_EQ(host.open_actions(), 1);
  EXPECT_EQ(host.run_until_quiet(10000), 500);
  EXPECT_EQ(host.open_actions(), 0);
  EXPECT_TRUE(host.diagnostics().empty());
  EXPECT_FALSE(host.trace().empty());
}

}  // namespace
}  // namespace bfx
