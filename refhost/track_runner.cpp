#include "battlefx/refhost/track_runner.h"

#include <algorithm>
#include <cmath>

#include "battlefx/refhost/limits.h"

namespace bfx::ref {

void Track::add(const TrackKey& key) {
  if (waiting_.empty() && (keys.empty() || key.t >= keys.last_time())) {
    keys.insert(key);
  } else {
    waiting_.push_back(key);
  }
}

void Track::give_back() {
  keys = pool_ != nullptr ? TrackKeys(*pool_) : TrackKeys();
  waiting_ = {};
  given_back = true;
}

// The waiting keys, sorted stably by time, go after the keys already in place
// of the same time (added before them): on the end when none is earlier
// than the last key, else the whole track is laid out again, merged.
void Track::sort_in() const {
  const auto by_time = [](const TrackKey& x, const TrackKey& y) { return x.t < y.t; };
  std::stable_sort(waiting_.begin(), waiting_.end(), by_time);
  if (keys.empty() || waiting_.front().t >= keys.last_time()) {
    for (const TrackKey& k : waiting_) keys.insert(k);
  } else {
    std::vector<TrackKey> placed(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      TrackKey& k = placed[i];
      k.t = keys.time(i);
      k.mode = keys.mode(i);
      k.has = keys.has(i);
      for (int p = 0; p < keys.width(); ++p) k.v[static_cast<std::size_t>(p)] = keys.value(i, p);
    }
    std::vector<TrackKey> all(placed.size() + waiting_.size());
    std::merge(placed.begin(), placed.end(), waiting_.begin(), waiting_.end(), all.begin(), by_time);
    TrackKeys fresh = pool_ != nullptr ? TrackKeys(*pool_) : TrackKeys();
    fresh.loop = keys.loop;
    fresh.reserve(all.size(), keys.width());
    for (const TrackKey& k : all) fresh.insert(k);  // in order: each goes on the end
    keys = std::move(fresh);
  }
  waiting_.clear();
}

std::size_t TrackRunner::hash(const BindKey& k) {
  std::uint64_t h = (static_cast<std::uint64_t>(k.track) << 32 | k.obj) * 0x9e3779b97f4a7c15ull;
  h ^= static_cast<std::uint64_t>(k.due) * 0xc2b2ae3d27d4eb4full;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// Moves the keys of moments still to come into a table of `slots` slots;
// binds are only asked for at the present moment or later, so keys of
// moments before the last one applied can never match again.
void TrackRunner::rehash(std::size_t slots) {
  bind_keys_.rebuild(slots, hash, [&](const BindKey& k) { return k.due >= applied_at_; });
}

bool TrackRunner::first_bind(std::uint32_t track, ObjId obj, Time due) {
  if (bind_keys_.capacity() == 0) rehash(512);
  if (bind_keys_.crowded(1)) {
    rehash(bind_keys_.capacity());  // drop the moments gone by first
    if (4 * (bind_keys_.size() + 1) > bind_keys_.capacity()) rehash(2 * bind_keys_.capacity());
  }
  const BindKey key{track, obj.index, due};
  const std::size_t i = bind_keys_.probe(hash(key), [&](const BindKey& k) {
    return k.track == track && k.obj == obj.index && k.due == due;
  });
  if (!bind_keys_.is_free(i)) return false;
  bind_keys_.fill(i, key);
  return true;
}

void TrackRunner::apply_one(Binding& b, Time t) {
  const Track& track = tracks_[b.track];
  const TrackKeys& keys = track.sorted();
  if (keys.empty()) return;
  const Sample s = sample(keys, static_cast<double>(t - b.start), b.cursor);
  for (int i = 0; i < track.name_count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if ((s.set & (1u << i)) == 0 || !track.params[slot]) continue;
    sink_.write(b.obj, *track.params[slot], s.v[slot]);
  }
}

// When a bind of a finite track reaches its last key.
Time TrackRunner::end_of(const Binding& b) const {
  return time_add(b.start, time_ceil(tracks_[b.track].sorted().last_time()));
}

TrackRunner::Binding* TrackRunner::find(std::uint64_t ord) {
  const auto it = std::lower_bound(bindings_.begin(), bindings_.end(), ord,
                                   [](const Binding& b, std::uint64_t o) { return b.ord < o; });
  return it != bindings_.end() && it->ord == ord ? &*it : nullptr;
}

// Rule 3: the binds of finite tracks that have reached their last key by t
// set their final values, in the order they ended, and are marked to leave
// the list. An entry whose bind has left the list, or whose track now loops,
// is dropped; one whose track has gained later keys goes back with its new
// end.
void TrackRunner::finish(Time t) {
  if (rescan_) {
    rescan_ = false;
    endings_.clear();
    for (const Binding& b : bindings_) {
      if (!tracks_[b.track].keys.loop) endings_.push_back({end_of(b), b.seq, b.ord});
    }
    std::make_heap(endings_.begin(), endings_.end(), EndsLater{});
  }
  finishing_.clear();
  while (!endings_.empty() && endings_.front().end <= t) {
    std::pop_heap(endings_.begin(), endings_.end(), EndsLater{});
    Ending e = endings_.back();
    endings_.pop_back();
    Binding* b = find(e.ord);
    if (b == nullptr || tracks_[b->track].keys.loop) continue;
    e.end = end_of(*b);
    if (e.end > t) {  // not due before the next moment: back it goes
      endings_.push_back(e);
      std::push_heap(endings_.begin(), endings_.end(), EndsLater{});
    } else if (sink_.alive(b->obj)) {
      finishing_.push_back(e);
    }
  }
  // In the order they ended: the heap's order, earliest first.
  std::sort(finishing_.begin(), finishing_.end(), [](const Ending& x, const Ending& y) { return EndsLater{}(y, x); });
  for (const Ending& e : finishing_) {
    Binding& b = *find(e.ord);
    apply_one(b, t);
    b.finished = true;
  }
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
// A bind that drives nothing more leaves the list as the frame walks it
// (objects do not leave while values are written). A track never loses
// keys, so only a bind of a track with keys is kept.
void TrackRunner::apply(Time t) {
  if (t == applied_at_) return;
  applied_at_ = t;
  if (rescan_ || (!endings_.empty() && endings_.front().end <= t)) finish(t);  // rule 3
  std::size_t kept = 0;
  const std::size_t n = bindings_.size();
  ObjId live_obj{};  // the last object found live: a bind's tracks are mostly bound together
  for (std::size_t i = 0; i < n; ++i) {
    Binding& b = bindings_[i];
    if (b.finished) continue;
    if (b.obj != live_obj) {
      if (!sink_.alive(b.obj)) continue;  // rule 2
      live_obj = b.obj;
    }
    apply_one(b, t);  // rule 4
    if (kept != i) bindings_[kept] = b;
    ++kept;
  }
  bindings_.resize(kept);
  // Entries of binds that left before their end make the heap anew once they
  // outnumber the binds.
  if (endings_.size() > 2 * bindings_.size() + 64) rescan_ = true;
}

void TrackRunner::bind(std::uint32_t track, ObjId obj, Time now, std::uint64_t seq) {
  Binding b;
  b.track = track;
  b.obj = obj;
  b.start = now;
  b.seq = seq;
  const TrackKeys& keys = tracks_[track].sorted();
  if (keys.empty()) return;
  apply_one(b, now);  // rule 1
  const bool over = !keys.loop && keys.last_time() <= 0;
  if (!over) {
    b.ord = ++binds_kept_;
    bindings_.push_back(b);
    if (!keys.loop) {
      endings_.push_back({end_of(b), seq, b.ord});
      std::push_heap(endings_.begin(), endings_.end(), EndsLater{});
    }
    return;
  }
  for (Binding& running : bindings_) {  // rule 5
    if (running.obj == obj) apply_one(running, now);
  }
}

// A track whose last key lies at max_time or beyond never ends, like a
// looped one.
bool TrackRunner::ends(const Binding& b) const { return !tracks_[b.track].keys.loop && end_of(b) < max_time; }

void TrackRunner::bound_tracks(std::vector<std::uint32_t>& out) const {
  for (const Binding& b : bindings_) out.push_back(b.track);
}

bool TrackRunner::finite_running() const {
  return std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return ends(b); });
}

Time TrackRunner::last_end() const {
  Time last = -1;
  for (const Binding& b : bindings_) {
    if (ends(b)) last = std::max(last, end_of(b));
  }
  return last;
}

}  // namespace bfx::ref
