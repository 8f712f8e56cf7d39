// The trace of the reference host kept as records: what each host call and
// each event the host carried out was, in the order it happened. Text is
// made from them only when a trace is written (trace_writer.cpp, described
// field by field in docs/trace.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/host.h"
#include "host/types.h"
#include "refhost/clock.h"
#include "refhost/host_calls.h"

namespace bfx::ref {

// One argument or result of a host call or a callback, as given.
struct ObjRef {
  std::uint32_t index = 0;
};
struct TrackRef {
  std::uint32_t index = 0;
};
using Arg = std::variant<std::monostate,  // a handle that is none
                         int, double, std::string, ObjRef, TrackRef, std::vector<std::string>,
                         std::vector<double>, std::vector<MsgValue>>;

inline Arg arg_of(ObjId id) { return id ? Arg(ObjRef{id.index}) : Arg(); }
inline Arg arg_of(TrackId id) { return id ? Arg(TrackRef{id.index}) : Arg(); }

// The arguments of a record: a stretch of the trace's one argument store.
struct Args {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

namespace rec {

struct ScriptStart {  // the host makes a script instance
  InstanceId inst = 0;
};
struct Callback {  // the host calls a callback
  InstanceId inst = 0;
  std::string_view cb;  // a name from the callback tables
  Args args;
};
struct HostCall {  // a script calls a host function
  InstanceId inst = 0;
  std::string_view cb;
  Call fn = Call::my_root;
  Args args;
  Args ret;  // its result: none, or one value
};
struct Attached {
  std::uint32_t obj = 0;
  std::uint32_t parent = 0;
  int layer = 0;
};
struct TrackStarted {
  std::uint32_t track = 0;
  std::uint32_t obj = 0;
};
struct Delivered {
  std::uint32_t msg = 0;  // its id
};
struct Removed {
  std::uint32_t obj = 0;
  std::string_view why;  // "life", "plays" or "parent"
};
struct Finished {
  std::uint32_t obj = 0;
  std::uint32_t show = 0;
};
struct Diagnosed {
  std::size_t index = 0;  // in RefHost::diagnostics()
};

}  // namespace rec

using RecordBody = std::variant<rec::ScriptStart, rec::Callback, rec::HostCall, rec::Attached, rec::TrackStarted,
                                rec::Delivered, rec::Removed, rec::Finished, rec::Diagnosed>;

struct Record {
  Time t = 0;
  RecordBody body;
};

// The records and their argument store. A call that answers is recorded when
// it returns, but in the place it began: what it caused while it ran (its
// diagnostics, the attachments inside a clone) follows it.
class TraceLog {
 public:
  void add(Time t, RecordBody body) { records_.push_back(Record{t, std::move(body)}); }
  void insert(std::size_t at, Time t, RecordBody body) {
    records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), Record{t, std::move(body)});
  }
  template <class... A>
  Args store(A&&... values) {
    const Args out{static_cast<std::uint32_t>(args_.size()), static_cast<std::uint32_t>(sizeof...(A))};
    (args_.emplace_back(std::forward<A>(values)), ...);
    return out;
  }
  Args store_list(std::vector<Arg> values);

  const std::vector<Record>& records() const { return records_; }
  std::size_t size() const { return records_.size(); }
  const Arg& arg(Args a, std::size_t i) const { return args_[a.first + i]; }

  // Records from here on wait for the record of a call that answers, which
  // goes before them: they are not written out yet.
  std::size_t held_from() const { return held_from_; }
  void hold(std::size_t from) { held_from_ = from; }
  void release() { held_from_ = npos; }
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::vector<Record> records_;
  std::vector<Arg> args_;
  std::size_t held_from_ = npos;
};

class RefHost;

// One record as its line of the trace (docs/trace.md).
std::string render(const RefHost& host, const Record& record);

}  // namespace bfx::ref
