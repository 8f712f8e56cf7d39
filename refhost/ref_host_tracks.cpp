// Giving back the keys of tracks that nothing can bind or apply any more.
#include <algorithm>

#include "battlefx/refhost/ref_host.h"

namespace bfx::ref {

void RefHost::retire_tracks(InstanceId inst, std::size_t first) {
  for (std::size_t i = first; i < tracks_.size(); ++i) {
    if (tracks_[i].owner == inst) retiring_.push_back(static_cast<std::uint32_t>(i));
  }
}

// A track of an ended script gives its keys back when:
//  1. no bind of it waits on the clock;
//  2. no bind of it is in the runner's list (a looped one on a live object
//     stays there, and keeps its keys).
// The others wait for the next look, which comes when twice as many wait,
// and no fewer than the binds in the runner's list: each look costs, in all,
// in proportion to the tracks retired.
void RefHost::give_back_keys() {
  std::vector<std::uint32_t> bound;
  runner_.bound_tracks(bound);
  for (const std::uint32_t i : bound) tracks_[i].bound_now = true;
  std::size_t kept = 0;
  for (const std::uint32_t i : retiring_) {
    Track& t = tracks_[i];
    if (t.binds_waiting > 0 || t.bound_now) {
      retiring_[kept++] = i;
      continue;
    }
    t.give_back();
  }
  for (const std::uint32_t i : bound) tracks_[i].bound_now = false;
  retiring_.resize(kept);
  // The next look, which walks the runner's list again, waits for at least
  // as many tracks as the list holds.
  give_back_at_ = std::max({give_back_batch, 2 * kept, bound.size()});
}

}  // namespace bfx::ref
