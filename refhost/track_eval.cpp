#include "battlefx/refhost/track_eval.h"

#include <cmath>
#include <cstdint>

namespace bfx::ref {

namespace {

// Index of the last key with time <= tau; tau >= the first key's time.
std::size_t locate(const TrackKeys& keys, double tau, std::size_t& cursor) {
  const std::size_t n = keys.size();
  std::size_t i = cursor < n ? cursor : 0;
  if (keys.time(i) > tau) i = 0;
  while (i + 1 < n && keys.time(i + 1) <= tau) ++i;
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
  const double rest = exact_whole(tau) ? static_cast<double>(static_cast<std::int64_t>(tau) % static_cast<std::int64_t>(period))
                                 : std::fmod(tau, period);
  start = tau - rest;
  return rest;
}

}  // namespace

Sample sample(const TrackKeys& track, double tau, TrackCursor& cursor) {
  Sample out;
  if (track.empty()) return out;
  const double period = track.last_time();
  if (track.loop && period > 0 && tau >= period) tau = wrap(tau, period, track.whole_last_time(), cursor);
  if (tau < track.first_time()) return out;

  const std::size_t i = locate(track, tau, cursor.key);
  const bool moves = track.mode(i) == 1 && i + 1 < track.size();
  const std::size_t j = moves ? i + 1 : i;
  const double a_t = track.time(i);
  const double f = moves ? (tau - a_t) / (track.time(j) - a_t) : 0.0;
  const std::uint8_t a_has = track.has(i);
  const std::uint8_t b_has = moves ? track.has(j) : 0;
  for (int p = 0; p < track.width(); ++p) {
    const auto bit = static_cast<std::uint8_t>(1u << p);
    if ((a_has & bit) == 0) continue;
    const auto idx = static_cast<std::size_t>(p);
    double value = track.value(i, p);
    if ((b_has & bit) != 0) value += (track.value(j, p) - track.value(i, p)) * f;
    out.v[idx] = value;
    out.set |= bit;
  }
  return out;
}

Sample sample(const TrackKeys& track, double tau, std::size_t& cursor) {
  TrackCursor c{cursor, 0, 0};
  const Sample out = sample(track, tau, c);
  cursor = c.key;
  return out;
}

}  // namespace bfx::ref
