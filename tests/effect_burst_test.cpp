// The explosion bursts on the reference host: objects on the stage root,
// "shoot" windows, draw order, the animation's play and the messages.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/effect_calls.h"
#include "tests/support.h"

namespace bfx::test {
namespace {

constexpr double eps = 1e-9;

// What sets one burst apart from another. The tests below loop over these rows, so a new burst is
// covered by adding one.
struct Member {
  std::string key;
  std::string animation;              // empty: none
  std::vector<std::string> emitters;  // in order of creation
  int end;                            // when "end" is due
};

// eff_bo_02 has an animation but no emitters and ends at once; eff_bo_05 and eff_bo_06 have
// emitters but no animation. Emitter order counts, as it is compared with the creation order and
// picks the entry of shoot_ms.
const std::vector<Member> members = {
    {"effect/eff_bo_01",
     "bettle_4",
     {"partical/par_baozha.xml", "partical/par_baozha_dian.xml", "partical/par_baozha_dian1.xml",
      "partical/par_baozha_shu.xml"},
     500},
    {"effect/eff_bo_02", "bettle_4_2", {}, 0},
    {"effect/eff_bo_03",
     "bettle_4",
     {"partical/par_baozha1.xml", "partical/par_baozha1_dian.xml", "partical/par_baozha1_dian1.xml",
      "partical/par_baozha1_shu.xml"},
     500},
    {"effect/eff_bo_05",
     "",
     {"partical/par_baozha2.xml", "partical/par_baozha2_dian.xml", "partical/par_baozha2_dian1.xml",
      "partical/par_baozha2_shu.xml"},
     500},
    {"effect/eff_bo_06",
     "",
     {"partical/par_baozha3.xml", "partical/par_baozha3_dian.xml", "partical/par_baozha3_dian1.xml",
      "partical/par_baozha3_shu.xml"},
     500},
};

// How long each emitter of a set fires, by its place.
const std::vector<int> shoot_ms = {200, 100, 100, 100};

// One line per object in creation order, its kind and then its first content name. The empty check
// keeps front() from being called on an object without content.
std::vector<std::string> contents(World& w, InstanceId inst) {
  std::vector<std::string> out;
  for (ObjId id : w.created_by(inst)) {
    const auto info = w.host().info(id);
    out.push_back(info.kind + " " + (info.content.empty() ? "" : info.content.front()));
  }
  return out;
}

// Started at scale 0.5, mirror flag 1 and colour (1, 1, 0.5).
TEST(ExplosionBursts, ObjectsOnTheStageRoot) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 250, 0.5, 1, 1, 1, 0.5);
    // Id 0 means that nothing was started, as NoMemberNumberedFour shows, and the checks below
    // would then have no instance to look at.
    ASSERT_NE(inst, 0u);
    std::vector<std::string> expected;
    if (!m.animation.empty()) expected.push_back("animation " + m.animation);
    for (const auto& file : m.emitters) expected.push_back("partical " + file);
    EXPECT_EQ(contents(w, inst), expected);
    // The objects are created at 0 but attached with a delay of 1 ms, so this is the first time
    // they are on the stage.
    w.at(1);
    const auto objects = w.created_by(inst);
    for (ObjId id : objects) {
      const auto info = w.host().info(id);
      SCOPED_TRACE(info.content.front());
      EXPECT_EQ(info.parent, w.host().stage_root());
      EXPECT_EQ(info.attached_at, 1);
      EXPECT_EQ(w.p(id, "layer"), 4);
      EXPECT_EQ(w.p(id, "posx"), 300);
      EXPECT_EQ(w.p(id, "posy"), 250);
      // The burst was started with mirror flag 1, so a 0 here shows that the flag is not passed
      // on.
      EXPECT_EQ(w.p(id, "mirror"), 0);
      EXPECT_FALSE(w.host().drawn_mirrored(id));
      if (info.kind == "animation") {
        EXPECT_NEAR(w.p(id, "scalex"), 1.0, eps);
        // The animation is stretched: from scale 0.5 it gets 1.0 across and 1.5 down, two and
        // three times the scale.
        EXPECT_NEAR(w.p(id, "scaley"), 1.5, eps);
        EXPECT_EQ(w.p(id, "color_r"), 1);
        EXPECT_EQ(w.p(id, "color_g"), 1);
        EXPECT_EQ(w.p(id, "color_b"), 0.5);
      } else {
        EXPECT_EQ(w.p(id, "scalex"), 1);
        EXPECT_EQ(w.p(id, "scaley"), 1);
        // Blue is the channel to look at, since it is the one colour argument that is not 1.
        EXPECT_EQ(w.p(id, "color_b"), 1);
      }
    }
    // The effect root is left alone.
    EXPECT_TRUE(w.host().children(w.host().instance(inst).root).empty());
    // An empty root could still have been asked for, so the trace is searched too. The last
    // argument keeps only calls of that one function.
    const auto calls = host_calls(w.host(), inst, {}, {"api_my_effect_root"});
    EXPECT_TRUE(calls.empty());
  }
}

// Each emitter fires from its attachment and bind at 1 for 200 or 100 ms.
TEST(ExplosionBursts, EmittersFireOverTheirShootWindows) {
  for (const Member& m : members) {
    if (m.emitters.empty()) continue;
    SCOPED_TRACE(m.key);
    for (std::size_t i = 0; i < m.emitters.size(); ++i) {
      SCOPED_TRACE(m.emitters[i]);
      // Each emitter gets its own world because the checks run from 0 to 10000 and the next
      // emitter has to start from 0 again.
      World w;
      const InstanceId inst = w.effect(m.key, 300, 250);
      const ObjId emitter = w.created_by(inst, m.emitters[i]).at(0);
      // Last millisecond of firing. A window of 200 ms that opens at 1 covers 1 to 200 and is
      // closed at 201; one of 100 ms is closed at 101.
      const int last = 1 + shoot_ms[i] - 1;
      w.at(0);
      EXPECT_FALSE(w.host().emitting(emitter)) << "at 0";
      w.at(1);
      EXPECT_TRUE(w.host().emitting(emitter)) << "at 1";
      w.at(last);
      EXPECT_TRUE(w.host().emitting(emitter)) << "at " << last;
      w.at(last + 1);
      EXPECT_FALSE(w.host().emitting(emitter)) << "at " << last + 1;
      // Stopped, it stays on the stage root.
      w.at(10000);
      EXPECT_TRUE(w.host().present(emitter));
      EXPECT_FALSE(w.host().emitting(emitter));
    }
  }
}

TEST(ExplosionBursts, EveryEmitterHasStoppedWhenEndArrives) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 250);
    // The latest "end" is due at 500, so by now every member's has been delivered. The longest
    // window closed at 201, well before that.
    w.at(500);
    EXPECT_EQ(timeline(w.delivered_from(inst)), (std::vector<std::string>{"begin@0", "end@" + std::to_string(m.end)}));
    for (ObjId id : w.created_by(inst)) EXPECT_FALSE(w.host().emitting(id));
  }
}

// The animation behind the emitters; the last emitter in front.
TEST(ExplosionBursts, DrawOrderIsTheOrderOfAttachment) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World w;
    const InstanceId inst = w.effect(m.key, 300, 250);
    const auto objects = w.created_by(inst);
    // All objects are attached at 1 and the shortest window lasts until 100, so at 50 every
    // emitter is firing.
    w.at(50);
    const std::vector<ObjId> drawn = w.drawn(objects);
    // Parent and layer are the same for all of them, which leaves the order of attachment to
    // decide. That order is also the order of creation, so the two lists must be equal.
    EXPECT_EQ(drawn, objects);
  }
}

// Two bursts at one point overlap, the later one in front.
TEST(ExplosionBursts, LaterBurstDrawsInFront) {
  World w;
  const InstanceId first = w.effect("effect/eff_bo_01", 300, 250);
  w.at(20);
  const InstanceId second = w.effect("effect/eff_bo_01", 300, 250);
  // The second burst starts at 20 and attaches at 21, so both are on the stage by now.
  w.at(30);
  const auto order = w.host().draw_order();
  // Position in the draw order, where a larger number is further in front.
  auto place = [&](ObjId id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
  const auto a = w.created_by(first);
  const auto b = w.created_by(second);
  // Comparing the front object of the first burst with the rear one of the second is enough for
  // the whole pair, as each burst is drawn in its creation order. The second animation therefore
  // covers the first burst's emitters.
  EXPECT_LT(place(a.back()), place(b.front()));
}

// The animation plays once and leaves when its play is over, which may be
// after "end".
TEST(ExplosionBursts, AnimationLeavesAfterItsPlay) {
  struct Case {
    std::string key;
    std::string animation;
    int play_ms;
  };
  // The play lengths are chosen on both sides of "end": 700 ms outlasts the 500 of eff_bo_01, 300
  // ms is over before it in eff_bo_03, and eff_bo_02 has already ended at 0.
  const std::vector<Case> cases = {
      {"effect/eff_bo_01", "bettle_4", 700},
      {"effect/eff_bo_03", "bettle_4", 300},
      {"effect/eff_bo_02", "bettle_4_2", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    WorldOptions o;
    // The play length comes from the catalogue, so each case sets its own instead of relying on a
    // default.
    o.catalogue = {{"animations", {{c.animation, {{"play_ms", c.play_ms}}}}}};
    World w(o);
    const InstanceId inst = w.effect(c.key, 300, 250);
    const ObjId animation = w.created_by(inst, c.animation).at(0);
    // The play counts from the attachment at 1: with 700 ms the animation is still there at 700
    // and gone at 701.
    w.at(1 + c.play_ms - 1);
    EXPECT_TRUE(w.host().present(animation));
    w.at(1 + c.play_ms);
    EXPECT_FALSE(w.host().present(animation));
  }
}

// eff_bo_02 posts "begin" and "end" at 0 and attaches its animation after.
TEST(ExplosionBursts, Bo02EndsBeforeItsAnimationAttaches) {
  World w;
  const InstanceId inst = w.effect("effect/eff_bo_02", 300, 250);
  w.at(1);
  const auto messages = w.delivered_from(inst);
  // Has to stop the test on failure, because messages[1] is read next.
  ASSERT_EQ(timeline(messages), (std::vector<std::string>{"begin@0", "end@0"}));
  EXPECT_EQ(messages[1].delivered_at, 0);
  EXPECT_EQ(w.host().info(w.only("bettle_4_2")).attached_at, 1);
}

// The animation takes scale and colour; the emitters take neither, so
// eff_bo_05 and eff_bo_06 look the same for every scale and colour.
TEST(ExplosionBursts, ScaleAndColourReachTheAnimationOnly) {
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    World plain;
    World changed;
    const auto a = plain.created_by(plain.effect(m.key, 300, 250, 1, 0, 1, 1, 1));
    // Every argument except the place differs from the plain burst. The scale and all three
    // colours must stay different, or the inequality below would fail for the animation.
    const auto b = changed.created_by(changed.effect(m.key, 300, 250, 0.5, 1, 0.2, 0.3, 0.4));
    plain.at(50);
    changed.at(50);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      const bool animation = plain.host().info(a[i]).kind == "animation";
      for (const char* param : {"scalex", "scaley", "color_r", "color_g", "color_b", "mirror", "posx", "posy"}) {
        const std::string name = param;
        // The mirror flag also differs between the two worlds, yet "mirror" is expected to be
        // equal even for the animation, because no object takes it.
        const bool moves = animation && name != "posx" && name != "posy" && name != "mirror";
        if (moves) {
          EXPECT_NE(plain.p(a[i], param), changed.p(b[i], param)) << i << " " << param;
        } else {
          EXPECT_EQ(plain.p(a[i], param), changed.p(b[i], param)) << i << " " << param;
        }
      }
    }
  }
}

// The whole call order of eff_bo_01: the animation, then per emitter its
// creation, load, place and attachment followed by its "shoot" track.
TEST(ExplosionBursts, Bo01CallOrder) {
  World w;
  const InstanceId inst = w.effect("effect/eff_bo_01", 300, 250, 0.5, 0, 1, 1, 0.5);
  const auto objects = w.created_by(inst);
  // One animation and four emitters; the labels below index all five.
  ASSERT_EQ(objects.size(), 5u);
  // Objects are written under these labels, and one without a label would appear with a leading
  // "?". Tracks need none: host_calls numbers them T1, T2 and so on by first use, which matches
  // the emitters because each has one track.
  Labels labels = {{w.host().stage_root(), "stage"}, {objects[0], "ani"}};
  for (std::size_t i = 1; i < 5; ++i) labels.push_back({objects[i], "e" + std::to_string(i)});
  std::vector<std::string> expected = {
      "api_post_msg 0 begin",
      "api_mgr_root",
      "api_scene_obj_create animation",
      "api_scene_animation_init ani bettle_4 1 1",
      "api_scene_obj_set_param ani color_r 1",
      "api_scene_obj_set_param ani color_g 1",
      "api_scene_obj_set_param ani color_b 0.5",
      "api_scene_obj_set_param ani posx 300",
      "api_scene_obj_set_param ani posy 250",
      "api_scene_obj_set_param ani scalex 1",
      "api_scene_obj_set_param ani scaley 1.5",
      "api_obj_addto_obj 1 ani stage 4",
  };
  const std::vector<std::pair<std::string, int>> emitters = {{"partical/par_baozha.xml", 200},
                                                            {"partical/par_baozha_dian.xml", 100},
                                                            {"partical/par_baozha_dian1.xml", 100},
                                                            {"partical/par_baozha_shu.xml", 100}};
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    const std::string e = "e" + std::to_string(i + 1);
    const std::string t = "T" + std::to_string(i + 1);
    // An emitter is given its place and nothing else, no scale or colour. Its track holds two
    // keys, on at 0 and off at its duration. The track is bound with the same delay of 1 as the
    // attachment, which is why firing runs from 1.
    expected.insert(expected.end(), {
                                        "api_scene_obj_create partical",
                                        "api_scene_partical_init " + e + " " + emitters[i].first,
                                        "api_scene_obj_set_param " + e + " posx 300",
                                        "api_scene_obj_set_param " + e + " posy 250",
                                        "api_obj_addto_obj 1 " + e + " stage 4",
                                        "api_auto_create param",
                                        "api_auto_param_begin " + t + " shoot",
                                        "api_auto_param_add " + t + " 0 0 1",
                                        "api_auto_param_add " + t + " " + std::to_string(emitters[i].second) + " 0 0",
                                        "api_auto_param_end " + t,
                                        "api_obj_bind_auto 1 " + e + " " + t,
                                    });
  }
  // "end" is posted last but with its delay of 500, so the script makes all its calls at the start
  // and does not wait for the emitters.
  expected.push_back("api_post_msg 500 end");
  EXPECT_EQ(host_calls(w.host(), inst, labels), expected);
}

TEST(ExplosionBursts, NoMemberNumberedFour) {
  World w;
  EXPECT_EQ(w.effect("effect/eff_bo_04", 300, 250), 0u);
  // "bettle_4" is the animation of eff_bo_01 and eff_bo_03, so this also rules out that the
  // unknown key started one of them instead.
  EXPECT_TRUE(w.host().objects_with_content("bettle_4").empty());
}

}  // namespace
}  // namespace bfx::test
