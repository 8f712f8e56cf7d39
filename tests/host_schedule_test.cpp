// The master clock and the one sequence of everything due: callback clocks,
// delays of -1 and 0, same-moment order across attachments, binds and
// messages, callbacks that a delivery starts, and messages posted out of
// order.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "blocks/track.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::host_of;
using test::Probe;

// The box is created but not attached; callers choose when and where. A name is needed only if the
// test later looks the box up with api_scene_obj_find_child.
ObjId make_box(UserData ud, std::string_view name = {}) {
  const ObjId obj = api_scene_obj_create(ud, "image");
  api_scene_image_init(ud, obj, "box", -1);
  if (!name.empty()) api_scene_obj_set_name(ud, obj, name);
  return obj;
}

// "type:what@t" for each event record of the trace.
std::vector<std::string> events(const Probe& probe, ref::Time from = 0) {
  // Callers pass a `from` of 1 to drop the records of moment 0, such as the attachment of the
  // skill's root, and keep only what was scheduled for later.
  std::vector<std::string> out;
  for (const auto& r : probe.records({"attach", "track_start", "deliver", "remove"})) {
    if (r["t"].get<ref::Time>() < from) continue;
    const std::string type = r["type"];
    std::string what;
    if (type == "attach" || type == "remove") what = r["obj"];
    // Both ids are kept, because one track can be bound to several objects and the order of those
    // starts matters.
    if (type == "track_start") what = fmt::format("{}>{}", r["track"].get<std::string>(), r["obj"].get<std::string>());
    if (type == "deliver") what = r["name"];
    out.push_back(fmt::format("{}:{}@{}", type, what, r["t"].get<ref::Time>()));
  }
  return out;
}

TEST(HostSchedule, ThingsDueAtOneMomentHappenInCallOrder) {
  Probe probe;
  ObjId x, y;
  probe.launch("skill/p", [&](UserData ud) {
    // The root is obj1, so x becomes obj2 and y obj3 in the expected events.
    const ObjId root = api_my_skill_root(ud);
    x = make_box(ud);
    y = make_box(ud);
    const TrackId t = make_track(ud, {"alpha"}, {{0, 1, {0.5}}, {100, 1, {1}}});
    // Messages, attachments and binds are interleaved on purpose: a host that handled one kind
    // before another at the same moment would give a different sequence.
    api_post_msg(ud, 100, "m1");
    api_obj_addto_obj(ud, 100, x, root, 0);
    api_obj_bind_auto(ud, 100, y, t);
    api_post_msg(ud, 100, "m2");
    api_obj_addto_obj(ud, 100, y, root, 0);
    api_obj_bind_auto(ud, 100, x, t);
    api_post_msg(ud, 99, "m0");  // due earlier though posted later
  });
  // Advancing to 100 includes what is due at 100 itself.
  probe.at(100);
  const std::vector<std::string> want{
      "deliver:m0@99",         "deliver:m1@100",  "attach:obj2@100", "track_start:track0>obj3@100",
      "deliver:m2@100",        "attach:obj3@100", "track_start:track0>obj2@100"};
  EXPECT_EQ(events(probe, 1), want);
}

TEST(HostSchedule, MessagesTakeEffectAtTheirDelayWhateverTheOrderOfPosting) {
  Probe probe;
  const InstanceId inst = probe.launch("skill/p", [&](UserData ud) {
    api_post_msg(ud, 300, "c");
    api_post_msg(ud, 100, "a");
    api_post_msg(ud, 200, "b");
    api_post_msg(ud, 100, "a2");
    api_post_msg(ud, 0, "z");
  });
  probe.host().run_until_quiet(1000);
  struct Want {
    const char* name;
    ref::Time at;
    std::int64_t order;
  };
  // messages() lists messages as they were posted, while `order` is their rank in delivery counted
  // from 0. "a" and "a2" are both due at 100, so posting order decides and they rank 1 and 2,
  // after "z" at 0.
  const Want want[] = {{"c", 300, 4}, {"a", 100, 1}, {"b", 200, 3}, {"a2", 100, 2}, {"z", 0, 0}};
  const auto& msgs = probe.host().messages();
  ASSERT_EQ(msgs.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(msgs[i].name, want[i].name);
    EXPECT_EQ(msgs[i].sender, inst) << want[i].name;
    EXPECT_EQ(msgs[i].delivered_at, want[i].at) << want[i].name;
    EXPECT_EQ(msgs[i].order, want[i].order) << want[i].name;
  }
}

// Each callback's clock starts at its call: the same delays from a skill
// started at 0 and from one started at 250 fall 250 ms apart.
TEST(HostSchedule, EachCallbackClockStartsAtItsCall) {
  Probe probe;
  std::vector<ObjId> boxes;
  // The script is registered once and started twice, so both runs use the same delays and `boxes`
  // collects one object from each.
  probe.skill("skill/p", [&](UserData ud) {
    const ObjId obj = make_box(ud);
    boxes.push_back(obj);
    api_obj_addto_obj(ud, 100, obj, api_mgr_root(ud), 0);
    api_post_msg(ud, 40, "tick");
  });
  probe.launch("skill/p");
  probe.at(250);
  probe.launch("skill/p");
  probe.host().run_until_quiet(1000);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(probe.host().info(boxes[0]).attached_at, 100);
  // The second run starts at 250, so its box is attached at 250 + 100 = 350 and its message
  // arrives at 250 + 40 = 290.
  EXPECT_EQ(probe.host().info(boxes[1]).attached_at, 350);
  const auto& msgs = probe.host().messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].delivered_at, 40);
  EXPECT_EQ(msgs[1].posted_at, 250);
  EXPECT_EQ(msgs[1].delivered_at, 290);
}

// A delay of -1 acts within the call; a delay of 0 acts after the call
// returns, at the same moment.
TEST(HostSchedule, DelayMinusOneActsWithinTheCallAndZeroAfterIt) {
  struct Case {
    int delay;
    bool within;
  };
  for (const Case c : {Case{-1, true}, Case{0, false}}) {
    Probe probe;
    ObjId attached, bound;
    bool attached_within = false, found_within = false, bound_within = false, delivered_within = false;
    probe.at(500);
    probe.launch("skill/p", [&](UserData ud) {
      ref::RefHost& host = host_of(ud);
      const ObjId root = api_my_skill_root(ud);
      attached = make_box(ud, "child");
      bound = make_box(ud);
      api_obj_addto_obj(ud, c.delay, attached, root, 0);
      // The state is read inside the callback, right after each request, since that is the only
      // point where delays of -1 and 0 differ.
      attached_within = host.present(attached);
      found_within = static_cast<bool>(api_scene_obj_find_child(ud, root, "child"));
      // The single key at time 0 makes the value 42 appear as soon as the track is applied.
      bind_track(ud, c.delay, bound, {"posx"}, {{0, 1, {42}}});
      bound_within = host.param(bound, "posx") == 42;
      api_post_msg(ud, c.delay, "now");
      // back() is the message posted on the line before.
      delivered_within = host.messages().back().delivered_at == 500;
    });
    const std::string name = fmt::format("delay {}", c.delay);
    EXPECT_EQ(attached_within, c.within) << name << ": attached within the call";
    EXPECT_EQ(found_within, c.within) << name << ": found within the call";
    EXPECT_EQ(bound_within, c.within) << name << ": track applied within the call";
    EXPECT_EQ(delivered_within, c.within) << name << ": delivered within the call";
    // Time does not move here, but work due at the current moment is done by the time this
    // returns, so from here on both delays must show the same result.
    probe.at(500);
    EXPECT_TRUE(probe.host().present(attached)) << name;
    EXPECT_EQ(probe.host().info(attached).attached_at, 500) << name;
    EXPECT_DOUBLE_EQ(probe.p(bound, "posx"), 42) << name;
    EXPECT_EQ(probe.host().messages().back().delivered_at, 500) << name;
  }
}

// A delay of -1 acts before what was scheduled at 0 earlier in the call.
TEST(HostSchedule, DelayMinusOneGoesBeforeWhatTheCallScheduledAtZero) {
  Probe probe;
  probe.launch("skill/p", [&](UserData ud) {
    api_post_msg(ud, 0, "zero");
    api_post_msg(ud, -1, "at_once");
  });
  probe.at(0);
  const auto& msgs = probe.host().messages();
  ASSERT_EQ(msgs.size(), 2u);
  // Index 1 is the message posted second, yet its order is 0: it was delivered while the first was
  // still waiting.
  EXPECT_EQ(msgs[1].name, "at_once");
  EXPECT_EQ(msgs[1].order, 0);
  EXPECT_EQ(msgs[0].order, 1);
}

// A callback that a delivery starts runs during that delivery; what it
// schedules for that same moment comes after everything already due then.
TEST(HostSchedule, ADeliveryStartedCallbackComesAfterWhatWasDue) {
  Probe probe;
  ObjId from_skill, from_effect;
  probe.effect("effect/e", [&](UserData ud) {
    // The strengths 1, 2 and 3 only tell the shakes apart; the delay decides when each one acts.
    api_post_msg(ud, 0, "zhendong", {2});
    from_effect = make_box(ud);
    api_obj_addto_obj(ud, 0, from_effect, api_mgr_root(ud), 0);
    api_post_msg(ud, -1, "zhendong", {3});
  });
  probe.launch("skill/p", [&](UserData ud) {
    // The fourth value names the script that this message starts on delivery.
    api_post_msg(ud, 100, "effect", {10, 20, 1, "effect/e", 0, 1, 1, 1});
    api_post_msg(ud, 100, "zhendong", {1});
    from_skill = make_box(ud);
    api_obj_addto_obj(ud, 100, from_skill, api_mgr_root(ud), 0);
  });
  probe.at(100);
  std::vector<double> strengths;
  for (const auto& s : probe.host().shakes()) strengths.push_back(s.strength);
  // The effect's body runs inside the delivery of "effect", so its -1 shake (3) comes first. The
  // skill's shake (1) was already due at 100, and the effect's delay 0 shake (2) queues behind it.
  EXPECT_EQ(strengths, (std::vector<double>{3, 1, 2}));
  for (const auto& s : probe.host().shakes()) EXPECT_EQ(s.t, 100) << "shake " << s.strength;
  // obj3 is the effect's root, which the host attaches as it starts the effect.
  const std::vector<std::string> want{"deliver:effect@100",   "attach:obj3@100", "deliver:zhendong@100",
                                      "deliver:zhendong@100", "attach:obj2@100", "deliver:zhendong@100",
                                      "attach:obj4@100"};
  EXPECT_EQ(events(probe, 1), want);
  // The effect is the last instance started, and it starts at the moment of the delivery.
  EXPECT_EQ(probe.host().instances().back().started_at, 100);
}

TEST(HostSchedule, HitAndSkillStartTheirCallbacksDuringTheDelivery) {
  Probe probe;
  // "skill" is posted before shake 1, so at 50 the skill's body runs first, but its delay 0 shake
  // (2) still follows shake 1, which was already due.
  probe.actor("hero/p", {{"obj_skill", [](UserData ud) {
                            api_post_msg(ud, 50, "skill", {0, 0, 1});
                            api_post_msg(ud, 50, "zhendong", {1});
                          }},
                         {"obj_hurt", [](UserData ud) {
                            api_post_msg(ud, 0, "zhendong", {4});
                            api_post_msg(ud, -1, "zhendong", {3});
                          }}});
  probe.skill("skill/p", [](UserData ud) {
    api_post_msg(ud, 0, "zhendong", {2});
    // The skill starts at 50, so "hit" and shake 5 are both due at 150.
    api_post_msg(ud, 100, "hit");
    api_post_msg(ud, 100, "zhendong", {5});
  });
  ref::FighterSetup setup;
  setup.actor_key = "hero/p";
  setup.figure_set = "probe_fig";
  // The index 7 matches the first argument of the obj_skill call below, which ties the action to
  // "skill/p".
  setup.skills[7] = ref::SkillData{.launch_action = 0, .bear_action = 0, .attack_x = 0, .attack_y = 0,
                                   .script = "skill/p"};
  // Both fighters use the same setup, so the one that is hit has the obj_hurt body too.
  probe.host().add_fighter(setup);
  probe.host().add_fighter(setup);
  probe.host().call_actor(0, ref::ActorCall{.name = "obj_skill", .args = {7, 0, 0, 1}, .text = ""});
  probe.at(200);
  struct Want {
    double strength;
    ref::Time t;
  };
  // At 150 the hit runs obj_hurt, whose -1 shake (3) acts at once; shake 5 was already due, and
  // the delay 0 shake (4) comes last.
  const Want want[] = {{1, 50}, {2, 50}, {3, 150}, {5, 150}, {4, 150}};
  const auto& shakes = probe.host().shakes();
  ASSERT_EQ(shakes.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(shakes[i].strength, want[i].strength) << "shake " << i;
    EXPECT_EQ(shakes[i].t, want[i].t) << "shake " << i;
  }
}

}  // namespace
}  // namespace bfx
