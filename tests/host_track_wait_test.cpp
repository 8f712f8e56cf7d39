// The host applies most binds only when their object is read or written
// otherwise; whenever it is, it shows the values that applying every running
// bind at every moment shows: when a script sets a parameter, clones an
// object or adds a key, when an object leaves, when a finished animation
// shows its figure again, and for the tracks whose values skipped moments
// would change (a set of values that shrinks, a looped first key after 0, a
// "life").
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/track.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

// A "box" image attached to `parent` at once.
ObjId image(UserData ud, ObjId parent) {
  const ObjId obj = api_scene_obj_create(ud, "image");
  api_scene_image_init(ud, obj, "box", -1);
  api_obj_addto_obj(ud, -1, obj, parent, 0);
  return obj;
}

// A value set at once after the track driving it has ended stays: the track
// ended before the set, and drives nothing more.
TEST(HostTrackWait, AValueSetAfterItsTrackEndedStays) {
  test::Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = image(ud, api_my_skill_root(ud));
    bind_track(ud, -1, obj, {"alpha"}, {{0, 1, {0}}, {100, 1, {1}}});
  });
  probe.effect("effect/set", [&](UserData ud) { api_scene_obj_set_param(ud, obj, "alpha", 0.5); });
  probe.at(150);
  probe.start_effect("effect/set");
  probe.at(300);
  EXPECT_EQ(probe.p(obj, "alpha"), 0.5);
}

// A clone copies the values of the moment it is made, of the object and of
// its children.
TEST(HostTrackWait, ACloneCopiesTheValuesOfItsMoment) {
  test::Probe probe;
  ObjId top, child, copy;
  probe.launch("skill/p", [&](UserData ud) {
    top = image(ud, api_my_skill_root(ud));
    child = image(ud, top);
    bind_track(ud, -1, top, {"posx"}, {{0, 1, {0}}, {200, 1, {200}}});
    bind_track(ud, -1, child, {"posy"}, {{0, 1, {0}}, {100, 1, {40}}});
  });
  probe.effect("effect/clone", [&](UserData ud) { copy = api_scene_obj_clone(ud, top); });
  probe.at(150);
  probe.start_effect("effect/clone");
  probe.at(300);
  EXPECT_EQ(probe.p(copy, "posx"), 150);
  const std::vector<ObjId> kids = probe.host().children(copy);
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(probe.p(kids[0], "posy"), 40);
}

// An object that leaves keeps the values of the moment it left, and so do the
// children it takes with it.
TEST(HostTrackWait, AnObjectThatLeftKeepsTheValuesOfItsLastMoment) {
  test::Probe probe;
  ObjId obj, child;
  probe.launch("skill/p", [&](UserData ud) {
    obj = image(ud, api_my_skill_root(ud));
    child = image(ud, obj);
    api_scene_obj_set_param(ud, obj, "life", 500);
    bind_track(ud, -1, obj, {"alpha"}, {{0, 1, {0}}, {1000, 1, {1}}});
    bind_track(ud, -1, child, {"alpha"}, {{0, 1, {1}}, {1000, 1, {0}}});
  });
  probe.at(600);
  EXPECT_EQ(probe.host().info(obj).removed_at, 500);
  EXPECT_EQ(probe.p(obj, "alpha"), 0.5);
  EXPECT_EQ(probe.p(child, "alpha"), 0.5);
}

// The figure a finished animation shows again stays shown: the track that
// hid it had ended before.
TEST(HostTrackWait, AFigureShownAgainStaysShown) {
  test::Probe probe;
  ObjId body;
  probe.launch("skill/p", [&](UserData ud) {
    const ObjId root = api_my_skill_root(ud);
    body = image(ud, root);
    bind_track(ud, -1, body, {"visible"}, {{0, 0, {0}}, {50, 0, {0}}});
    const ObjId anim = api_scene_obj_create(ud, "animation");
    api_scene_animation_init(ud, anim, "burst", 1, 1);  // 400 ms
    api_obj_addto_obj(ud, -1, anim, root, 0);
    api_bind_animation_finish(ud, anim, body);
  });
  probe.at(500);
  EXPECT_EQ(probe.p(body, "visible"), 1);
}

// A key added to a bound track acts on the binds still running, from the
// next moment on; a bind that had ended by the moment of the key stays ended.
TEST(HostTrackWait, AKeyAddedActsOnTheBindsStillRunning) {
  struct Case {
    const char* name;
    ref::Time added_at;
    ref::Time read_at;
    double want;
  };
  const Case cases[] = {
      {"added while running, mid-way to it", 50, 150, 3},
      {"added while running, after it", 50, 250, 5},
      {"added after the end", 150, 300, 1},
  };
  for (const Case& c : cases) {
    test::Probe probe;
    ObjId obj;
    TrackId track;
    probe.launch("skill/p", [&](UserData ud) {
      obj = image(ud, api_my_skill_root(ud));
      track = bind_track(ud, -1, obj, {"alpha"}, {{0, 1, {0}}, {100, 1, {1}}});
    });
    probe.effect("effect/key", [&](UserData ud) { api_auto_param_add(ud, track, 200, 1, 5.0); });
    probe.at(c.added_at);
    probe.start_effect("effect/key");
    probe.at(c.read_at);
    EXPECT_EQ(probe.p(obj, "alpha"), c.want) << c.name;
  }
}

// A track bound after another on "posx" that stops setting it: the value of
// the last moment at which it did stays, not the earlier track's final one,
// so it is applied at every moment (here 64 and 112 ms).
TEST(HostTrackWait, ATrackThatStopsSettingAValueFollowsEveryMoment) {
  struct Case {
    const char* name;
    Keys keys;
    Loop loop;
  };
  const Case cases[] = {
      {"a key lacking the value", {{0, 1, {5}}, {100, 1, {}}}, Loop::unset},
      {"a looped track whose first key lies after 0", {{20, 1, {5}}, {100, 1, {5}}}, Loop::repeat},
  };
  for (const Case& c : cases) {
    test::Probe probe;
    ObjId obj;
    probe.launch("skill/p", [&](UserData ud) {
      obj = image(ud, api_my_skill_root(ud));
      bind_track(ud, -1, obj, {"posx"}, {{0, 1, {0}}, {50, 1, {7}}});
      bind_track(ud, -1, obj, {"posx"}, c.keys, c.loop);
    });
    probe.at(64);
    probe.at(112);
    EXPECT_EQ(probe.p(obj, "posx"), 5) << c.name;
  }
}

// A track on "life" removes its object at the first moment at which the
// life it gives has run out: 1000 - 9.5 t ms after the attachment at 0 is
// over first at 96 of the 16 ms frames.
TEST(HostTrackWait, ALifeTrackRemovesAtTheFirstMomentItRunsOut) {
  test::Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = image(ud, api_my_skill_root(ud));
    bind_track(ud, -1, obj, {"life"}, {{0, 1, {1000}}, {100, 1, {50}}});
  });
  for (ref::Time t = 16; t <= 200; t += 16) probe.at(t);
  EXPECT_EQ(probe.host().info(obj).removed_at, 96);
}

// A finite track whose object leaves keeps the host from being quiet until
// the next moment, as a running track does: the host runs on to the end the
// track would have had.
TEST(HostTrackWait, ATrackWhoseObjectLeftCountsUntilTheNextMoment) {
  test::Probe probe;
  probe.launch("skill/p", [&](UserData ud) {
    const ObjId obj = image(ud, api_my_skill_root(ud));
    api_scene_obj_set_param(ud, obj, "life", 500);
    bind_track(ud, -1, obj, {"alpha"}, {{0, 1, {0}}, {1000, 1, {1}}});
    api_post_msg(ud, 0, "end");
  });
  EXPECT_EQ(probe.host().run_until_quiet(5000), 1000);
}

}  // namespace
}  // namespace bfx
