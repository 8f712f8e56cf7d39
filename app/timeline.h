// The readable timeline of a run: the battle's steps, the callbacks the host
// made, the messages it delivered, the attachments, the removals and the
// scripts started, in the order they happened; then the diagnostics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "battlefx/refhost/battle.h"

namespace bfx::app {

// The records the timeline shows, taken as the host makes them (the host
// need not keep its trace): script starts, callbacks with their arguments,
// deliveries, attachments, removals and finish bindings.
class TimelineRecords {
 public:
  // A record as the timeline reads it, in 32 bytes: what it shows and no
  // more (a host call's room, which a trace record keeps, is left out).
  struct Callback {
    InstanceId inst = 0;
    std::uint32_t args = 0;  // its arguments in args()
    std::uint16_t cb = 0;    // its name in name()
  };
  struct Removed {
    std::uint32_t obj = 0;
    std::uint16_t why = 0;  // in name(): "life", "plays" or "parent"
  };
  using Body = std::variant<ref::rec::ScriptStart, Callback, ref::rec::Delivered, ref::rec::Attached, Removed,
                            ref::rec::Finished>;
  struct Entry {
    std::size_t index = 0;  // the record's number in the trace
    std::int64_t t = 0;     // ms
    Body body;
  };
  void take(const ref::TraceLog& log, std::size_t index, const ref::Record& record);
  ref::RecordSink sink() {
    return [this](const ref::TraceLog& log, std::size_t index, const ref::Record& record) { take(log, index, record); };
  }
  // A deque: a long run's records are taken without moving those before.
  const std::deque<Entry>& entries() const { return entries_; }
  // A callback's arguments, as the timeline shows them.
  std::string_view args(const Callback& callback) const {
    const std::size_t begin = callback.args == 0 ? 0 : args_end_[callback.args - 1];
    return std::string_view(args_).substr(begin, args_end_[callback.args] - begin);
  }
  // A callback's name or why an object left (names from the host's tables).
  std::string_view name(std::uint16_t n) const { return names_[n]; }

 private:
  std::uint16_t name_number(std::string_view name);

  std::deque<Entry> entries_;
  // Every callback's arguments as text, one after the other; where each
  // ends, by callback.
  std::string args_;
  std::vector<std::size_t> args_end_;
  std::vector<std::string_view> names_;  // a few dozen: found by a walk
};

// `taken`: what the battle's host handed on as it ran; none: the host's kept
// records.
void write_timeline(std::ostream& out, const ref::Battle& battle, const TimelineRecords* taken = nullptr);

// The host's diagnostics and the battle's own notes; "no diagnostics" when
// there are none.
void write_diagnostics(std::ostream& out, const ref::Battle& battle);

}  // namespace bfx::app
