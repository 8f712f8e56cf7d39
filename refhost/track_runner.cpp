#include "refhost/track_runner.h"

#include <algorithm>
#include <cmath>

#include "battlefx/refhost/limits.h"

namespace bfx::ref {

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
  const std::size_t i = bind_keys_.probe(
      hash(key), [&](const BindKey& k) { return k.track == track && k.obj == obj.index && k.due == due; });
  if (!bind_keys_.is_free(i)) return false;
  bind_keys_.fill(i, key);
  return true;
}

// The track's parameters are resolved once, at its first bind: each value
// goes to its slot in place, "life" and "layer" through the sink.
void TrackRunner::apply_one(Binding& b, Time t, ParamValues* values) {
  const Track& track = *b.body;
  const TrackKeys& keys = track.sorted();
  if (keys.empty()) return;
  const TrackInfo& info = *b.info;
  const std::uint8_t direct = values != nullptr ? info.direct : 0;
  sample(keys, static_cast<double>(t - b.start), b.cursor, [&](std::size_t i, double v) {
    const auto bit = static_cast<std::uint8_t>(1u << i);
    if ((info.known & bit) == 0) return;
    if ((direct & bit) != 0) {
      double& slot = (*values)[info.params[i]];
      if (slot != v) slot = v;
    } else {
      sink_.write(b.obj, info.params[i], v);
    }
  });
}

// When a bind of a finite track reaches its last key.
Time TrackRunner::end_of(const Binding& b) const { return time_add(b.start, time_ceil(b.body->sorted().last_time())); }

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
      if (!b.body->keys.loop) endings_.push_back({end_of(b), b.seq, b.ord});
    }
    std::make_heap(endings_.begin(), endings_.end(), EndsLater{});
  }
  finishing_.clear();
  while (!endings_.empty() && endings_.front().end <= t) {
    std::pop_heap(endings_.begin(), endings_.end(), EndsLater{});
    Ending e = endings_.back();
    endings_.pop_back();
    Binding* b = find(e.ord);
    if (b == nullptr || b->body->keys.loop) continue;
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
    apply_one(b, t, sink_.values(b.obj));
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
// The rules hold object by object: the values one object's binds set do not
// depend on another's. So an object's binds may wait while nothing reads or
// changes its parameters, and then be applied at the moment they are
// brought to (rules 2 to 4 for that object alone), when
//  6. applying them later sets what applying them at every moment would
//     have: no track on "life" (its value schedules the removal) or
//     "layer", none whose set of values shrinks over its time (a key lacking
//     a value an earlier key had, a looped track whose first key lies after
//     0), and no track changed after a bind;
//  7. they are brought to the moment, as if applied when it began, before
//     the object is read or written otherwise: a bind, a parameter set, a
//     clone, a removal (the objects it takes, and a figure it shows again),
//     a query.
// Binds of objects that cannot wait stay in one list, applied at every
// moment as the rules read, across objects in their order (the removals a
// "life" schedules keep theirs). A bind that drives nothing more leaves as
// the frame walks it (objects do not leave while values are written), or
// with its object's group. A track never loses keys, so only a bind of a
// track with keys is kept.
void TrackRunner::apply(Time t) {
  begin(t);
  catch_up_all();
}

void TrackRunner::begin(Time t) {
  if (t == applied_at_) return;
  applied_at_ = t;
  for (std::uint32_t i : leaving_) {
    if (slots_[i].group != no_group) release(slots_[i].group);
  }
  leaving_.clear();
  apply_eager(t);
}

void TrackRunner::apply_eager(Time t) {
  if (rescan_ || (!endings_.empty() && endings_.front().end <= t)) finish(t);  // rule 3
  std::size_t kept = 0;
  const std::size_t n = bindings_.size();
  ObjId live_obj{};  // the last object found live: a bind's tracks are mostly bound together
  ParamValues* values = nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    Binding& b = bindings_[i];
    if (b.finished) {
      --slots_[b.obj.index].eager;
      continue;
    }
    if (b.obj != live_obj) {
      if (!sink_.alive(b.obj)) {  // rule 2
        --slots_[b.obj.index].eager;
        continue;
      }
      live_obj = b.obj;
      values = sink_.values(b.obj);
    }
    apply_one(b, t, values);  // rule 4
    if (kept != i) bindings_[kept] = b;
    ++kept;
  }
  bindings_.resize(kept);
  // Entries of binds that left before their end make the heap anew once they
  // outnumber the binds.
  if (endings_.size() > 2 * bindings_.size() + 64) rescan_ = true;
}

// Rules 2 to 4 for one object's group.
void TrackRunner::catch_up_group(std::uint32_t g, Time t) {
  Group& group = groups_[g];
  group.applied_at = t;
  if (!sink_.alive(group.obj)) return release(g);  // rule 2
  ParamValues* values = sink_.values(group.obj);
  std::vector<Binding>& binds = group.binds;
  if (group.first_end <= t) {  // rule 3
    group_finishing_.clear();
    for (std::size_t i = 0; i < binds.size(); ++i) {
      if (binds[i].end <= t) group_finishing_.push_back({binds[i].end, binds[i].seq, i});
    }
    std::sort(group_finishing_.begin(), group_finishing_.end(),
              [](const Finishing& x, const Finishing& y) { return x.end != y.end ? x.end < y.end : x.seq < y.seq; });
    for (const Finishing& f : group_finishing_) {
      apply_one(binds[f.at], t, values);
      binds[f.at].finished = true;
    }
    binds.erase(std::remove_if(binds.begin(), binds.end(), [](const Binding& b) { return b.finished; }), binds.end());
    if (binds.empty()) return release(g);
    group.first_end = max_time;
    for (const Binding& b : binds) group.first_end = std::min(group.first_end, b.end);
  }
  for (Binding& b : binds) apply_one(b, t, values);  // rule 4
}

void TrackRunner::catch_up(ObjId obj) {
  if (obj.index >= slots_.size()) return;
  const std::uint32_t g = slots_[obj.index].group;
  if (g != no_group && groups_[g].applied_at < applied_at_) catch_up_group(g, applied_at_);
}

void TrackRunner::leaving(ObjId obj) {
  if (obj.index < slots_.size() && slots_[obj.index].group != no_group) leaving_.push_back(obj.index);
}

void TrackRunner::catch_up_all() {
  if (swept_at_ == applied_at_) return;
  swept_at_ = applied_at_;
  for (std::size_t i = 0; i < active_.size();) {
    const std::uint32_t g = active_[i];
    if (groups_[g].applied_at < applied_at_) catch_up_group(g, applied_at_);
    if (i < active_.size() && active_[i] == g) ++i;  // else it left, and the last took its place
  }
}

void TrackRunner::catch_up_ended() {
  if (swept_at_ == applied_at_) return;
  for (std::size_t i = 0; i < active_.size();) {
    const std::uint32_t g = active_[i];
    const Group& group = groups_[g];
    if (group.applied_at < applied_at_ && (group.first_end <= applied_at_ || !sink_.alive(group.obj))) {
      catch_up_group(g, applied_at_);
    }
    if (i < active_.size() && active_[i] == g) ++i;  // else it left, and the last took its place
  }
}

void TrackRunner::changing(std::uint32_t track) {
  if (track >= infos_.size() || infos_[track].state != TrackInfo::State::waits) return;
  catch_up_all();
  infos_[track].state = TrackInfo::State::eager;
  for (std::size_t i = 0; i < active_.size();) {
    const std::uint32_t g = active_[i];
    const std::vector<Binding>& binds = groups_[g].binds;
    if (std::any_of(binds.begin(), binds.end(), [&](const Binding& b) { return b.track == track; })) {
      make_eager(g);
    } else {
      ++i;
    }
  }
}

TrackRunner::Slot& TrackRunner::slot_of(ObjId obj) {
  while (obj.index >= slots_.size()) slots_.emplace_back();
  return slots_[obj.index];
}

std::uint32_t TrackRunner::new_group(ObjId obj) {
  std::uint32_t g = 0;
  if (free_groups_.empty()) {
    g = static_cast<std::uint32_t>(groups_.size());
    groups_.emplace_back();
  } else {
    g = free_groups_.back();
    free_groups_.pop_back();
  }
  Group& group = groups_[g];
  group.obj = obj;
  group.applied_at = applied_at_;
  group.first_end = max_time;
  group.active_at = static_cast<std::uint32_t>(active_.size());
  active_.push_back(g);
  slots_[obj.index].group = g;
  return g;
}

// The group's room is kept for the next object.
void TrackRunner::release(std::uint32_t g) {
  Group& group = groups_[g];
  slots_[group.obj.index].group = no_group;
  group.binds.clear();
  const std::uint32_t last = active_.back();
  active_[group.active_at] = last;
  groups_[last].active_at = group.active_at;
  active_.pop_back();
  free_groups_.push_back(g);
}

// The group's binds join the list, in bind order, from the moment they were
// brought to.
void TrackRunner::make_eager(std::uint32_t g) {
  Group& group = groups_[g];
  const auto middle = static_cast<std::ptrdiff_t>(bindings_.size());
  for (const Binding& b : group.binds) {
    bindings_.push_back(b);
    if (!b.body->keys.loop) {
      endings_.push_back({end_of(b), b.seq, b.ord});
      std::push_heap(endings_.begin(), endings_.end(), EndsLater{});
    }
  }
  std::inplace_merge(bindings_.begin(), bindings_.begin() + middle, bindings_.end(),
                     [](const Binding& x, const Binding& y) { return x.ord < y.ord; });
  slots_[group.obj.index].eager += static_cast<std::uint32_t>(group.binds.size());
  release(g);
}

// Rule 6: whether a track's binds may wait. The values it sets at a local
// time are those its located key has (after the first key): the sets must
// grow from key to key, and a looped track, which comes back to its first
// key, must keep one set and have its first key at 0 or before.
bool TrackRunner::can_wait(const Track& track, const TrackInfo& info) const {
  if (info.known != info.direct) return false;  // "life" (or "layer", kept with it)
  const TrackKeys& keys = track.sorted();
  const bool wraps = keys.loop && keys.last_time() > 0;
  if (wraps && keys.first_time() > 0) return false;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const std::uint8_t before = keys.has(i - 1) & info.known;
    const std::uint8_t now = keys.has(i) & info.known;
    if ((before & ~now) != 0 || (wraps && before != now)) return false;
  }
  return true;
}

TrackRunner::TrackInfo& TrackRunner::info_of(std::uint32_t track) {
  while (track >= infos_.size()) infos_.emplace_back();
  TrackInfo& info = infos_[track];
  if (info.state != TrackInfo::State::unbound) return info;
  const Track& tr = tracks_[track];
  info.known = 0;
  info.direct = 0;
  for (std::size_t i = 0; i < max_track_params && i < static_cast<std::size_t>(tr.name_count); ++i) {
    if (!tr.params[i]) continue;
    const auto bit = static_cast<std::uint8_t>(1u << i);
    info.params[i] = *tr.params[i];
    info.known |= bit;
    if (*tr.params[i] < Param::life) info.direct |= bit;
  }
  return info;
}

void TrackRunner::bind(std::uint32_t track, ObjId obj, Time now, std::uint64_t seq) {
  const Track& tr = tracks_[track];
  const TrackKeys& keys = tr.sorted();
  if (keys.empty()) return;
  TrackInfo& info = info_of(track);
  slot_of(obj);
  catch_up(obj);  // rule 7
  Binding b;
  b.track = track;
  b.body = &tr;
  b.info = &info;
  b.obj = obj;
  b.start = now;
  b.seq = seq;
  b.end = keys.loop ? max_time : end_of(b);
  apply_one(b, now, sink_.values(obj));  // rule 1
  const bool over = !keys.loop && keys.last_time() <= 0;
  Slot& s = slots_[obj.index];
  if (!over) {
    if (info.state == TrackInfo::State::unbound) {
      info.state = can_wait(tr, info) ? TrackInfo::State::waits : TrackInfo::State::eager;
    }
    b.ord = ++binds_kept_;
    if (info.state == TrackInfo::State::eager || s.eager > 0) {
      if (s.group != no_group) make_eager(s.group);
      bindings_.push_back(b);
      ++s.eager;
      if (!keys.loop) {
        endings_.push_back({end_of(b), seq, b.ord});
        std::push_heap(endings_.begin(), endings_.end(), EndsLater{});
      }
    } else {
      Group& group = groups_[s.group != no_group ? s.group : new_group(obj)];
      group.binds.push_back(b);
      group.first_end = std::min(group.first_end, b.end);
    }
    return;
  }
  ParamValues* values = sink_.values(obj);
  if (s.group != no_group) {  // rule 5
    for (Binding& running : groups_[s.group].binds) apply_one(running, now, values);
  } else if (s.eager > 0) {
    for (Binding& running : bindings_) {
      if (running.obj == obj) apply_one(running, now, values);
    }
  }
}

// A track whose last key lies at max_time or beyond never ends, like a
// looped one.
bool TrackRunner::ends(const Binding& b) const { return !b.body->keys.loop && end_of(b) < max_time; }

// A bind that waits runs on, as the list of binds applied at every moment
// would keep it, until a moment has begun at which it has ended or its object
// had left; an object that leaves at a moment leaves after its binds were
// brought to it.
bool TrackRunner::waits_running(const Group& group, const Binding& b) const {
  return ends(b) && b.end > applied_at_ && (group.applied_at == applied_at_ || sink_.alive(group.obj));
}

// Every bind still driving something, in the list or waiting in a group.
void TrackRunner::bound_tracks(std::vector<std::uint32_t>& out) const {
  for (const Binding& b : bindings_) out.push_back(b.track);
  for (const std::uint32_t g : active_) {
    for (const Binding& b : groups_[g].binds) out.push_back(b.track);
  }
}

bool TrackRunner::finite_running() const {
  if (std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return ends(b); })) return true;
  return std::any_of(active_.begin(), active_.end(), [&](std::uint32_t g) {
    const Group& group = groups_[g];
    return std::any_of(group.binds.begin(), group.binds.end(),
                       [&](const Binding& b) { return waits_running(group, b); });
  });
}

Time TrackRunner::last_end() const {
  Time last = -1;
  for (const Binding& b : bindings_) {
    if (ends(b)) last = std::max(last, end_of(b));
  }
  for (std::uint32_t g : active_) {
    for (const Binding& b : groups_[g].binds) {
      if (waits_running(groups_[g], b)) last = std::max(last, b.end);
    }
  }
  return last;
}

}  // namespace bfx::ref
