// Keyframe tracks: the evaluation rules of sample(), then the same rules as
// the host observes them on objects.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/track.h"
#include "refhost/track_eval.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

using ref::Sample;
using ref::TrackKey;
using ref::TrackKeys;

// A key as a script adds it: time, mode and a value for each of the first
// names (fewer values leave the later names without one).
TrackKey key(double t, int mode, std::initializer_list<double> values) {
  TrackKey k;
  k.t = t;
  k.mode = mode;
  std::size_t i = 0;
  for (double v : values) {
    k.v[i] = v;
    k.has |= static_cast<std::uint8_t>(1u << i);
    ++i;
  }
  return k;
}

// Keys inserted in the order given, as the host does when they are added.
TrackKeys track(std::initializer_list<TrackKey> keys, bool loop = false) {
  TrackKeys out;
  out.loop = loop;
  for (const TrackKey& k : keys) out.insert(k);
  return out;
}

struct SampleCase {
  std::string name;
  TrackKeys keys;
  double tau;
  // Expected value per name; nullopt: the track leaves that parameter alone.
  std::vector<std::optional<double>> want;
};

const std::optional<double> untouched = std::nullopt;

std::vector<SampleCase> sample_cases() {
  const TrackKeys ramp = track({key(100, 1, {5}), key(200, 1, {10})});
  const TrackKeys hold = track({key(0, 0, {0}), key(100, 1, {10})});
  const TrackKeys twin = track({key(0, 1, {0}), key(100, 1, {10}), key(100, 1, {20}), key(200, 1, {40})});
  const TrackKeys lacking = track({key(0, 1, {0, 4}), key(100, 1, {10})});
  const TrackKeys gap = track({key(0, 1, {1, 1}), key(100, 1, {2}), key(200, 1, {3, 3})});
  const TrackKeys bare = track({key(0, 1, {}), key(100, 1, {10})});
  const TrackKeys looped = track({key(0, 1, {0}), key(100, 1, {10})}, true);
  const TrackKeys once = track({key(0, 1, {0}), key(100, 1, {10})});
  const TrackKeys fractional_loop = track({key(0, 1, {0}), key(100.5, 1, {10})}, true);
  const TrackKeys shuffled = track({key(100, 1, {10}), key(0, 1, {0})});
  const TrackKeys shuffled_twin = track({key(100, 1, {10}), key(0, 1, {0}), key(100, 1, {20})});
  const TrackKeys four = track({key(0, 1, {0, 10, 20, 30}), key(100, 1, {100, 110, 120, 130})});
  const TrackKeys roll = track({key(0, 1, {400}), key(100, 1, {0})});
  const TrackKeys single = track({key(0, 1, {7})});
  const TrackKeys last_mode0 = track({key(0, 1, {0}), key(100, 0, {10})});
  return {
      {"before the first key nothing is set", ramp, 50, {untouched}},
      {"just before the first key nothing is set", ramp, 99.5, {untouched}},
      {"on the first key", ramp, 100, {5}},
      {"mode 1 moves linearly", ramp, 150, {7.5}},
      {"on the last key", ramp, 200, {10}},
      {"after the last key the values stay", ramp, 5000, {10}},
      {"mode 0 holds", hold, 99, {0}},
      {"mode 0 jumps at the next key", hold, 100, {10}},
      {"two keys at one time: before them", twin, 99, {9.9}},
      {"two keys at one time jump to the second", twin, 100, {20}},
      {"two keys at one time: the second leads on", twin, 150, {30}},
      {"a value the next key lacks holds its own value", lacking, 50, {5, 4}},
      {"a key lacking a value does not set it", lacking, 100, {10, untouched}},
      {"a key lacking a value leaves its stretch alone", gap, 150, {2.5, untouched}},
      {"after a key lacking a value it is set again", gap, 200, {3, 3}},
      {"a key without values sets nothing", bare, 50, {untouched}},
      {"the key after a bare key sets", bare, 100, {10}},
      {"a looped track at a whole period shows its first key", looped, 100, {0}},
      {"a looped track at two whole periods", looped, 200, {0}},
      {"a looped track in its second period", looped, 250, {5}},
      {"a looped track just before a period", looped, 199, {9.9}},
      {"a track played once at its last key", once, 100, {10}},
      {"a looped track with a fractional period at two periods", fractional_loop, 201, {0}},
      {"a looped track with a fractional period in its second period", fractional_loop, 150.75, {5}},
      {"a looped track with a fractional period, whole time", fractional_loop, 1005, {0}},
      {"keys out of time order are sorted", shuffled, 50, {5}},
      {"keys out of order at one time keep their order", shuffled_twin, 100, {20}},
      {"four names move together", four, 25, {25, 35, 45, 55}},
      {"a roll moves by its whole difference", roll, 50, {200}},
      {"a single key at its time", single, 0, {7}},
      {"a single key long after", single, 1000, {7}},
      {"the last key's mode has no effect", last_mode0, 1000, {10}},
  };
}

TEST(TrackSample, RulesTable) {
  for (const SampleCase& c : sample_cases()) {
    std::size_t cursor = 0;
    const Sample s = ref::sample(c.keys, c.tau, cursor);
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      const bool set = (s.set & (1u << i)) != 0;
      EXPECT_EQ(set, c.want[i].has_value()) << c.name << ": name " << i << " set";
      if (set && c.want[i]) {
        EXPECT_NEAR(s.v[i], *c.want[i], 1e-9) << c.name << ": name " << i;
      }
    }
    for (std::size_t i = c.want.size(); i < 4; ++i) {
      EXPECT_EQ(s.set & (1u << i), 0u) << c.name << ": name " << i << " is not named";
    }
  }
}

// Keys far apart with opposite signs: every value between them is finite,
// lies between them, and the first key's value is its own on the key.
TEST(TrackSample, AStretchBetweenHugeKeysStaysFinite) {
  struct Case {
    const char* name;
    double from;
    double to;
  };
  constexpr double top = std::numeric_limits<double>::max();
  const Case cases[] = {
      {"1e308 to -1.7e308", 1e308, -1.7e308},
      {"-1.7e308 to 1.7e308", -1.7e308, 1.7e308},
      {"the largest double to its negative", top, -top},
  };
  for (const Case& c : cases) {
    const TrackKeys keys = track({key(0, 1, {c.from}), key(100, 1, {c.to})});
    for (double tau : {0.0, 1.0, 50.0, 99.0, 100.0}) {
      std::size_t cursor = 0;
      const double v = ref::sample(keys, tau, cursor).v[0];
      EXPECT_TRUE(std::isfinite(v)) << c.name << " at " << tau << ": " << v;
      EXPECT_GE(v, std::min(c.from, c.to)) << c.name << " at " << tau;
      EXPECT_LE(v, std::max(c.from, c.to)) << c.name << " at " << tau;
    }
    std::size_t cursor = 0;
    EXPECT_EQ(ref::sample(keys, 0, cursor).v[0], c.from) << c.name;
    EXPECT_EQ(ref::sample(keys, 100, cursor).v[0], c.to) << c.name;
  }
}

TEST(TrackSample, AnEmptyTrackSetsNothing) {
  std::size_t cursor = 0;
  EXPECT_EQ(ref::sample(TrackKeys{}, 0, cursor).set, 0);
}

// The cursor only speeds the search up: whatever it holds, going forwards or
// backwards in time, the values are those of a fresh evaluation.
TEST(TrackSample, AnyCursorGivesTheSameValues) {
  const TrackKeys keys = track({key(0, 1, {0}), key(100, 0, {10}), key(200, 1, {20}), key(300, 1, {0})});
  const double taus[] = {0, 250, 50, 299, 100, 150, 1000, 0, 200, 120};
  std::size_t walking = 0;
  for (double tau : taus) {
    for (std::size_t start : {std::size_t{0}, std::size_t{2}, std::size_t{3}, std::size_t{999}}) {
      std::size_t fresh = start;
      const Sample want = ref::sample(keys, tau, fresh);
      const Sample got = ref::sample(keys, tau, walking);
      EXPECT_EQ(got.set, want.set) << "tau " << tau << " from cursor " << start;
      EXPECT_EQ(got.v[0], want.v[0]) << "tau " << tau << " from cursor " << start;
    }
  }
}

// A looped track's kept cursor (the period it plays) gives exactly the values
// of a fresh evaluation, with whole and fractional times, forwards, across
// several periods and back.
TEST(TrackSample, AKeptLoopCursorGivesTheSameValues) {
  const TrackKeys keys = track({key(0, 1, {0}), key(30, 1, {7}), key(100, 1, {10})}, true);
  const double taus[] = {0,     99,    100,   100.25, 150.5, 199.75, 200, 233.125, 401, 402.5,
                         650.5, 651,   300.5, 299,    1e6,   1e6 + 0.5, 1e6 + 250.75, 3, 1e17};
  ref::TrackCursor kept;
  for (double tau : taus) {
    ref::TrackCursor fresh;
    const Sample want = ref::sample(keys, tau, fresh);
    const Sample got = ref::sample(keys, tau, kept);
    EXPECT_EQ(got.set, want.set) << "tau " << tau;
    EXPECT_EQ(got.v[0], want.v[0]) << "tau " << tau;
  }
}

// Tracks whose keys share one pool keep them whatever order the keys come
// in: a block that outgrows its room moves to the end of the pool, the pool
// is compacted, tracks are moved and copied, and every key stays as it is in
// a track of its own.
TEST(TrackKeys, TracksInOnePoolKeepTheirKeys) {
  ref::KeyPool pool;
  std::vector<TrackKeys> shared;
  std::vector<TrackKeys> alone(30);
  for (int n = 0; n < 30; ++n) shared.emplace_back(pool);  // the vector moves them as it grows
  for (int k = 0; k < 90; ++k) {
    for (std::size_t n = 0; n < shared.size(); ++n) {
      const double t = static_cast<double>((k * 37 + static_cast<int>(n)) % 90) * 10;
      const auto v = static_cast<double>(n) + k * 0.25;
      const TrackKey added = k < 45 ? key(t, k % 2, {v}) : key(t, 1, {v, -v, 2 * v});
      shared[n].insert(added);
      alone[n].insert(added);
    }
    if (k == 60) shared.erase(shared.begin() + 7), alone.erase(alone.begin() + 7);  // leaves a hole
  }
  shared.push_back(shared[3]);
  alone.push_back(alone[3]);
  const TrackKeys moved = std::move(shared[5]);
  shared[5] = moved;
  for (std::size_t n = 0; n < shared.size(); ++n) {
    const TrackKeys& got = shared[n];
    const TrackKeys& want = alone[n];
    ASSERT_EQ(got.size(), 90u) << "track " << n;
    ASSERT_EQ(got.width(), 3) << "track " << n;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got.time(i), want.time(i)) << "track " << n << " key " << i;
      ASSERT_EQ(got.mode(i), want.mode(i)) << "track " << n << " key " << i;
      ASSERT_EQ(got.has(i), want.has(i)) << "track " << n << " key " << i;
      for (int p = 0; p < 3; ++p) {
        if ((got.has(i) & (1u << p)) != 0) {
          ASSERT_EQ(got.value(i, p), want.value(i, p)) << "track " << n << " key " << i;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Tracks as the host runs them.

using test::Probe;

ObjId make_box(UserData ud) {
  const ObjId obj = api_scene_obj_create(ud, "image");
  api_scene_image_init(ud, obj, "box", -1);
  return obj;
}

TEST(HostTracks, ABindAppliesTheTrackFromItsOwnBind) {
  Probe probe;
  ObjId a, b;
  probe.launch("skill/p", [&](UserData ud) {
    a = make_box(ud);
    b = make_box(ud);
    api_obj_addto_obj(ud, -1, a, api_my_skill_root(ud), 0);
    // b is never attached: the track runs on it all the same.
    const TrackId t = make_track(ud, {"posx"}, {{0, 1, {0}}, {200, 1, {200}}});
    api_obj_bind_auto(ud, 0, a, t);
    api_obj_bind_auto(ud, 100, b, t);
  });
  struct Row {
    ref::Time t;
    double a_posx;
    double b_posx;
  };
  const Row rows[] = {{0, 0, 0}, {50, 50, 0}, {100, 100, 0}, {150, 150, 50}, {250, 200, 150}, {400, 200, 200}};
  for (const Row& r : rows) {
    probe.at(r.t);
    EXPECT_DOUBLE_EQ(probe.p(a, "posx"), r.a_posx) << "a at " << r.t;
    EXPECT_DOUBLE_EQ(probe.p(b, "posx"), r.b_posx) << "b (not attached) at " << r.t;
  }
  EXPECT_FALSE(probe.host().present(b));
}

TEST(HostTracks, BeforeTheFirstKeyAndAfterTheLastTheTrackLeavesTheParameterAlone) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    api_scene_obj_set_param(ud, obj, "alpha", 0.3);
    bind_track(ud, 0, obj, {"alpha"}, {{100, 1, {1}}, {200, 1, {0.5}}});
  });
  probe.at(99);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.3) << "before the first key";
  probe.at(150);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.75);
  probe.at(250);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.5) << "after the last key";
  // A later callback sets the value at once; the ended track drives it no more.
  probe.launch("skill/q", [&](UserData ud) { api_scene_obj_set_param(ud, obj, "alpha", 0.9); });
  probe.at(1000);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.9);
}

TEST(HostTracks, ValuesBeyondTheNamedParametersAreIgnored) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    const TrackId t = api_auto_create(ud, "param", "surplus");
    api_auto_param_begin(ud, t, "alpha");
    api_auto_param_add(ud, t, 0, 1, 0.5, 99.0, 98.0, 97.0, 96.0);
    api_auto_param_end(ud, t);
    api_obj_bind_auto(ud, 0, obj, t);
  });
  probe.at(10);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.5);
  for (const char* name : {"posx", "posy", "gravityx", "gravityy", "centerx", "centery", "roll"}) {
    EXPECT_DOUBLE_EQ(probe.p(obj, name), 0) << name;
  }
  EXPECT_DOUBLE_EQ(probe.p(obj, "scalex"), 1);
  EXPECT_DOUBLE_EQ(probe.p(obj, "scaley"), 1);
  EXPECT_TRUE(probe.host().diagnostics().empty());
}

TEST(HostTracks, AKeyLackingAValueLeavesThatParameterAlone) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    api_scene_obj_set_param(ud, obj, "posy", 7);
    bind_track(ud, 0, obj, {"posx", "posy"}, {{0, 1, {0}}, {100, 1, {100, 50}}});
  });
  probe.at(50);
  EXPECT_DOUBLE_EQ(probe.p(obj, "posx"), 50);
  EXPECT_DOUBLE_EQ(probe.p(obj, "posy"), 7);
  probe.at(100);
  EXPECT_DOUBLE_EQ(probe.p(obj, "posy"), 50);
}

// Among running tracks on one parameter the later bind shows; binding the
// same track to the same object with the same delay again, and ending it
// again, change nothing, so the later of the two tracks still shows.
TEST(HostTracks, BindingAgainWithTheSameDelayAndEndingAgainChangeNothing) {
  Probe probe;
  ObjId obj;
  TrackId first;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    first = make_track(ud, {"posx"}, {{0, 1, {0}}, {100, 1, {100}}});
    const TrackId second = make_track(ud, {"posx"}, {{0, 1, {500}}, {100, 1, {600}}});
    api_obj_bind_auto(ud, 50, obj, first);
    api_obj_bind_auto(ud, 50, obj, second);
    api_obj_bind_auto(ud, 50, obj, first);
    api_auto_param_end(ud, first);
  });
  probe.at(100);
  EXPECT_DOUBLE_EQ(probe.p(obj, "posx"), 550) << "the second track shows";
  int starts = 0;
  for (const auto& rec : probe.records({"track_start"})) starts += rec["track"] == "track0" ? 1 : 0;
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(probe.host().diagnostics().empty());
}

TEST(HostTracks, BindingAgainWithAnotherDelayStartsItAgain) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    const TrackId t = make_track(ud, {"posx"}, {{0, 1, {0}}, {100, 1, {100}}});
    api_obj_bind_auto(ud, 0, obj, t);
    api_obj_bind_auto(ud, 50, obj, t);
  });
  probe.at(75);
  EXPECT_DOUBLE_EQ(probe.p(obj, "posx"), 25) << "the later bind shows";
  probe.at(120);
  EXPECT_DOUBLE_EQ(probe.p(obj, "posx"), 70) << "the first bind has ended";
}

// A track that has reached its last key never overrides one still running:
// neither the one that ends at a moment nor a one-key track that ends at its
// own bind.
TEST(HostTracks, AnEndedTrackNeverOverridesARunningOne) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    bind_track(ud, 0, obj, {"alpha"}, {{0, 1, {0}}, {300, 1, {1}}});           // running
    bind_track(ud, 0, obj, {"alpha"}, {{0, 1, {0.9}}, {100, 1, {0.8}}});     // ends at 100
    bind_track(ud, 150, obj, {"alpha"}, {{0, 1, {0.05}}});                  // ends at its bind
  });
  struct Row {
    ref::Time t;
    double alpha;
    const char* why;
  };
  const Row rows[] = {{50, 0.85, "the later bind shows while both run"},
                      {100, 1.0 / 3, "the track ending at 100 gives way"},
                      {150, 0.5, "a one-key track bound at 150 gives way"},
                      {200, 2.0 / 3, "the running track goes on"},
                      {400, 1, "the running track's last key"}};
  for (const Row& r : rows) {
    probe.at(r.t);
    EXPECT_NEAR(probe.p(obj, "alpha"), r.alpha, 1e-9) << r.why << " (t " << r.t << ")";
  }
}

TEST(HostTracks, AOneKeyTrackAloneSetsItsValueAtItsBind) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    bind_track(ud, 150, obj, {"alpha", "visible"}, {{0, 1, {0.25, 0}}});
  });
  probe.at(149);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 1);
  probe.at(150);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.25);
  EXPECT_DOUBLE_EQ(probe.p(obj, "visible"), 0);
}

TEST(HostTracks, ALoopedTrackStartsOverAfterItsLastKey) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    bind_track(ud, 0, obj, {"roll"}, {{0, 1, {0}}, {100, 1, {360}}}, Loop::repeat);
  });
  const std::pair<ref::Time, double> rows[] = {{50, 180}, {99, 356.4}, {100, 0}, {125, 90}, {1000, 0}, {1050, 180}};
  for (const auto& [t, roll] : rows) {
    probe.at(t);
    EXPECT_NEAR(probe.p(obj, "roll"), roll, 1e-9) << "t " << t;
  }
}

// Keys added after the track's end and after its bind join it in time order.
TEST(HostTracks, KeysAddedAfterTheEndJoinTheTrack) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    const TrackId t = make_track(ud, {"alpha"}, {{0, 1, {0}}, {200, 1, {1}}});
    api_obj_bind_auto(ud, 0, obj, t);
    api_auto_param_add(ud, t, 100, 1, 0.0);
  });
  probe.at(50);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0);
  probe.at(150);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 0.5);
  probe.at(300);
  EXPECT_DOUBLE_EQ(probe.p(obj, "alpha"), 1);
}

// Keys added in any order make the track they make in time order, keys of
// one time in the order they were added, also when some are added after the
// track's first read. (What the order costs is measured by BM_TrackKeys.)
TEST(HostTracks, KeysInAnyOrderMakeTheSameTrack) {
  struct Add {
    double t;
    int mode;
    double v;
  };
  struct Case {
    const char* name;
    std::vector<Add> before;  // added before the bind at 0
    std::vector<Add> after;   // added at 50, after the track was first read
  };
  // In time order: 0 -> 100 (to 10, mode 1), 100 jumps to 20 (a second key
  // at 100), 200 -> 40, then 300 holds 40 (mode 0) until 400 sets 0.
  const Case cases[] = {
      {"in time order", {{0, 1, 0}, {100, 1, 10}, {100, 1, 20}, {200, 0, 40}, {300, 0, 40}, {400, 1, 0}}, {}},
      {"in reverse, the twins in their order", {{400, 1, 0}, {300, 0, 40}, {200, 0, 40}, {100, 1, 10}, {100, 1, 20}, {0, 1, 0}}, {}},
      {"shuffled", {{200, 0, 40}, {100, 1, 10}, {400, 1, 0}, {0, 1, 0}, {300, 0, 40}, {100, 1, 20}}, {}},
      {"the early half after the first read", {{200, 0, 40}, {300, 0, 40}, {400, 1, 0}}, {{100, 1, 10}, {0, 1, 0}, {100, 1, 20}}},
  };
  struct Row {
    ref::Time t;
    double posx;
  };
  const Row rows[] = {{60, 6}, {100, 20}, {150, 30}, {250, 40}, {350, 40}, {400, 0}, {1000, 0}};
  for (const Case& c : cases) {
    Probe probe;
    ObjId obj;
    TrackId t;
    const auto add = [&t](UserData ud, const std::vector<Add>& keys) {
      for (const Add& k : keys) api_auto_param_add(ud, t, k.t, k.mode, k.v);
    };
    probe.launch("skill/p", [&](UserData ud) {
      obj = make_box(ud);
      t = api_auto_create(ud, "param");
      api_auto_param_begin(ud, t, "posx");
      add(ud, c.before);
      api_auto_param_end(ud, t);
      api_obj_bind_auto(ud, -1, obj, t);
    });
    probe.at(50);
    probe.launch("skill/q", [&](UserData ud) { add(ud, c.after); });
    for (const Row& r : rows) {
      probe.at(r.t);
      EXPECT_DOUBLE_EQ(probe.p(obj, "posx"), r.posx) << c.name << " at " << r.t;
    }
  }
}

// A track between huge keys of opposite signs writes finite values on the
// object, and the state document shows them as numbers, keys given as
// infinities or NaN are refused with a diagnostic, and so is such a value set
// at once: a parameter the host stores is always a finite number.
TEST(HostTracks, StoredParametersStayFinite) {
  Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = make_box(ud);
    api_obj_addto_obj(ud, -1, obj, api_my_skill_root(ud), 0);
    const TrackId t = make_track(ud, {"posx", "layer", "life", "visible"},
                                 {{0, 1, {1e308, 1e308, 1e308, 1e308}}, {100, 1, {-1.7e308, -1.7e308, -1.7e308, -1.7e308}}});
    api_obj_bind_auto(ud, -1, obj, t);
    const TrackId odd = make_track(ud, {"alpha"}, {});
    api_auto_param_add(ud, odd, 0, 1, std::numeric_limits<double>::infinity());
    api_auto_param_add(ud, odd, 10, 1, std::numeric_limits<double>::quiet_NaN());
    api_scene_obj_set_param(ud, obj, "roll", -std::numeric_limits<double>::infinity());
  });
  ASSERT_EQ(probe.host().diagnostics().size(), 3u);
  for (const ref::Diagnostic& d : probe.host().diagnostics()) EXPECT_EQ(d.key, "skill/p") << d.text;
  for (ref::Time t : {0, 1, 50, 99, 100}) {
    probe.at(t);
    for (const char* name : {"posx", "layer", "life", "visible", "alpha", "roll"}) {
      EXPECT_TRUE(std::isfinite(probe.p(obj, name))) << name << " at " << t << ": " << probe.p(obj, name);
    }
    const auto doc = probe.host().state_json();
    for (const auto& [name, value] : doc["objects"][obj.index]["params"].items()) {
      EXPECT_TRUE(value.is_number()) << name << " at " << t << ": " << value.dump();
    }
  }
}

}  // namespace
}  // namespace bfx
