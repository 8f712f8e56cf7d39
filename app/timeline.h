// The readable timeline of a run: the battle's steps, the callbacks the host
// made, the messages it delivered, the attachments, the removals and the
// scripts started, in the order they happened; then the diagnostics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>


#include "battlefx/refhost/battle.h"

namespace bfx::app {

// The records the timeline shows, taken as the host makes them (the host
// need not keep its trace): script starts, callbacks with their arguments,
// deliveries, attachments, removals and finish bindings.
class TimelineRecords {
 public:
  struct Entry {
    std::size_t index = 0;  // the record's number in the trace
    ref::Record record;
    std::uint32_t args = 0;  // a callback's: its arguments in args()
  };
  void take(const ref::TraceLog& log, std::size_t index, const ref::Record& record);
  ref::RecordSink sink() {
    return [this](const ref::TraceLog& log, std::size_t index, const ref::Record& record) { take(log, index, record); };
  }
  // A deque: a long run's records are taken without moving those before.
  const std::deque<Entry>& entries() const { return entries_; }
  // A callback's arguments, as the timeline shows them.
  const std::string& args(const Entry& callback) const { return args_[callback.args]; }

 private:
  std::deque<Entry> entries_;
  std::deque<std::string> args_;
};

// `taken`: what the battle's host handed on as it ran; none: the host's kept
// records.
void write_timeline(std::ostream& out, const ref::Battle& battle, const TimelineRecords* taken = nullptr);

// The host's diagnostics and the battle's own notes; "no diagnostics" when
// there are none.
void write_diagnostics(std::ostream& out, const ref::Battle& battle);

}  // namespace bfx::app
