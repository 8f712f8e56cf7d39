#include "battlefx/refhost/track_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace bfx::ref {

namespace {

constexpr double exact_limit = 9007199254740992.0;  // 2^53

// A whole number of magnitude below 2^53, found without rounding: the
// conversion to a 64-bit integer is exact and in range there.
bool whole(double x) { return x > -exact_limit && x < exact_limit && static_cast<double>(static_cast<std::int64_t>(x)) == x; }

}  // namespace

// ---------------------------------------------------------------------------
// The pool

std::uint32_t KeyPool::join(TrackKeys* keys) {
  if (!free_members_.empty()) {
    const std::uint32_t m = free_members_.back();
    free_members_.pop_back();
    members_[m] = keys;
    return m;
  }
  members_.push_back(keys);
  return static_cast<std::uint32_t>(members_.size() - 1);
}

void KeyPool::leave(std::uint32_t member, std::size_t block) {
  members_[member] = nullptr;
  free_members_.push_back(member);
  holes_ += block;
}

// Moves every block down to close the holes, in the order they lie.
void KeyPool::compact() {
  std::vector<TrackKeys*> blocks;
  blocks.reserve(members_.size() - free_members_.size());
  for (TrackKeys* k : members_) {
    if (k != nullptr && k->block_size() > 0) blocks.push_back(k);
  }
  std::sort(blocks.begin(), blocks.end(), [](const TrackKeys* x, const TrackKeys* y) { return x->offset_ < y->offset_; });
  std::size_t to = 0;
  for (TrackKeys* k : blocks) {
    const std::size_t n = k->block_size();
    if (k->offset_ != to) std::copy_n(data_.data() + k->offset_, n, data_.data() + to);  // to < offset_
    k->offset_ = to;
    to += n;
  }
  data_.resize(to);
  holes_ = 0;
}

// ---------------------------------------------------------------------------
// A track's keys

TrackKeys::TrackKeys(const TrackKeys& other) : loop(other.loop), pool_(other.own_ ? nullptr : other.pool_) {
  if (other.block_size() == 0) return;
  relayout(other.capacity_, other.width_);
  std::copy_n(other.block(), other.block_size(), block());
  count_ = other.count_;
  last_ = other.last_;
  whole_last_ = other.whole_last_;
}

TrackKeys::TrackKeys(TrackKeys&& other) noexcept { take(other); }

TrackKeys& TrackKeys::operator=(const TrackKeys& other) {
  if (this != &other) *this = TrackKeys(other);
  return *this;
}

TrackKeys& TrackKeys::operator=(TrackKeys&& other) noexcept {
  if (this != &other) {
    release();
    take(other);
  }
  return *this;
}

TrackKeys::~TrackKeys() { release(); }

void TrackKeys::take(TrackKeys& other) noexcept {
  loop = other.loop;
  pool_ = other.pool_;
  own_ = std::move(other.own_);
  offset_ = other.offset_;
  count_ = other.count_;
  capacity_ = other.capacity_;
  member_ = other.member_;
  width_ = other.width_;
  last_ = other.last_;
  whole_last_ = other.whole_last_;
  if (member_ != KeyPool::no_member) pool_->members_[member_] = this;
  other.pool_ = own_ ? nullptr : pool_;
  other.offset_ = 0;
  other.count_ = 0;
  other.capacity_ = 0;
  other.member_ = KeyPool::no_member;
  other.width_ = 0;
  other.last_ = 0;
  other.whole_last_ = false;
}

void TrackKeys::release() noexcept {
  if (member_ != KeyPool::no_member && !own_) pool_->leave(member_, block_size());
  member_ = KeyPool::no_member;
  own_.reset();
}

std::size_t TrackKeys::block_size() const { return key_block_size(capacity_, width_); }

void TrackKeys::reserve(std::size_t keys, int width) {
  const auto w = static_cast<std::size_t>(std::clamp(width, 0, max_track_params));
  if (keys > capacity_ || w > width_) relayout(std::max<std::size_t>(keys, capacity_), std::max<std::size_t>(w, width_));
}

// The block grows where it lies when it is the last of the pool, and moves to
// the end otherwise. Every part moves to the same or a later place, so the
// parts are moved from the last to the first: the flags, the values from the
// last key back, then the times.
void TrackKeys::relayout(std::size_t capacity, std::size_t width) {
  if (pool_ == nullptr) {
    own_ = std::make_unique<KeyPool>();
    pool_ = own_.get();
  }
  if (member_ == KeyPool::no_member) member_ = pool_->join(this);
  std::vector<double>& data = pool_->data_;
  const std::size_t old_size = block_size();
  const bool last = old_size > 0 && offset_ + old_size == data.size();
  const std::size_t from_at = offset_;
  const std::size_t to_at = last ? offset_ : data.size();
  data.resize(to_at + key_block_size(capacity, width));
  const double* from = data.data() + from_at;
  double* to = data.data() + to_at;
  std::memmove(to + capacity * (1 + width), from + capacity_ * (1 + width_), count_);
  for (std::size_t i = count_; i-- > 0;) {
    for (std::size_t p = width_; p-- > 0;) to[capacity + i * width + p] = from[capacity_ + i * width_ + p];
  }
  std::memmove(to, from, count_ * sizeof(double));
  if (!last && old_size > 0) pool_->holes_ += old_size;
  offset_ = to_at;
  capacity_ = static_cast<std::uint32_t>(capacity);
  width_ = static_cast<std::uint32_t>(width);
  if (!last && pool_->holes_ > 1024 && 2 * pool_->holes_ > data.size()) pool_->compact();
}

void TrackKeys::insert(const TrackKey& key) {
  std::size_t width = width_;
  for (std::size_t p = width_; p < static_cast<std::size_t>(max_track_params); ++p) {
    if ((key.has & (1u << p)) != 0) width = p + 1;
  }
  if (count_ == capacity_ || width > width_) {
    relayout(count_ == capacity_ ? std::max<std::size_t>(4, 2 * std::size_t{capacity_}) : capacity_, width);
  }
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
  last_ = b[count_ - 1];
  whole_last_ = whole(last_);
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
  const double rest = whole(tau) ? static_cast<double>(static_cast<std::int64_t>(tau) % static_cast<std::int64_t>(period))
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
    if ((b_has & bit) != 0) {
      const double a = value;
      const double b = track.value(j, p);
      value += (b - a) * f;
      // Keys far apart with opposite signs (1e308 and -1.7e308) overflow the
      // difference; weighed apart, the value stays between them. Only then:
      // the usual sum is the one that traces show to the last bit.
      if (!std::isfinite(value)) value = (1 - f) * a + f * b;
    }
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
