#include "refhost/key_pool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace bfx::ref {

// ---------------------------------------------------------------------------
// The pool

double* KeyPool::take(std::size_t doubles) {
  if (doubles < free_.size() && !free_[doubles].empty()) {
    double* block = free_[doubles].back();
    free_[doubles].pop_back();
    given_back_ -= doubles;
    return block;
  }
  if (static_cast<std::size_t>(limit_ - end_) < doubles) {
    const std::size_t size = std::max(std::clamp(next_chunk_, min_chunk, max_chunk), doubles);
    auto& chunk = chunks_.emplace_back(std::make_unique<double[]>(size));
    held_ += size;
    if (size > max_chunk) return chunk.get();  // a chunk of its own; the newest stays as it was
    end_ = chunk.get();
    limit_ = end_ + size;
    next_chunk_ = 2 * size;
  }
  double* block = end_;
  end_ += doubles;
  return block;
}

void KeyPool::give_back(double* block, std::size_t doubles) {
  if (block + doubles == end_) {  // the newest chunk's last: its room is taken again from the end
    end_ = block;
    return;
  }
  if (doubles > max_reused) return;
  if (free_.size() <= doubles) free_.resize(doubles + 1);
  free_[doubles].push_back(block);
  given_back_ += doubles;
}

bool KeyPool::extend(double* block, std::size_t doubles, std::size_t to) {
  if (block + doubles != end_ || static_cast<std::size_t>(limit_ - block) < to) return false;
  end_ = block + to;
  return true;
}

// ---------------------------------------------------------------------------
// A track's keys

static_assert(sizeof(TrackKeys) <= 48, "a sweep over many tracks reads each track's record");

TrackKeys::TrackKeys(const TrackKeys& other) : pool_(other.owns_pool_ ? nullptr : other.pool_), loop(other.loop) {
  if (other.block_size() == 0) return;
  relayout(other.capacity_, other.width_);
  std::copy_n(other.block(), other.block_size(), block());
  count_ = other.count_;
  last_ = other.last_;
  moving_ = other.moving_;
  whole_last_ = other.whole_last_;
  full_ = other.full_;
  bounded_ = other.bounded_;
  plain_width_ = other.plain_width_;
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
  owns_pool_ = std::exchange(other.owns_pool_, false);
  block_ = other.block_;
  count_ = other.count_;
  capacity_ = other.capacity_;
  width_ = other.width_;
  last_ = other.last_;
  moving_ = other.moving_;
  whole_last_ = other.whole_last_;
  full_ = other.full_;
  bounded_ = other.bounded_;
  plain_width_ = other.plain_width_;
  other.pool_ = owns_pool_ ? nullptr : pool_;
  other.block_ = nullptr;
  other.count_ = 0;
  other.capacity_ = 0;
  other.width_ = 0;
  other.last_ = 0;
  other.moving_ = 0;
  other.whole_last_ = false;
  other.full_ = true;
  other.bounded_ = true;
  other.plain_width_ = 0;
}

// The block goes back to a shared pool; a pool of its own goes with it.
void TrackKeys::release() noexcept {
  if (block_ != nullptr && !owns_pool_) pool_->give_back(block_, block_size());
  block_ = nullptr;
  if (owns_pool_) {
    delete pool_;
    pool_ = nullptr;
    owns_pool_ = false;
  }
}

std::size_t TrackKeys::block_size() const { return key_block_size(capacity_, width_); }

void TrackKeys::reserve(std::size_t keys, int width) {
  const auto w = static_cast<std::size_t>(std::clamp(width, 0, max_track_params));
  if (keys > capacity_ || w > width_)
    relayout(std::max<std::size_t>(keys, capacity_), std::max<std::size_t>(w, width_));
}

// The block grows where it lies when it is the last of the pool's newest
// chunk and the chunk has room, and moves to a block of the new size
// otherwise, giving the old one back. Every part moves to the same or a later
// place, so the parts are moved from the last to the first: the flags, the
// values from the last key back, then the times.
void TrackKeys::relayout(std::size_t capacity, std::size_t width) {
  if (pool_ == nullptr) {
    pool_ = new KeyPool();
    owns_pool_ = true;
  }
  const std::size_t old_size = block_size();
  const std::size_t new_size = key_block_size(capacity, width);
  double* from = block_;
  double* to = from != nullptr && pool_->extend(from, old_size, new_size) ? from : pool_->take(new_size);
  if (from != nullptr) {
    std::memmove(to + capacity * (1 + width), from + capacity_ * (1 + width_), count_);
    for (std::size_t i = count_; i-- > 0;) {
      for (std::size_t p = width_; p-- > 0;) to[capacity + i * width + p] = from[capacity_ + i * width_ + p];
    }
    std::memmove(to, from, count_ * sizeof(double));
    if (to != from) pool_->give_back(from, old_size);
  }
  block_ = to;
  if (width > width_ && count_ > 0) full_ = false;  // the keys so far lack the new names' values
  capacity_ = static_cast<std::uint32_t>(capacity);
  width_ = static_cast<std::uint8_t>(width);
  update_plain();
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
  bool inside = std::isfinite(key.t);  // and every value within 2^1022 (a value not carried counts too)
  for (std::size_t p = 0; p < width_; ++p) {
    b[capacity_ + at * width_ + p] = key.v[p];
    inside &= std::abs(key.v[p]) <= bounded_limit;
  }
  f[at] = static_cast<unsigned char>((key.mode == 1 ? mode_flag : 0) | (key.has & has_mask));
  if (at < mode_bits) {  // the bits from `at` on move up by one, as the flags did
    const std::uint64_t below = (std::uint64_t{1} << at) - 1;
    const std::uint64_t mode = key.mode == 1 ? 1 : 0;
    moving_ = (moving_ & below) | ((moving_ & ~below) << 1) | (mode << at);
  }
  ++count_;
  full_ = full_ && (key.has & has_mask) == (1u << width_) - 1;
  bounded_ = bounded_ && inside;
  last_ = b[count_ - 1];
  whole_last_ = exact_whole(last_);
  update_plain();
}

}  // namespace bfx::ref
