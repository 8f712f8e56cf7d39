// Keyframe tracks as the reference host evaluates them. Every timing rule of
// a track lives in sample(): before the first key, on a key, between keys,
// after the last key, looped. The keys' layout is in key_pool.h.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "refhost/key_pool.h"

namespace bfx::ref {

// What a binding keeps between samples to find its place fast: the stretch
// found last time, and for a looped track the start of the period it plays.
// Any value is valid.
struct TrackCursor {
  std::size_t key = 0;
  double period = 0;        // the period `period_start` is a multiple of
  double period_start = 0;  // whole periods since the bind, in ms
};

struct Sample {
  std::array<double, max_track_params> v{};
  std::uint8_t set = 0;  // bit i: value i is to be written
};

// The values a track sets at local time tau (ms since its bind).
//  - before the first key it sets nothing;
//  - at and after a key it takes that key's values; with several keys at one
//    time, the last of them;
//  - in a stretch that begins at a mode-1 key each value moves linearly to
//    the next key's, in a mode-0 stretch it holds;
//  - a key lacking a value leaves that parameter alone over its stretch, and
//    a value whose next key lacks it holds;
//  - after the last key the last key's values hold;
//  - a looped track with a last key at P > 0 plays tau modulo P, so at a
//    whole period it shows its first key.
// `cursor` caches the stretch found last time; any value is valid.
// The common case is inline below: a track whose keys carry every value,
// sampled within the stretch its cursor holds, or after its last key (a
// looped one within the period its cursor holds). Every other case, and every rule, is in
// detail::sample_keys (track_eval.cpp), which gives the same values.
inline Sample sample(const TrackKeys& track, double tau, TrackCursor& cursor);
Sample sample(const TrackKeys& track, double tau, std::size_t& cursor);

namespace detail {

// Every case of sample(), into `out` as Sample{} leaves it.
void sample_keys(const TrackKeys& track, double tau, TrackCursor& cursor, Sample& out);

// A value a fraction f of the way from key value a to key value b: the sum
// a + (b - a) f, which traces show to the last bit. Keys far apart with
// opposite signs (1e308 and -1.7e308) overflow the difference; only then the
// two are weighed apart, and the value stays between them.
[[gnu::always_inline]] inline double between(double a, double b, double f) {
  const double value = a + (b - a) * f;
  return std::isfinite(value) ? value : (1 - f) * a + f * b;
}

// The values of a track whose keys carry all `W` values: key `a`'s, moving
// on to the next key's (W values on) by f when the stretch moves.
template <std::size_t W>
[[gnu::always_inline]] inline void full_values(const double* a, bool moves, double f, Sample& out) {
  out.set = static_cast<std::uint8_t>((1u << W) - 1);
  if (!moves) {
    for (std::size_t p = 0; p < W; ++p) out.v[p] = a[p];
    return;
  }
  const double* b = a + W;
  for (std::size_t p = 0; p < W; ++p) out.v[p] = between(a[p], b[p], f);
}

[[gnu::always_inline]] inline void full_values(int width, const double* a, bool moves, double f, Sample& out) {
  switch (width) {
    case 1: full_values<1>(a, moves, f, out); break;
    case 2: full_values<2>(a, moves, f, out); break;
    case 3: full_values<3>(a, moves, f, out); break;
    case 4: full_values<4>(a, moves, f, out); break;
    default: break;
  }
}

}  // namespace detail

[[gnu::always_inline]] inline Sample sample(const TrackKeys& track, double tau, TrackCursor& cursor) {
  // One Sample, filled here or by the general case, so that it is made in
  // the caller's place and not copied.
  Sample out;
  const std::size_t i = cursor.key;
  const std::size_t n = track.size();
  const double period = track.last_time();
  const double* times = track.times();
  double local = tau;
  bool fast = track.full() && i < n;
  if (fast && track.loop && period > 0 && tau >= period) {
    // Within the period the cursor holds: tau minus its start is exact.
    const double start = cursor.period_start;
    fast =
        track.whole_last_time() && tau < exact_limit && cursor.period == period && tau >= start && tau - start < period;
    local = tau - start;
  }
  const bool last = i + 1 == n;  // after the last key its values hold
  if (fast && times[i] <= local && (last || local < times[i + 1])) {
    const bool moves = !last && (track.flag_bytes()[i] & TrackKeys::mode_flag) != 0;
    const double f = moves ? (local - times[i]) / (times[i + 1] - times[i]) : 0.0;
    detail::full_values(track.width(), track.values() + i * static_cast<std::size_t>(track.width()), moves, f, out);
  } else {
    detail::sample_keys(track, tau, cursor, out);
  }
  return out;
}

}  // namespace bfx::ref
