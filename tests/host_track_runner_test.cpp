// The track runner on its own: the rules between tracks, on a sink that
// keeps the last value written to each parameter of each object.
#include "refhost/track_runner.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

class Sink final : public ParamSink {
 public:
  bool alive(ObjId obj) const override { return !gone.contains(obj.index); }
  void write(ObjId obj, Param p, double value) override { last[{obj.index, p}] = value; }
  std::optional<double> value(std::uint32_t obj, Param p) const {
    const auto it = last.find({obj, p});
    if (it == last.end()) return std::nullopt;
    return it->second;
  }
  std::set<std::uint32_t> gone;
  std::map<std::pair<std::uint32_t, Param>, double> last;
};

// A one-name track on "alpha" with keys (time, value), all mode 1.
Track alpha_track(std::initializer_list<std::pair<double, double>> keys, bool loop = false) {
  Track t;
  t.begun = true;
  t.name_count = 1;
  t.params[0] = Param::alpha;
  t.keys.loop = loop;
  for (const auto& [time, value] : keys) {
    TrackKey k;
    k.t = time;
    k.mode = 1;
    k.v[0] = value;
    k.has = 1;
    t.keys.insert(k);
  }
  return t;
}

// The tracks as the host keeps them.
Tracks tracks_of(const std::vector<Track>& list) {
  Tracks out;
  for (const Track& t : list) out.push_back(t);
  return out;
}

struct BindAt {
  std::uint32_t track;
  Time t;
};

struct Case {
  std::string name;
  std::vector<Track> tracks;
  std::vector<BindAt> binds;  // on object 1, in this order
  Time at;                    // the runner is applied here after the binds
  double want;                // "alpha" of object 1 then
};

std::vector<Case> cases() {
  const Track long_two = alpha_track({{0, 2}, {1000, 2}});
  const Track long_three = alpha_track({{0, 3}, {1000, 3}});
  return {
      {"a bind applies at once", {alpha_track({{0, 5}, {100, 10}})}, {{0, 0}}, 0, 5},
      {"mid-stretch", {alpha_track({{0, 5}, {100, 10}})}, {{0, 0}}, 50, 7.5},
      {"the later of two running binds shows", {long_two, long_three}, {{0, 0}, {1, 10}}, 50, 3},
      {"the later bind shows whatever the track's order", {long_two, long_three}, {{1, 0}, {0, 10}}, 50, 2},
      {"an ended track does not override a running one", {long_two, alpha_track({{0, 9}, {100, 9}})},
       {{0, 0}, {1, 10}}, 200, 2},
      {"tracks ended by the same moment set their values in the order they ended",
       {alpha_track({{0, 4}, {80, 4}}), alpha_track({{0, 6}, {50, 6}})}, {{0, 0}, {1, 0}}, 100, 4},
      {"a track that ends at its own bind gives way to the running ones", {long_two, alpha_track({{0, 7}})},
       {{0, 0}, {1, 10}}, 10, 2},
      {"a looped track plays its time modulo its period", {alpha_track({{0, 0}, {100, 10}}, true)}, {{0, 0}}, 250,
       5},
  };
}

TEST(TrackRunner, RulesBetweenTracks) {
  for (const Case& c : cases()) {
    Sink sink;
    const Tracks tracks = tracks_of(c.tracks);
    TrackRunner runner(tracks, sink);
    std::uint64_t seq = 0;
    for (const BindAt& b : c.binds) {
      runner.apply(b.t);
      runner.bind(b.track, ObjId{1, 1}, b.t, ++seq);
    }
    if (c.at != c.binds.back().t) runner.apply(c.at);
    EXPECT_EQ(sink.value(1, Param::alpha), c.want) << c.name;
  }
}

TEST(TrackRunner, ABindOnAnObjectThatLeftDrivesNothingMore) {
  const Tracks tracks = tracks_of({alpha_track({{0, 0}, {100, 10}})});
  Sink sink;
  TrackRunner runner(tracks, sink);
  runner.bind(0, ObjId{1, 1}, 0, 1);
  runner.apply(50);
  EXPECT_EQ(sink.value(1, Param::alpha), 5);
  sink.gone.insert(1);
  runner.apply(80);
  EXPECT_EQ(sink.value(1, Param::alpha), 5);
  EXPECT_FALSE(runner.finite_running());
}

TEST(TrackRunner, OnlyFiniteTracksKeepTheRunnerBusy) {
  const Tracks tracks = tracks_of({alpha_track({{0, 0}, {120.5, 1}}), alpha_track({{0, 0}, {100, 1}}, true)});
  Sink sink;
  TrackRunner runner(tracks, sink);
  runner.bind(1, ObjId{1, 1}, 0, 1);
  EXPECT_FALSE(runner.finite_running());
  EXPECT_EQ(runner.last_end(), -1);
  runner.bind(0, ObjId{2, 1}, 10, 2);
  EXPECT_TRUE(runner.finite_running());
  EXPECT_EQ(runner.last_end(), 131);  // the last key's time rounded up, from the bind
  runner.apply(131);
  EXPECT_FALSE(runner.finite_running());
  // Binding one track to one object at one moment twice changes nothing.
  EXPECT_TRUE(runner.first_bind(0, ObjId{3, 1}, 200));
  EXPECT_FALSE(runner.first_bind(0, ObjId{3, 1}, 200));
  EXPECT_TRUE(runner.first_bind(0, ObjId{3, 1}, 201));
}

// A finite track that gains a later key after its bind runs on to it, while
// others around it leave the list.
TEST(TrackRunner, AKeyAddedLaterMovesTheEndOn) {
  Tracks tracks = tracks_of({alpha_track({{0, 0}, {100, 10}}), alpha_track({{0, 1}, {50, 1}})});
  Sink sink;
  TrackRunner runner(tracks, sink);
  runner.bind(0, ObjId{1, 1}, 0, 1);
  runner.bind(1, ObjId{2, 1}, 0, 2);
  runner.bind(0, ObjId{3, 1}, 0, 3);
  runner.apply(60);
  TrackKey k;
  k.t = 200;
  k.mode = 1;
  k.v[0] = 20;
  k.has = 1;
  runner.changing(0);
  tracks[0].keys.insert(k);
  sink.gone.insert(3);
  runner.apply(150);
  EXPECT_EQ(sink.value(1, Param::alpha), 15);
  EXPECT_EQ(sink.value(3, Param::alpha), 6);  // left at 60
  EXPECT_EQ(runner.last_end(), 200);
  runner.apply(250);
  EXPECT_EQ(sink.value(1, Param::alpha), 20);
  EXPECT_FALSE(runner.finite_running());
}

}  // namespace
}  // namespace bfx::ref
