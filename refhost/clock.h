// The clock part of the reference host: the master clock, the queue of timed
// events, the one sequence that orders everything due at one moment, and the
// one place that says what a delay a script passes means.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "battlefx/host/host.h"
#include "battlefx/host/types.h"

namespace bfx::ref {

using Time = std::int64_t;

// A timed thing the host carries out when it falls due.
struct Attach {
  ObjId child;
  ObjId parent;
  int layer = 0;
  InstanceId by = 0;  // the instance that asked for it
};
struct Bind {
  ObjId obj;
  std::uint32_t track = 0;  // the track's index
  InstanceId by = 0;
};
struct Deliver {
  std::uint32_t message = 0;  // the message's id
};
struct Remove {
  ObjId obj;  // leaves when its "life" or its plays end
};
using Event = std::variant<Attach, Bind, Deliver, Remove>;

struct TimedEvent {
  Time t = 0;
  std::uint64_t seq = 0;
  Event event;
};

// When the thing a delay is given to happens.
struct Due {
  Time t = 0;           // the moment it falls due
  bool within = false;  // carried out within the call, before the call returns
  bool below = false;   // the delay was below -1: reported, and acts as -1
};

class Clock {
 public:
  Clock();
  Time now() const { return now_; }
  void set_now(Time t) { now_ = t; }

  // What a delay means, counted from the running callback's start (now):
  //  1. -1 acts within the call, at once;
  //  2. 0 and above fall due at now + delay and are carried out after the
  //     call returns, after everything scheduled for that moment before;
  //  3. below -1 acts as -1, and the host reports it.
  Due due(int delay) const;

  // The next number of the one sequence: attachments, binds, messages and
  // removals due at one moment are carried out in this order.
  std::uint64_t next_seq() { return ++seq_; }
  void schedule(Time t, Event event);

  bool empty() const { return heap_.empty(); }
  // When the next event falls due; -1 when nothing is scheduled.
  Time next() const { return heap_.empty() ? -1 : heap_.front().t; }
  // Takes the earliest event due at or before t.
  std::optional<TimedEvent> pop_due(Time t);

 private:
  // The heap holds when each event falls due and its place in the sequence;
  // the event itself waits in a slot of its own, so that ordering the heap
  // moves small entries.
  struct Entry {
    Time t = 0;
    std::uint64_t seq = 0;
    std::uint32_t slot = 0;  // in events_
  };
  struct Later {
    bool operator()(const Entry& x, const Entry& y) const { return x.t != y.t ? x.t > y.t : x.seq > y.seq; }
  };
  Time now_ = 0;
  std::uint64_t seq_ = 0;
  std::vector<Entry> heap_;
  std::vector<Event> events_;        // the waiting events, by slot
  std::vector<std::uint32_t> free_;  // slots of events_ taken out, for the next ones
};

}  // namespace bfx::ref
