// Short-hands for the actor script's tests: the two facings, timed probes of
// the root's and the body's parameters, fighters with a posed body, and the
// tracks and host calls a callback made, as the trace records them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support.h"

namespace bfx::test::hero {

using test::ref_of;

// Fighter 0 faces +x, fighter 1 faces -x.
struct Facing {
  const char* name = "";
  int fighter = 0;
  int D = 1;  // signed side
  int S = 0;  // bool side
};
inline constexpr Facing facings[] = {{"facing +x", 0, 1, 0}, {"facing -x", 1, -1, 1}};

enum class Of { root, body };

// One value the host should show at a moment (ms from the call).
struct Probe {
  ref::Time t = 0;
  Of of = Of::root;
  std::string_view param{};
  double value = 0;
};

// Advances to each probe's moment (base + t; probes in time order) and checks
// the fighter's root or body parameter there.
inline void expect_probes(World& w, int fighter, const std::vector<Probe>& probes, const std::string& label,
                          ref::Time base = 0) {
  ref::Time last = 0;
  for (const Probe& p : probes) {
    ASSERT_GE(p.t, last) << label << ": probes out of time order";
    last = p.t;
    w.at(base + p.t);
    const ObjId obj = p.of == Of::root ? w.root(fighter) : w.body(fighter);
    EXPECT_NEAR(w.p(obj, p.param), p.value, 1e-9)
        << label << ": " << (p.of == Of::root ? "root" : "body") << " \"" << p.param << "\" at " << p.t;
  }
}

// A world like World's default one whose fighters' bodies start posed with
// the given parameters (set after obj_init).
inline World posed_world(WorldOptions o, std::vector<std::pair<std::string, double>> body) {
  const bool fighters = o.fighters;
  o.fighters = false;
  World w(o);
  if (!fighters) return w;
  for (int i = 0; i < 2; ++i) {
    ref::FighterSetup f;
    f.x = i == 0 ? o.caster_x : o.target_x;
    f.y = i == 0 ? o.caster_y : o.target_y;
    f.side = i == 0 ? o.caster_side : o.target_side;
    f.figure_set = i == 0 ? o.caster_figure : o.target_figure;
    f.skills = o.skills;
    f.body_params = body;
    w.host().add_fighter(f);
  }
  return w;
}

// The trace's call lines of one instance within one callback, in order.
inline std::vector<nlohmann::json> host_calls(World& w, InstanceId inst, std::string_view callback) {
  return calls_of(w.host(), inst, callback);
}


// One key as the script added it: time, mode, values.
struct AddedKey {
  double t = 0;
  int mode = 0;
  std::vector<double> v;
};

// A track a callback built and bound, as the host received it.
struct BuiltTrack {
  std::vector<std::string> names;
  std::vector<AddedKey> keys;
  int delay = -1;
  std::string obj;
};

// Every track the callback made, in the order it made them, read from the
// records (traced_calls).
inline std::vector<BuiltTrack> built_tracks(World& w, InstanceId inst, std::string_view callback) {
  std::vector<std::pair<std::uint32_t, BuiltTrack>> tracks;  // by the track's creation index
  auto find = [&](const TracedArg& track) -> BuiltTrack* {
    for (auto& [id, t] : tracks) {
      if (track.kind == ref::Arg::Kind::track && id == track.index) return &t;
    }
    return nullptr;
  };
  for (const TracedCall& c : traced_calls(w.host(), inst, callback)) {
    const auto& a = c.args;
    if (c.fn == "api_auto_create") {
      if (c.ret && c.ret->kind == ref::Arg::Kind::track) tracks.emplace_back(c.ret->index, BuiltTrack{});
    } else if (c.fn == "api_auto_param_begin") {
      if (BuiltTrack* t = find(a[0])) t->names = a[1].texts();
    } else if (c.fn == "api_auto_param_add") {
      if (BuiltTrack* t = find(a[0])) t->keys.push_back({a[1].number, static_cast<int>(a[2].number), a[3].numbers()});
    } else if (c.fn == "api_obj_bind_auto") {
      if (BuiltTrack* t = find(a[2])) {
        t->delay = static_cast<int>(a[0].number);
        t->obj = a[1].kind == ref::Arg::Kind::obj ? ref_of(ObjId{a[1].index, 1}) : std::string("null");
      }
    }
  }
  std::vector<BuiltTrack> out;
  for (auto& [id, t] : tracks) out.push_back(std::move(t));
  return out;
}

// The one track bound to obj at delay on exactly these names; fails the test
// when there is not exactly one.
inline BuiltTrack track_on(World& w, InstanceId inst, std::string_view callback, ObjId obj, int delay,
                           std::vector<std::string> names) {
  std::vector<BuiltTrack> found;
  for (auto& t : built_tracks(w, inst, callback)) {
    if (t.obj == ref_of(obj) && t.delay == delay && t.names == names) found.push_back(std::move(t));
  }
  EXPECT_EQ(found.size(), 1u) << callback << ": tracks bound at " << delay;
  return found.empty() ? BuiltTrack{} : found.front();
}

// Checks a built track's keys, in the order they were added, against the
// keys expected (values within 1e-9).
inline void expect_keys(const BuiltTrack& track, const std::vector<AddedKey>& expected, const std::string& label) {
  ASSERT_EQ(track.keys.size(), expected.size()) << label;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const AddedKey& a = track.keys[i];
    const AddedKey& e = expected[i];
    EXPECT_EQ(a.t, e.t) << label << ": key " << i;
    EXPECT_EQ(a.mode, e.mode) << label << ": key " << i;
    ASSERT_EQ(a.v.size(), e.v.size()) << label << ": key " << i;
    for (std::size_t j = 0; j < e.v.size(); ++j) {
      EXPECT_NEAR(a.v[j], e.v[j], 1e-9) << label << ": key " << i << " value " << j;
    }
  }
}

// The values of the first message of that name an instance posted.
inline std::vector<MsgValue> values_of(World& w, InstanceId inst, std::string_view name) {
  for (const auto& m : w.posted_by(inst)) {
    if (m.name == name) return m.values;
  }
  ADD_FAILURE() << "no \"" << name << "\" posted";
  return {};
}

// Objects the instance created after obj_init (the body is the first).
inline std::vector<ObjId> made_by_action(World& w, InstanceId inst, std::string_view content = {}) {
  auto all = w.created_by(inst, content);
  const ObjId body = w.host().fighter_body(static_cast<int>(w.host().instance(inst).fighter));
  all.erase(std::remove(all.begin(), all.end(), body), all.end());
  return all;
}

}  // namespace bfx::test::hero
