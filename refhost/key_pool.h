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

// 2^1022: the sum a + (b - a) f of two values within it, for f in [0, 1],
// is finite (below 1.5 * 2^1023).
inline constexpr double bounded_limit = 0x1p1022;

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

// The blocks of keys of many tracks, in chunks: a block is taken from the
// end of the newest chunk, so that the keys of tracks made one after another
// lie together, and lies wholly in one chunk. Growing adds a chunk (twice the
// last, up to `max_chunk` doubles; a block larger than that has a chunk of
// its own) and moves nothing. A block given back (a track that outgrew it, or
// went) is taken again by the next block of its size.
class KeyPool {
 public:
  KeyPool() = default;
  // Room for `doubles` doubles of keys in the first chunk.
  explicit KeyPool(std::size_t doubles) : next_chunk_(doubles) {}
  KeyPool(const KeyPool&) = delete;
  KeyPool& operator=(const KeyPool&) = delete;

  // Doubles of the chunks, and of the blocks given back and not yet taken.
  std::size_t held() const { return held_; }
  std::size_t given_back() const { return given_back_; }

 private:
  friend class TrackKeys;
  static constexpr std::size_t min_chunk = 1024;
  static constexpr std::size_t max_chunk = 64 * 1024;  // 512 KiB
  static constexpr std::size_t max_reused = 8 * 1024;  // larger blocks given back stay holes

  double* take(std::size_t doubles);
  void give_back(double* block, std::size_t doubles);
  // Grows the block in place when it is the newest chunk's last and there is room.
  bool extend(double* block, std::size_t doubles, std::size_t to);

  std::vector<std::unique_ptr<double[]>> chunks_;
  double* end_ = nullptr;    // the first double of the newest chunk no block holds
  double* limit_ = nullptr;  // the end of the newest chunk
  std::size_t next_chunk_ = min_chunk;
  std::vector<std::vector<double*>> free_;  // the blocks given back, by their size in doubles
  std::size_t held_ = 0;
  std::size_t given_back_ = 0;
};

// Keys in time order; keys of equal time stay in the order they were added.
// A track's keys lie in one block: first the key times, so that finding a
// stretch walks them alone, then each key's values, as many per key as the
// names the track gives values to (`width`), then each key's mode and value
// mask, one byte a key. The block lies in a pool that many tracks share, or,
// for a track made without one, in a pool of its own; it moves only when the
// track outgrows it.
class TrackKeys {
 public:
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

  // Every key carries a value for each of the `width` names.
  bool full() const { return full_; }
  // The width of a track whose keys are full, at finite times, and whose
  // values all lie within +-2^1022 (as the host's do), which sample() takes
  // inline; else 0.
  int plain_width() const { return plain_width_; }

  // The block as sample() reads it: the key times, the values (key i's value
  // p at i * width + p) and the flag bytes (mode_flag, and the value mask).
  static constexpr std::uint8_t mode_flag = 0x80;  // the top bit
  static constexpr std::uint8_t has_mask = 0x0f;
  const double* times() const { return block_; }
  std::size_t capacity() const { return capacity_; }
  const double* values() const { return block_ + capacity_; }
  const unsigned char* flag_bytes() const { return flags(); }
  // Key i is a mode-1 key. The modes of the first `mode_bits` keys are kept
  // beside the block's address, so that a short track's sample reads no flag
  // byte; `flags_at` is where the flag bytes begin, in doubles (capacity times
  // one plus the width, which sample() knows for its width).
  static constexpr std::size_t mode_bits = 64;
  bool moves(std::size_t i, std::size_t flags_at) const {
    if (i < mode_bits) return ((moving_ >> i) & 1) != 0;
    return (reinterpret_cast<const unsigned char*>(block_ + flags_at)[i] & mode_flag) != 0;
  }

  double time(std::size_t i) const { return block()[i]; }
  int mode(std::size_t i) const { return (flags()[i] & mode_flag) != 0 ? 1 : 0; }
  std::uint8_t has(std::size_t i) const { return static_cast<std::uint8_t>(flags()[i] & has_mask); }
  double value(std::size_t i, int p) const { return block()[capacity_ + i * width_ + static_cast<std::size_t>(p)]; }
  int width() const { return static_cast<int>(width_); }

 private:
  const double* block() const { return block_; }
  double* block() { return block_; }
  // The flag bytes, read through unsigned char as the block's tail.
  const unsigned char* flags() const {
    return reinterpret_cast<const unsigned char*>(block_ + capacity_ * (1 + width_));
  }
  unsigned char* flags() { return reinterpret_cast<unsigned char*>(block_ + capacity_ * (1 + width_)); }
  std::size_t block_size() const;
  // Lays the keys out anew for `capacity` keys of `width` values.
  void relayout(std::size_t capacity, std::size_t width);
  void take(TrackKeys& other) noexcept;
  void release() noexcept;

  // 48 bytes, so that a sweep over many tracks reads as little as it can
  // besides the keys.
  double* block_ = nullptr;   // the block, in a chunk of the pool; null while it has no room
  double last_ = 0;           // the last key's time, kept as keys are added
  std::uint64_t moving_ = 0;  // bit i: key i (of the first 64) is a mode-1 key
  KeyPool* pool_ = nullptr;   // null until the first key (or reserve) of a track without a pool
  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint8_t width_ = 0;
  bool whole_last_ = false;
  bool full_ = true;     // no key yet lacks a value
  bool bounded_ = true;  // every key time so far is finite, every value within +-2^1022
  std::uint8_t plain_width_ = 0;
  bool owns_pool_ = false;  // pool_ is the track's own, made for a track made without one
  void update_plain() { plain_width_ = static_cast<std::uint8_t>(full_ && bounded_ && count_ > 0 ? width_ : 0); }

 public:
  bool loop = false;  // here, after the small fields, so that the record stays 48 bytes
};

}  // namespace bfx::ref
