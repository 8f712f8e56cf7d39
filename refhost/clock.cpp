#include "battlefx/refhost/clock.h"

#include <algorithm>

namespace bfx::ref {

// Room for the events of a few busy callbacks from the start.
Clock::Clock() {
  std::vector<TimedEvent> room;
  room.reserve(1024);
  queue_ = decltype(queue_)(Later{}, std::move(room));
}

Due Clock::due(int delay) const {
  if (delay < -1) return Due{now_, true, true};
  if (delay == -1) return Due{now_, true, false};
  return Due{now_ + delay, false, false};
}

void Clock::schedule(Time t, Event event) { queue_.push(TimedEvent{t, next_seq(), std::move(event)}); }

std::optional<TimedEvent> Clock::pop_due(Time t) {
  if (queue_.empty() || queue_.top().t > t) return std::nullopt;
  TimedEvent out = queue_.top();
  queue_.pop();
  return out;
}

}  // namespace bfx::ref
