#include "battlefx/refhost/track_runner.h"

#include <algorithm>
#include <cmath>

#include "battlefx/refhost/limits.h"

namespace bfx::ref {

std::size_t TrackRunner::slot_of(const BindKey& k, std::size_t mask) {
  std::uint64_t h = (static_cast<std::uint64_t>(k.track) << 32 | k.obj) * 0x9e3779b97f4a7c15ull;
  h ^= static_cast<std::uint64_t>(k.due) * 0xc2b2ae3d27d4eb4full;
  return static_cast<std::size_t>(h ^ (h >> 29)) & mask;
}

// Moves the keys of moments still to come into a table of `slots` slots;
// binds are only asked for at the present moment or later, so keys of
// moments before the last one applied can never match again.
void TrackRunner::rehash(std::size_t slots) {
  std::vector<BindKey> old(slots);
  old.swap(bind_keys_);
  bind_key_count_ = 0;
  const std::size_t mask = slots - 1;
  for (const BindKey& k : old) {
    if (k.track == free_slot || k.due < applied_at_) continue;
    std::size_t i = slot_of(k, mask);
    while (bind_keys_[i].track != free_slot) i = (i + 1) & mask;
    bind_keys_[i] = k;
    ++bind_key_count_;
  }
}

bool TrackRunner::first_bind(std::uint32_t track, ObjId obj, Time due) {
  if (bind_keys_.empty()) bind_keys_.resize(512);
  if (2 * (bind_key_count_ + 1) > bind_keys_.size()) {
    rehash(bind_keys_.size());  // drop the moments gone by first
    if (4 * (bind_key_count_ + 1) > bind_keys_.size()) rehash(2 * bind_keys_.size());
  }
  const BindKey key{track, obj.index, due};
  const std::size_t mask = bind_keys_.size() - 1;
  for (std::size_t i = slot_of(key, mask);; i = (i + 1) & mask) {
    BindKey& slot = bind_keys_[i];
    if (slot.track == free_slot) {
      slot = key;
      ++bind_key_count_;
      return true;
    }
    if (slot.track == track && slot.obj == obj.index && slot.due == due) return false;
  }
}

void TrackRunner::apply_one(Binding& b, Time t) {
  const Track& track = tracks_[b.track];
  if (track.keys.empty()) return;
  const Sample s = sample(track.keys, static_cast<double>(t - b.start), b.cursor);
  for (int i = 0; i < track.name_count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if ((s.set & (1u << i)) == 0 || !track.params[slot]) continue;
    sink_.write(b.obj, *track.params[slot], s.v[slot]);
  }
}

// When a bind of a finite track reaches its last key: found again only when
// keys were added since.
Time TrackRunner::end_of(const Binding& b) const {
  const TrackKeys& keys = tracks_[b.track].keys;
  if (b.end_keys != keys.size()) {
    b.end = time_add(b.start, time_ceil(keys.last_time()));
    b.end_keys = keys.size();
  }
  return b.end;
}

// The rules between tracks, in the order apply() and bind() keep them:
//  1. a bind applies its track's values at once (local time 0);
//  2. a bind whose object has left the scene, or whose track has no keys,
//     drives nothing more;
//  3. tracks that have reached their last key at a moment set their final
//     values first, in the order they ended (by end time, then by bind);
//  4. then the tracks still running are applied, in bind order, so among
//     running tracks on one parameter the later bind shows and an ended
//     track never overrides a running one;
//  5. a track that ends at its own bind (its last key at 0 or before) is
//     followed at once by the tracks still running on that object.
void TrackRunner::apply(Time t) {
  if (t == applied_at_) return;
  applied_at_ = t;
  std::vector<Finishing>& finishing = finishing_;
  finishing.clear();
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    const Track& track = tracks_[b.track];
    if (b.done) continue;
    if (!sink_.alive(b.obj) || track.keys.empty()) {  // rule 2
      b.done = true;
      continue;
    }
    if (!track.keys.loop) {
      const Time end = end_of(b);
      if (t >= end) finishing.push_back({end, b.seq, i});
    }
  }
  std::sort(finishing.begin(), finishing.end(), [](const Finishing& x, const Finishing& y) {
    return x.end != y.end ? x.end < y.end : x.seq < y.seq;
  });
  for (const Finishing& f : finishing) {  // rule 3
    apply_one(bindings_[f.index], t);
    bindings_[f.index].done = true;
  }
  for (Binding& b : bindings_) {  // rule 4
    if (!b.done) apply_one(b, t);
  }
  std::erase_if(bindings_, [](const Binding& b) { return b.done; });
}

void TrackRunner::bind(std::uint32_t track, ObjId obj, Time now, std::uint64_t seq) {
  Binding b;
  b.track = track;
  b.obj = obj;
  b.start = now;
  b.seq = seq;
  const Track& tr = tracks_[track];
  if (tr.keys.empty()) return;
  apply_one(b, now);  // rule 1
  const bool over = !tr.keys.loop && tr.keys.last_time() <= 0;
  if (!over) {
    bindings_.push_back(b);
    return;
  }
  for (Binding& running : bindings_) {  // rule 5
    if (!running.done && running.obj == obj) apply_one(running, now);
  }
}

// A track whose last key lies at max_time or beyond never ends, like a
// looped one.
bool TrackRunner::ends(const Binding& b) const { return !tracks_[b.track].keys.loop && end_of(b) < max_time; }

bool TrackRunner::finite_running() const {
  return std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return !b.done && ends(b); });
}

Time TrackRunner::last_end() const {
  Time last = -1;
  for (const Binding& b : bindings_) {
    if (b.done || !ends(b)) continue;
    last = std::max(last, end_of(b));
  }
  return last;
}

}  // namespace bfx::ref
