// Track samples, each benchmark reporting the ratio its goal is stated in
// (see docs/performance.md):
//  - sample() at 2 to 64 keys, clamped and looped, over 1,000 and 10,000
//    tracks ("looped_over_clamped", "many_over_few");
//  - sample() beside its floor, a hand-written loop over the same keys at the
//    same times with none of sample()'s rules, in sequence and at random
//    times ("sample_over_floor").
// The two sides of a ratio alternate within one benchmark, so that the
// machine's drift from one run to the next does not enter it.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "refhost/key_pool.h"
#include "refhost/track_eval.h"

namespace bfx {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---------------------------------------------------------------------------
// Track samples

// `count` tracks of `keys` keys on four names, key times 40 ms apart with an
// irregular last stretch, mode 1 but for one held stretch; their keys lie in
// one pool, made one track after another, as the host makes them.
std::vector<ref::TrackKeys> make_tracks(ref::KeyPool& pool, int count, int keys, bool loop) {
  std::vector<ref::TrackKeys> tracks;
  tracks.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    ref::TrackKeys& track = tracks.emplace_back(pool);
    track.loop = loop;
    for (int k = 0; k < keys; ++k) {
      ref::TrackKey key;
      key.t = 40.0 * k + (k == keys - 1 ? 20 : 0);
      key.mode = k == 1 ? 0 : 1;
      for (int v = 0; v < ref::max_track_params; ++v) key.v[static_cast<std::size_t>(v)] = n + k * 0.5 + v;
      key.has = 0xf;
      track.insert(key);
    }
  }
  return tracks;
}

using Values = std::array<double, ref::max_track_params>;

// sample() with the values it sets written on to `to`, as the host writes
// them.
[[gnu::always_inline]] inline void sample_to(const ref::TrackKeys& track, double tau, ref::TrackCursor& cursor,
                                             Values& to) {
  ref::sample(track, tau, cursor, [&to](std::size_t p, double v) { to[p] = v; });
}

// One sweep: every track sampled once, each 16 ms after its last sample, its
// values written to an array of its own (as the host writes them on); a
// clamped track plays up to twice its length before it starts again (or, when
// `inside`, up to its last key), a looped one runs on.
struct SampleSweep {
  ref::KeyPool pool;
  std::vector<ref::TrackKeys> tracks;
  std::vector<ref::TrackCursor> cursors;  // one per track, as a binding keeps it
  std::vector<Values> outs;               // where each track's values are written
  double tau = 0;
  double restart = 0;

  SampleSweep(int count, int keys, bool loop, bool inside = false)
      : tracks(make_tracks(pool, count, keys, loop)),
        cursors(static_cast<std::size_t>(count)),
        outs(static_cast<std::size_t>(count)) {
    restart = loop ? 1e12 : (inside ? 40.0 * (keys - 1) + 20 : 2 * (40.0 * keys));
  }

  void run() {
    for (std::size_t i = 0; i < tracks.size(); ++i) sample_to(tracks[i], tau, cursors[i], outs[i]);
    benchmark::DoNotOptimize(outs.data());
    benchmark::ClobberMemory();
    tau += 16;
    if (tau > restart) tau = 0;
  }
};

double ns_per_sample(SampleSweep& sweep, int sweeps) {
  const auto start = Clock::now();
  for (int i = 0; i < sweeps; ++i) sweep.run();
  return seconds_since(start) * 1e9 / (static_cast<double>(sweeps) * static_cast<double>(sweep.tracks.size()));
}

// Args: keys, tracks. Clamped and looped sweeps alternate; `inside`: the
// clamped tracks only up to their last key.
void compare_sweeps(benchmark::State& state, bool inside) {
  const int keys = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  SampleSweep clamped(count, keys, false, inside);
  SampleSweep looped(count, keys, true);
  const int sweeps = count >= 10000 ? 4 : 40;
  double c = 0;
  double l = 0;
  for (auto _ : state) {
    const double ci = ns_per_sample(clamped, sweeps);
    const double li = ns_per_sample(looped, sweeps);
    c += ci;
    l += li;
    state.SetIterationTime((ci + li) * 1e-9 * sweeps * count);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["clamped_ns"] = c / n;
  state.counters["looped_ns"] = l / n;
  state.counters["looped_over_clamped"] = c > 0 ? l / c : 0;
}

void BM_TrackSamples(benchmark::State& state) { compare_sweeps(state, false); }
BENCHMARK(BM_TrackSamples)->ArgsProduct({{2, 4, 16, 64}, {1000, 10000}})->ArgNames({"keys", "tracks"})->UseManualTime();

// As BM_TrackSamples, but the clamped tracks are sampled only up to their
// last key, where a looped one plays too: what the wrap itself costs.
void BM_TrackSamplesInside(benchmark::State& state) { compare_sweeps(state, true); }
BENCHMARK(BM_TrackSamplesInside)->ArgsProduct({{2, 4, 16, 64}, {1000}})->ArgNames({"keys", "tracks"})->UseManualTime();

// Args: keys, looped. 10,000 tracks against 1,000, per sample.
void BM_TrackSamplesMany(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const bool loop = state.range(1) != 0;
  SampleSweep few(1000, keys, loop);
  SampleSweep many(10000, keys, loop);
  double f = 0;
  double m = 0;
  for (auto _ : state) {
    const double fi = ns_per_sample(few, 40);
    const double mi = ns_per_sample(many, 4);
    f += fi;
    m += mi;
    state.SetIterationTime((fi + mi) * 1e-9 * 40000);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["few_ns"] = f / n;
  state.counters["many_ns"] = m / n;
  state.counters["many_over_few"] = f > 0 ? m / f : 0;
}
BENCHMARK(BM_TrackSamplesMany)->ArgsProduct({{2, 4, 16, 64}, {0, 1}})->ArgNames({"keys", "looped"})->UseManualTime();

// ---------------------------------------------------------------------------
// The floor

// The times of one sweep, whole ms, the same for sample() and the floor: in
// sequence, every track at one time 16 ms after the last sweep's (a clamped
// track up to twice its length, then from 0 again; a looped one runs on), or
// a random time for each track (within twice a clamped track's length, within
// 100 periods of a looped one's), drawn beforehand.
struct SweepTimes {
  bool random = false;
  double restart = 0;
  double tau = 0;
  std::size_t base = 0;
  std::vector<double> drawn;  // a power of two of them

  SweepTimes(bool random_times, bool loop, int keys) : random(random_times) {
    const double length = 40.0 * (keys - 1) + 20;
    restart = loop ? 1e12 : 2 * (40.0 * keys);
    const double span = loop ? 100 * length : 2 * length;
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    drawn.resize(8192);
    for (double& t : drawn) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      t = static_cast<double>((state >> 33) % static_cast<std::uint64_t>(span));
    }
  }
  double at(std::size_t track) const { return random ? drawn[(base + track) & (drawn.size() - 1)] : tau; }
  void next() {
    base += 4099;
    tau += 16;
    if (tau > restart) tau = 0;
  }
};

// The same keys copied into one array, a track after another: its K times,
// then its K keys of four values. The floor samples them with no rules: a
// linear stretch everywhere, every value set, the last key held, a looped
// time wrapped by a period start kept per track (in sequence) or by the
// integer remainder (at random times), the stretch found from the track's
// cursor (in sequence) or by halving (at random times).
struct Floor {
  std::size_t keys = 0;
  double period = 0;
  bool loop = false;
  std::vector<double> data;
  std::vector<std::size_t> cursor;
  std::vector<double> period_start;
  std::vector<Values> outs;  // where each track's values are written

  Floor(const std::vector<ref::TrackKeys>& tracks, bool looped) : loop(looped) {
    keys = tracks.front().size();
    period = tracks.front().last_time();
    for (const ref::TrackKeys& t : tracks) {
      for (std::size_t k = 0; k < keys; ++k) data.push_back(t.time(k));
      for (std::size_t k = 0; k < keys; ++k) {
        for (int p = 0; p < ref::max_track_params; ++p) data.push_back(t.value(k, p));
      }
    }
    cursor.assign(tracks.size(), 0);
    period_start.assign(tracks.size(), 0);
    outs.resize(tracks.size());
  }

  void sweep(const SweepTimes& times) {
    const std::size_t stride = keys * (1 + ref::max_track_params);
    for (std::size_t i = 0; i < cursor.size(); ++i) {
      const double* times_of = data.data() + i * stride;
      double t = times.at(i);
      if (loop && t >= period) {
        if (times.random) {
          t = static_cast<double>(static_cast<std::int64_t>(t) % static_cast<std::int64_t>(period));
        } else {
          if (t - period_start[i] >= period) period_start[i] += period;
          t -= period_start[i];
        }
      }
      std::size_t k = 0;
      if (times.random) {
        k = static_cast<std::size_t>(std::upper_bound(times_of, times_of + keys, t) - times_of) - 1;
      } else {
        k = cursor[i];
        if (times_of[k] > t) k = 0;
        while (k + 1 < keys && times_of[k + 1] <= t) ++k;
        cursor[i] = k;
      }
      const double* v = times_of + keys + k * ref::max_track_params;
      Values& out = outs[i];
      if (k + 1 < keys) {
        const double f = (t - times_of[k]) / (times_of[k + 1] - times_of[k]);
        for (std::size_t p = 0; p < out.size(); ++p) out[p] = v[p] + (v[p + ref::max_track_params] - v[p]) * f;
      } else {
        for (std::size_t p = 0; p < out.size(); ++p) out[p] = v[p];
      }
    }
    benchmark::DoNotOptimize(outs.data());
    benchmark::ClobberMemory();
  }
};

// Args: keys, tracks, random times, looped. sample() and the floor in turn,
// on the same keys at the same times.
void BM_SampleFloor(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const bool random = state.range(2) != 0;
  const bool loop = state.range(3) != 0;
  ref::KeyPool pool;
  const std::vector<ref::TrackKeys> tracks = make_tracks(pool, count, keys, loop);
  std::vector<ref::TrackCursor> cursors(tracks.size());
  std::vector<Values> outs(tracks.size());
  Floor floor(tracks, loop);
  SweepTimes sample_times(random, loop, keys);
  SweepTimes floor_times(random, loop, keys);
  const int sweeps = count >= 10000 ? 4 : 40;
  double s = 0;
  double f = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int n = 0; n < sweeps; ++n) {
      for (std::size_t i = 0; i < tracks.size(); ++i) sample_to(tracks[i], sample_times.at(i), cursors[i], outs[i]);
      benchmark::DoNotOptimize(outs.data());
      benchmark::ClobberMemory();
      sample_times.next();
    }
    const double si = seconds_since(start);
    start = Clock::now();
    for (int n = 0; n < sweeps; ++n) {
      floor.sweep(floor_times);
      floor_times.next();
    }
    const double fi = seconds_since(start);
    s += si;
    f += fi;
    state.SetIterationTime(si + fi);
  }
  const double samples = static_cast<double>(state.iterations()) * sweeps * count;
  state.counters["sample_ns"] = s * 1e9 / samples;
  state.counters["floor_ns"] = f * 1e9 / samples;
  state.counters["sample_over_floor"] = f > 0 ? s / f : 0;
}
BENCHMARK(BM_SampleFloor)
    ->ArgsProduct({{2, 4, 16, 64}, {1000, 10000}, {0, 1}, {0, 1}})
    ->ArgNames({"keys", "tracks", "random", "looped"})
    ->UseManualTime();

}  // namespace
}  // namespace bfx
