// Giving back the keys of tracks that nothing can bind or apply any more.
#include <algorithm>

#include "refhost/core.h"

namespace bfx::ref {

void Core::retire_tracks(InstanceId inst, std::size_t first) {
  for (std::size_t i = first; i < tracks_.size(); ++i) {
    if (!tracks_.given_back(i) && tracks_[i].owner == inst) retiring_.push_back(static_cast<std::uint32_t>(i));
  }
}

// A track of an ended script gives its keys back when:
//  1. no bind of it waits on the clock;
//  2. no bind of it drives anything, in the runner's list or waiting for a
//     read in a group (a looped one on a live object stays, and keeps its
//     keys).
// The others wait for the next look, which comes when twice as many wait,
// and no fewer than the binds the runner holds: each look costs, in all, in
// proportion to the tracks retired.
void Core::give_back_keys() {
  // Binds that wait for a read and have ended are brought to the moment
  // first, as a read would bring them: they write their last values and
  // leave. The others wait on: they are bound either way.
  runner_.catch_up_ended();
  std::vector<std::uint32_t> bound;
  runner_.bound_tracks(bound);
  for (const std::uint32_t i : bound) tracks_[i].bound_now = true;
  std::size_t kept = 0;
  for (const std::uint32_t i : retiring_) {
    const Track& t = tracks_[i];
    if (t.binds_waiting > 0 || t.bound_now) {
      retiring_[kept++] = i;
      continue;
    }
    tracks_.give_back(i);  // its body's place goes to the next track made
  }
  for (const std::uint32_t i : bound) tracks_[i].bound_now = false;
  retiring_.resize(kept);
  // The next look, which walks the runner's list again, waits for at least
  // as many tracks as the list holds.
  give_back_at_ = std::max({give_back_batch, 2 * kept, bound.size()});
}

}  // namespace bfx::ref
