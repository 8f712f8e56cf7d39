// Hostile calls: huge values, self-starting scripts, deep chains, instances
// the host never issued and roots a script may not remove. Each gets a
// clamped, documented result or a diagnostic, never a crash, a hang or a
// silently wrong result.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battlefx/refhost/limits.h"
#include "blocks/track.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

ObjId attached_image(UserData ud, ObjId parent, int layer = 0) {
  const ObjId o = api_scene_obj_create(ud, "image");
  api_scene_image_init(ud, o, "box", -1);
  api_obj_addto_obj(ud, -1, o, parent, layer);
  return o;
}

// A life, a play count or a key time far beyond any battle means "later than
// the battle runs": the object stays, the track runs on.
TEST(HostHostile, HugeTimesMeanLaterThanAnyBattle) {
  struct Case {
    const char* name;
    std::function<ObjId(UserData)> make;  // the object that must stay present
  };
  const Case cases[] = {
      {"life 1e300 set after the attachment",
       [](UserData ud) {
         const ObjId o = attached_image(ud, api_mgr_root(ud));
         api_scene_obj_set_param(ud, o, "life", 1e300);
         return o;
       }},
      {"life 1e300 set before the attachment",
       [](UserData ud) {
         const ObjId o = api_scene_obj_create(ud, "image");
         api_scene_obj_set_param(ud, o, "life", 1e300);
         api_obj_addto_obj(ud, 0, o, api_mgr_root(ud), 0);
         return o;
       }},
      {"life 2147483648.0",
       [](UserData ud) {
         const ObjId o = attached_image(ud, api_mgr_root(ud));
         api_scene_obj_set_param(ud, o, "life", 2147483648.0);
         return o;
       }},
      {"an animation playing 2147483647 times",
       [](UserData ud) {
         const ObjId o = api_scene_obj_create(ud, "animation");
         api_scene_animation_init(ud, o, "burst", std::numeric_limits<int>::max(), 1);
         api_obj_addto_obj(ud, 0, o, api_mgr_root(ud), 0);
         return o;
       }},
      {"a life driven to 1e300 by a track",
       [](UserData ud) {
         const ObjId o = attached_image(ud, api_mgr_root(ud));
         bind_track(ud, 0, o, {"life"}, {{0, 0, {1e300}}});
         return o;
       }},
  };
  for (const Case& c : cases) {
    Probe probe;
    ObjId o;
    probe.launch("skill/p", [&](UserData ud) { o = c.make(ud); });
    probe.at(1);
    probe.at(100000);
    EXPECT_TRUE(probe.host().present(o)) << c.name;
    EXPECT_EQ(probe.host().info(o).removed_at, -1) << c.name;
  }
}

TEST(HostHostile, AKeyAtAHugeTimeIsReachedLaterThanAnyBattle) {
  Probe probe;
  ObjId o;
  probe.launch("skill/p", [&](UserData ud) {
    o = attached_image(ud, api_mgr_root(ud));
    bind_track(ud, 0, o, {"posx"}, {{0, 1, {0}}, {1e300, 1, {1000}}});
  });
  probe.at(5000);
  EXPECT_GE(probe.p(o, "posx"), 0);
  EXPECT_LT(probe.p(o, "posx"), 1e-6);
  EXPECT_TRUE(probe.host().quiet()) << "a track ending beyond 10^15 ms never ends, like a loop";
  EXPECT_EQ(probe.host().run_until_quiet(20000), 5000);
}

// Layers are stored as given; their order among siblings holds however far
// out they are, in the original and in a clone.
TEST(HostHostile, FarOutLayersKeepTheirOrderThroughAClone) {
  Probe probe;
  ObjId parent, back, front, copy;
  probe.launch("skill/p", [&](UserData ud) {
    parent = attached_image(ud, api_mgr_root(ud));
    front = attached_image(ud, parent, 0);
    back = attached_image(ud, parent, 0);
    api_scene_obj_set_param(ud, front, "layer", 1e300);
    api_scene_obj_set_param(ud, back, "layer", -1e15);
    copy = api_scene_obj_clone(ud, parent);
    api_obj_addto_obj(ud, -1, copy, api_mgr_root(ud), 0);
  });
  ref::RefHost& host = probe.host();
  const std::vector<ObjId> order = host.draw_order();
  const auto place = [&](ObjId o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
  EXPECT_LT(place(back), place(front));
  EXPECT_EQ(probe.p(front, "layer"), 1e300);
  EXPECT_EQ(probe.p(back, "layer"), -1e15);
  const std::vector<ObjId> kids = host.children(copy);
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(probe.p(kids[0], "layer"), 1e300);
  EXPECT_EQ(probe.p(kids[1], "layer"), -1e15);
  EXPECT_LT(place(kids[1]), place(kids[0]));
  EXPECT_TRUE(host.diagnostics().empty());
}

TEST(HostHostile, DrawsAndSeedsTakeAnyFiniteNumber) {
  Probe probe;
  std::vector<double> got;
  probe.launch("skill/p", [&](UserData ud) {
    got.push_back(script_random(ud, 1e300, 2e300));
    got.push_back(script_random(ud, -9e18, 9e18));
    got.push_back(script_random(ud, -1.7e308, 1.7e308));
    script_randomseed(ud, 1e300);
    got.push_back(script_random(ud, 1, 1000000));
  });
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(got[0] >= 1e300 && got[0] <= 2e300) << got[0];
  EXPECT_TRUE(got[1] >= -9e18 && got[1] <= 9e18) << got[1];
  EXPECT_TRUE(std::isfinite(got[2])) << got[2];
  // A seed of 1e300 is the largest 64-bit seed.
  ref::HostConfig top;
  top.seed = std::numeric_limits<std::uint64_t>::max();
  Probe seeded(top);
  double first = 0;
  seeded.launch("skill/p", [&](UserData ud) { first = script_random(ud, 1, 1000000); });
  EXPECT_EQ(got[3], first);
  EXPECT_TRUE(probe.host().diagnostics().empty());
}

// A looped track made finite after the clock has passed its end ends at the
// next moment, and the host goes quiet.
TEST(HostHostile, ALoopMadeFiniteLateStillEnds) {
  Probe probe;
  TrackId t;
  probe.launch("skill/p", [&](UserData ud) {
    const ObjId o = attached_image(ud, api_mgr_root(ud));
    t = bind_track(ud, 0, o, {"posx"}, {{0, 1, {0}}, {100, 1, {100}}}, Loop::repeat);
  });
  probe.at(250);
  probe.launch("skill/q", [&](UserData ud) { api_auto_set_loop(ud, t, 0); });
  const ref::Time reached = probe.host().run_until_quiet(100000);
  EXPECT_LT(reached, 100000);
  EXPECT_TRUE(probe.host().quiet());
}

// A call made under an instance id that is not the caller's, the host
// function its diagnostic names, and an object the script made.
struct ForeignCall {
  const char* name;
  const char* fn;
  std::function<void(UserData, ObjId)> call;
};

// Calls made under an instance id the host never issued: each is reported
// and does nothing.
TEST(HostHostile, AnInstanceTheHostNeverIssuedIsRefused) {
  const ForeignCall cases[] = {
      {"post_msg", "api_post_msg", [](UserData ud, ObjId) { api_post_msg(ud, 0, "end"); }},
      {"scene_obj_create", "api_scene_obj_create", [](UserData ud, ObjId) { (void)api_scene_obj_create(ud, "image"); }},
      {"obj_addto_obj", "api_obj_addto_obj",
       [](UserData ud, ObjId o) { api_obj_addto_obj(ud, 0, o, test::host_of(ud).stage_root(), 0); }},
      {"mgr_root", "api_mgr_root", [](UserData ud, ObjId) { (void)api_mgr_root(ud); }},
      {"auto_create", "api_auto_create", [](UserData ud, ObjId) { (void)api_auto_create(ud, "param"); }},
      {"obj_bind_auto", "api_obj_bind_auto", [](UserData ud, ObjId o) { api_obj_bind_auto(ud, 0, o, TrackId{1, 1}); }},
      {"scene_obj_set_param", "api_scene_obj_set_param",
       [](UserData ud, ObjId o) { api_scene_obj_set_param(ud, o, "posx", 5); }},
      {"scene_obj_clone", "api_scene_obj_clone", [](UserData ud, ObjId o) { (void)api_scene_obj_clone(ud, o); }},
      {"get_random", "api_get_random", [](UserData ud, ObjId) { (void)api_get_random(ud, 1, 3); }},
  };
  for (const ForeignCall& c : cases) {
    Probe probe;
    ObjId o;
    probe.launch("skill/p", [&](UserData ud) { o = api_scene_obj_create(ud, "image"); });
    ref::RefHost& host = probe.host();
    const std::size_t objects = host.objects().size();
    const std::size_t messages = host.messages().size();
    // 999, and the next id the host would issue.
    for (const std::uint32_t inst : {999u, static_cast<std::uint32_t>(host.instances().size())}) {
      c.call(UserData{&host, inst}, o);
    }
    probe.at(100);
    EXPECT_EQ(host.objects().size(), objects) << c.name;
    EXPECT_EQ(host.messages().size(), messages) << c.name;
    EXPECT_DOUBLE_EQ(probe.p(o, "posx"), 0) << c.name;
    ASSERT_EQ(host.diagnostics().size(), 2u) << c.name;
    for (const ref::Diagnostic& d : host.diagnostics()) {
      EXPECT_EQ(d.call, c.fn) << c.name;
      EXPECT_EQ(d.key, "") << c.name << ": reported as the host's";
      EXPECT_EQ(d.t, 0) << c.name;
    }
    (void)host.state_json().dump();
  }
}

// The stage root and the fighters' roots are the host's: a script cannot end
// their life.
TEST(HostHostile, AScriptCannotRemoveARootTheHostMade) {
  Probe probe;
  probe.actor("hero/p", {});
  ref::FighterSetup setup;
  setup.actor_key = "hero/p";
  setup.figure_set = "probe_fig";
  probe.host().add_fighter(setup);
  probe.host().add_fighter(setup);
  ref::RefHost& host = probe.host();
  probe.launch("skill/p", [&](UserData ud) {
    api_scene_obj_set_param(ud, api_mgr_root(ud), "life", 0);
    api_scene_obj_set_param(ud, api_my_skill_launch_hero_root(ud), "life", 10);
    bind_track(ud, 0, api_my_skill_positive_hero_root(ud), {"life"}, {{0, 0, {5}}});
  });
  probe.at(1000);
  EXPECT_TRUE(host.present(host.stage_root()));
  EXPECT_TRUE(host.present(host.fighter_root(0)));
  EXPECT_TRUE(host.present(host.fighter_root(1)));
  std::vector<std::string> calls;
  for (const ref::Diagnostic& d : host.diagnostics()) calls.push_back(d.call);
  EXPECT_EQ(calls, (std::vector<std::string>{"api_scene_obj_set_param", "api_scene_obj_set_param", "api_obj_bind_auto"}));
}

// Instance 0 is the host's own record: the engine acts under it between
// callbacks, but a script's call carrying it while a callback runs is
// refused like an id never issued, under the script that runs.
TEST(HostHostile, AScriptCallingUnderTheHostsOwnIdIsRefused) {
  const ForeignCall cases[] = {
      {"create", "api_scene_obj_create", [](UserData ud, ObjId) { (void)api_scene_obj_create(ud, "image"); }},
      {"attach", "api_obj_addto_obj",
       [](UserData ud, ObjId o) { api_obj_addto_obj(ud, -1, o, test::host_of(ud).stage_root(), 0); }},
      {"clone the stage root", "api_scene_obj_clone",
       [](UserData ud, ObjId) { (void)api_scene_obj_clone(ud, test::host_of(ud).stage_root()); }},
      {"set a parameter", "api_scene_obj_set_param", [](UserData ud, ObjId o) { api_scene_obj_set_param(ud, o, "posx", 5); }},
      {"post a message", "api_post_msg", [](UserData ud, ObjId) { api_post_msg(ud, 0, "end"); }},
  };
  for (const ForeignCall& c : cases) {
    Probe probe;
    ObjId o;
    std::size_t objects = 0;
    probe.launch("skill/p", [&](UserData ud) {
      o = api_scene_obj_create(ud, "image");
      objects = test::host_of(ud).objects().size();
      c.call(UserData{ud.host, 0}, o);
    });
    probe.at(100);
    const ref::RefHost& host = probe.host();
    EXPECT_EQ(host.objects().size(), objects) << c.name;
    EXPECT_TRUE(host.messages().empty()) << c.name;
    EXPECT_EQ(host.info(o).parent, ObjId{}) << c.name;
    EXPECT_DOUBLE_EQ(probe.p(o, "posx"), 0) << c.name;
    ASSERT_EQ(host.diagnostics().size(), 1u) << c.name;
    const ref::Diagnostic& d = host.diagnostics()[0];
    EXPECT_EQ(d.call, c.fn) << c.name;
    EXPECT_EQ(d.key, "skill/p") << c.name;
    EXPECT_EQ(d.callback, "obj_launch") << c.name;
    EXPECT_EQ(d.t, 0) << c.name;
  }
}

// The roots the host made stay where it hung them: a script's attachment of
// one, at once or later, is refused at the call with a diagnostic, and the
// stage and the fighters stay. Without it the stage could follow a script's
// object out of the scene, and a later skill root hung on it close a loop.
TEST(HostHostile, ARootTheHostMadeStaysWhereItHangs) {
  struct Case {
    const char* name;
    int delay;  // of the attachment of the root
    std::function<ObjId(UserData)> root;
  };
  const Case cases[] = {
      {"the stage root at once", -1, [](UserData ud) { return api_mgr_root(ud); }},
      {"the stage root later", 5, [](UserData ud) { return api_mgr_root(ud); }},
      {"the caster's root", -1, [](UserData ud) { return api_my_skill_launch_hero_root(ud); }},
      {"the target's root later", 5, [](UserData ud) { return api_my_skill_positive_hero_root(ud); }},
      {"the skill's own root", -1, [](UserData ud) { return api_my_skill_root(ud); }},
  };
  for (const Case& c : cases) {
    Probe probe;
    probe.actor("hero/p", {});
    ref::FighterSetup setup;
    setup.actor_key = "hero/p";
    setup.figure_set = "probe_fig";
    ref::RefHost& host = probe.host();
    host.add_fighter(setup);
    host.add_fighter(setup);
    ObjId holder, root;
    probe.launch("skill/p", [&](UserData ud) {
      // A script object under an unattached one, leaving at 10 ms.
      const ObjId top = api_scene_obj_create(ud, "image");
      holder = api_scene_obj_create(ud, "image");
      api_obj_addto_obj(ud, -1, holder, top, 0);
      api_scene_obj_set_param(ud, holder, "life", 10);
      root = c.root(ud);
      api_obj_addto_obj(ud, c.delay, root, holder, 0);
    });
    ref::Time t = 0;
    for (; t <= 20; ++t) probe.at(t);
    EXPECT_FALSE(host.info(root).parent == holder) << c.name;
    ASSERT_EQ(host.diagnostics().size(), 1u) << c.name;
    const ref::Diagnostic& d = host.diagnostics()[0];
    EXPECT_EQ(d.key, "skill/p") << c.name;
    EXPECT_EQ(d.callback, "obj_launch") << c.name;
    EXPECT_EQ(d.call, "api_obj_addto_obj") << c.name;
    EXPECT_EQ(d.t, 0) << c.name << ": refused at the call";
    // A later skill hangs its root on the stage and tries to close a loop
    // through the holder's top.
    ObjId top;
    probe.launch("skill/q", [&](UserData ud) {
      top = test::host_of(ud).info(holder).parent;
      api_obj_addto_obj(ud, -1, top, api_my_skill_root(ud), 0);
    });
    std::size_t steps = 0;
    for (ObjId p = host.info(top).parent; p && steps <= host.objects().size(); p = host.info(p).parent) ++steps;
    ASSERT_LE(steps, host.objects().size()) << c.name << ": the parents of the holder's top loop";
    EXPECT_TRUE(host.present(host.stage_root())) << c.name;
    EXPECT_TRUE(host.present(host.fighter_root(0))) << c.name;
    EXPECT_TRUE(host.present(host.fighter_root(1))) << c.name;
    (void)host.state_json().dump();
  }
}

// An effect that starts itself at delay 0 makes a chain within one moment;
// the host cuts it at its limit, reports it, and time goes on.
TEST(HostHostile, AScriptStartingItselfAtOnceIsCut) {
  Probe probe;
  probe.effect("effect/self", [](UserData ud) {
    api_post_msg(ud, 0, "effect", {0, 0, 1, "effect/self", 0, 1, 1, 1});
  });
  probe.start_effect("effect/self");
  probe.at(100);
  ref::RefHost& host = probe.host();
  EXPECT_EQ(host.now(), 100);
  // The host's own record, the effect the test started and the 1000 its
  // messages started.
  EXPECT_EQ(host.instances().size(), 1002u);
  ASSERT_EQ(host.diagnostics().size(), 1u);
  EXPECT_EQ(host.diagnostics()[0].key, "effect/self");
  EXPECT_EQ(host.diagnostics()[0].call, "api_post_msg");
  EXPECT_EQ(host.diagnostics()[0].t, 0);
  EXPECT_TRUE(host.quiet());
}

// An effect that starts itself within its own call (delay -1) nests one
// callback in the next: the host calls 32 of them, one inside the other,
// refuses the next call with a diagnostic, and the chain ends unwound.
TEST(HostHostile, AScriptStartingItselfWithinItsCallNests32Deep) {
  Probe probe;
  int calls = 0;
  probe.effect("effect/inner", [&](UserData ud) {
    ++calls;
    api_post_msg(ud, -1, "effect", {0, 0, 1, "effect/inner", 0, 1, 1, 1});
  });
  probe.start_effect("effect/inner");
  probe.at(100);
  ref::RefHost& host = probe.host();
  EXPECT_EQ(calls, 32);
  ASSERT_EQ(host.diagnostics().size(), 1u);
  EXPECT_EQ(host.diagnostics()[0].text, "scripts started within their own calls nest too deep; not called");
  EXPECT_EQ(host.diagnostics()[0].key, "effect/inner");
  EXPECT_EQ(host.diagnostics()[0].t, 0);
  EXPECT_EQ(host.now(), 100);
  EXPECT_TRUE(host.quiet());
}

// An effect that posts two copies of itself a moment later doubles every
// moment: the host holds at most max_instances instances, refuses the next
// start under the sender, and the chain ends.
TEST(HostHostile, AScriptCopyingItselfLaterIsBounded) {
  Probe probe;
  probe.effect("effect/twice", [](UserData ud) {
    for (int i = 0; i < 2; ++i) api_post_msg(ud, 1, "effect", {0, 0, 1, "effect/twice", 0, 1, 1, 1});
  });
  probe.start_effect("effect/twice");
  ref::RefHost& host = probe.host();
  EXPECT_LT(host.run_until_quiet(1000), 200);
  EXPECT_TRUE(host.quiet());
  // The host's own record and max_instances scripts.
  EXPECT_EQ(host.instances().size(), ref::max_instances + 1);
  const auto refused = std::find_if(host.diagnostics().begin(), host.diagnostics().end(), [](const ref::Diagnostic& d) {
    return d.text == "the host holds 100000 script instances already; nothing starts";
  });
  ASSERT_NE(refused, host.diagnostics().end());
  EXPECT_EQ(refused->key, "effect/twice");
  EXPECT_EQ(refused->call, "api_post_msg");
  EXPECT_EQ(refused->callback, "obj_creat");
  EXPECT_LT(refused->t, 200);
}

// The clock runs from the battle's side: an engine that advances it within
// a callback is refused, and the callback's clock stays where it was.
TEST(HostHostile, TheClockDoesNotRunWithinACallback) {
  Probe probe;
  ref::Time seen = -1;
  probe.launch("skill/p", [&](UserData ud) {
    api_post_msg(ud, 100, "end");
    test::host_of(ud).advance_to(500);
    EXPECT_EQ(test::host_of(ud).run_until_quiet(1000), 0);
    seen = test::host_of(ud).now();
  });
  const ref::RefHost& host = probe.host();
  EXPECT_EQ(seen, 0);
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0].delivered_at, -1) << "not delivered within the callback";
  std::vector<std::string> calls;
  for (const ref::Diagnostic& d : host.diagnostics()) {
    calls.push_back(d.call);
    EXPECT_EQ(d.key, "skill/p");
    EXPECT_EQ(d.callback, "obj_launch");
    EXPECT_EQ(d.t, 0);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"advance_to", "run_until_quiet"}));
  probe.at(100);
  EXPECT_EQ(host.messages()[0].delivered_at, 100);
}

// Deep chains are removed and cloned without recursion.
TEST(HostHostile, DeepChainsAreRemovedAndClonedWithoutRecursion) {
  constexpr int depth = 100000;
  Probe probe;
  ObjId head, tail, copy;
  probe.launch("skill/p", [&](UserData ud) {
    head = api_scene_obj_create(ud, "image");
    ObjId at = head;
    for (int i = 1; i < depth; ++i) {
      const ObjId next = api_scene_obj_create(ud, "image");
      api_obj_addto_obj(ud, -1, next, at, 0);
      at = next;
    }
    tail = at;
    copy = api_scene_obj_clone(ud, head);
    api_scene_obj_set_param(ud, head, "life", 10);
    api_obj_addto_obj(ud, -1, head, api_mgr_root(ud), 0);
  });
  ref::RefHost& host = probe.host();
  ASSERT_TRUE(host.present(tail));
  EXPECT_EQ(host.objects().size(), static_cast<std::size_t>(2 * depth + 2)) << "with the stage and skill roots";
  probe.at(20);
  EXPECT_FALSE(host.present(tail));
  EXPECT_EQ(host.info(tail).removed_at, 10);
  EXPECT_EQ(host.info(tail).parent, host.objects()[static_cast<std::size_t>(depth)]) << "the chain stays listed";
  // The copy is a chain as deep, made in walk order.
  ASSERT_TRUE(copy);
  int copied = 1;
  for (ObjId at = copy; !host.children(at).empty(); at = host.children(at)[0]) ++copied;
  EXPECT_EQ(copied, depth);
}

// An object attached under one of its own descendants would make a loop: it
// is refused at the attachment, however deep the descendant.
TEST(HostHostile, AnAttachmentThatWouldLoopIsRefused) {
  struct Case {
    const char* name;
    int parent;  // index into the chain a -> b -> c -> d (a unattached); -1: an unrelated object;
                 // -2: a childless object made alone is attached under the unrelated one
    bool refused;
  };
  const Case cases[] = {{"under its child", 1, true},
                        {"under its great-grandchild", 3, true},
                        {"under an unrelated object", -1, false},
                        {"a childless object under an unrelated object", -2, false}};
  for (const Case& c : cases) {
    Probe probe;
    std::vector<ObjId> chain;
    ObjId other, moved;
    probe.launch("skill/p", [&](UserData ud) {
      for (int i = 0; i < 4; ++i) {
        chain.push_back(api_scene_obj_create(ud, "image"));
        if (i > 0) api_obj_addto_obj(ud, -1, chain[i], chain[i - 1], 0);
      }
      other = attached_image(ud, api_mgr_root(ud));
      moved = c.parent == -2 ? api_scene_obj_create(ud, "image") : chain[0];
      const ObjId parent = c.parent < 0 ? other : chain[static_cast<std::size_t>(c.parent)];
      api_obj_addto_obj(ud, 10, moved, parent, 0);
    });
    probe.at(20);
    const ref::RefHost& host = probe.host();
    EXPECT_EQ(host.info(moved).parent == ObjId{}, c.refused) << c.name;
    ASSERT_EQ(host.diagnostics().size(), c.refused ? 1u : 0u) << c.name;
    if (c.refused) {
      EXPECT_EQ(host.diagnostics()[0].text, "attaching an object under itself; ignored") << c.name;
      EXPECT_EQ(host.diagnostics()[0].t, 10) << c.name;
    }
  }
}

// The state document gives numbers where it promises them: a box beyond the
// range of a double is the whole range, and a diagnostic names the object.
TEST(HostHostile, ABoxBeyondTheRangeOfADoubleIsReportedAsSuch) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string_view, double>> params;
  };
  const Case cases[] = {
      {"position 1e308 at scale 10", {{"posx", 1e308}, {"scalex", 10}}},
      {"positions of 1e308 up the chain", {{"posx", 1e308}}},
      {"scale 1e308 turned", {{"scalex", 1e308}, {"scaley", 1e308}, {"roll", 45}}},
  };
  for (const Case& c : cases) {
    Probe probe;
    ObjId o;
    probe.launch("skill/p", [&](UserData ud) {
      const ObjId parent = attached_image(ud, api_mgr_root(ud));
      api_scene_obj_set_param(ud, parent, "posx", 1e308);
      o = attached_image(ud, parent);
      for (const auto& [name, value] : c.params) api_scene_obj_set_param(ud, o, name, value);
    });
    const auto doc = probe.host().state_json();
    const auto& box = doc["objects"][o.index]["box"];
    ASSERT_EQ(box.size(), 4u) << c.name;
    for (const auto& v : box) EXPECT_TRUE(v.is_number()) << c.name << ": " << box.dump();
    EXPECT_EQ(box[0], -std::numeric_limits<double>::max()) << c.name;
    EXPECT_EQ(box[2], std::numeric_limits<double>::max()) << c.name;
    ASSERT_FALSE(doc["diagnostics"].empty()) << c.name;
    EXPECT_EQ(doc["diagnostics"].back()["text"].get<std::string>().rfind(fmt::format("obj{}: its drawn box", o.index), 0), 0u)
        << c.name;
    EXPECT_TRUE(probe.host().diagnostics().empty()) << c.name << ": the values were stored as given";
  }
}

// Attaching under the deep end of a 40,000-level chain carries out every
// attachment. How the time grows with the depth is measured by
// BM_AttachUnderDeepChain.
TEST(HostHostile, AttachingUnderADeepChainCarriesOutEveryAttachment) {
  constexpr int depth = 40000;
  Probe probe;
  ObjId last{};
  probe.launch("skill/p", [&](UserData ud) {
    ObjId at = api_mgr_root(ud);
    for (int i = 0; i < depth; ++i) {
      const ObjId next = api_scene_obj_create(ud, "image");
      api_obj_addto_obj(ud, -1, next, at, 0);
      at = next;
    }
    last = at;
  });
  EXPECT_EQ(probe.host().objects().size(), static_cast<std::size_t>(depth + 2));
  EXPECT_TRUE(probe.host().present(last));
  EXPECT_TRUE(probe.host().diagnostics().empty());
}

}  // namespace
}  // namespace bfx
