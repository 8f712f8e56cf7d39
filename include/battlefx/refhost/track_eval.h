// Keyframe tracks as the reference host evaluates them. Every timing rule of
// a track lives in sample(): before the first key, on a key, between keys,
// after the last key, looped. The keys' layout is in key_pool.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "battlefx/refhost/key_pool.h"

namespace bfx::ref {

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
