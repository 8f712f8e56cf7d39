// Where a number from a script or a document becomes a time, a layer, a
// count or a seed. Every such conversion in the host goes through these
// functions, so a huge or odd value is clamped in one documented way and never
// reaches a float-to-integer cast that overflows (undefined behaviour).
//
// The rules (docs/host.md, "Limits"):
// - A time is a whole number of ms within +-max_time (about 31,700 years):
//   a finite value beyond it counts as max_time (or -max_time), so a "life"
//   or a key time of 1e300 means "later than any battle runs". Sums of two
//   such times, and a play time times a count of plays, are clamped the same
//   way and cannot overflow.
// - A layer or a count is the value's whole part, clamped to the range of
//   int. Layers are stored as given; only their order among siblings is read
//   through this, and clamping keeps that order.
// - A seed is the whole part as a 64-bit word: a negative one in two's
//   complement, one beyond the 64-bit range the nearest end of it.
// - NaN becomes 0 everywhere here; the host refuses NaN with a diagnostic
//   before it converts.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace bfx::ref {

using Time = std::int64_t;  // ms on the master clock

inline constexpr Time max_time = 1'000'000'000'000'000;  // 1e15 ms

namespace limits_detail {

// `v` clamped to [lo, hi], NaN as 0; lo and hi are exact doubles.
inline double clamped(double v, double lo, double hi) {
  if (std::isnan(v)) return 0;
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace limits_detail

// A time in ms, rounded up to the next whole ms (a "life" of 0.5 lasts 1 ms).
inline Time time_ceil(double ms) {
  const double m = static_cast<double>(max_time);
  return static_cast<Time>(std::ceil(limits_detail::clamped(ms, -m, m)));
}

// A time already whole, brought into +-max_time.
inline Time time_clamp(Time t) { return t < -max_time ? -max_time : (t > max_time ? max_time : t); }

// a + b for two times, clamped to +-max_time.
inline Time time_add(Time a, Time b) { return time_clamp(time_clamp(a) + time_clamp(b)); }

// How long `plays` plays of `play_ms` last, clamped to max_time (plays and
// play_ms from 0 up).
inline Time plays_time(std::int64_t plays, Time play_ms) {
  if (plays <= 0 || play_ms <= 0) return 0;
  const Time each = time_clamp(play_ms);
  return plays > max_time / each ? max_time : plays * each;
}

// A layer, a count, a skill id or an index: the whole part within int.
inline int int_from(double v) {
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(limits_detail::clamped(v, lo, hi)));
}

inline int layer_from(double v) { return int_from(v); }

// A seed from a script's number.
inline std::uint64_t seed_from(double v) {
  if (std::isnan(v)) return 0;
  const double w = std::trunc(v);
  constexpr double two63 = 9223372036854775808.0;  // 2^63
  constexpr double two64 = 18446744073709551616.0;
  if (w >= two64) return std::numeric_limits<std::uint64_t>::max();
  if (w >= two63) return static_cast<std::uint64_t>(w);
  if (w >= -two63) return static_cast<std::uint64_t>(static_cast<std::int64_t>(w));
  return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
}

// Script instances. The host keeps every instance it starts, with its root,
// for the rest of the battle, so each counts against this bound: a skill or
// an effect that would start beyond it is refused with a diagnostic (under
// the sender of the message that starts it). A battle starts some tens of
// instances a skill; an effect that posts copies of itself reaches the bound
// within moments, and its chain ends there.
inline constexpr std::size_t max_instances = 100'000;

// Tracks of ended scripts. A skill's or an effect's instance is never called
// again after obj_launch / obj_creat returns, and scripts keep nothing
// between callbacks, so once nothing binds such a track (no bind running or
// waiting) its keys go back to the pool. The host looks for them once at
// least this many wait, and again when twice as many as it kept last time
// do, after a moment it advanced to.
inline constexpr std::size_t give_back_batch = 64;

}  // namespace bfx::ref
