// The tracks the host keeps: each a handle for as long as the host runs,
// and a body (its names, keys and counts) for as long as it can be read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battlefx/host/host.h"  // InstanceId
#include "battlefx/refhost/chunks.h"
#include "battlefx/refhost/params.h"
#include "refhost/track_eval.h"

namespace bfx::ref {

// A track as a script built it.
struct Track {
  Track() = default;
  explicit Track(KeyPool& pool) : keys(pool), pool_(&pool) {}

  InstanceId owner = 0;
  bool begun = false;
  bool ended = false;
  int name_count = 0;
  std::uint32_t binds_waiting = 0;                              // binds asked for and not yet carried out
  bool bound_now = false;                                       // marked while the host looks for tracks to give back
  std::array<std::optional<Param>, max_track_params> params{};  // none: a name the host does not know
  // The keys in time order, keys of one time in the order they were added.
  // Read them through sorted(): a key added before the last one waits until
  // the track is next read, and is then sorted in with the others that wait.
  mutable TrackKeys keys;

  // Gives the keys back to the pool, those waiting to be sorted in too.
  void give_back();
  // Adds a key: one at or after the last key goes on the end at once.
  void add(const TrackKey& key);
  // The keys with every key added so far in its place. Keys added in any
  // order cost n log n in all, not a move of every later key each.
  const TrackKeys& sorted() const {
    if (!waiting_.empty()) [[unlikely]]
      sort_in();
    return keys;
  }

 private:
  void sort_in() const;
  mutable std::vector<TrackKey> waiting_;  // in the order added
  KeyPool* pool_ = nullptr;                // where the keys lie; null: a pool of their own
};

// The host's tracks, by the index of their handles. A long battle makes a
// million of them and gives back nearly all: the check of a call naming one
// reads its handle (16 bytes, kept for as long as the host runs), the rest
// reads its body, whose place goes to the next track made once it is given
// back. Both lie in chunks that never move, so neither is copied as it grows.
class Tracks {
 public:
  struct Handle {
    std::uint32_t generation = 1;
    Track* body = nullptr;  // where its body lies; null: given back
  };

  std::size_t size() const { return handles_.size(); }
  const Handle& handle(std::size_t i) const { return handles_[i]; }
  bool given_back(std::size_t i) const { return handles_[i].body == nullptr; }
  Track& operator[](std::size_t i) { return *handles_[i].body; }
  const Track& operator[](std::size_t i) const { return *handles_[i].body; }

  template <class... A>
  Track& emplace_back(A&&... fields) {
    Handle& h = handles_.emplace_back();
    if (free_.empty()) {
      h.body = &bodies_.emplace_back(std::forward<A>(fields)...);
      return *h.body;
    }
    h.body = free_.back();
    free_.pop_back();
    *h.body = Track(std::forward<A>(fields)...);
    return *h.body;
  }
  void push_back(const Track& track) { emplace_back(track); }
  void give_back(std::size_t i);
  std::size_t bodies() const { return bodies_.size(); }

 private:
  Chunks<Handle, 1024> handles_;
  Chunks<Track, 256> bodies_;
  std::vector<Track*> free_;  // bodies given back, the last on top
};

}  // namespace bfx::ref
