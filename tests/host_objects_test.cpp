// Objects as the host keeps them: life and plays, removal of a subtree, the
// animation finish binding, clones, find_child, parameter values, sizes and
// visibility along the tree.
#include <algorithm>
#include <cmath>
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

// Makes an object of the given kind and loads its content; the object is left unattached, so a
// caller must still attach it before it can be present. An animation is set to play once. A kind
// other than these three is created but nothing is loaded into it.
ObjId make(UserData ud, std::string_view kind, std::string_view content = {}) {
  const ObjId obj = api_scene_obj_create(ud, kind);
  if (kind == "image") api_scene_image_init(ud, obj, content, -1);
  if (kind == "imageex") api_scene_imageex_init(ud, obj, content, -1, 0, 1);
  if (kind == "animation") api_scene_animation_init(ud, obj, content, 1, 1);
  return obj;
}

// ---------------------------------------------------------------------------
// Draw order

// Among the children of one parent on one layer, the attachment carried out
// later draws in front, whatever the order the attachments were asked for.
TEST(HostDrawOrder, OnOneLayerTheChildAttachedLaterDrawsInFront) {
  // The delays are in ms from the call, and -1 means the attachment is carried out inside the call
  // itself, before one asked for with 0.
  struct Case {
    const char* name;
    int first_delay;  // the attachment asked for first
    int second_delay;
    bool first_in_front;
  };
  // In the first case the object asked for first is attached at 40 and the other at 10, so the
  // first one is in front. In the last case the second object is attached at once and the first,
  // with delay 0, follows it, which again puts the first in front.
  const Case cases[] = {
      {"asked first, due later", 40, 10, true},
      {"asked last, due later", 10, 40, false},
      {"due together: carried out in the order asked", 0, 0, false},
      {"asked first at 0, the second within the call", 0, -1, true},
  };
  for (const Case& c : cases) {
    Probe probe;
    ObjId first;
    ObjId second;
    probe.launch("skill/s", [&](UserData ud) {
      const ObjId root = api_my_skill_root(ud);
      first = make(ud, "image", "box");
      second = make(ud, "image", "bar");
      api_obj_addto_obj(ud, c.first_delay, first, root, 1);
      api_obj_addto_obj(ud, c.second_delay, second, root, 1);
    });
    // 50 is past the longest delay of the table, 40, so both attachments have been carried out by
    // now.
    probe.at(50);
    const auto order = probe.host().draw_order();
    // The place is the index in draw order, where a higher index is further in front. An object
    // that is not drawn gets order.size(), which would pass for the frontmost place; the two
    // assertions below rule that out before the places are compared.
    const auto place = [&](ObjId id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    ASSERT_NE(place(first), static_cast<std::ptrdiff_t>(order.size())) << c.name;
    ASSERT_NE(place(second), static_cast<std::ptrdiff_t>(order.size())) << c.name;
    EXPECT_EQ(place(first) > place(second), c.first_in_front) << c.name;
  }
}

// A higher layer draws in front of a lower one attached later.
TEST(HostDrawOrder, AHigherLayerDrawsInFrontOfALaterAttachment) {
  Probe probe;
  ObjId high;
  ObjId low;
  probe.launch("skill/s", [&](UserData ud) {
    const ObjId root = api_my_skill_root(ud);
    high = make(ud, "image", "box");
    low = make(ud, "image", "bar");
    api_obj_addto_obj(ud, 0, high, root, 2);
    // Attached 30 ms after its sibling, this one would be in front if both shared a layer; layer 1
    // against layer 2 must outweigh that.
    api_obj_addto_obj(ud, 30, low, root, 1);
  });
  probe.at(50);
  const auto order = probe.host().draw_order();
  EXPECT_LT(std::find(order.begin(), order.end(), low), std::find(order.begin(), order.end(), high));
}

// Layers changed after the attachment move a child among its siblings at
// once: by layer (-0 on layer 0), then attach order. A track that drives a
// layer from 1e308 to -1e308 moves the child across its siblings, a child
// that leaves takes its place with it, and a clone's children keep their
// layers.
TEST(HostDrawOrder, ALayerChangedAfterTheAttachmentReordersTheSiblings) {
  Probe probe;
  ObjId root, copy;
  std::vector<ObjId> kids;  // a, b, c, d, e
  probe.launch("skill/s", [&](UserData ud) {
    root = api_my_skill_root(ud);
    for (int i = 0; i < 5; ++i) {
      kids.push_back(make(ud, "image", "box"));
      // All five are attached within the call and on the same layer, so their attach order is
      // their index order. That order is what decides ties once the layers are changed below.
      api_obj_addto_obj(ud, -1, kids.back(), root, 1);
    }
    api_scene_obj_set_param(ud, kids[1], "layer", 3);
    api_scene_obj_set_param(ud, kids[2], "layer", 0);
    // -0.0 compares equal to 0, so this child shares a layer with kids[2] and their attach order
    // decides: kids[2] behind, kids[3] in front of it.
    api_scene_obj_set_param(ud, kids[3], "layer", -0.0);
    api_scene_obj_set_param(ud, kids[4], "layer", 2);
    // This child leaves at 30, between the checks at 20 and at 60, so the later orders have four
    // entries.
    api_scene_obj_set_param(ud, kids[4], "life", 30);
    // The copy is made before the track is bound, so it holds the layers as just set: 1, 3, 0, -0
    // and 2.
    copy = api_scene_obj_clone(ud, root);
    api_obj_addto_obj(ud, -1, copy, api_mgr_root(ud), 0);
    // From 10 the layer moves from 1e308 to -1e308, finite all the way
    // (the difference of the keys overflows): at 60 it is 0; from 110 on
    // -1e308.
    const TrackId t = api_auto_create(ud, "param");
    api_auto_param_begin(ud, t, "layer");
    api_auto_param_add(ud, t, 0, 1, 1e308);
    api_auto_param_add(ud, t, 100, 0, -1e308);
    api_auto_param_end(ud, t);
    // Key times count from the binding at 10. At 20 a tenth of the way is done, which gives 0.9 *
    // 1e308 - 0.1 * 1e308 = 0.8e308; at 60 the two halves cancel to 0.
    api_obj_bind_auto(ud, 10, kids[0], t);
  });
  ref::RefHost& host = probe.host();
  // Picks the given objects out of the whole draw order and keeps their relative order. Objects
  // that are no longer drawn are simply missing from the result, so a comparison checks both who
  // is drawn and in what order.
  const auto drawn_among = [&](const std::vector<ObjId>& among) {
    std::vector<ObjId> out;
    for (ObjId id : host.draw_order()) {
      if (std::find(among.begin(), among.end(), id) != among.end()) out.push_back(id);
    }
    return out;
  };
  const ObjId a = kids[0], b = kids[1], c = kids[2], d = kids[3], e = kids[4];
  probe.at(5);
  // The track has not started at 5, so a is still on layer 1: c and d on 0, a on 1, e on 2, b on
  // 3.
  EXPECT_EQ(drawn_among(kids), (std::vector<ObjId>{c, d, a, e, b}));
  const std::vector<ObjId> copies = host.children(copy);
  // The copies are used by index below, so their number must be right first. They are listed in
  // attach order, which makes copies[i] the copy of kids[i].
  ASSERT_EQ(copies.size(), 5u);
  // An equality check cannot tell -0 from 0, so the sign bit is read instead.
  EXPECT_TRUE(std::signbit(probe.p(copies[3], "layer"))) << "the copy keeps -0";
  EXPECT_EQ(drawn_among(copies), (std::vector<ObjId>{copies[2], copies[3], copies[0], copies[4], copies[1]}));
  probe.at(10);
  EXPECT_EQ(probe.p(a, "layer"), 1e308);
  // At its first key a jumps from layer 1 to 1e308, from the middle of the siblings to in front of
  // b on layer 3.
  EXPECT_EQ(drawn_among(kids), (std::vector<ObjId>{c, d, e, b, a}));
  probe.at(20);
  EXPECT_DOUBLE_EQ(probe.p(a, "layer"), 0.8e308);
  EXPECT_EQ(drawn_among(kids), (std::vector<ObjId>{c, d, e, b, a}));
  probe.at(60);
  EXPECT_EQ(probe.p(a, "layer"), 0);
  EXPECT_EQ(drawn_among(kids), (std::vector<ObjId>{a, c, d, b})) << "e left at 30; a first on layer 0";
  probe.at(200);
  EXPECT_EQ(probe.p(a, "layer"), -1e308);
  EXPECT_EQ(drawn_among(kids), (std::vector<ObjId>{a, c, d, b}));
  // Unlike the draw order, this list follows neither the layers nor the departures: e, gone since
  // 30, is still in it, and a stays first whatever its layer has been.
  const std::vector<ObjId> listed = host.children(root);
  ASSERT_EQ(listed.size(), 5u) << "those that left are still listed";
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(listed[i].index, kids[i].index) << "in attach order";
}

// ---------------------------------------------------------------------------
// Life and plays

// An object is present from its attachment up to, not including, its
// attachment + "life".
TEST(HostLife, PresentFromAttachmentUntilAttachmentPlusLife) {
  // Each row satisfies gone = attached + life. A delay of -1 attaches within the launch at 0, so
  // that row has attached 0.
  struct Case {
    const char* name;
    int delay;
    double life;
    ref::Time attached;
    ref::Time gone;
  };
  const Case cases[] = {
      {"life 300 attached at 100", 100, 300, 100, 400},
      {"life 1 attached at 0", 0, 1, 0, 1},
      {"life 1000 attached at once", -1, 1000, 0, 1000},
      {"life 50 attached at 250", 250, 50, 250, 300},
  };
  for (const Case& c : cases) {
    Probe probe;
    ObjId obj;
    probe.launch("skill/p", [&](UserData ud) {
      obj = make(ud, "image", "box");
      api_scene_obj_set_param(ud, obj, "life", c.life);
      api_obj_addto_obj(ud, c.delay, obj, api_my_skill_root(ud), 0);
    });
    // With an attachment at 0 there is no earlier moment to look at. The checks go forward in
    // time: the last ms before, the attachment, the last ms of the life, and its end.
    if (c.attached > 0) {
      probe.at(c.attached - 1);
      EXPECT_FALSE(probe.host().present(obj)) << c.name << ": before the attachment";
    }
    probe.at(c.attached);
    EXPECT_TRUE(probe.host().present(obj)) << c.name << ": at the attachment";
    probe.at(c.gone - 1);
    EXPECT_TRUE(probe.host().present(obj)) << c.name << ": at attachment + life - 1";
    probe.at(c.gone);
    EXPECT_FALSE(probe.host().present(obj)) << c.name << ": at attachment + life";
    EXPECT_EQ(probe.host().info(obj).removed_at, c.gone) << c.name;
  }
}

// The life of 500 is set at 200 on an object attached at 100. It ends at 100 + 500 = 600; counted
// from the moment it was set, it would end at 700.
TEST(HostLife, LifeSetAfterTheAttachmentCountsFromTheAttachment) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make(ud, "image", "box");
    api_obj_addto_obj(ud, 100, obj, api_my_skill_root(ud), 0);
    bind_track(ud, 200, obj, {"life"}, {{0, 1, {500}}});
  });
  probe.at(599);
  EXPECT_TRUE(probe.host().present(obj));
  probe.at(600);
  EXPECT_FALSE(probe.host().present(obj));
}

// A running track that shortens the life below the time already run removes
// the object at the moment the host reaches, not later.
TEST(HostLife, ALifeEndedByARunningTrackRemovesTheObjectAtThatMoment) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make(ud, "image", "box");
    api_obj_addto_obj(ud, -1, obj, api_mgr_root(ud), 0);
    // The second number of a key is 0 here, which holds the value until the next key instead of
    // moving towards it. The life is therefore 1000 up to 199 and 50 from 200 on. By then 200 ms
    // have run, so the end at 50 lies in the past and the removal is dated 200. A life that slid
    // from 1000 to 50 would have run out before 200.
    bind_track(ud, 0, obj, {"life"}, {{0, 0, {1000}}, {200, 0, {50}}});
  });
  probe.at(150);
  EXPECT_TRUE(probe.host().present(obj));
  probe.at(200);
  EXPECT_FALSE(probe.host().present(obj));
  EXPECT_EQ(probe.host().info(obj).removed_at, 200);
}

// An animation leaves when its plays are done; the earlier of plays and life
// removes it ("burst" plays 400 ms).
TEST(HostLife, AnAnimationLeavesWhenItsPlaysAreDone) {
  // Attachment is at 100 and one play lasts 400, so the plays end at 100 + 400 * plays: 500 for
  // one and 900 for two. A life of 200 ends at 300, ahead of two plays, while a life of 1000 would
  // end at 1100, after the single play is done at 500.
  struct Case {
    const char* name;
    int plays;
    double life;
    ref::Time gone;  // -1: stays
  };
  const Case cases[] = {
      {"one play", 1, -1, 500},
      {"two plays", 2, -1, 900},
      {"without end", -1, -1, -1},
      {"life before the plays end", 2, 200, 300},
      {"plays before the life ends", 1, 1000, 500},
  };
  for (const Case& c : cases) {
    Probe probe;
    ObjId anim;
    probe.launch("skill/p", [&](UserData ud) {
      anim = api_scene_obj_create(ud, "animation");
      api_scene_animation_init(ud, anim, "burst", c.plays, 1);
      // A life of -1 is no limit, so in the first two rows the plays alone decide when the object
      // leaves.
      api_scene_obj_set_param(ud, anim, "life", c.life);
      api_obj_addto_obj(ud, 100, anim, api_mgr_root(ud), 0);
    });
    // There is no departure to look around here, so one check far beyond any of the other rows'
    // ends stands in for it.
    if (c.gone < 0) {
      probe.at(100000);
      EXPECT_TRUE(probe.host().present(anim)) << c.name;
      continue;
    }
    probe.at(c.gone - 1);
    EXPECT_TRUE(probe.host().present(anim)) << c.name << ": just before";
    probe.at(c.gone);
    EXPECT_FALSE(probe.host().present(anim)) << c.name << ": at " << c.gone;
  }
}

// Just the top object has a life, yet the child and the grandchild, attached later at 50, go with
// it at 200 and carry the same removal time.
TEST(HostLife, TheEndOfALifeRemovesTheSubtree) {
  Probe probe;
  ObjId parent, child, grandchild, pending;
  probe.launch("skill/p", [&](UserData ud) {
    parent = make(ud, "image", "box");
    child = make(ud, "image", "box");
    grandchild = make(ud, "image", "box");
    pending = make(ud, "image", "box");
    api_scene_obj_set_name(ud, child, "child");
    api_scene_obj_set_param(ud, parent, "life", 200);
    api_obj_addto_obj(ud, -1, parent, api_mgr_root(ud), 0);
    api_obj_addto_obj(ud, -1, child, parent, 1);
    api_obj_addto_obj(ud, 50, grandchild, child, 0);
    api_obj_addto_obj(ud, 300, pending, child, 0);  // falls due after the removal
  });
  probe.at(199);
  for (ObjId o : {parent, child, grandchild}) EXPECT_TRUE(probe.host().present(o)) << "obj" << o.index;
  probe.at(200);
  for (ObjId o : {parent, child, grandchild}) {
    EXPECT_FALSE(probe.host().present(o)) << "obj" << o.index;
    EXPECT_EQ(probe.host().info(o).removed_at, 200) << "obj" << o.index;
  }
  // The attachment asked for at 0 falls due now, 100 ms after its parent was removed. It is
  // refused at that moment, leaving the object without a parent.
  probe.at(300);
  EXPECT_FALSE(probe.host().present(pending));
  EXPECT_EQ(probe.host().info(pending).parent, ObjId{}) << "a removed parent takes no children";
  // The refusal is the sole diagnostic of the run, dated when the attachment fell due and not when
  // it was asked for. The count is asserted first because the entry is read by index below.
  ASSERT_EQ(probe.host().diagnostics().size(), 1u);
  EXPECT_EQ(probe.host().diagnostics()[0].t, 300);
  EXPECT_EQ(probe.host().diagnostics()[0].call, "api_obj_addto_obj");
}

// After api_bind_animation_finish, when the animation has played the host
// shows the body again and takes the animation away.
TEST(HostLife, AnAnimationFinishBindingShowsTheBody) {
  Probe probe;
  ObjId body, anim;
  // The functions fill body and anim by reference. obj_init must run first, since obj_idle hides
  // and binds the body that obj_init made.
  probe.actor("hero/p", {{"obj_init", [&](UserData ud) {
                            body = api_scene_obj_create(ud, "smart_obj");
                            api_scene_smart_obj_default_init(ud, body);
                            api_scene_obj_set_name(ud, body, "body");
                            api_obj_addto_obj(ud, -1, body, api_my_root(ud), 2);
                          }},
                         {"obj_idle", [&](UserData ud) {
                            // The body is hidden by hand here; the finish binding is what sets its
                            // "visible" back to 1.
                            api_scene_obj_set_param(ud, body, "visible", 0);
                            anim = api_scene_obj_create(ud, "smart_obj");
                            api_scene_smart_obj_init(ud, anim, "animation", "attack", 1, 1);
                            api_obj_addto_obj(ud, 100, anim, api_my_root(ud), 2);
                            // The binding is made while the animation's attachment is still 100 ms
                            // away. The finish is reckoned from that attachment, so it comes at
                            // 100 + 900 = 1000.
                            api_bind_animation_finish(ud, anim, body);
                          }}});
  ref::FighterSetup setup;
  setup.actor_key = "hero/p";
  setup.figure_set = "probe_fig";
  setup.x = 300;
  setup.y = 400;
  // Adding the fighter runs its obj_init, so the body exists when obj_idle is called on the next
  // line.
  probe.host().add_fighter(setup);
  probe.host().call_actor(0, ref::ActorCall{.name = "obj_idle", .args = {}, .text = ""});
  probe.at(999);  // "attack" plays 900 ms from its attachment at 100
  EXPECT_FALSE(probe.host().shown(body));
  EXPECT_TRUE(probe.host().shown(anim));
  probe.at(1000);
  EXPECT_TRUE(probe.host().shown(body));
  EXPECT_DOUBLE_EQ(probe.p(body, "visible"), 1);
  EXPECT_FALSE(probe.host().present(anim));
  EXPECT_EQ(probe.host().fighter_body(0), body);
}

// A figure animation stays after its plays; one with a finish binding, made
// even after its attachment, is taken away when it has played.
TEST(HostLife, AFigureAnimationStaysAfterItsPlaysUnlessBoundToFinish) {
  Probe probe;
  ObjId body, stays, bound;
  // Both animations are attached to the same root on layer 3 within obj_init. They differ in the
  // binding and in the play count, and the unbound one gets two plays, which end at 1800.
  probe.actor("hero/p", {{"obj_init", [&](UserData ud) {
                            body = api_scene_obj_create(ud, "smart_obj");
                            api_scene_smart_obj_default_init(ud, body);
                            api_scene_obj_set_name(ud, body, "body");
                            api_obj_addto_obj(ud, -1, body, api_my_root(ud), 2);
                            api_scene_obj_set_param(ud, body, "visible", 0);
                            stays = api_scene_obj_create(ud, "smart_obj");
                            api_scene_smart_obj_init(ud, stays, "animation", "attack", 2, 1);
                            api_obj_addto_obj(ud, -1, stays, api_my_root(ud), 3);
                            bound = api_scene_obj_create(ud, "smart_obj");
                            api_scene_smart_obj_init(ud, bound, "animation", "attack", 1, 1);
                            api_obj_addto_obj(ud, -1, bound, api_my_root(ud), 3);
                            // The animation is already attached at this point, so its finish is
                            // still 900 ms after the attachment at 0, as the checks at 899 and 900
                            // show.
                            api_bind_animation_finish(ud, bound, body);
                          }}});
  ref::FighterSetup setup;
  setup.actor_key = "hero/p";
  setup.figure_set = "probe_fig";
  probe.host().add_fighter(setup);
  probe.at(899);  // "attack" plays 900 ms
  EXPECT_TRUE(probe.host().present(bound));
  EXPECT_FALSE(probe.host().shown(body));
  probe.at(900);
  EXPECT_FALSE(probe.host().present(bound));
  EXPECT_TRUE(probe.host().shown(body));
  probe.at(10000);  // long after its two plays
  EXPECT_TRUE(probe.host().shown(stays));
  // -1 is the removal time of an object that has not been removed.
  EXPECT_EQ(probe.host().info(stays).removed_at, -1);
}

// ---------------------------------------------------------------------------
// Clones and find_child

TEST(HostClone, ACloneIsANewUnattachedCopyAsTheSourceIsAtTheCall) {
  // The source is set up so that each thing a copy takes or leaves shows a different value later:
  // its own parameters, an attached child, a child still pending, a running track and its name.
  Probe probe;
  ObjId source, kid, late_kid, clone;
  probe.launch("skill/p", [&](UserData ud) {
    source = make(ud, "image", "box");
    api_scene_obj_set_name(ud, source, "source");
    api_scene_obj_set_param(ud, source, "posx", 120);
    api_scene_obj_set_param(ud, source, "life", 5000);
    api_scene_obj_set_blend(ud, source, "srcalpha", "one");
    kid = make(ud, "image", "bar");
    api_scene_obj_set_name(ud, kid, "kid");
    api_scene_obj_set_param(ud, kid, "alpha", 0.4);
    api_obj_addto_obj(ud, -1, source, api_mgr_root(ud), 0);
    api_obj_addto_obj(ud, -1, kid, source, 3);
    late_kid = make(ud, "image", "other");
    api_obj_addto_obj(ud, 200, late_kid, source, 0);  // pending at the clone
    // The second number of a key is 1 here, which moves the value evenly to the next key: "posy"
    // runs from 0 to 100 over 100 ms, so it is 50 when the clone is made at 50.
    bind_track(ud, -1, source, {"posy"}, {{0, 1, {0}}, {100, 1, {100}}});
  });
  probe.at(50);
  // Cloning needs a call with user data, so a second skill is launched at 50. At that moment
  // late_kid, due at 200, is not yet a child of the source.
  probe.launch("skill/q", [&](UserData ud) { clone = api_scene_obj_clone(ud, source); });
  // By 400 the source's track has ended and its pending child has arrived. If the clone still
  // followed its source, its "posy" would now be 100 and it would have two children.
  probe.at(400);
  ref::RefHost& host = probe.host();
  ASSERT_TRUE(clone);
  EXPECT_NE(clone, source);
  EXPECT_FALSE(host.present(clone)) << "not attached";
  EXPECT_EQ(host.info(clone).parent, ObjId{});
  EXPECT_EQ(host.info(clone).name, "") << "a clone does not take its source's name";
  EXPECT_EQ(host.info(clone).content, std::vector<std::string>{"box"});
  EXPECT_EQ(host.width(clone), 40);
  EXPECT_EQ(host.info(clone).blend_src, "srcalpha");
  EXPECT_DOUBLE_EQ(probe.p(clone, "posx"), 120);
  EXPECT_DOUBLE_EQ(probe.p(clone, "life"), 5000);
  EXPECT_DOUBLE_EQ(probe.p(clone, "posy"), 50) << "the value at the call; no track";
  EXPECT_DOUBLE_EQ(probe.p(source, "posy"), 100) << "the source's track ran on";
  const std::vector<ObjId> kids = host.children(clone);
  ASSERT_EQ(kids.size(), 1u) << "no pending attachments are copied";
  EXPECT_NE(kids[0], kid);
  // The name is dropped for the object that is cloned, but the objects below it keep theirs, so a
  // find_child by name also works in the copy.
  EXPECT_EQ(host.info(kids[0]).name, "kid");
  EXPECT_EQ(host.info(kids[0]).content, std::vector<std::string>{"bar"});
  EXPECT_DOUBLE_EQ(probe.p(kids[0], "alpha"), 0.4);
  // Nothing set this layer as a parameter: it comes from the attachment of the kid on layer 3.
  EXPECT_DOUBLE_EQ(probe.p(kids[0], "layer"), 3);
  // The source did receive its pending child, so the single child of the clone is no accident of
  // an attachment that failed.
  EXPECT_EQ(host.children(source).size(), 2u);
}

// A clone of an animation shows the animation's content but does not leave
// when its plays are done, as the original does: like the tracks, that
// departure is not copied. So the clones a wind-up makes of a play-once
// figure stay for their whole slide.
TEST(HostClone, ACloneOfAnAnimationStaysAfterItsPlays) {
  Probe probe;
  ObjId anim, clone;
  probe.launch("skill/p", [&](UserData ud) {
    anim = api_scene_obj_create(ud, "animation");
    api_scene_animation_init(ud, anim, "burst", 1, 1);  // plays once, 400 ms
    api_obj_addto_obj(ud, -1, anim, api_mgr_root(ud), 0);
    clone = api_scene_obj_clone(ud, anim);
    api_obj_addto_obj(ud, 2, clone, api_mgr_root(ud), 0);
  });
  probe.at(399);
  EXPECT_TRUE(probe.host().present(anim));
  EXPECT_TRUE(probe.host().present(clone));
  probe.at(400);
  EXPECT_FALSE(probe.host().present(anim)) << "the original leaves after its one play";
  // Attached at 2, the clone would be gone at 402 if the departure after one play had been copied.
  probe.at(3000);
  EXPECT_TRUE(probe.host().present(clone));
  EXPECT_EQ(probe.host().info(clone).content, std::vector<std::string>{"burst"});
  EXPECT_DOUBLE_EQ(probe.host().get_ani_time(0, clone), 400);
}

// The child made first is attached last, so making order and attaching order give different
// answers. The one named "y" is attached before both, at 10, and must be passed over because of
// its name.
TEST(HostClone, FindChildReturnsTheEarliestAttachedChildOfThatName) {
  Probe probe;
  ObjId parent, first_made, second_made, other;
  ObjId found_in_call, found_at_100, found_at_200, found_after_removal;
  probe.launch("skill/p", [&](UserData ud) {
    parent = make(ud, "image", "box");
    api_obj_addto_obj(ud, -1, parent, api_mgr_root(ud), 0);
    first_made = make(ud, "image", "box");
    second_made = make(ud, "image", "box");
    other = make(ud, "image", "box");
    api_scene_obj_set_name(ud, first_made, "x");
    api_scene_obj_set_name(ud, second_made, "x");
    api_scene_obj_set_name(ud, other, "y");
    api_scene_obj_set_param(ud, second_made, "life", 200);
    api_obj_addto_obj(ud, 100, first_made, parent, 4);
    api_obj_addto_obj(ud, 50, second_made, parent, 0);
    api_obj_addto_obj(ud, 10, other, parent, 0);
    // The shortest delay is 10, so within this call the parent has no children to search.
    found_in_call = api_scene_obj_find_child(ud, parent, "x");
  });
  // Moves the host to t and then launches a skill, since the search needs user data. The times
  // must be given in rising order.
  auto find_at = [&](ref::Time t, ObjId& out) {
    probe.at(t);
    probe.launch("skill/q", [&](UserData ud) { out = api_scene_obj_find_child(ud, parent, "x"); });
  };
  find_at(100, found_at_100);
  find_at(200, found_at_200);
  // second_made was attached at 50 with a life of 200 and so left at 250. The search skips it
  // although a removed child stays listed with its parent.
  find_at(300, found_after_removal);
  EXPECT_EQ(found_in_call, ObjId{}) << "nothing attached yet";
  EXPECT_EQ(found_at_100, second_made) << "attached at 50, before the one made first";
  EXPECT_EQ(found_at_200, second_made);
  EXPECT_EQ(found_after_removal, first_made) << "the earlier one's life ended at 250";
}

// A child named again once it is attached is found by the name it has at
// the call, and no longer by the one it had.
TEST(HostClone, FindChildFindsAChildByTheNameItHasNow) {
  Probe probe;
  ObjId parent, kid, by_new_name, by_old_name;
  probe.launch("skill/p", [&](UserData ud) {
    parent = make(ud, "image", "box");
    api_obj_addto_obj(ud, -1, parent, api_mgr_root(ud), 0);
    kid = make(ud, "image", "box");
    api_scene_obj_set_name(ud, kid, "before");
    // The attachment is carried out within the call, so the renaming on the next line meets a
    // child that is already attached, and both searches can follow at once.
    api_obj_addto_obj(ud, -1, kid, parent, 0);
    api_scene_obj_set_name(ud, kid, "after");
    by_new_name = api_scene_obj_find_child(ud, parent, "after");
    by_old_name = api_scene_obj_find_child(ud, parent, "before");
  });
  EXPECT_EQ(by_new_name, kid);
  EXPECT_EQ(by_old_name, ObjId{});
}

// ---------------------------------------------------------------------------
// Parameter values and sizes

TEST(HostParams, ValuesAreStoredAsGiven) {
  struct Case {
    const char* name;
    double value;
  };
  // The values are picked to expose any clamping, rounding or wrapping: an alpha of 3 stays 3, a
  // roll of 400 does not become 40, and a "visible" of 0.5 or a life of 12.5 keeps its fraction.
  // They are compared exactly, not within a tolerance.
  const Case cases[] = {{"alpha", 3.0}, {"abs", -1},      {"visible", 0.5}, {"length", -20},
                        {"mirror", 200}, {"roll", 400},   {"scalex", -1.5}, {"color_g", 2.5},
                        {"tex_trans", 4}, {"layer", 7},   {"shoot", 0},     {"life", 12.5}};
  for (const Case& c : cases) {
    Probe probe;
    ObjId obj;
    probe.launch("skill/p", [&](UserData ud) {
      obj = make(ud, "imageex", "bar");
      api_scene_obj_set_param(ud, obj, c.name, c.value);
    });
    EXPECT_EQ(probe.p(obj, c.name), c.value) << c.name;
    EXPECT_TRUE(probe.host().diagnostics().empty()) << c.name;
  }
}

// The object is neither loaded nor attached, so what is read back comes from its creation alone.
// The life of -1 means that a new object has no limit.
TEST(HostParams, DefaultsOfANewObject) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) { obj = api_scene_obj_create(ud, "image"); });
  const std::pair<const char*, double> defaults[] = {
      {"posx", 0},    {"posy", 0},    {"gravityx", 0}, {"gravityy", 0}, {"centerx", 0}, {"centery", 0},
      {"scalex", 1},  {"scaley", 1},  {"roll", 0},     {"mirror", 0},   {"abs", 0},     {"alpha", 1},
      {"visible", 1}, {"color_r", 1}, {"color_g", 1},  {"color_b", 1},  {"length", 0},  {"life", -1}};
  for (const auto& [name, value] : defaults) EXPECT_EQ(probe.p(obj, name), value) << name;
}

TEST(HostParams, SizesAreThoseOfTheLoadedContent) {
  struct Case {
    const char* name;
    // Each kind is loaded by a different call, so a row brings its own maker. Inside the lambdas,
    // make is the helper at the top and not this field.
    std::function<ObjId(UserData)> make;
    double w;
    double h;
  };
  const Case cases[] = {
      {"image", [](UserData ud) { return make(ud, "image", "box"); }, 40, 20},
      {"imageex takes its image's size, not its length",
       [](UserData ud) {
         const ObjId o = make(ud, "imageex", "bar");
         api_scene_obj_set_param(ud, o, "length", 300);
         return o;
       },
       16, 8},
      {"changeimage takes its first image's size",
       [](UserData ud) {
         const ObjId o = api_scene_obj_create(ud, "changeimage");
         // "other" is 60 by 30 and "box" is 40 by 20, so the expected 60 by 30 can come from the
         // first image alone.
         api_scene_change_image_init(ud, o, "other", -1, "box", -1);
         return o;
       },
       60, 30},
      {"image_direct",
       [](UserData ud) {
         const ObjId o = api_scene_obj_create(ud, "image_direct");
         api_scene_image_direct_init(ud, o, "bar", -1);
         return o;
       },
       16, 8},
      {"animation", [](UserData ud) { return make(ud, "animation", "burst"); }, 100, 100},
      {"not loaded", [](UserData ud) { return api_scene_obj_create(ud, "image"); }, 0, 0},
      {"a root", [](UserData ud) { return api_my_skill_root(ud); }, 0, 0},
      {"the stage root", [](UserData ud) { return api_mgr_root(ud); }, 0, 0},
  };
  for (const Case& c : cases) {
    Probe probe;
    // The start value of -1 differs from every expected size, including the 0 of roots and
    // unloaded objects, so a 0 must really have been returned by the call.
    double w = -1, h = -1;
    ObjId obj;
    probe.launch("skill/p", [&](UserData ud) {
      obj = c.make(ud);
      w = api_scene_obj_get_width(ud, obj);
      h = api_scene_obj_get_height(ud, obj);
    });
    EXPECT_EQ(w, c.w) << c.name << ": width asked right after the load";
    EXPECT_EQ(h, c.h) << c.name << ": height asked right after the load";
    // The size is asked once more from the host, after the call has returned.
    EXPECT_EQ(probe.host().width(obj), c.w) << c.name;
  }
}

// The sizes are read inside obj_init, which runs while the fighter is added, so no time has to
// pass before the checks. The body is not attached: its size follows from the figure set alone.
TEST(HostParams, TheDefaultFigureHasItsFigureSetsSize) {
  Probe probe;
  double w = -1, h = -1, ani = -1;
  probe.actor("hero/p", {{"obj_init", [&](UserData ud) {
                            const ObjId body = api_scene_obj_create(ud, "smart_obj");
                            api_scene_smart_obj_default_init(ud, body);
                            w = api_scene_obj_get_width(ud, body);
                            h = api_scene_obj_get_height(ud, body);
                            const ObjId anim = api_scene_obj_create(ud, "smart_obj");
                            api_scene_smart_obj_init(ud, anim, "animation", "attack", 1, 1);
                            ani = api_get_ani_time(ud, anim);
                          }}});
  ref::FighterSetup setup;
  setup.actor_key = "hero/p";
  setup.figure_set = "probe_fig";
  probe.host().add_fighter(setup);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(ani, 900);
}

// ---------------------------------------------------------------------------
// Visibility along the tree

TEST(HostVisibility, AHiddenParentHidesItsSubtreeAndAlphaStaysApart) {
  struct Case {
    const char* name;
    int hidden;           // index of the hidden object in the chain a > b > c, -1 none
    double hidden_value;  // its "visible"
    bool shown[3];
  };
  // The rows fix the rule that an object shows when its own "visible" and that of each object
  // above it are greater than 0: 0.5 shows, while 0 and -1 hide. Hiding works downwards, so a
  // hidden middle leaves the top shown.
  const Case cases[] = {
      {"nothing hidden", -1, 0, {true, true, true}},
      {"top hidden", 0, 0, {false, false, false}},
      {"middle hidden", 1, 0, {true, false, false}},
      {"leaf hidden", 2, 0, {true, true, false}},
      {"a fractional visible shows", 0, 0.5, {true, true, true}},
      {"a negative visible hides", 1, -1, {true, false, false}},
  };
  for (const Case& c : cases) {
    Probe probe;
    ObjId chain[3];
    probe.launch("skill/p", [&](UserData ud) {
      ObjId parent = api_mgr_root(ud);
      // Each object becomes the parent of the next, which builds the chain from the stage root
      // down. Every attachment is within the call, so the parent is already in place when its
      // child is added.
      for (ObjId& o : chain) {
        o = make(ud, "image", "box");
        api_obj_addto_obj(ud, -1, o, parent, 0);
        parent = o;
      }
      api_scene_obj_set_param(ud, chain[0], "alpha", 0);  // alpha hides nothing
      if (c.hidden >= 0) api_scene_obj_set_param(ud, chain[c.hidden], "visible", c.hidden_value);
    });
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(probe.host().shown(chain[i]), c.shown[i]) << c.name << ": object " << i;
      // Hidden and removed are separate states: a hidden object is still present.
      EXPECT_TRUE(probe.host().present(chain[i])) << c.name << ": object " << i;
    }
    EXPECT_DOUBLE_EQ(probe.p(chain[1], "alpha"), 1) << c.name << ": a child keeps its own alpha";
    // Hiding is worked out along the tree and not written into the children, so the leaf reads 1
    // unless it is the one that was hidden.
    EXPECT_DOUBLE_EQ(probe.p(chain[2], "visible"), c.hidden == 2 ? c.hidden_value : 1)
        << c.name << ": a child keeps its own visible";
  }
}

TEST(HostVisibility, ShowingTheParentAgainShowsTheSubtree) {
  Probe probe;
  ObjId parent, child;
  probe.launch("skill/p", [&](UserData ud) {
    parent = make(ud, "image", "box");
    child = make(ud, "image", "box");
    api_obj_addto_obj(ud, -1, parent, api_mgr_root(ud), 0);
    api_obj_addto_obj(ud, -1, child, parent, 0);
    // With held keys the parent's "visible" is 0 up to 99 and 1 from 100. A value moving evenly
    // would be 0.99 at 99 and already show the subtree. The child's own "visible" is left alone,
    // so it returns with its parent.
    bind_track(ud, 0, parent, {"visible"}, {{0, 0, {0}}, {100, 0, {1}}});
  });
  probe.at(99);
  EXPECT_FALSE(probe.host().shown(child));
  probe.at(100);
  EXPECT_TRUE(probe.host().shown(child));
}

}  // namespace
}  // namespace bfx
