#include "refhost/track_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bfx::ref {

namespace {

// How many keys on from the cursor's the walk looks before it halves.
constexpr std::size_t walk_keys = 4;

// Index of the last key with time <= tau; tau >= the first key's time. From
// the cursor's key, when tau lies at or after it, the walk goes on key by
// key, up to `walk_keys` keys; beyond them, or when tau lies before the
// cursor's key (a loop starting again, a time gone back), it halves the
// keys left.
std::size_t locate(const double* times, std::size_t n, double tau, std::size_t& cursor) {
  std::size_t i = cursor < n ? cursor : 0;
  if (times[i] <= tau) {
    const std::size_t walk_end = std::min(n, i + 1 + walk_keys);
    while (i + 1 < walk_end && times[i + 1] <= tau) ++i;
    if (i + 1 < n && times[i + 1] <= tau)
      i = static_cast<std::size_t>(std::upper_bound(times + i + 1, times + n, tau) - times) - 1;
  } else {
    i = static_cast<std::size_t>(std::upper_bound(times, times + i, tau) - times) - 1;
  }
  cursor = i;
  return i;
}

// tau modulo period (tau >= period > 0). A whole period below 2^53, as the
// host's are, is played from the start of the period the cursor keeps, a
// whole multiple of it: tau minus that start is exact, and equals the
// remainder while tau lies within that period or the next one (moving the
// start on by one period). Else the start is found anew, by the integer
// remainder for a whole tau; any other period takes fmod.
double wrap(double tau, double period, bool whole_period, TrackCursor& cursor) {
  if (!whole_period || !(tau < exact_limit)) return std::fmod(tau, period);
  double& start = cursor.period_start;
  if (cursor.period == period && tau >= start) {
    if (tau - start < period) return tau - start;
    if (tau - start < 2 * period) {
      start += period;
      return tau - start;
    }
  }
  cursor.period = period;
  const double rest = exact_whole(tau)
                          ? static_cast<double>(static_cast<std::int64_t>(tau) % static_cast<std::int64_t>(period))
                          : std::fmod(tau, period);
  start = tau - rest;
  return rest;
}

}  // namespace

void detail::sample_keys(const TrackKeys& track, double tau, TrackCursor& cursor, Sample& out) {
  const std::size_t n = track.size();
  if (n == 0) return;
  const double* times = track.times();
  const double period = track.last_time();
  if (track.loop && period > 0 && tau >= period) tau = wrap(tau, period, track.whole_last_time(), cursor);
  if (tau < times[0]) return;

  const std::size_t i = locate(times, n, tau, cursor.key);
  const bool moves = (track.flag_bytes()[i] & TrackKeys::mode_flag) != 0 && i + 1 < n;
  const std::size_t j = moves ? i + 1 : i;
  const double a_t = times[i];
  const double f = moves ? (tau - a_t) / (times[j] - a_t) : 0.0;
  if (track.full()) {  // every key carries every value: nothing is left alone
    const double* a = track.values() + i * static_cast<std::size_t>(track.width());
    detail::full_values(track.width(), a, moves, f, out);
    return;
  }
  const std::uint8_t a_has = track.has(i);
  const std::uint8_t b_has = moves ? track.has(j) : 0;
  for (int p = 0; p < track.width(); ++p) {
    const auto bit = static_cast<std::uint8_t>(1u << p);
    if ((a_has & bit) == 0) continue;
    const auto idx = static_cast<std::size_t>(p);
    double value = track.value(i, p);
    if ((b_has & bit) != 0) value = detail::between(value, track.value(j, p), f);
    out.v[idx] = value;
    out.set |= bit;
  }
}

Sample sample(const TrackKeys& track, double tau, std::size_t& cursor) {
  TrackCursor c{cursor, 0, 0};
  const Sample out = sample(track, tau, c);
  cursor = c.key;
  return out;
}

}  // namespace bfx::ref
