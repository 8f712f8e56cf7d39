// Running the clock, from the battle's side: to a moment, or from event to
// event until nothing is awaited; refused within a callback or within its
// own run. What each event does is the core's (process(), ref_host.cpp).
#include <algorithm>
#include <string_view>

#include "refhost/core.h"

namespace bfx::ref {

// The clock runs from the battle's side only: not within a callback, nor
// within its own run (from a trace stream or a record sink, say).
bool Core::clock_busy(std::string_view fn) {
  if (frames_.empty() && !advancing_) return false;
  diag(fn, frames_.empty() ? "the clock is running already; not run again"
                           : "the clock does not run within a callback; ignored");
  flush();
  return true;
}

void Core::advance_to(Time t) {
  if (clock_busy("advance_to") || t < now()) return;
  advancing_ = true;
  // Applying the tracks at t can make something due at t (a "life" a track
  // shortens), so the events are looked at again after it.
  do {
    while (auto ev = clock_.pop_due(t)) {
      clock_.set_now(ev->t);
      runner_.begin(now());  // the binds that can wait are applied when their object is read
      process(*ev);
    }
    clock_.set_now(t);
    runner_.begin(now());
  } while (clock_.next() >= 0 && clock_.next() <= t);
  if (retiring_.size() >= give_back_at_) give_back_keys();
  advancing_ = false;
  flush();
}

Time Core::next_event() const { return clock_.next(); }

bool Core::quiet() const { return clock_.empty() && !runner_.finite_running(); }

int Core::open_actions() const { return router_.open_actions(); }

Time Core::run_until_quiet(Time limit) {
  if (clock_busy("run_until_quiet")) return now();
  while (now() < limit) {
    if (quiet() && open_actions() == 0) break;
    Time next = limit;
    if (!clock_.empty()) {
      next = std::min(next, clock_.next());
    } else {
      const Time last_end = runner_.last_end();
      if (last_end < 0) break;  // nothing left that could bring the awaited "end"s
      // A loop made finite after the clock passed its end ends at the next
      // moment.
      next = std::min(next, std::max(last_end, now() + 1));
    }
    advance_to(next);
  }
  return now();
}

}  // namespace bfx::ref
