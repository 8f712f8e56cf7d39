/*
 * Handles tracks of any width and with missing values: wraps the time, locates its stretch, then
 * holds or interpolates each value the starting key carries.
 */
#include "refhost/track_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bfx::ref {

void detail::sample_keys(const TrackKeys& track, double tau, TrackCursor& cursor, Sample& out) {
  const std::size_t n = track.size();
  if (n == 0) return;
  const double* times = track.times();
  const double period = track.last_time();
  if (track.loop && period > 0 && tau >= period) tau = detail::wrap(tau, period, track.whole_last_time(), cursor);
  if (tau < times[0]) return;

  const std::size_t i = detail::locate(times, n, tau, cursor.key);
  const bool moves = (track.flag_bytes()[i] & TrackKeys::mode_flag) != 0 && i + 1 < n;
  const std::size_t j = moves ? i + 1 : i;
  const double a_t = times[i];
  // The divisor is above zero even with keys sharing a time, since locate() takes the last of
  // them: keys at 0, 100, 100, 300 and tau 150 give i = 2, f = 50 / 200 = 0.25.
  const double f = moves ? (tau - a_t) / (times[j] - a_t) : 0.0;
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
  // Period 0 matches no looping track's, so wrap() finds the start anew on each call; only the key
  // is handed back.
  TrackCursor c{cursor, 0, 0};
  const Sample out = sample(track, tau, c);
  cursor = c.key;
  return out;
}

}  // namespace bfx::ref
