#include "app/timeline.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace bfx::app {

namespace {

using nlohmann::json;
using ref::Battle;
using ref::BattleStep;

// A real as people read it (the trace and the state document keep every
// digit):
//   1. from 0.001 to below 10^15 in size, at most three decimals, trailing
//      zeros dropped: 616.6666666666666 reads 616.667, 0.8 reads 0.8;
//   2. otherwise (0, smaller, larger, not finite) the shortest text that reads
//      back to the same double: 1e-07, 1e+21.
// The text lies in the returned room, made without an allocation.
class RealText {
 public:
  explicit RealText(double v) {
    const double size = std::fabs(v);
    if (size >= 1e-3 && size < 1e15) {
      const auto [end, ec] = std::to_chars(text_.data(), text_.data() + text_.size(), v, std::chars_format::fixed, 3);
      if (ec == std::errc()) {
        const char* last = end;
        while (last[-1] == '0') --last;
        if (last[-1] == '.') --last;
        size_ = static_cast<std::size_t>(last - text_.data());
        return;
      }
    }
    const auto [end, ec] = std::to_chars(text_.data(), text_.data() + text_.size(), v);
    if (ec == std::errc()) {
      size_ = static_cast<std::size_t>(end - text_.data());
    } else {
      size_ = fmt::format_to_n(text_.data(), text_.size(), "{}", v).size;
    }
  }
  std::string_view view() const { return std::string_view(text_.data(), std::min(size_, text_.size())); }

 private:
  std::array<char, 48> text_{};
  std::size_t size_ = 0;
};

std::string real_text(double v) { return std::string(RealText(v).view()); }

template <class Out>
void append(Out& out, std::string_view text) {
  out.append(text.data(), text.data() + text.size());
}
inline void append(std::string& out, std::string_view text) { out.append(text); }

template <class Out>
void append_whole(Out& out, std::int64_t v) {
  const fmt::format_int text(v);
  append(out, std::string_view(text.data(), text.size()));
}

// A text as the timeline quotes it: between double quotes, as it is.
template <class Out>
void append_quoted(Out& out, std::string_view text) {
  append(out, "\"");
  append(out, text);
  append(out, "\"");
}

std::string value_text(const json& v) {
  if (v.is_number()) return real_text(v.get<double>());
  if (v.is_string()) return fmt::format("\"{}\"", v.get<std::string>());
  return v.dump();
}

std::string list_text(const json& values) {
  std::string out;
  for (const json& v : values) {
    // An empty `out` marks the first value reliably, because value_text never returns an empty
    // text: even an empty string prints its quotes.
    if (!out.empty()) out += ", ";
    out += value_text(v);
  }
  return out;
}

// A callback's arguments as list_text() shows their JSON values (a number as
// a real, a text or a handle quoted, none as null), written straight from
// the records; a stretch holding a list goes through its JSON values.
void append_args(std::string& out, const ref::TraceLog& log, ref::Args a) {
  for (std::uint32_t i = a.first; i < a.first + a.count; ++i) {
    if (log.arg(i).kind == ref::Arg::Kind::list) {
      out += list_text(ref::args_json(log, a));
      return;
    }
  }
  for (std::uint32_t i = a.first; i < a.first + a.count; ++i) {
    if (i != a.first) out += ", ";
    const ref::Arg& v = log.arg(i);
    switch (v.kind) {
      case ref::Arg::Kind::none: out += "null"; break;
      case ref::Arg::Kind::whole:
        out += RealText(static_cast<double>(static_cast<std::int64_t>(v.number))).view();
        break;
      case ref::Arg::Kind::real: out += RealText(v.number).view(); break;
      case ref::Arg::Kind::text: append_quoted(out, log.text(v)); break;
      case ref::Arg::Kind::obj:
        out += "\"obj";
        append_whole(out, v.a);
        out += '"';
        break;
      case ref::Arg::Kind::track:
        out += "\"track";
        append_whole(out, v.a);
        out += '"';
        break;
      case ref::Arg::Kind::list: break;
    }
  }
}

// How the timeline words the values of the messages the host acts on, keyed
// by their names (host/types.h's msg::); any other message shows its values
// as a list. A form is literal text, each "{N}" standing for the message's
// value N ("?" when it has none there).
struct Wording {
  std::string_view name;
  std::string_view form;
};
constexpr auto wordings = std::to_array<Wording>({
    {msg::skill, ": offset ({0}, {1}), scale {2}"},
    {msg::zhendong, ": strength {0}"},
    {msg::effect, ": {3} at ({0}, {1}), scale {2}, mirror {4}, colour ({5}, {6}, {7})"},
});

std::string number_list(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += fmt::format("{}{}", out.empty() ? "" : ", ", real_text(v));
  return out;
}

// Why an object left the scene (the trace's "why"), as the timeline says it.
constexpr std::pair<std::string_view, std::string_view> removal_words[] = {
    {"life", "its life ran out"},
    {"plays", "its plays are done"},
    {"parent", "its parent left"},
};

// The time column: at least 7 characters (up to 9,999,999 ms), wider when a
// time needs it, so that the columns stay aligned.
constexpr std::size_t min_time_width = 7;

std::size_t time_width(std::int64_t latest) { return std::max(min_time_width, fmt::formatted_size("{}", latest)); }

// The bytes of rows to come: a piece is a copy into room made beforehand,
// which for a piece of known length the compiler makes in place.
class RowBuffer {
 public:
  RowBuffer() : room_(std::make_unique<char[]>(capacity_)) {}
  void push_back(char c) {
    if (size_ == capacity_) [[unlikely]]
      grow(1);
    room_[size_++] = c;
  }
  void append(const char* begin, const char* end) {
    const auto n = static_cast<std::size_t>(end - begin);
    if (capacity_ - size_ < n) [[unlikely]]
      grow(n);
    std::memcpy(room_.get() + size_, begin, n);
    size_ += n;
  }
  void append(std::string_view text) { append(text.data(), text.data() + text.size()); }
  const char* data() const { return room_.get(); }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  [[gnu::noinline]] void grow(std::size_t n) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + n);
    auto room = std::make_unique<char[]>(capacity);
    std::memcpy(room.get(), room_.get(), size_);
    room_ = std::move(room);
    capacity_ = capacity;
  }
  std::size_t capacity_ = (1 << 16) + 4096;  // a block of rows and the row that crosses it
  std::unique_ptr<char[]> room_;
  std::size_t size_ = 0;
};

class Writer {
 public:
  Writer(std::ostream& out, const Battle& battle, const TimelineRecords& taken)
      : out_(out), battle_(battle), host_(battle.host()), taken_(taken) {}

  void write() {
    const std::deque<TimelineRecords::Entry>& trace = taken_.entries();
    const auto& records = battle_.steps();
    // The time column is as wide as the latest time: the run's end.
    std::int64_t latest = host_.now();
    if (!trace.empty()) latest = std::max(latest, trace.back().t);
    width_ = time_width(latest);
    name_instances();
    name_roots();
    // Each step's line goes where its trace records begin; the callback line
    // of the step's own call is folded into it.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].at >= 0) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return records[a].trace_begin < records[b].trace_begin; });
    // The steps in that order begin ever later: one cursor finds where each
    // step's records begin, walking the entries once.
    auto from = trace.begin();
    auto first_from = [&](std::size_t index) {
      while (from != trace.end() && from->index < index) ++from;
      return from;
    };
    std::vector<std::optional<std::string>> folded(records.size());  // the args of each step's own call
    std::vector<bool> skip(trace.size());                            // by place in `trace`
    for (std::size_t i : order) {
      const std::string own = own_callback(battle_.plan().steps[i]);
      for (auto e = first_from(records[i].trace_begin); e != trace.end() && e->index < records[i].trace_end; ++e) {
        const auto* cb = std::get_if<TimelineRecords::Callback>(&e->body);
        if (cb != nullptr && taken_.name(cb->cb) == own) {
          folded[i] = std::string(taken_.args(*cb));
          skip[static_cast<std::size_t>(e - trace.begin())] = true;
          break;
        }
      }
    }
    std::size_t next = 0;
    for (std::size_t k = 0; k <= trace.size(); ++k) {
      while (next < order.size() && (k == trace.size() || records[order[next]].trace_begin <= trace[k].index)) {
        step_line(order[next], folded[order[next]]);
        ++next;
      }
      if (k == trace.size()) break;
      if (skip[k]) continue;
      const TimelineRecords::Entry& e = trace[k];
      std::visit([&](const auto& body) { event(e, body); }, e.body);
    }
    const bool waiting = battle_.awaiting();
    row(host_.now(), "done", "{}",
        waiting ? fmt::format("stopped with {} awaited \"end\"(s) open", host_.open_actions())
                : std::string(host_.quiet() ? "every awaited \"end\" came; nothing is left to run"
                                            : "every awaited \"end\" came; looping tracks run on"));
    flush();
  }

 private:
  // Rows gather in one buffer, written out a block at a time.
  // A row: the time, the tag, and the text made from `form` straight into
  // the buffer.
  template <class... A>
  void row(std::int64_t t, std::string_view tag, fmt::format_string<A...> form, A&&... args) {
    begin_row(t, tag);
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), form, std::forward<A>(args)...);
    buffer_.append(text.data(), text.data() + text.size());
    end_row();
  }

  // A row written piece by piece: its time and tag, then its text appended
  // to the buffer, then its end.
  void begin_row(std::int64_t t, std::string_view tag) {
    // "{:>width}  {:<9}" by hand: the one format every row shares.
    const fmt::format_int time(t);
    for (std::size_t n = time.size(); n < width_; ++n) buffer_.push_back(' ');
    buffer_.append(time.data(), time.data() + time.size());
    buffer_.append(std::string_view("  "));
    buffer_.append(tag);
    for (std::size_t n = tag.size(); n < tag_width; ++n) buffer_.push_back(' ');
  }
  void end_row() {
    buffer_.push_back('\n');
    if (buffer_.size() >= block) flush();
  }

  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  static std::string own_callback(const BattleStep& s) {
    switch (s.kind) {
      case BattleStep::Kind::actor: return s.call.name;
      case BattleStep::Kind::skill: return "obj_launch";
      case BattleStep::Kind::effect:
      case BattleStep::Kind::stage: return "obj_creat";
    }
    return {};
  }

  const std::string& label(InstanceId inst) const {
    static const std::string host = "host";
    return inst != 0 && inst < labels_.size() ? labels_[inst] : host;
  }

  // How the timeline names each instance: a fighter's actor by the
  // fighter's name, any other as key#instance; made once per run.
  void name_instances() {
    labels_.clear();
    for (InstanceId i = 0; i < host_.instances().size(); ++i) labels_.push_back(instance_name(i));
  }

  std::string instance_name(InstanceId inst) const {
    if (inst == 0 || inst >= host_.instances().size()) return "host";
    const ref::InstanceRecord& r = host_.instance(inst);
    if (r.kind == ScriptKind::actor && r.fighter >= 0 && r.fighter < battle_.fighter_count()) {
      return battle_.fighter_name(r.fighter);
    }
    return fmt::format("{}#{}", r.key, inst);
  }

  // Each root the host made, by its object index, named once: looking a
  // parent up among every instance at each attachment would grow with the
  // square of the run.
  void name_roots() {
    roots_.clear();
    root_names_.clear();
    add_root(host_.stage_root().index, "stage");
    for (int f = 0; f < battle_.fighter_count(); ++f) {
      add_root(host_.fighter_root(f).index, fmt::format("{} root", battle_.fighter_name(f)));
    }
    for (const ref::InstanceRecord& r : host_.instances()) {
      if (r.id != 0 && r.root) add_root(r.root.index, fmt::format("{} root", label(r.id)));
    }
  }

  // The first name given to a root is the one it keeps.
  void add_root(std::uint32_t index, std::string name) {
    if (index >= roots_.size()) roots_.resize(std::size_t{index} + 1, no_root);
    if (roots_[index] != no_root) return;
    roots_[index] = static_cast<std::uint32_t>(root_names_.size());
    root_names_.push_back(std::move(name));
  }

  // A parent: a root by its name, any other object as objN.
  void place(std::uint32_t index) {
    if (index < roots_.size() && roots_[index] != no_root) {
      append(buffer_, root_names_[roots_[index]]);
      return;
    }
    append(buffer_, "obj");
    append_whole(buffer_, index);
  }

  // An object: `objN kind "key"+"key" named "name"`, its keys and name as
  // far as it has them.
  void object(std::uint32_t index) {
    const ref::ObjectWords words = host_.words(index);
    append(buffer_, "obj");
    append_whole(buffer_, index);
    buffer_.push_back(' ');
    append(buffer_, words.kind);
    for (std::size_t i = 0; i < words.content_count; ++i) {
      append(buffer_, i == 0 ? " \"" : "+\"");
      append(buffer_, words.content[i]);
      buffer_.push_back('"');
    }
    if (!words.name.empty()) {
      append(buffer_, " named ");
      append_quoted(buffer_, words.name);
    }
  }

  // A message's value as list_text() shows it.
  void value(const MsgValue& v) {
    if (v.is_number()) {
      append(buffer_, RealText(v.number()).view());
    } else {
      append_quoted(buffer_, v.text());
    }
  }

  // `call`: the arguments of the step's own callback; null when it was not
  // called.
  void step_line(std::size_t i, const std::optional<std::string>& call) {
    const BattleStep& s = battle_.plan().steps[i];
    const ref::StepRecord& r = battle_.steps()[i];
    const std::string args = call ? *call : number_list(s.args);
    std::string text;
    switch (s.kind) {
      case BattleStep::Kind::actor: {
        std::string given = s.call.text.empty() ? std::string() : fmt::format("\"{}\"", s.call.text);
        if (!s.call.args.empty()) given += fmt::format("{}{}", given.empty() ? "" : ", ", number_list(s.call.args));
        text = fmt::format("{} {}({})", s.fighter, s.call.name, call ? args : given);
        break;
      }
      case BattleStep::Kind::skill: text = fmt::format("{} obj_launch({}), cast by {}", s.key, args, s.fighter); break;
      case BattleStep::Kind::effect:
      case BattleStep::Kind::stage: text = fmt::format("{} obj_creat({})", s.key, args); break;
    }
    if (!call) text += "  (not called)";
    row(r.at, fmt::format("step {}", i + 1), "{}", text);
  }

  void event(const TimelineRecords::Entry& e, const ref::rec::ScriptStart& r) {
    const std::int64_t t = e.t;
    const InstanceId inst = r.inst;
    const ref::InstanceRecord& i = host_.instance(inst);
    std::string text = i.kind == ScriptKind::actor
                           ? fmt::format("{}: {}#{} (actor)", label(inst), i.key, inst)
                           : fmt::format("{} ({})", label(inst), ref::shown_kind(i.kind, i.stage));
    if (i.started_by != 0) {
      const ref::MessageRecord& m = host_.messages()[i.started_by - 1];
      text += fmt::format(" on \"{}\" from {}", m.name, label(m.sender));
    }
    row(t, "start", "{}", text);
  }
  void event(const TimelineRecords::Entry& e, const TimelineRecords::Callback& r) {
    const std::string_view cb = taken_.name(r.cb);
    if (cb == "obj_preload" || cb == "obj_init") return;
    begin_row(e.t, "call");
    append(buffer_, label(r.inst));
    buffer_.push_back(' ');
    append(buffer_, cb);
    buffer_.push_back('(');
    append(buffer_, taken_.args(r));
    buffer_.push_back(')');
    end_row();
  }
  // A message's row: its sender and callback, then what its values mean
  // for the messages the battle reads, in words; the values in a list for
  // any other.
  void event(const TimelineRecords::Entry& e, const ref::rec::Delivered& r) {
    const ref::MessageRecord& m = host_.messages()[r.msg - 1];
    const std::vector<MsgValue>& v = m.values;
    begin_row(e.t, m.name);
    append(buffer_, label(m.sender));
    buffer_.push_back(' ');
    append(buffer_, m.callback);
    const auto w = std::find_if(wordings.begin(), wordings.end(), [&](const Wording& w) { return m.name == w.name; });
    if (w != wordings.end()) {
      const std::string_view form = w->form;
      for (std::size_t i = 0; i < form.size(); ++i) {
        if (form[i] != '{') {
          buffer_.push_back(form[i]);
          continue;
        }
        const auto n = static_cast<std::size_t>(form[i + 1] - '0');
        if (n < v.size()) {
          value(v[n]);
        } else {
          buffer_.push_back('?');
        }
        i += 2;
      }
    } else if (!v.empty()) {
      append(buffer_, ": (");
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0) append(buffer_, ", ");
        value(v[i]);
      }
      buffer_.push_back(')');
    }
    end_row();
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Attached& r) {
    begin_row(e.t, "attach");
    object(r.obj);
    append(buffer_, " on ");
    place(r.parent);
    append(buffer_, ", layer ");
    append_whole(buffer_, r.layer);
    end_row();
  }
  void event(const TimelineRecords::Entry& e, const TimelineRecords::Removed& r) {
    const std::string_view reason = taken_.name(r.why);
    std::string_view why = reason;
    for (const auto& [given, words] : removal_words) {
      if (given == reason) why = words;
    }
    begin_row(e.t, "remove");
    object(r.obj);
    append(buffer_, ": ");
    append(buffer_, why);
    end_row();
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Finished& r) {
    const std::int64_t t = e.t;
    row(t, "finish", "obj{} has played; obj{} is shown again", r.obj, r.show);
  }

  std::ostream& out_;
  const Battle& battle_;
  const ref::RefHost& host_;
  const TimelineRecords& taken_;
  static constexpr std::size_t block = 1 << 16;  // bytes
  static constexpr std::size_t tag_width = 9;
  RowBuffer buffer_;
  std::vector<std::string> labels_;  // by instance id
  std::size_t width_ = min_time_width;
  // How the timeline names each root: by object index, its place in
  // root_names_ (no_root for any other object).
  static constexpr std::uint32_t no_root = 0xffffffffu;
  std::vector<std::uint32_t> roots_;
  std::vector<std::string> root_names_;
};

}  // namespace

static_assert(sizeof(TimelineRecords::Entry) == 32, "a timeline entry stays within 32 bytes");

std::uint16_t TimelineRecords::name_number(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<std::uint16_t>(i);
  }
  names_.push_back(name);
  return static_cast<std::uint16_t>(names_.size() - 1);
}

// Host calls, track starts and diagnostics are not on the timeline (the
// diagnostics follow it): they are not taken.
void TimelineRecords::take(const ref::TraceLog& log, std::size_t index, const ref::Record& record) {
  if (std::holds_alternative<ref::rec::HostCall>(record.body)) return;  // most records, and none shown
  std::visit(
      [&](const auto& body) {
        using B = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<B, ref::rec::Callback>) {
          entries_.push_back(
              Entry{index, record.t,
                    Callback{body.inst, static_cast<std::uint32_t>(args_end_.size()), name_number(body.cb)}});
          append_args(args_, log, body.args);
          args_end_.push_back(args_.size());
        } else if constexpr (std::is_same_v<B, ref::rec::Removed>) {
          entries_.push_back(Entry{index, record.t, Removed{body.obj, name_number(body.why)}});
        } else if constexpr (std::is_same_v<B, ref::rec::ScriptStart> || std::is_same_v<B, ref::rec::Delivered> ||
                             std::is_same_v<B, ref::rec::Attached> || std::is_same_v<B, ref::rec::Finished>) {
          entries_.push_back(Entry{index, record.t, body});
        }
      },
      record.body);
}

void write_timeline(std::ostream& out, const ref::Battle& battle, const TimelineRecords* taken) {
  if (taken != nullptr) {
    Writer(out, battle, *taken).write();
    return;
  }
  TimelineRecords kept;
  const ref::TraceLog& log = battle.host().trace_log();
  for (std::size_t i = log.dropped(); i < log.size(); ++i) kept.take(log, i, log.at(i));
  Writer(out, battle, kept).write();
}

void write_diagnostics(std::ostream& out, const ref::Battle& battle) {
  const auto& diags = battle.host().diagnostics();
  const auto& notes = battle.notes();
  if (diags.empty() && notes.empty()) {
    out << "no diagnostics\n";
    return;
  }
  out << fmt::format("diagnostics ({}):\n", diags.size() + notes.size());
  const ref::RefHost& host = battle.host();
  std::int64_t latest = 0;
  for (const ref::Diagnostic& d : diags) latest = std::max(latest, d.t);
  const std::size_t width = time_width(latest);
  for (const ref::Diagnostic& d : diags) {
    std::string who = "host";
    if (d.inst != 0 && d.inst < host.instances().size()) {
      const ref::InstanceRecord& r = host.instance(d.inst);
      who = r.kind == ScriptKind::actor && r.fighter >= 0 && r.fighter < battle.fighter_count()
                ? fmt::format("{} ({}#{})", battle.fighter_name(r.fighter), r.key, d.inst)
                : fmt::format("{}#{}", r.key, d.inst);
    }
    if (!d.callback.empty()) who += " " + d.callback;
    out << fmt::format("{:>{}}  {}: {}: {}\n", d.t, width, who, d.call, d.text);
  }
  for (const std::string& n : notes) out << fmt::format("{:>{}}  battle: {}\n", "", width, n);
}

}  // namespace bfx::app
