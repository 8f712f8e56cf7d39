// The trace of the reference host kept as records: what each host call and
// each event the host carried out was, in the order it happened. Text is
// made from them only when a trace is written (trace_writer.cpp, described
// field by field in docs/trace.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "battlefx/host/host.h"
#include "battlefx/host/types.h"
#include "battlefx/refhost/chunks.h"
#include "battlefx/refhost/host_calls.h"
#include "battlefx/refhost/limits.h"

namespace bfx::ref {

// One argument or result of a host call or a callback, as given: a flat
// entry of the trace's argument store, 16 bytes. A list is an entry holding
// its length, followed by its items; a text lies in the store's text.
struct Arg {
  enum class Kind : std::uint8_t { none, whole, real, text, obj, track, list };
  constexpr Arg() = default;
  constexpr Arg(Kind k, std::uint32_t index_or_length, double value = 0) : kind(k), a(index_or_length), number(value) {}

  Kind kind = Kind::none;  // none: a handle that is none
  std::uint32_t a = 0;     // obj, track: the index; text, list: its length
  union {
    double number = 0;     // whole, real
    std::uint32_t offset;  // text: where it begins in the store's text
  };
};

// The arguments of a record: a stretch of the trace's argument store.
struct Args {
  std::uint32_t first = 0;
  std::uint32_t count = 0;  // entries, list items included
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
  Call fn{};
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

// The texts of a trace's arguments, laid end to end in rooms that never
// move, each text within one room: the first room a chunk of 512 bytes from
// the thread's spare room, each next one twice as large up to 64 KiB, and a
// text longer than that in a room of its own. A text is found by where it
// begins, as in one string, through a table of where each 512 bytes lie;
// nothing is copied as the store grows.
class TraceTexts {
 public:
  TraceTexts() = default;
  TraceTexts(const TraceTexts&) = delete;
  TraceTexts& operator=(const TraceTexts&) = delete;
  ~TraceTexts() { release(); }

  // Stores the text and returns where it begins.
  std::uint32_t put(std::string_view text) {
    if (room_end_ - used_ < text.size()) new_room(text.size());
    const auto begins = static_cast<std::uint32_t>(used_);
    if (!text.empty()) std::memcpy(places_[used_ / chunk] + used_ % chunk, text.data(), text.size());
    used_ += text.size();
    return begins;
  }
  std::string_view at(std::uint32_t offset, std::uint32_t size) const {
    if (size == 0) return {};
    return {places_[offset / chunk] + offset % chunk, size};
  }
  // Forgets every text, keeping the first room for what comes next.
  void clear();

 private:
  static constexpr std::size_t chunk = SpareRoom::bytes;
  static constexpr std::size_t most_spans = 128;  // 64 KiB
  struct Room {
    char* first;
    std::size_t spans;  // of 512 bytes; 1: a spare chunk
  };
  // Begins a room that holds `size` bytes; the newest room's rest is left.
  void new_room(std::size_t size);
  static void give(const Room& room) noexcept;
  void release() noexcept;
  std::vector<char*> places_;  // place k: where the texts from k * chunk on lie
  std::vector<Room> rooms_;
  std::size_t used_ = 0;       // where the next text begins
  std::size_t room_end_ = 0;   // where the newest room ends
  std::size_t next_spans_ = 1;
};

// The records and their argument store. A call that answers is recorded when
// it returns, but in the place it began: what it caused while it ran (its
// diagnostics, the attachments inside a clone) follows it. Records are
// numbered from 0 over the whole run; when they are not kept, those already
// handed on are dropped (`drop`) and only the ones still to come stay.
class TraceLog {
 public:
  void add(Time t, const RecordBody& body) { records_.emplace_back(t, body); }
  void insert(std::size_t at, Time t, RecordBody body) { records_.insert(at - base_, Record{t, std::move(body)}); }
  // The same with the record made in its place, a body of type R from its
  // fields: a body made beforehand and copied in is read back while its
  // stores are still under way, which stalls the copy (the host calls, nearly
  // every record, are made so).
  template <class R, class... F>
  void add(Time t, F&&... fields) {
    Record& r = records_.emplace_back();
    r.t = t;
#if defined(__cpp_aggregate_paren_init)
    r.body.template emplace<R>(std::forward<F>(fields)...);
#else  // a compiler that makes aggregates only from braces
    r.body.template emplace<R>(R{std::forward<F>(fields)...});
#endif
  }
  template <class R, class... F>
  void insert(std::size_t at, Time t, F&&... fields) {
    add<R>(t, std::forward<F>(fields)...);
    for (std::size_t k = records_.size() - 1; k > at - base_; --k) std::swap(records_[k], records_[k - 1]);
  }
  // Stores values as one stretch of arguments.
  template <class... A>
  Args store(const A&... values) {
    Args out = mark();
    (put(values), ...);
    close(out);
    return out;
  }
  Args mark() const { return Args{static_cast<std::uint32_t>(args_.size()), 0}; }
  void close(Args& a) const { a.count = static_cast<std::uint32_t>(args_.size()) - a.first; }
  void put(int v) { args_.emplace_back(Arg::Kind::whole, 0u, static_cast<double>(v)); }
  void put(double v) { args_.emplace_back(Arg::Kind::real, 0u, v); }
  void put(std::string_view v);
  void put(ObjId v) { args_.emplace_back(v ? Arg::Kind::obj : Arg::Kind::none, v ? v.index : 0u); }
  void put(TrackId v) { args_.emplace_back(v ? Arg::Kind::track : Arg::Kind::none, v ? v.index : 0u); }
  void put(std::span<const std::string_view> v);
  void put(std::span<const double> v);
  void put(std::span<const MsgValue> v);

  // The records still held: every record when none was dropped.
  // 512 bytes a chunk: larger ones made a fresh host's launch slower, taken
  // from memory the allocator had handed back to the system.
  using Records = Chunks<Record, 8, SpareRoom>;
  static_assert(sizeof(Record) * 8 == SpareRoom::bytes && sizeof(Arg) * 32 == SpareRoom::bytes,
                "the trace's chunks are the spare room's size, or they go to the allocator each time");
  const Records& records() const { return records_; }
  // The number of records made.
  std::size_t size() const { return base_ + records_.size(); }
  // The number of records dropped: record i is records()[i - dropped()].
  std::size_t dropped() const { return base_; }
  const Record& at(std::size_t i) const { return records_[i - base_]; }
  const Arg& arg(std::size_t i) const { return args_[i]; }
  std::string_view text(const Arg& a) const { return texts_.at(a.offset, a.a); }

  // Records from here on wait for the record of a call that answers, which
  // goes before them: they are not written out yet.
  std::size_t held_from() const { return held_from_; }
  void hold(std::size_t from) { held_from_ = from; }
  void release() { held_from_ = npos; }
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Forgets every record and argument made so far, once nothing waits:
  // their stretches of arguments go with them.
  void drop() {
    if (held_from_ != npos) return;
    base_ += records_.size();
    records_.clear();
    args_.clear();
    texts_.clear();
  }

 private:
  std::size_t base_ = 0;
  Records records_;
  Chunks<Arg, 32, SpareRoom> args_;  // 512 bytes a chunk
  TraceTexts texts_;
  std::size_t held_from_ = npos;
};

// A stretch of arguments as JSON values, lists as arrays.
nlohmann::json args_json(const TraceLog& log, Args a);

struct InstanceRecord;
// Every script instance of a battle, by id (records.h), in chunks that never
// move; instance 0 is the host's own.
using Instances = Chunks<InstanceRecord, 256>;
struct MessageRecord;
// Every message posted in a battle, by id - 1 (records.h), in chunks that
// never move: a long battle posts hundreds of thousands.
using Messages = Chunks<MessageRecord, 256>;
struct Diagnostic;

// What the trace's writer reads: the records and the host's tables they
// point into (instances by id, messages by id from 1, diagnostics by index),
// through a const view (RefHost::record_view()).
struct RecordView {
  const TraceLog& log;
  const Instances& instances;
  const Messages& messages;
  const std::vector<Diagnostic>& diagnostics;
};

// Takes each record, with its number from 0, once it is in its place.
using RecordSink = std::function<void(const TraceLog& log, std::size_t index, const Record& record)>;

// The writer of one host's trace lines (docs/trace.md), which keeps what a
// line shares with the lines before it: the run from its type to its
// callback, the reals already written, its room. It serves one host (the
// runs it keeps name the host's instances by id).
class TraceText {
 public:
  TraceText();
  ~TraceText();
  TraceText(const TraceText&) = delete;
  TraceText& operator=(const TraceText&) = delete;

  // One record as its line.
  std::string line(const RecordView& view, const Record& record);
  // The line with a newline after it, for `out`: held with the lines before
  // it and handed to `out` in pieces of about 16 KiB, and whenever
  // hand_on() is called (a line for another stream hands on those before).
  void write(std::ostream& out, const RecordView& view, const Record& record);
  // Hands every line held to its stream.
  void hand_on();

  struct Kept;  // what is kept from line to line (trace_writer.cpp)

 private:
  Kept& kept();
  std::unique_ptr<Kept> kept_;  // made with the first line
};

// The same for a record alone, written by a writer of its own; and the line
// read back as a document.
std::string render(const RecordView& view, const Record& record);
void write_line(std::ostream& out, const RecordView& view, const Record& record);
nlohmann::ordered_json to_json(const RecordView& view, const Record& record);

}  // namespace bfx::ref
