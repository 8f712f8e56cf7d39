/*
 * Keeps scheduled events in a heap of small entries, each naming a slot of events_ where the event
 * itself lies, so that reordering the heap moves no events. schedule() fills a slot, reusing freed
 * ones first, and pop_due() hands out one event per call until none is due by t.
 */
#include "battlefx/refhost/clock.h"

#include <algorithm>

namespace bfx::ref {

// Room for the events of a few busy callbacks from the start.
Clock::Clock() {
  heap_.reserve(1024);
  events_.reserve(1024);
  free_.reserve(1024);
}

// Negative delays keep the current time and differ only in the flags; at 100, a delay of 20 gives
// 120.
Due Clock::due(int delay) const {
  if (delay < -1) return Due{now_, true, true};
  if (delay == -1) return Due{now_, true, false};
  return Due{now_ + delay, false, false};
}

void Clock::schedule(Time t, Event event) {
  std::uint32_t slot = 0;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(events_.size());
    events_.push_back(std::move(event));
  } else {
    slot = free_.back();
    free_.pop_back();
    events_[slot] = std::move(event);
  }
  heap_.push_back(Entry{t, next_seq(), slot});
  std::push_heap(heap_.begin(), heap_.end(), Later{});
}

std::optional<TimedEvent> Clock::pop_due(Time t) {
  if (heap_.empty() || heap_.front().t > t) return std::nullopt;
  const Entry top = heap_.front();
  std::pop_heap(heap_.begin(), heap_.end(), Later{});
  heap_.pop_back();
  // The slot is free from here on, but its event stays intact until the next schedule(), so it can
  // still be copied out below.
  free_.push_back(top.slot);
  return TimedEvent{top.t, top.seq, events_[top.slot]};
}

}  // namespace bfx::ref
