// Keyframe tracks as the reference host evaluates them. Every timing rule of
// a track lives in sample(): before the first key, on a key, between keys,
// after the last key, looped. The keys' layout is in key_pool.h.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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
//  1. before the first key it sets nothing;
//  2. at and after a key it takes that key's values; with several keys at
//     one time, the last of them;
//  3. in a stretch that begins at a mode-1 key each value moves linearly to
//     the next key's, in a mode-0 stretch it holds;
//  4. a key lacking a value leaves that parameter alone over its stretch, and
//     a value whose next key lacks it holds;
//  5. after the last key the last key's values hold;
//  6. a looped track with a last key at P > 0 plays tau modulo P, so at a
//     whole period it shows its first key.
// `cursor` caches the stretch found last time; any value is valid.
// `write(p, value)` is called for each value p the track sets, p rising.
// A track whose keys carry every value, none huge, is sampled inline
// (detail::sample_full, for its width); every other track, and every rule,
// is in detail::sample_keys (track_eval.cpp), which gives the same values.
template <class Write>
void sample(const TrackKeys& track, double tau, TrackCursor& cursor, Write&& write);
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

// tau modulo period, for tau >= period > 0 (rule 6). A whole period below
// 2^53, as the host's are, is played from the start of the period the cursor
// keeps, a whole multiple of it: tau minus that start is exact, and equals
// the remainder while tau lies within that period (the inline test in
// sample_full) or the next one (moving the start on by one period). Else the
// start is found anew, by the integer remainder for a whole tau; any other
// period takes fmod.
[[gnu::always_inline]] inline double wrap(double tau, double period, bool whole_period, TrackCursor& cursor) {
  if (!whole_period || !(tau < exact_limit)) return std::fmod(tau, period);
  double& start = cursor.period_start;
  const double in = tau - start;  // exact while start <= tau
  if ((cursor.period == period) & (in >= 0) & (in < 2 * period)) {
    if (in < period) return in;
    start += period;
    return tau - start;
  }
  cursor.period = period;
  const double rest = exact_whole(tau)
                          ? static_cast<double>(static_cast<std::int64_t>(tau) % static_cast<std::int64_t>(period))
                          : std::fmod(tau, period);
  start = tau - rest;
  return rest;
}

// The cursor holds the period `period` (compared as bits: a period is
// positive, so equal periods have equal bits).
[[gnu::always_inline]] inline bool holds_period(const TrackCursor& cursor, double period) {
  std::uint64_t held = 0;
  std::uint64_t wanted = 0;
  std::memcpy(&held, &cursor.period, sizeof held);
  std::memcpy(&wanted, &period, sizeof wanted);
  return held == wanted;
}

// The W values of key a, moving by f towards the next key's (write_moving)
// or held (write_held), written out one call per value.
template <class Write, std::size_t... P>
[[gnu::always_inline]] inline void write_moving(const double* a, double f, Write& write, std::index_sequence<P...>) {
  constexpr std::size_t W = sizeof...(P);
  (write(P, a[P] + (a[P + W] - a[P]) * f), ...);  // between(), for values that cannot overflow
}
template <class Write, std::size_t... P>
[[gnu::always_inline]] inline void write_held(const double* a, Write& write, std::index_sequence<P...>) {
  (write(P, a[P]), ...);
}

// How many keys on from the cursor's a search walks before it halves.
inline constexpr std::size_t walk_keys = 4;

// The last of the n keys with time <= tau; tau >= times[0]. From the
// cursor's key, when tau lies at or after it, the walk goes on key by key,
// up to `walk_keys` keys; beyond them, or when tau lies before the cursor's
// key (a loop starting again, a time gone back), it halves the keys left.
// The cursor is written only when the stretch is another, so that a sample
// within its stretch leaves the cursor's memory clean.
[[gnu::always_inline]] inline std::size_t locate(const double* times, std::size_t n, double tau, std::size_t& cursor) {
  std::size_t i = cursor < n ? cursor : 0;
  if (times[i] > tau) {
    i = static_cast<std::size_t>(std::upper_bound(times, times + i, tau) - times) - 1;
  } else if (i + 1 == n || tau < times[i + 1]) {
    return i;  // within the cursor's stretch
  } else {
    const std::size_t walk_end = std::min(n, i + 1 + walk_keys);
    ++i;
    while (i + 1 < walk_end && times[i + 1] <= tau) ++i;
    if (i + 1 < n && times[i + 1] <= tau)
      i = static_cast<std::size_t>(std::upper_bound(times + i + 1, times + n, tau) - times) - 1;
  }
  cursor = i;
  return i;
}

// Rules 1, 2, 3, 5 and 6 for a track of W values whose keys carry every
// value (rule 4 has nothing to leave alone), each within +-2^1022, so that
// the sum of between() is finite as it stands.
// Within the period the cursor holds, tau minus its start is the remainder
// (see wrap()); the three tests are one branch, so that times at random,
// which miss it, do not mispredict on the way.
template <std::size_t W, class Write>
[[gnu::always_inline]] inline void sample_full(const TrackKeys& track, double tau, TrackCursor& cursor, Write& write) {
  const std::size_t n = track.size();
  const double* times = track.times();
  double local = tau;
  if (track.loop) {
    const double period = track.last_time();
    if (period > 0 && tau >= period) {
      const double in = tau - cursor.period_start;
      if ((in < period) & (in >= 0) & holds_period(cursor, period)) {
        local = in;
      } else {
        local = wrap(tau, period, track.whole_last_time(), cursor);
      }
    }
  }
  // Before the first key (rule 1). Tested against the cursor's key first,
  // which the search reads anyway: at or after it, tau is at or after the
  // first key (the times are in order and finite), whose line is then not read.
  if (local < times[cursor.key < n ? cursor.key : 0] && local < times[0]) return;
  const std::size_t i = locate(times, n, local, cursor.key);
  const std::size_t capacity = track.capacity();
  const double* a = times + capacity + i * W;
  if (i + 1 < n && track.moves(i, capacity * (1 + W))) {
    const double f = (local - times[i]) / (times[i + 1] - times[i]);
    write_moving(a, f, write, std::make_index_sequence<W>{});
  } else {
    write_held(a, write, std::make_index_sequence<W>{});
  }
}

}  // namespace detail

template <class Write>
[[gnu::always_inline]] inline void sample(const TrackKeys& track, double tau, TrackCursor& cursor, Write&& write) {
  switch (track.plain_width()) {
    case 1: detail::sample_full<1>(track, tau, cursor, write); return;
    case 2: detail::sample_full<2>(track, tau, cursor, write); return;
    case 3: detail::sample_full<3>(track, tau, cursor, write); return;
    case 4: detail::sample_full<4>(track, tau, cursor, write); return;
    default: break;
  }
  Sample out;
  detail::sample_keys(track, tau, cursor, out);
  for (std::size_t p = 0; p < max_track_params; ++p) {
    if ((out.set & (1u << p)) != 0) write(p, out.v[p]);
  }
}

[[gnu::always_inline]] inline Sample sample(const TrackKeys& track, double tau, TrackCursor& cursor) {
  Sample out;
  if (track.plain_width() == 0) {
    detail::sample_keys(track, tau, cursor, out);
    return out;
  }
  sample(track, tau, cursor, [&out](std::size_t p, double v) {
    out.v[p] = v;
    out.set = static_cast<std::uint8_t>(out.set | (1u << p));
  });
  return out;
}

}  // namespace bfx::ref
