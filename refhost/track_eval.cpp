#include "battlefx/refhost/track_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bfx::ref {

void TrackKeys::insert(const TrackKey& key) {
  const auto at = std::upper_bound(keys.begin(), keys.end(), key.t,
                                   [](double t, const TrackKey& k) { return t < k.t; });
  keys.insert(at, key);
}

namespace {

// Index of the last key with time <= tau; tau >= keys[0].t.
std::size_t locate(const std::vector<TrackKey>& keys, double tau, std::size_t& cursor) {
  const std::size_t n = keys.size();
  std::size_t i = cursor < n ? cursor : 0;
  if (keys[i].t > tau) i = 0;
  while (i + 1 < n && keys[i + 1].t <= tau) ++i;
  cursor = i;
  return i;
}

// tau modulo period (tau >= period > 0). Whole numbers, as the host's times
// and most key times are, take the integer remainder, which is what fmod
// gives them, at a fraction of its cost.
double wrap(double tau, double period) {
  constexpr double exact_limit = 9007199254740992.0;  // 2^53
  if (tau < exact_limit && std::floor(tau) == tau && std::floor(period) == period) {
    return static_cast<double>(static_cast<std::int64_t>(tau) % static_cast<std::int64_t>(period));
  }
  return std::fmod(tau, period);
}

}  // namespace

Sample sample(const TrackKeys& track, double tau, std::size_t& cursor) {
  Sample out;
  const auto& keys = track.keys;
  if (keys.empty()) return out;
  const double period = keys.back().t;
  if (track.loop && period > 0 && tau >= period) tau = wrap(tau, period);
  if (tau < keys.front().t) return out;

  const std::size_t i = locate(keys, tau, cursor);
  const TrackKey& a = keys[i];
  const TrackKey* b = (a.mode == 1 && i + 1 < keys.size()) ? &keys[i + 1] : nullptr;
  const double f = b != nullptr ? (tau - a.t) / (b->t - a.t) : 0.0;
  for (int p = 0; p < max_track_params; ++p) {
    const auto bit = static_cast<std::uint8_t>(1u << p);
    if ((a.has & bit) == 0) continue;
    const auto idx = static_cast<std::size_t>(p);
    double value = a.v[idx];
    if (b != nullptr && (b->has & bit) != 0) value += (b->v[idx] - a.v[idx]) * f;
    out.v[idx] = value;
    out.set |= bit;
  }
  return out;
}

}  // namespace bfx::ref
