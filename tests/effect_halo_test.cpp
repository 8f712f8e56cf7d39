// The halo family on the reference host: images, root settings, track values
// at named times, lives, draw order, messages and the call order.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/effect_calls.h"
#include "tests/support.h"

namespace bfx::test {
namespace {

constexpr double eps = 1e-9;

struct Member {
  std::string key;
  std::vector<std::string> images;  // first circle, second circle, pulse, ring
  double e1;                        // end scales of the two circles
  double e2;
  bool mirror;  // the root takes the mirror flag
  bool layer0;  // the root is put on layer 0
  double lift;  // how far above the effect point the root sits
};

const std::vector<Member> members = {
    {"halo", {"redcircle", "redcircle", "halo_r", "fenrak_4"}, 4, 5, true, false, 0},
    {"halo2", {"redcircle", "redcircle", "halo_b", "halo_b"}, 4, 5, true, false, 0},
    {"halo2hit", {"redcircle", "redcircle", "halo_b", "halo_r"}, 10, 12, false, false, 0},
    {"halo2hit_zi", {"pinkcircle3", "pinkcircle3", "boom2", "pohuaiguangxian1"}, 10, 12, false, false, 0},
    {"halo2hitd", {"redcircle", "redcircle", "halo_b", "halo_r"}, 10, 12, false, true, 0},
    {"halo3", {"greencircle_2", "greencircle_2", "green5", "green5"}, 4, 5, true, false, 0},
    {"halo4", {"redcircle", "redcircle", "halo_b", "pohuaiguangxian1"}, 4, 5, true, false, 0},
    {"halo_b", {"halo_b3", "halo_b4", "halo_b2", "halo_b1"}, 5, 6, false, false, 0},
    {"halo_g", {"greencircle_2", "greencircle_2", "halo_g", "halo_g"}, 10, 12, false, false, 0},
    {"halo_l", {"halo_g", "halo_g", "halo_g", "halo_g"}, 5, 6, false, false, 0},
    {"halo_r", {"redcircle_2", "redcircle_2", "halo_r2", "halo_r2"}, 10, 12, false, false, 0},
    {"halo_rd", {"redcircle_2", "redcircle_2", "halo_r2", "halo_r2"}, 10, 12, false, true, 0},
    {"test_effect", {"redcircle", "redcircle", "halo_r"}, 9, 13, true, false, 100},
};

// The members' images, names, lives, attachment and root, started with the
// mirror flag 1 and a colour that no halo reads.
TEST(HaloFamily, ImagesAndRootPerMember) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 200, 1, 1, 0.2, 0.4, 0.6);
    ASSERT_NE(inst, 0u);
    const ObjId root = w.host().instance(inst).root;
    w.at(1);
    const auto images = w.created_by(inst);
    ASSERT_EQ(images.size(), m.images.size());
    EXPECT_EQ(w.host().children(root), images);
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(i);
      const auto info = w.host().info(images[i]);
      EXPECT_EQ(info.kind, "image");
      EXPECT_EQ(info.content, std::vector<std::string>{m.images[i]});
      EXPECT_EQ(info.name, i == 0 ? "body" : "body1");
      EXPECT_EQ(info.parent, root);
      EXPECT_EQ(info.attached_at, 1);
      EXPECT_EQ(w.p(images[i], "layer"), 2);
      EXPECT_EQ(w.p(images[i], "life"), i < 2 ? 500 : 2500);
      EXPECT_EQ(w.p(images[i], "posx"), 0);
      EXPECT_EQ(w.p(images[i], "posy"), 0);
      for (const char* colour : {"color_r", "color_g", "color_b"}) EXPECT_EQ(w.p(images[i], colour), 1) << colour;
      EXPECT_EQ(w.host().drawn_mirrored(images[i]), m.mirror);
    }
    // What the member sets on its root, in order.
    std::vector<std::string> expected = {"api_scene_obj_set_param root posx 300",
                                         m.lift != 0 ? "api_scene_obj_set_param root posy 100"
                                                     : "api_scene_obj_set_param root posy 200"};
    if (m.mirror) expected.push_back("api_scene_obj_set_param root mirror 1");
    if (m.layer0) expected.push_back("api_scene_obj_set_param root layer 0");
    std::vector<std::string> on_root;
    for (const auto& call : host_calls(w.host(), inst, {{root, "root"}}, {"api_scene_obj_set_param"})) {
      if (call.rfind("api_scene_obj_set_param root ", 0) == 0) on_root.push_back(call);
    }
    EXPECT_EQ(on_root, expected);
    if (m.layer0) {
      EXPECT_EQ(w.p(root, "layer"), 0);
    }
  }
}

TEST(HaloFamily, MirrorFlagZeroLeavesEveryMemberUnflipped) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 200, 1, 0);
    w.at(1);
    for (ObjId image : w.created_by(inst)) EXPECT_FALSE(w.host().drawn_mirrored(image));
  }
}

// Every image is centred on the effect point: centre and gravity at half its
// own content size; an image without content gets 0.
TEST(HaloFamily, CentreAndGravityAreHalfTheImageSize) {
  WorldOptions o;
  o.catalogue = {{"images", {{"halo_r", {{"w", 100}, {"h", 60}}}, {"redcircle", {{"w", 0}, {"h", 0}}}}}};
  World w(o);
  const InstanceId inst = w.effect("halo2hit", 300, 200);
  const auto images = w.created_by(inst);
  ASSERT_EQ(images.size(), 4u);
  const std::array<std::array<double, 2>, 4> half{{{0, 0}, {0, 0}, {64, 64}, {50, 30}}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.p(images[i], "centerx"), half[i][0]);
    EXPECT_EQ(w.p(images[i], "gravityx"), half[i][0]);
    EXPECT_EQ(w.p(images[i], "centery"), half[i][1]);
    EXPECT_EQ(w.p(images[i], "gravityy"), half[i][1]);
  }
  w.at(2600);
  EXPECT_EQ(timeline(w.posted_by(inst)), (std::vector<std::string>{"begin@0", "end@0"}));
}

// Values of ("scaley", "scalex", "alpha") at named times, effect scale 1.
struct Sample {
  std::string key;
  int image;  // 0 first circle, 1 second circle, 2 pulse, 3 ring
  int t;
  double scaley;
  double scalex;
  double alpha;
};

const std::vector<Sample> samples = {
    // halo2hit
    {"halo2hit", 0, 0, 0.1, 0.1, 1},
    {"halo2hit", 0, 250, 5.05, 5.05, 0.5},
    {"halo2hit", 0, 500, 10, 10, 0},
    {"halo2hit", 1, 200, 6.25, 6.25, 0.5},
    {"halo2hit", 1, 400, 12, 12, 0},
    {"halo2hit", 1, 450, 12, 12, 0},
    {"halo2hit", 2, 75, 2.05, 2.05, 0.85},
    {"halo2hit", 2, 150, 4, 4, 0.7},
    {"halo2hit", 2, 160, 6, 6, 0},
    {"halo2hit", 2, 165, 3.05, 3.05, 0.5},
    {"halo2hit", 2, 170, 0.1, 0.1, 1},
    {"halo2hit", 2, 175, 2.05, 2.05, 0.85},
    {"halo2hit", 2, 180, 4, 4, 0.7},
    {"halo2hit", 2, 185, 5, 5, 0.35},
    {"halo2hit", 2, 190, 6, 6, 0},
    {"halo2hit", 2, 1000, 6, 6, 0},
    {"halo2hit", 3, 0, 0.2, 0.6, 1},
    {"halo2hit", 3, 100, 3.1, 3.3, 1},
    {"halo2hit", 3, 200, 6, 6, 1},
    {"halo2hit", 3, 250, 5, 5, 0.5},
    {"halo2hit", 3, 275, 2.55, 8.5, 0.25},
    {"halo2hit", 3, 300, 0.1, 12, 0},
    // halo: single pulse and flat ring
    {"halo", 0, 500, 4, 4, 0},
    {"halo", 1, 400, 5, 5, 0},
    {"halo", 2, 150, 2, 2, 1},
    {"halo", 2, 155, 2.5, 2.5, 0.5},
    {"halo", 2, 160, 3, 3, 0},
    {"halo", 2, 180, 3, 3, 0},
    {"halo", 3, 200, 0.1, 3, 1},
    {"halo", 3, 225, 0.08, 4, 1},
    {"halo", 3, 250, 0.06, 5, 1},
    {"halo", 3, 300, 0.05, 6, 0},
    // halo_b: its own circles, pulse and burst ring
    {"halo_b", 0, 500, 5, 5, 0},
    {"halo_b", 1, 400, 6, 6, 0},
    {"halo_b", 2, 150, 1, 1, 0.7},
    {"halo_b", 2, 190, 2, 2, 0},
    {"halo_b", 3, 200, 2, 2, 1},
    {"halo_b", 3, 250, 1, 1, 0.5},
    {"halo_b", 3, 300, 0.1, 6, 0},
    // halo_g
    {"halo_g", 2, 160, 3, 3, 0},
    {"halo_g", 3, 200, 3, 3, 1},
    {"halo_g", 3, 250, 2, 2, 0.5},
    {"halo_g", 3, 300, 0.1, 6, 0},
    // test_effect: narrow, tall second circle and a single growth
    {"test_effect", 0, 0, 0.1, 0.1, 1},
    {"test_effect", 0, 250, 4.55, 4.55, 0.5},
    {"test_effect", 0, 500, 9, 9, 0},
    {"test_effect", 1, 0, 0.5, 0.1, 1},
    {"test_effect", 1, 200, 6.75, 6.55, 0.5},
    {"test_effect", 1, 400, 13, 13, 0},
    {"test_effect", 2, 100, 5.05, 5.05, 0.7},
    {"test_effect", 2, 200, 10, 10, 0.4},
    {"test_effect", 2, 225, 11, 11, 0.2},
    {"test_effect", 2, 250, 12, 12, 0},
    {"test_effect", 2, 2000, 12, 12, 0},
};

void check_samples(double scale) {
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.key + " image " + std::to_string(s.image) + " at " + std::to_string(s.t) +
                 " scale " + std::to_string(scale));
    World w;
    const InstanceId inst = w.effect(s.key, 300, 200, scale);
    w.at(s.t);
    const ObjId image = w.created_by(inst).at(static_cast<std::size_t>(s.image));
    EXPECT_NEAR(w.p(image, "scaley"), s.scaley * scale, eps);
    EXPECT_NEAR(w.p(image, "scalex"), s.scalex * scale, eps);
    EXPECT_NEAR(w.p(image, "alpha"), s.alpha, eps);
  }
}

TEST(HaloFamily, TrackValuesAtNamedTimes) { check_samples(1); }

// The scale changes sizes only: half the size at every moment, same timing.
TEST(HaloFamily, HalfScaleIsHalfTheSizeAtEveryMoment) { check_samples(0.5); }

// The two circles reach their end scales at 500 and 400 in every member.
TEST(HaloFamily, CircleEndScalesPerMember) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 200, 0.5);
    const auto images = w.created_by(inst);
    w.at(400);
    EXPECT_NEAR(w.p(images[1], "scalex"), m.e2 * 0.5, eps);
    EXPECT_NEAR(w.p(images[1], "alpha"), 0, eps);
    w.at(500);
    EXPECT_NEAR(w.p(images[0], "scaley"), m.e1 * 0.5, eps);
    EXPECT_NEAR(w.p(images[0], "scalex"), m.e1 * 0.5, eps);
    EXPECT_NEAR(w.p(images[0], "alpha"), 0, eps);
  }
}

// No image ever shows its static 2 x scale: the first key is in place before
// the attachment at 1.
TEST(HaloFamily, NoImageShowsItsStaticScale) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 200);
    const auto images = w.created_by(inst);
    w.at(0);
    for (ObjId image : images) {
      EXPECT_FALSE(w.host().present(image));
      EXPECT_NE(w.p(image, "scalex"), 2);
      EXPECT_NE(w.p(image, "scaley"), 2);
    }
    w.at(1);
    for (ObjId image : images) {
      EXPECT_TRUE(w.host().shown(image));
      EXPECT_LT(w.p(image, "scalex"), 1);
    }
  }
}

// Circles live 500 ms from their attachment at 1, pulse and ring 2500 ms.
TEST(HaloFamily, LivesFromTheAttachment) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const auto images = w.created_by(w.effect(m.key, 300, 200, 0.5));
    auto present = [&] {
      std::vector<bool> out;
      for (ObjId image : images) out.push_back(w.host().present(image));
      return out;
    };
    const std::size_t n = images.size();
    w.at(0);
    EXPECT_EQ(present(), std::vector<bool>(n, false)) << "at 0";
    w.at(500);
    EXPECT_EQ(present(), std::vector<bool>(n, true)) << "at 500";
    w.at(501);
    std::vector<bool> late(n, true);
    late[0] = late[1] = false;
    EXPECT_EQ(present(), late) << "at 501";
    w.at(2500);
    EXPECT_EQ(present(), late) << "at 2500";
    w.at(2501);
    EXPECT_EQ(present(), std::vector<bool>(n, false)) << "at 2501";
  }
}

// Attached at one moment on one layer: the ring in front, then the pulse,
// the second circle, and the first circle at the back.
TEST(HaloFamily, DrawOrderIsTheCallOrder) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 200);
    const auto images = w.created_by(inst);
    w.at(100);
    const std::vector<ObjId> drawn = w.drawn(images);
    EXPECT_EQ(drawn, images);
  }
}

TEST(HaloFamily, BeginAndEndAtZeroAndNothingElse) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 200);
    w.at(3000);
    EXPECT_EQ(timeline(w.delivered_from(inst)), (std::vector<std::string>{"begin@0", "end@0"}));
    for (const auto& message : w.posted_by(inst)) EXPECT_TRUE(message.values.empty());
    for (const auto& d : w.host().diagnostics()) {
      if (d.inst == inst) ADD_FAILURE() << d.t << " " << d.call << ": " << d.text;
    }
  }
}

// The first image's setup, call by call.
TEST(HaloFamily, FirstCircleCallOrder) {
  World w;
  const InstanceId inst = w.effect("halo2hit", 300, 200, 0.5);
  const auto images = w.created_by(inst);
  const auto calls = host_calls(w.host(), inst, {{w.host().instance(inst).root, "root"}, {images[0], "c1"}});
  const std::vector<std::string> expected = {
      "api_post_msg 0 begin",
      "api_my_effect_root",
      "api_scene_obj_set_param root posx 300",
      "api_scene_obj_set_param root posy 200",
      "api_scene_obj_create image",
      "api_scene_obj_set_name c1 body",
      "api_scene_image_init c1 redcircle -1",
      "api_scene_obj_set_param c1 scalex 1",
      "api_scene_obj_set_param c1 scaley 1",
      "api_scene_obj_get_width c1",
      "api_scene_obj_get_height c1",
      "api_scene_obj_set_param c1 centerx 64",
      "api_scene_obj_set_param c1 gravityx 64",
      "api_scene_obj_set_param c1 centery 64",
      "api_scene_obj_set_param c1 gravityy 64",
      "api_scene_obj_set_param c1 life 500",
      "api_obj_addto_obj 1 c1 root 2",
      "api_auto_create param",
      "api_auto_param_begin T1 scaley,scalex,alpha",
      "api_auto_param_add T1 0 1 0.05,0.05,1",
      "api_auto_param_add T1 500 1 5,5,0",
      "api_auto_param_end T1",
      "api_obj_bind_auto 0 c1 T1",
  };
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(expected.size())), expected);
}

// The order of attachments, track ends and binds: the first circle's track
// is ended and bound again before the pulse and before the ring image
// (test_effect, with no ring, once), and still runs once from 0.
TEST(HaloFamily, AttachEndBindOrder) {
  struct Case {
    std::string key;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"halo2hit",
       {"api_post_msg 0 begin",
        "api_obj_addto_obj 1 c1 root 2", "api_auto_param_end T1", "api_obj_bind_auto 0 c1 T1",
        "api_obj_addto_obj 1 c2 root 2", "api_auto_param_end T2", "api_obj_bind_auto 0 c2 T2",
        "api_auto_param_end T1", "api_obj_bind_auto 0 c1 T1",
        "api_obj_addto_obj 1 pulse root 2", "api_auto_param_end T3", "api_obj_bind_auto 0 pulse T3",
        "api_auto_param_end T1", "api_obj_bind_auto 0 c1 T1",
        "api_obj_addto_obj 1 ring root 2", "api_auto_param_end T4", "api_obj_bind_auto 0 ring T4",
        "api_post_msg 0 end"}},
      {"test_effect",
       {"api_post_msg 0 begin",
        "api_obj_addto_obj 1 c1 root 2", "api_auto_param_end T1", "api_obj_bind_auto 0 c1 T1",
        "api_obj_addto_obj 1 c2 root 2", "api_auto_param_end T2", "api_obj_bind_auto 0 c2 T2",
        "api_auto_param_end T1", "api_obj_bind_auto 0 c1 T1",
        "api_obj_addto_obj 1 pulse root 2", "api_auto_param_end T3", "api_obj_bind_auto 0 pulse T3",
        "api_post_msg 0 end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    World w;
    const InstanceId inst = w.effect(c.key, 300, 200);
    const auto images = w.created_by(inst);
    Labels labels = {{w.host().instance(inst).root, "root"}, {images[0], "c1"}, {images[1], "c2"}, {images[2], "pulse"}};
    if (images.size() > 3) labels.push_back({images[3], "ring"});
    EXPECT_EQ(host_calls(w.host(), inst, labels,
                         {"api_post_msg", "api_obj_addto_obj", "api_auto_param_end", "api_obj_bind_auto"}),
              c.expected);
    // Bound three times (twice) at 0, the first circle's track runs once.
    w.at(250);
    EXPECT_NEAR(w.p(images[0], "alpha"), 0.5, eps);
    w.at(500);
    EXPECT_NEAR(w.p(images[0], "alpha"), 0, eps);
  }
}

TEST(HaloFamily, TestEffectSitsAHundredPixelsAboveThePoint) {
  World w;
  const InstanceId inst = w.effect("test_effect", 300, 200);
  const ObjId root = w.host().instance(inst).root;
  w.at(1);
  EXPECT_EQ(w.p(root, "posx"), 300);
  EXPECT_EQ(w.p(root, "posy"), 100);
  const auto images = w.created_by(inst);
  ASSERT_EQ(images.size(), 3u);
  const ref::Box box = w.host().box(images[0]);
  EXPECT_NEAR((box.left + box.right) / 2, 300, eps);
  EXPECT_NEAR((box.top + box.bottom) / 2, 100, eps);
}

}  // namespace
}  // namespace bfx::test
