#include "refhost/tracks.h"

#include <algorithm>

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
  std::vector<TrackKey>().swap(waiting_);  // its room too: `waiting_ = {}` would keep it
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

// The body's keys go back to the pool now; the body itself is made anew
// when its place is taken again.
void Tracks::give_back(std::size_t i) {
  Handle& h = handles_[i];
  h.body->give_back();
  free_.push_back(h.body);
  h.body = nullptr;
}

}  // namespace bfx::ref
