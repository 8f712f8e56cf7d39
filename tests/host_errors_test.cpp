// Bad calls at the boundary: the host does not crash and harms no other
// object; the call is ignored or answers 0 / none, and a diagnostic names the
// script key, the callback, the call and the time.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "blocks/track.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

// Makes bad or surplus calls from inside script callbacks, then compares the host's diagnostics,
// object state and trace with what a refused call should leave behind. The main test builds a
// fresh scene for each entry of a table, makes one bad call at 250 and checks that exactly one
// diagnostic names it. Two further tests cover failures that surface only when a delayed call or
// message falls due, where the report must still lead back to the script that asked. The last one
// shows that extra arguments raise no diagnostic at all.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// What the bad call can reach, made by another instance at 0.
struct Scene {
  ObjId bystander;  // attached at (10, 20), alpha 0.5, posx driven 0 -> 1000 over 1000 ms
  ObjId victim;     // life 100: stale from 100 on
  ObjId image;      // an unattached "box" image at posx 5
  ObjId anim;       // an attached "burst" animation playing without end
  TrackId track;    // the bystander's posx track, ended and bound
  TrackId unbegun;  // created, never begun
};

// Turns a returned handle into 1 or 0, so that calls answering an object fit the numeric answer of
// ErrorCase.
double found(ObjId id) { return id ? 1 : 0; }

struct ErrorCase {
  const char* name;
  const char* fn;  // the call the diagnostic names
  // Receives the scene when it runs, since handles exist only once set_up() has built the probe
  // for that case.
  std::function<double(UserData, const Scene&)> call;
  double answer = 0;  // what the call answers (0 for none and for calls without a result)
};

// Each entry must raise exactly one diagnostic, under the name in fn, and must leave the scene as
// the test expects it. An entry that makes several calls therefore needs all but one of them to
// pass without a report.
std::vector<ErrorCase> error_cases() {
  return {
      {"set_param on a stale handle", "api_scene_obj_set_param",
       [](UserData ud, const Scene& s) { api_scene_obj_set_param(ud, s.victim, "posx", 99); return 0.0; }},
      {"set_param on an unknown handle", "api_scene_obj_set_param",
       [](UserData ud, const Scene&) { api_scene_obj_set_param(ud, ObjId{9999, 1}, "posx", 99); return 0.0; }},
      {"set_param on a null handle", "api_scene_obj_set_param",
       [](UserData ud, const Scene&) { api_scene_obj_set_param(ud, ObjId{}, "posx", 99); return 0.0; }},
      {"set_param on a slot with another generation", "api_scene_obj_set_param",
       [](UserData ud, const Scene& s) {
         // The index belongs to a live object, so only the generation can tell this handle apart.
         // If it were ignored, posx of the image would become 99 where the test expects 5.
         api_scene_obj_set_param(ud, ObjId{s.image.index, 7}, "posx", 99);
         return 0.0;
       }},
      {"get_width of a stale handle", "api_scene_obj_get_width",
       [](UserData ud, const Scene& s) { return api_scene_obj_get_width(ud, s.victim); }},
      {"get_height of an unknown handle", "api_scene_obj_get_height",
       [](UserData ud, const Scene&) { return api_scene_obj_get_height(ud, ObjId{9999, 1}); }},
      {"find_child under a stale parent", "api_scene_obj_find_child",
       [](UserData ud, const Scene& s) { return found(api_scene_obj_find_child(ud, s.victim, "x")); }},
      {"clone of a stale handle", "api_scene_obj_clone",
       [](UserData ud, const Scene& s) { return found(api_scene_obj_clone(ud, s.victim)); }},
      {"attach a stale object", "api_obj_addto_obj",
       [](UserData ud, const Scene& s) { api_obj_addto_obj(ud, 0, s.victim, s.bystander, 0); return 0.0; }},
      {"attach to a stale parent", "api_obj_addto_obj",
       [](UserData ud, const Scene& s) { api_obj_addto_obj(ud, -1, s.image, s.victim, 0); return 0.0; }},
      {"attach an object to itself", "api_obj_addto_obj",
       [](UserData ud, const Scene& s) { api_obj_addto_obj(ud, -1, s.image, s.image, 0); return 0.0; }},
      {"an image loader on an animation", "api_scene_image_init",
       [](UserData ud, const Scene& s) { api_scene_image_init(ud, s.anim, "box", -1); return 0.0; }},
      {"a particle loader on an image", "api_scene_partical_init",
       [](UserData ud, const Scene& s) { api_scene_partical_init(ud, s.image, "partical/p.xml"); return 0.0; }},
      {"a figure loader on an image", "api_scene_smart_obj_default_init",
       [](UserData ud, const Scene& s) { api_scene_smart_obj_default_init(ud, s.image); return 0.0; }},
      {"a key before api_auto_param_begin", "api_auto_param_add",
       [](UserData ud, const Scene& s) { api_auto_param_add(ud, s.unbegun, 0, 1, 1.0); return 0.0; }},
      {"a bind before api_auto_param_begin", "api_obj_bind_auto",
       [](UserData ud, const Scene& s) { api_obj_bind_auto(ud, -1, s.bystander, s.unbegun); return 0.0; }},
      {"a bind of an unknown track", "api_obj_bind_auto",
       [](UserData ud, const Scene& s) { api_obj_bind_auto(ud, -1, s.bystander, TrackId{999, 1}); return 0.0; }},
      {"a bind to a stale object", "api_obj_bind_auto",
       [](UserData ud, const Scene& s) { api_obj_bind_auto(ud, -1, s.victim, s.track); return 0.0; }},
      {"a NaN value", "api_scene_obj_set_param",
       [](UserData ud, const Scene& s) { api_scene_obj_set_param(ud, s.bystander, "alpha", nan); return 0.0; }},
      {"an infinite value", "api_scene_obj_set_param",
       [](UserData ud, const Scene& s) { api_scene_obj_set_param(ud, s.image, "posx", -inf); return 0.0; }},
      {"a key with a NaN value", "api_auto_param_add",
       [](UserData ud, const Scene& s) { api_auto_param_add(ud, s.track, 300, 1, nan); return 0.0; }},
      {"a key at an infinite time", "api_auto_param_add",
       [](UserData ud, const Scene& s) { api_auto_param_add(ud, s.track, inf, 1, 5.0); return 0.0; }},
      {"an unknown parameter", "api_scene_obj_set_param",
       [](UserData ud, const Scene& s) { api_scene_obj_set_param(ud, s.bystander, "alpah", 0); return 0.0; }},
      {"an unknown parameter in a track", "api_auto_param_begin",
       [](UserData ud, const Scene& s) {
         // Only the begin call may be reported. The key and the bind that follow use the same
         // track and must stay silent, or the count of one diagnostic would fail.
         const TrackId t = api_auto_create(ud, "param");
         api_auto_param_begin(ud, t, "bogus");
         api_auto_param_add(ud, t, 0, 1, 3.0);
         api_obj_bind_auto(ud, -1, s.bystander, t);
         return 0.0;
       }},
      {"an unknown object kind", "api_scene_obj_create",
       [](UserData ud, const Scene&) { return found(api_scene_obj_create(ud, "sprite")); }},
      {"an unknown track kind", "api_auto_create",
       [](UserData ud, const Scene&) { return api_auto_create(ud, "curve") ? 1.0 : 0.0; }},
      {"the play time of an image", "api_get_ani_time",
       [](UserData ud, const Scene& s) { return api_get_ani_time(ud, s.image); }},
      {"an actor root asked by a skill", "api_my_root",
       [](UserData ud, const Scene&) { return found(api_my_root(ud)); }},
  };
}

// Builds the scene in a single launch at time 0, under an instance of its own, so that records and
// diagnostics of the bad call can be told from those of the set-up. The callback fills s through a
// reference, which relies on launch() running it before it returns.
Scene set_up(Probe& probe) {
  Scene s;
  probe.launch("skill/setup", [&](UserData ud) {
    s.bystander = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, s.bystander, "box", -1);
    api_scene_obj_set_param(ud, s.bystander, "posy", 20);
    api_scene_obj_set_param(ud, s.bystander, "alpha", 0.5);
    api_obj_addto_obj(ud, -1, s.bystander, api_mgr_root(ud), 0);
    // The value in posx equals the time in milliseconds up to 1000, so a reading at 500 must give
    // 500 if the track was left alone.
    s.track = bind_track(ud, 0, s.bystander, {"posx"}, {{0, 1, {0}}, {1000, 1, {1000}}});
    s.victim = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, s.victim, "box", -1);
    // Attached at 0 with a life of 100, it is gone well before the bad call at 250, which makes
    // its handle stale by then.
    api_scene_obj_set_param(ud, s.victim, "life", 100);
    api_obj_addto_obj(ud, -1, s.victim, api_mgr_root(ud), 0);
    s.image = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, s.image, "box", -1);
    // A value other than the default shows whether a refused write changed or reset it. The image
    // is left without a parent so that a wrongly accepted attachment is visible too.
    api_scene_obj_set_param(ud, s.image, "posx", 5);
    s.anim = api_scene_obj_create(ud, "animation");
    api_scene_animation_init(ud, s.anim, "burst", -1, 1);
    api_obj_addto_obj(ud, -1, s.anim, api_mgr_root(ud), 0);
    s.unbegun = api_auto_create(ud, "param");
  });
  return s;
}

TEST(HostErrors, ABadCallIsReportedAndHarmsNothingElse) {
  for (const ErrorCase& c : error_cases()) {
    Probe probe;
    const Scene s = set_up(probe);
    // The set-up must have aged past 100 for the victim to be stale, while the bystander's track,
    // which ends at 1000, is still running.
    probe.at(250);
    // An empty list here means that the single diagnostic found later can only come from the bad
    // call or its consequences.
    ASSERT_TRUE(probe.host().diagnostics().empty()) << c.name << ": the set-up is sound";
    // No case expects -1, so a callback that never ran fails the comparison below.
    double answer = -1;
    const InstanceId bad = probe.launch("skill/bad", [&](UserData ud) { answer = c.call(ud, s); });
    // Moves on another 250 ms so that work the bad call may have queued, such as the attachment at
    // delay 0, has fallen due before the checks.
    probe.at(500);
    ref::RefHost& host = probe.host();

    EXPECT_EQ(answer, c.answer) << c.name;
    ASSERT_EQ(host.diagnostics().size(), 1u) << c.name;
    const ref::Diagnostic& d = host.diagnostics()[0];
    EXPECT_EQ(d.key, "skill/bad") << c.name;
    EXPECT_EQ(d.inst, bad) << c.name;
    EXPECT_EQ(d.callback, "obj_launch") << c.name;
    EXPECT_EQ(d.call, c.fn) << c.name;
    // The report carries the time of the call, not the 500 the clock has reached since.
    EXPECT_EQ(d.t, 250) << c.name;
    EXPECT_FALSE(d.text.empty()) << c.name;

    // Nothing else is touched.
    EXPECT_TRUE(host.present(s.bystander)) << c.name;
    // Halfway between the keys 0 at 0 ms and 1000 at 1000 ms.
    EXPECT_DOUBLE_EQ(host.param(s.bystander, "posx"), 500) << c.name << ": the bystander's track runs on";
    EXPECT_DOUBLE_EQ(host.param(s.bystander, "posy"), 20) << c.name;
    EXPECT_DOUBLE_EQ(host.param(s.bystander, "alpha"), 0.5) << c.name;
    // One case attaches the stale victim here, so a child would mean that the attachment went
    // through.
    EXPECT_EQ(host.children(s.bystander).size(), 0u) << c.name;
    EXPECT_DOUBLE_EQ(host.param(s.image, "posx"), 5) << c.name;
    EXPECT_EQ(host.info(s.image).parent, ObjId{}) << c.name;
    // The particle and figure loaders are both tried on this image, and neither may replace or add
    // to its content.
    EXPECT_EQ(host.info(s.image).content, std::vector<std::string>{"box"}) << c.name;
    EXPECT_DOUBLE_EQ(host.width(s.image), 40) << c.name;
    EXPECT_EQ(host.info(s.anim).content, std::vector<std::string>{"burst"}) << c.name;
    EXPECT_DOUBLE_EQ(host.width(s.anim), 100) << c.name;
    EXPECT_TRUE(host.present(s.anim)) << c.name;
    // The parameters of an object that has left can still be read, which shows that the write of
    // 99 through the stale handle did not land.
    EXPECT_DOUBLE_EQ(host.param(s.victim, "posx"), 0) << c.name;
    // Past the last key, a key wrongly accepted at 300 or at infinity could still show in the
    // final value.
    probe.at(1500);
    EXPECT_DOUBLE_EQ(host.param(s.bystander, "posx"), 1000) << c.name << ": the bystander's track ends as keyed";

    // The trace holds the call, then the diagnostic it raised.
    const auto recs = probe.records({"call", "diag"});
    // Both positions start at the size of the list, which stands for not found.
    std::size_t call_at = recs.size();
    std::size_t diag_at = recs.size();
    for (std::size_t i = 0; i < recs.size(); ++i) {
      // The set-up made many of the same calls under another instance, and those must not be
      // matched.
      if (recs[i]["inst"] != bad) continue;
      // Keeps the first matching call, whereas the line below keeps the last diagnostic; with one
      // diagnostic per case the pair is unambiguous.
      if (recs[i]["type"] == "call" && recs[i]["fn"] == c.fn && call_at == recs.size()) call_at = i;
      if (recs[i]["type"] == "diag") diag_at = i;
    }
    ASSERT_LT(diag_at, recs.size()) << c.name;
    // The list was filtered to calls and diagnostics, so adjacent here means that no other call
    // lies between them. If the call was not found, call_at is the list size and this fails as
    // well.
    EXPECT_EQ(diag_at, call_at + 1) << c.name << ": the diag record follows its call record";
    EXPECT_EQ(recs[diag_at]["key"], "skill/bad") << c.name;
    EXPECT_EQ(recs[diag_at]["cb"], "obj_launch") << c.name;
    EXPECT_EQ(recs[diag_at]["fn"], c.fn) << c.name;
    EXPECT_EQ(recs[diag_at]["t"], 250) << c.name;
  }
}

// An attachment or a bind that falls due after its object has left the
// scene is reported at that time, under the key of the script that asked.
TEST(HostErrors, DelayedCallsOnAnObjectThatHasLeftAreReported) {
  struct Case {
    const char* name;
    const char* fn;
    std::function<void(UserData, ObjId victim, ObjId other)> call;
  };
  // Both calls are valid when made, because the victim is still in the scene at 0. They fail at
  // 300, which is 200 ms after its life of 100 has run out.
  const Case cases[] = {
      {"attachment", "api_obj_addto_obj",
       [](UserData ud, ObjId victim, ObjId other) { api_obj_addto_obj(ud, 300, other, victim, 0); }},
      {"bind", "api_obj_bind_auto",
       [](UserData ud, ObjId victim, ObjId) { bind_track(ud, 300, victim, {"alpha"}, {{0, 1, {0}}}); }},
  };
  for (const Case& c : cases) {
    Probe probe;
    ObjId victim, other;
    probe.launch("skill/p", [&](UserData ud) {
      victim = api_scene_obj_create(ud, "image");
      // Never attached by the launch itself, so it can become present only through the delayed
      // attachment.
      other = api_scene_obj_create(ud, "image");
      api_scene_obj_set_param(ud, victim, "life", 100);
      api_obj_addto_obj(ud, -1, victim, api_mgr_root(ud), 0);
      c.call(ud, victim, other);
    });
    probe.at(1000);
    const auto& diags = probe.host().diagnostics();
    ASSERT_EQ(diags.size(), 1u) << c.name;
    EXPECT_EQ(diags[0].key, "skill/p") << c.name;
    EXPECT_EQ(diags[0].call, c.fn) << c.name;
    EXPECT_EQ(diags[0].t, 300) << c.name;
    // The track's only key sets alpha to 0, so a value still at 1 means that the bind did not act
    // on the removed object.
    EXPECT_DOUBLE_EQ(probe.p(victim, "alpha"), 1) << c.name;
    EXPECT_FALSE(probe.host().present(other)) << c.name;
  }
}

// A message that names no script starts nothing; it is reported under its
// sender, at its delivery, and the sender carries on.
TEST(HostErrors, AMessageNamingNoScriptIsReportedUnderItsSender) {
  struct Case {
    const char* name;
    const char* message;
    std::vector<MsgValue> values;
  };
  // Neither script is registered with the probe. The effect names its key in the message itself,
  // while the skill message carries only numbers and its key comes from the fighter's setup.
  const Case cases[] = {
      {"skill", "skill", {0, 0, 1}},
      {"effect", "effect", {10, 20, 1, "effect/none", 0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Probe probe;
    probe.actor("hero/p", {{"obj_skill", [&](UserData ud) {
                              // Posted at 0 with a delay of 100, so the failure shows at delivery,
                              // when this callback has long returned. The diagnostic must
                              // therefore remember the callback that posted it.
                              api_post_msg(ud, 100, c.message, c.values);
                              // Falls due after the bad message, so its arrival shows that the
                              // failure did not stop the sender.
                              api_post_msg(ud, 200, "end");
                            }}});
    ref::FighterSetup setup;
    setup.actor_key = "hero/p";
    setup.figure_set = "probe_fig";
    // Index 4 matches the first argument passed to obj_skill below.
    setup.skills[4] = ref::SkillData{.launch_action = 0, .bear_action = 0, .attack_x = 0, .attack_y = 0,
                                     .script = "skill/none"};
    probe.host().add_fighter(setup);
    probe.host().add_fighter(setup);
    probe.host().call_actor(0, ref::ActorCall{.name = "obj_skill", .args = {4, 0, 0, 1}, .text = ""});
    // Quiet is reached at 200, the time of the last message, and not at the limit of 1000.
    EXPECT_EQ(probe.host().run_until_quiet(1000), 200) << c.name << ": the sender's \"end\" still comes";
    const auto& diags = probe.host().diagnostics();
    ASSERT_EQ(diags.size(), 1u) << c.name;
    EXPECT_EQ(diags[0].key, "hero/p") << c.name;
    EXPECT_EQ(diags[0].inst, probe.host().fighter_instance(0)) << c.name;
    EXPECT_EQ(diags[0].callback, "obj_skill") << c.name;
    EXPECT_EQ(diags[0].call, "api_post_msg") << c.name;
    EXPECT_EQ(diags[0].t, 100) << c.name;
    // A script that was not found must not leave an instance behind, so the count stays at its
    // starting value.
    EXPECT_EQ(probe.host().instances().size(), 3u) << c.name << ": the host and two fighters";
  }
}

// A host function given more arguments than it takes ignores the rest.
TEST(HostErrors, SurplusArgumentsAreIgnored) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = api_scene_obj_create(ud, "image");
    const TrackId t = api_auto_create(ud, "param", "surplus");
    api_auto_param_begin(ud, t, "posx", "posy", "alpha", "roll", "scalex");
    // After the time and the number that follows it come six values for four usable names. 1, 2,
    // 0.5 and 45 are taken; 9 and the NaN are dropped. The NaN must be dropped before values are
    // checked, since one in a used place raises a diagnostic.
    api_auto_param_add(ud, t, 0, 1, 1.0, 2.0, 0.5, 45.0, 9.0, nan);
    api_auto_param_end(ud, t);
    // A delay of -1 binds within the call, so the values can be read below without moving the
    // clock.
    api_obj_bind_auto(ud, -1, obj, t);
  });
  EXPECT_DOUBLE_EQ(probe.p(obj, "posx"), 1);
  EXPECT_DOUBLE_EQ(probe.p(obj, "posy"), 2);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.5);
  EXPECT_DOUBLE_EQ(probe.p(obj, "roll"), 45);
  // Had the fifth name been accepted, scalex would read 9 instead of its default of 1.
  EXPECT_DOUBLE_EQ(probe.p(obj, "scalex"), 1) << "a fifth name is surplus";
  EXPECT_TRUE(probe.host().diagnostics().empty());
}

}  // namespace
}  // namespace bfx
