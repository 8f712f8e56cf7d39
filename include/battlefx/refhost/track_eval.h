// Keyframe tracks as the reference host stores and evaluates them. Every
// timing rule of a track lives in sample(): before the first key, on a key,
// between keys, after the last key, looped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bfx::ref {

inline constexpr int max_track_params = 4;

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
//  - before the first key it sets nothing;
//  - at and after a key it takes that key's values; with several keys at one
//    time, the last of them;
//  - in a stretch that begins at a mode-1 key each value moves linearly to
//    the next key's, in a mode-0 stretch it holds;
//  - a key lacking a value leaves that parameter alone over its stretch, and
//    a value whose next key lacks it holds;
//  - after the last key the last key's values hold;
//  - a looped track with a last key at P > 0 plays tau modulo P, so at a
//    whole period it shows its first key.
// `cursor` caches the stretch found last time; any value is valid.
Sample sample(const TrackKeys& track, double tau, TrackCursor& cursor);
Sample sample(const TrackKeys& track, double tau, std::size_t& cursor);

}  // namespace bfx::ref
