// The one writer of the trace: each record as one compact JSON document, the
// form docs/trace.md describes field by field, written straight from the
// record (json_out.h), in the shapes it shares with the state document
// (json_shapes.h).
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battlefx/refhost/records.h"
#include "battlefx/refhost/trace.h"
#include "refhost/json_shapes.h"

namespace bfx::ref {

using nlohmann::json;
using nlohmann::ordered_json;

void TraceLog::put(std::string_view v) {
  args_.emplace_back(Arg::Kind::text, static_cast<std::uint32_t>(v.size())).offset = texts_.put(v);
}

namespace {

// Room in `v` for n more, made beforehand (growing as push_back would), so
// that no push after it throws with the room just taken unowned.
template <class T>
void room_for(std::vector<T>& v, std::size_t n) {
  if (v.capacity() - v.size() < n) v.reserve(std::max(2 * v.capacity(), v.size() + n));
}

}  // namespace

// Rooms grow twice as large each time, up to 64 KiB; the first is a spare
// chunk.
void TraceTexts::new_room(std::size_t size) {
  used_ = room_end_;
  const std::size_t spans = std::max(next_spans_, (size + chunk - 1) / chunk);
  room_for(rooms_, 1);
  room_for(places_, spans);
  char* room = spans == 1 ? static_cast<char*>(SpareRoom::take(chunk)) : new char[spans * chunk];
  rooms_.push_back(Room{room, spans});
  for (std::size_t k = 0; k < spans; ++k) places_.push_back(room + k * chunk);
  room_end_ = used_ + spans * chunk;
  next_spans_ = std::min(2 * next_spans_, most_spans);
}

void TraceTexts::give(const Room& room) noexcept {
  if (room.spans == 1) {
    SpareRoom::give(room.first, chunk);
  } else {
    delete[] room.first;
  }
}

void TraceTexts::clear() {
  used_ = 0;
  if (rooms_.size() <= 1) return;  // the only room, taken again from its start
  for (std::size_t k = 1; k < rooms_.size(); ++k) give(rooms_[k]);
  rooms_.resize(1);
  places_.resize(rooms_[0].spans);
  room_end_ = rooms_[0].spans * chunk;
}

void TraceTexts::release() noexcept {
  for (const Room& room : rooms_) give(room);
  rooms_.clear();
  places_.clear();
  used_ = 0;
  room_end_ = 0;
}

void TraceLog::put(std::span<const std::string_view> v) {
  args_.emplace_back(Arg::Kind::list, static_cast<std::uint32_t>(v.size()));
  for (std::string_view x : v) put(x);
}

void TraceLog::put(std::span<const double> v) {
  args_.emplace_back(Arg::Kind::list, static_cast<std::uint32_t>(v.size()));
  for (double x : v) put(x);
}

void TraceLog::put(std::span<const MsgValue> v) {
  args_.emplace_back(Arg::Kind::list, static_cast<std::uint32_t>(v.size()));
  for (const MsgValue& x : v) {
    if (x.is_number()) {
      put(x.number());
    } else {
      put(std::string_view(x.text()));
    }
  }
}

json args_json(const TraceLog& log, Args a) {
  json out = json::array();
  std::vector<json*> open;  // the lists being filled, innermost last
  std::vector<std::uint32_t> left;
  for (std::uint32_t i = a.first; i < a.first + a.count; ++i) {
    const Arg& v = log.arg(i);
    json item;
    switch (v.kind) {
      case Arg::Kind::none: item = nullptr; break;
      case Arg::Kind::whole: item = static_cast<std::int64_t>(v.number); break;
      case Arg::Kind::real: item = v.number; break;
      case Arg::Kind::text: item = std::string(log.text(v)); break;
      case Arg::Kind::obj: item = fmt::format("obj{}", v.a); break;
      case Arg::Kind::track: item = fmt::format("track{}", v.a); break;
      case Arg::Kind::list: item = json::array(); break;
    }
    json& into = open.empty() ? out : *open.back();
    into.push_back(std::move(item));
    if (!open.empty() && --left.back() == 0) {
      open.pop_back();
      left.pop_back();
    }
    if (v.kind == Arg::Kind::list && v.a > 0) {
      open.push_back(&into.back());
      left.push_back(v.a);
    }
  }
  return out;
}

namespace {

// Writes the stretch's entry at i, a list with its items; returns the index
// after it.
std::uint32_t write_arg(JsonOut& out, const TraceLog& log, std::uint32_t i) {
  const Arg& v = log.arg(i++);
  switch (v.kind) {
    case Arg::Kind::none: out.null(); break;
    case Arg::Kind::whole: out.value(static_cast<std::int64_t>(v.number)); break;
    case Arg::Kind::real: out.value(v.number); break;
    case Arg::Kind::text: out.value(log.text(v)); break;
    case Arg::Kind::obj: shape::obj(out, v.a); break;
    case Arg::Kind::track: shape::track(out, v.a); break;
    case Arg::Kind::list:
      out.begin_array();
      for (std::uint32_t k = 0; k < v.a; ++k) i = write_arg(out, log, i);
      out.end_array();
      break;
  }
  return i;
}

void write_args(JsonOut& out, const TraceLog& log, Args a) {
  out.begin_array();
  for (std::uint32_t i = a.first; i < a.first + a.count;) i = write_arg(out, log, i);
  out.end_array();
}

// The run `,"fn":"api_...","args":` of each host call, made once.
std::string_view fn_run(Call fn) {
  static const auto runs = [] {
    std::array<std::string, call_table.size()> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      JsonOut o(out[i]);
      o.raw(R"(,"fn":)").value(call_table[i].name).raw(R"(,"args":)");
    }
    return out;
  }();
  return runs[static_cast<std::size_t>(fn)];
}

}  // namespace

struct TraceText::Kept {
  RealMemo reals;
  // The writer of the lines held for `stream`, while there are any; its
  // room is kept from one to the next.
  std::optional<JsonOut> out;
  std::ostream* stream = nullptr;
  std::string room;
  // The run `{"type":"call","t":T,"key":...,"inst":N,"cb":"..."` of the last
  // call line, kept for the next: an instance makes its calls one after
  // another within one callback, at one time. Within one host an instance's
  // id names its key, and a callback's name is one of the tables' (the same
  // text at the same place).
  struct {
    Time t = 0;
    InstanceId inst = 0;
    std::string_view cb;
    std::string text;  // empty: none yet
  } who;

  std::string_view who_run(Time t, const Instances& instances, InstanceId inst, std::string_view cb) {
    if (who.text.empty() || who.t != t || who.inst != inst || who.cb.data() != cb.data() ||
        who.cb.size() != cb.size()) {
      who.t = t;
      who.inst = inst;
      who.cb = cb;
      who.text.clear();
      JsonOut o(who.text);
      o.raw(R"({"type":"call","t":)").value(t).raw(R"(,"key":)").value(instances.at(inst).key);
      o.raw(R"(,"inst":)").value(inst).raw(R"(,"cb":)").value(cb);
    }
    return who.text;
  }
};

namespace {

// Each line is made of runs of keys and punctuation known beforehand, with
// the values between them.
struct Writer {
  JsonOut& out;
  TraceText::Kept& kept;
  const RecordView& view;
  Time t;

  const InstanceRecord& instance(InstanceId inst) const { return view.instances.at(inst); }
  // The type and the time, which open every line.
  void head(std::string_view opening) const { out.raw(opening).value(t); }
  // A field (its run of key and punctuation) naming an object or a track.
  void obj(std::string_view run, std::uint32_t index) const { shape::obj(out.raw(run), index); }
  void track(std::string_view run, std::uint32_t index) const { shape::track(out.raw(run), index); }

  void operator()(const rec::ScriptStart& r) const {
    const InstanceRecord& i = instance(r.inst);
    head(R"({"type":"script_start","t":)");
    out.raw(R"(,"key":)").value(i.key).raw(R"(,"inst":)").value(i.id);
    out.raw(R"(,"kind":)").value(shown_kind(i.kind, i.stage)).raw(R"(,"root":)");
    shape::obj_or_null(out, i.root);
    if (i.started_by != 0) out.raw(R"(,"by_msg":)").value(i.started_by);
    if (!i.args.empty()) out.raw(R"(,"args":)").array(std::span<const double>(i.args));
  }
  void operator()(const rec::Callback& r) const {
    head(R"({"type":"callback","t":)");
    out.raw(R"(,"key":)").value(instance(r.inst).key).raw(R"(,"inst":)").value(r.inst);
    out.raw(R"(,"cb":)").value(r.cb).raw(R"(,"args":)");
    write_args(out, view.log, r.args);
  }
  void operator()(const rec::HostCall& r) const {
    out.raw(kept.who_run(t, view.instances, r.inst, r.cb)).raw(fn_run(r.fn));
    write_args(out, view.log, r.args);
    if (r.ret.count > 0) write_arg(out.raw(R"(,"ret":)"), view.log, r.ret.first);
  }
  void operator()(const rec::Attached& r) const {
    head(R"({"type":"attach","t":)");
    obj(R"(,"obj":)", r.obj);
    obj(R"(,"parent":)", r.parent);
    out.raw(R"(,"layer":)").value(r.layer);
  }
  void operator()(const rec::TrackStarted& r) const {
    head(R"({"type":"track_start","t":)");
    track(R"(,"track":)", r.track);
    obj(R"(,"obj":)", r.obj);
  }
  void operator()(const rec::Delivered& r) const {
    const MessageRecord& m = view.messages.at(r.msg - 1);
    head(R"({"type":"deliver","t":)");
    out.raw(R"(,"msg":)").value(m.id).raw(R"(,"name":)").value(m.name.view()).raw(R"(,"values":)");
    shape::values(out, m.values);
    out.raw(R"(,"from":)").value(m.sender_key.view()).raw(R"(,"inst":)").value(m.sender);
  }
  void operator()(const rec::Removed& r) const {
    head(R"({"type":"remove","t":)");
    obj(R"(,"obj":)", r.obj);
    out.raw(R"(,"why":)").value(r.why);
  }
  void operator()(const rec::Finished& r) const {
    head(R"({"type":"finish","t":)");
    obj(R"(,"obj":)", r.obj);
    obj(R"(,"show":)", r.show);
  }
  void operator()(const rec::Diagnosed& r) const {
    out.begin_object().field("type", "diag");
    shape::diagnostic(out, view.diagnostics.at(r.index));
  }
};

void write_record(JsonOut& out, TraceText::Kept& kept, const RecordView& view, const Record& record) {
  out.remember(&kept.reals);
  std::visit(Writer{out, kept, view, record.t}, record.body);
  out.end_object();
}

}  // namespace

TraceText::TraceText() = default;
TraceText::~TraceText() = default;

TraceText::Kept& TraceText::kept() {
  if (!kept_) kept_ = std::make_unique<Kept>();
  return *kept_;
}

std::string TraceText::line(const RecordView& view, const Record& record) {
  std::string line;
  JsonOut out(line);
  write_record(out, kept(), view, record);
  return line;
}

void TraceText::write(std::ostream& stream, const RecordView& view, const Record& record) {
  Kept& k = kept();
  if (!k.out || k.stream != &stream) {
    k.out.reset();
    k.out.emplace(stream, k.room);
    k.stream = &stream;
  }
  write_record(*k.out, k, view, record);
  k.out->newline();
}

void TraceText::hand_on() {
  if (kept_) kept_->out.reset();
}

std::string render(const RecordView& view, const Record& record) { return TraceText().line(view, record); }

void write_line(std::ostream& stream, const RecordView& view, const Record& record) {
  TraceText text;
  text.write(stream, view, record);
  text.hand_on();
}

nlohmann::ordered_json to_json(const RecordView& view, const Record& record) {
  return nlohmann::ordered_json::parse(render(view, record));
}

}  // namespace bfx::ref
