// The keys of keyframe tracks as the reference host stores them: one block
// per track (times, values, a flag byte a key) in a pool many tracks share.
// How the keys are sampled lives in track_eval.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bfx::ref {

inline constexpr int max_track_params = 4;

// 2^53: below it every whole double converts to a 64-bit integer exactly.
inline constexpr double exact_limit = 9007199254740992.0;

// A whole number of magnitude below 2^53, found without rounding: the
// conversion to a 64-bit integer is exact and in range there.
inline bool exact_whole(double x) {
  return x > -exact_limit && x < exact_limit && static_cast<double>(static_cast<std::int64_t>(x)) == x;
}

struct TrackKey {
  double t = 0;
  int mode = 1;
  std::array<double, max_track_params> v{};
  std::uint8_t has = 0;  // bit i: the key carries a value for name i
};

// The doubles a block of keys takes: times, values and flag bytes.
constexpr std::size_t key_block_size(std::size_t capacity, std::size_t width) {
  return capacity * (1 + width) + (capacity + sizeof(double) - 1) / sizeof(double);
}

class TrackKeys;

// The blocks of keys of many tracks, one after another in one array, so that
// the keys of tracks made one after another lie together. A block that
// outgrows its room moves to the end (or grows where it lies, when it is the
// last); the array is compacted when the holes left behind outweigh the
// blocks, which moves blocks but changes no value.
class KeyPool {
 public:
  KeyPool() = default;
  // Room for `doubles` doubles of keys before the pool grows.
  explicit KeyPool(std::size_t doubles) { data_.reserve(doubles); }
  KeyPool(const KeyPool&) = delete;
  KeyPool& operator=(const KeyPool&) = delete;

 private:
  friend class TrackKeys;
  static constexpr std::uint32_t no_member = 0xffffffffu;
  std::uint32_t join(TrackKeys* keys);
  void leave(std::uint32_t member, std::size_t block);
  void compact();

  std::vector<double> data_;
  std::vector<TrackKeys*> members_;  // the tracks whose blocks lie here; null: left
  std::vector<std::uint32_t> free_members_;
  std::size_t holes_ = 0;  // doubles of the array no block holds
};

// Keys in time order; keys of equal time stay in the order they were added.
// A track's keys lie in one block: first the key times, so that finding a
// stretch walks them alone, then each key's values, as many per key as the
// names the track gives values to (`width`), then each key's mode and value
// mask, one byte a key. The block lies in a pool that many tracks share, or,
// for a track made without one, in a pool of its own.
class TrackKeys {
 public:
  bool loop = false;

  TrackKeys() = default;
  explicit TrackKeys(KeyPool& pool) : pool_(&pool) {}
  // A copy lies in the same shared pool, or in a pool of its own.
  TrackKeys(const TrackKeys& other);
  TrackKeys(TrackKeys&& other) noexcept;
  TrackKeys& operator=(const TrackKeys& other);
  TrackKeys& operator=(TrackKeys&& other) noexcept;
  ~TrackKeys();

  // Room for `keys` keys of `width` values, before they are added.
  void reserve(std::size_t keys, int width);
  // Inserts after every key of the same or an earlier time (a stable sort).
  void insert(const TrackKey& key);
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  double first_time() const { return block()[0]; }
  double last_time() const { return last_; }
  // The last key's time is a whole number below 2^53 (as the host's are).
  bool whole_last_time() const { return whole_last_; }

  double time(std::size_t i) const { return block()[i]; }
  int mode(std::size_t i) const { return (flags()[i] & mode_flag) != 0 ? 1 : 0; }
  std::uint8_t has(std::size_t i) const { return static_cast<std::uint8_t>(flags()[i] & has_mask); }
  double value(std::size_t i, int p) const { return block()[capacity_ + i * width_ + static_cast<std::size_t>(p)]; }
  int width() const { return static_cast<int>(width_); }

 private:
  friend class KeyPool;
  static constexpr std::uint8_t mode_flag = 0x80;
  static constexpr std::uint8_t has_mask = 0x0f;
  const double* block() const { return pool_->data_.data() + offset_; }
  double* block() { return pool_->data_.data() + offset_; }
  // The flag bytes, read through unsigned char as the block's tail.
  const unsigned char* flags() const { return reinterpret_cast<const unsigned char*>(block() + capacity_ * (1 + width_)); }
  unsigned char* flags() { return reinterpret_cast<unsigned char*>(block() + capacity_ * (1 + width_)); }
  std::size_t block_size() const;
  // Lays the keys out anew for `capacity` keys of `width` values.
  void relayout(std::size_t capacity, std::size_t width);
  void take(TrackKeys& other) noexcept;
  void release() noexcept;

  KeyPool* pool_ = nullptr;            // null until the first key (or reserve) of a track without a pool
  std::unique_ptr<KeyPool> own_;       // the pool of a track made without one
  std::size_t offset_ = 0;             // where the block begins in the pool, in doubles
  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t member_ = KeyPool::no_member;
  std::uint32_t width_ = 0;
  double last_ = 0;  // the last key's time, kept as keys are added
  bool whole_last_ = false;
};

}  // namespace bfx::ref
