// The keys of a track whose script has ended go back to the pool once
// nothing binds it: a skill's or an effect's instance is never called again,
// so no script can name its tracks again. A later use of such a handle is
// refused; tracks still bound, or whose bind still waits, and an actor's
// tracks keep their keys.
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/refhost/limits.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

constexpr const char* given_back = "the track's keys were given back when its script ended";

enum class Maker { skill, effect, actor };

struct Case {
  const char* name;
  Maker maker;
  int bind_delay;  // the first track's bind to an attached image; -2: none
  bool loop;
  const char* fn;  // the later call
  std::function<void(UserData, TrackId, ObjId)> later;
  bool refused;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void bind_later(UserData ud, TrackId t, ObjId o) { api_obj_bind_auto(ud, -1, o, t); }

// A batch of tracks, enough for the host to look for tracks to give back:
// each sets `name` from 0 to `to` over 100 ms. Returns the first.
TrackId make_batch(UserData ud, std::string_view name, double to) {
  TrackId first;
  for (std::size_t i = 0; i < ref::give_back_batch; ++i) {
    const TrackId t = api_auto_create(ud, "param");
    api_auto_param_begin(ud, t, {name});
    api_auto_param_add(ud, t, 0, 1, 0.0);
    api_auto_param_add(ud, t, 100, 1, to);
    api_auto_param_end(ud, t);
    if (i == 0) first = t;
  }
  return first;
}

std::vector<Case> cases() {
  return {
      {"given back at once when never bound", Maker::skill, -2, false, "api_obj_bind_auto", bind_later, true},
      {"given back after the last bind ends", Maker::skill, 0, false, "api_obj_bind_auto", bind_later, true},
      {"an effect's, after its bind ends", Maker::effect, 0, false, "api_obj_bind_auto", bind_later, true},
      {"kept while a bind waits", Maker::skill, 500, false, "", bind_later, false},
      {"kept while a looped bind runs", Maker::skill, 0, true, "", bind_later, false},
      {"an actor's tracks kept", Maker::actor, -2, false, "", bind_later, false},
      {"a later key refused", Maker::skill, -2, false, "api_auto_param_add",
       [](UserData ud, TrackId t, ObjId) { api_auto_param_add(ud, t, 200, 1, 5.0); }, true},
      {"a later end refused", Maker::skill, -2, false, "api_auto_param_end",
       [](UserData ud, TrackId t, ObjId) { api_auto_param_end(ud, t); }, true},
      {"a later loop refused", Maker::skill, -2, false, "api_auto_set_loop",
       [](UserData ud, TrackId t, ObjId) { api_auto_set_loop(ud, t, 1); }, true},
  };
}

class TrackGiveBack : public testing::TestWithParam<Case> {};

// The maker makes as many tracks as the host gathers before it looks (posx
// 0 to 100 over 100 ms each); at 300 another skill uses the first one on an
// image of its own.
TEST_P(TrackGiveBack, ALaterUseAnswersWhetherTheKeysAreKept) {
  const Case& c = GetParam();
  Probe probe;
  TrackId first;
  const auto make = [&](UserData ud, ObjId parent) {
    first = make_batch(ud, "posx", 100.0);
    api_auto_set_loop(ud, first, c.loop ? 1 : 0);
    if (c.bind_delay == -2) return;
    const ObjId o = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, o, "box", -1);
    api_obj_addto_obj(ud, -1, o, parent, 0);
    api_obj_bind_auto(ud, c.bind_delay, o, first);
  };
  switch (c.maker) {
    case Maker::skill:
      probe.launch("skill/maker", [&](UserData ud) { make(ud, api_mgr_root(ud)); });
      break;
    case Maker::effect:
      probe.effect("effect/maker", [&](UserData ud) { make(ud, api_mgr_root(ud)); });
      probe.start_effect("effect/maker");
      break;
    case Maker::actor: {
      probe.actor("hero/maker", {{"obj_init", [&](UserData ud) { make(ud, api_my_root(ud)); }}});
      ref::FighterSetup setup;
      setup.actor_key = "hero/maker";
      setup.figure_set = "probe_fig";
      probe.host().add_fighter(setup);
      break;
    }
  }
  probe.at(300);
  ObjId image;
  probe.launch("skill/later", [&](UserData ud) {
    image = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, image, "box", -1);
    api_obj_addto_obj(ud, -1, image, api_mgr_root(ud), 0);
    c.later(ud, first, image);
  });
  probe.at(350);
  const auto& diags = probe.host().diagnostics();
  if (!c.refused) {
    EXPECT_TRUE(diags.empty()) << diags.front().text;
    EXPECT_EQ(probe.p(image, "posx"), 50) << "bound at 300, 50 ms into its keys";
    return;
  }
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].text, given_back);
  EXPECT_EQ(diags[0].call, c.fn);
  EXPECT_EQ(diags[0].key, "skill/later");
  EXPECT_EQ(diags[0].t, 300);
  EXPECT_EQ(probe.p(image, "posx"), 0) << "nothing drives the image";
}

// A track given back lends its body to the next track made: the old handle
// is still refused as given back, and names nothing of the new track. The
// maker's tracks (posx 0 to 100, never bound) are given back at the look
// after its launch; at 300 another skill makes as many (posy 0 to 200 over
// 100 ms), so that each takes one of their bodies, binds one, and names the
// first old one.
TEST(TrackGiveBackReuse, AnOldHandleStaysRefusedOnceItsBodyIsTaken) {
  Probe probe;
  TrackId old;
  probe.launch("skill/maker", [&](UserData ud) {
    old = make_batch(ud, "posx", 100.0);
  });
  probe.at(300);
  ObjId image;
  TrackId fresh;
  probe.launch("skill/later", [&](UserData ud) {
    image = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, image, "box", -1);
    api_obj_addto_obj(ud, -1, image, api_mgr_root(ud), 0);
    fresh = make_batch(ud, "posy", 200.0);
    api_auto_param_add(ud, old, 50, 1, 75.0);
    api_obj_bind_auto(ud, -1, image, old);
    api_obj_bind_auto(ud, -1, image, fresh);
  });
  probe.at(350);
  const auto& diags = probe.host().diagnostics();
  ASSERT_EQ(diags.size(), 2u);
  const char* calls[] = {"api_auto_param_add", "api_obj_bind_auto"};
  for (std::size_t i = 0; i < diags.size(); ++i) {
    EXPECT_EQ(diags[i].text, given_back) << calls[i];
    EXPECT_EQ(diags[i].call, calls[i]);
    EXPECT_EQ(diags[i].key, "skill/later") << calls[i];
    EXPECT_EQ(diags[i].t, 300) << calls[i];
  }
  EXPECT_NE(fresh.index, old.index);
  EXPECT_EQ(probe.p(image, "posx"), 0) << "the old handle drives nothing";
  EXPECT_EQ(probe.p(image, "posy"), 100) << "the new track, 50 ms into its own keys";
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackGiveBack, testing::ValuesIn(cases()), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
}  // namespace bfx
