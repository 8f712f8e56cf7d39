// Keyframe tracks as the reference host stores and evaluates them. Every
// timing rule of a track lives in sample(): before the first key, on a key,
// between keys, after the last key, looped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bfx::ref {

inline constexpr int max_track_params = 4;

struct TrackKey {
  double t = 0;
  int mode = 1;
  std::array<double, max_track_params> v{};
  std::uint8_t has = 0;  // bit i: the key carries a value for name i
};

// Keys in time order; keys of equal time stay in the order they were added.
struct TrackKeys {
  std::vector<TrackKey> keys;
  bool loop = false;

  // Inserts after every key of the same or an earlier time (a stable sort).
  void insert(const TrackKey& key);
  bool empty() const { return keys.empty(); }
  double first_time() const { return keys.front().t; }
  double last_time() const { return keys.back().t; }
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
Sample sample(const TrackKeys& track, double tau, std::size_t& cursor);

}  // namespace bfx::ref
