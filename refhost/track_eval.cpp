#include "battlefx/refhost/track_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bfx::ref {

void TrackKeys::reserve(std::size_t keys, int width) {
  const auto w = static_cast<std::size_t>(std::clamp(width, 0, max_track_params));
  if (keys > capacity_ || w > width_) relayout(std::max(keys, capacity_), std::max(w, width_));
}

void TrackKeys::relayout(std::size_t capacity, std::size_t width) {
  std::vector<double> block(key_block_size(capacity, width));
  double* to = block.data();
  const double* from = this->block();
  std::copy_n(from, count_, to);
  for (std::size_t i = 0; i < count_; ++i) {
    for (std::size_t p = 0; p < width_; ++p) to[capacity + i * width + p] = from[capacity_ + i * width_ + p];
  }
  std::copy_n(flags(), count_, reinterpret_cast<unsigned char*>(to + capacity * (1 + width)));
  block_ = std::move(block);
  capacity_ = capacity;
  width_ = width;
}

void TrackKeys::insert(const TrackKey& key) {
  std::size_t width = width_;
  for (std::size_t p = width_; p < static_cast<std::size_t>(max_track_params); ++p) {
    if ((key.has & (1u << p)) != 0) width = p + 1;
  }
  if (count_ == capacity_ || width > width_) relayout(count_ == capacity_ ? std::max<std::size_t>(4, 2 * capacity_) : capacity_, width);
  double* b = block();
  const double* times = b;
  const auto at = static_cast<std::size_t>(std::upper_bound(times, times + count_, key.t) - times);
  // Move the later keys up by one, in each of the three arrays.
  unsigned char* f = flags();
  for (std::size_t i = count_; i > at; --i) {
    b[i] = b[i - 1];
    for (std::size_t p = 0; p < width_; ++p) b[capacity_ + i * width_ + p] = b[capacity_ + (i - 1) * width_ + p];
    f[i] = f[i - 1];
  }
  b[at] = key.t;
  for (std::size_t p = 0; p < width_; ++p) b[capacity_ + at * width_ + p] = key.v[p];
  f[at] = static_cast<unsigned char>((key.mode == 1 ? mode_flag : 0) | (key.has & has_mask));
  ++count_;
}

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

// tau modulo period (tau >= period > 0). Whole numbers, as the host's times
// and most key times are, are exact: the cursor keeps the start of the
// period last played, and a sample in the next period moves it on by one
// period, which gives the integer remainder without dividing. Other periods
// take fmod.
double wrap(double tau, double period, TrackCursor& cursor) {
  constexpr double exact_limit = 9007199254740992.0;  // 2^53
  if (!(tau < exact_limit && std::floor(tau) == tau && std::floor(period) == period)) {
    return std::fmod(tau, period);
  }
  double& start = cursor.period_start;
  if (cursor.period != period || tau < start || tau - start >= 2 * period) {
    cursor.period = period;
    start = tau - static_cast<double>(static_cast<std::int64_t>(tau) % static_cast<std::int64_t>(period));
  } else if (tau - start >= period) {
    start += period;
  }
  return tau - start;
}

}  // namespace

Sample sample(const TrackKeys& track, double tau, TrackCursor& cursor) {
  Sample out;
  if (track.empty()) return out;
  const double period = track.last_time();
  if (track.loop && period > 0 && tau >= period) tau = wrap(tau, period, cursor);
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
