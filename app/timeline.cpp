#include "app/timeline.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <unordered_map>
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
std::string real_text(double v) {
  std::array<char, 48> text{};
  const double size = std::fabs(v);
  if (size >= 1e-3 && size < 1e15) {
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed, 3);
    if (ec == std::errc()) {
      std::string out(text.data(), end);
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
      return out;
    }
  }
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() ? std::string(text.data(), end) : fmt::format("{}", v);
}

std::string value_text(const json& v) {
  if (v.is_number()) return real_text(v.get<double>());
  if (v.is_string()) return fmt::format("\"{}\"", v.get<std::string>());
  return v.dump();
}

std::string list_text(const json& values) {
  std::string out;
  for (const json& v : values) {
    if (!out.empty()) out += ", ";
    out += value_text(v);
  }
  return out;
}

// A message's value i as the timeline writes it: "?" when it has none there.
std::string value_at(const json& values, std::size_t i) {
  return i < values.size() ? value_text(values[i]) : std::string("?");
}

// How the timeline words the values of the messages the host acts on, keyed
// by their names (host/types.h's msg::); any other message shows its values
// as a list.
struct Wording {
  std::string_view name;
  std::string (*words)(const json& values);
};
constexpr auto wordings = std::to_array<Wording>({
    {msg::skill,
     [](const json& v) {
       return fmt::format(": offset ({}, {}), scale {}", value_at(v, 0), value_at(v, 1), value_at(v, 2));
     }},
    {msg::zhendong, [](const json& v) { return fmt::format(": strength {}", value_at(v, 0)); }},
    {msg::effect,
     [](const json& v) {
       return fmt::format(": {} at ({}, {}), scale {}, mirror {}, colour ({}, {}, {})", value_at(v, 3), value_at(v, 0),
                          value_at(v, 1), value_at(v, 2), value_at(v, 4), value_at(v, 5), value_at(v, 6),
                          value_at(v, 7));
     }},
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
    auto first_from = [&](std::size_t index) {
      return std::partition_point(trace.begin(), trace.end(),
                                  [&](const TimelineRecords::Entry& e) { return e.index < index; });
    };
    std::vector<std::optional<std::string>> folded(records.size());  // the args of each step's own call
    std::vector<bool> skip(trace.size());  // by place in `trace`
    for (std::size_t i : order) {
      const std::string own = own_callback(battle_.plan().steps[i]);
      for (auto e = first_from(records[i].trace_begin); e != trace.end() && e->index < records[i].trace_end; ++e) {
        const auto* cb = std::get_if<TimelineRecords::Callback>(&e->body);
        if (cb != nullptr && taken_.name(cb->cb) == own) {
          folded[i] = taken_.args(*cb);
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
    // "{:>width}  {:<9}" by hand: the one format every row shares.
    const fmt::format_int time(t);
    for (std::size_t n = time.size(); n < width_; ++n) buffer_.push_back(' ');
    buffer_.append(time.data(), time.data() + time.size());
    buffer_.append(std::string_view("  "));
    buffer_.append(tag);
    for (std::size_t n = tag.size(); n < tag_width; ++n) buffer_.push_back(' ');
    fmt::format_to(std::back_inserter(buffer_), form, std::forward<A>(args)...);
    buffer_.push_back('\n');
    if (buffer_.size() >= block) flush();
  }

  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  static std::string own_callback(const BattleStep& s) {
    switch (s.kind) {
      case BattleStep::Kind::actor:
        return s.call.name;
      case BattleStep::Kind::skill:
        return "obj_launch";
      case BattleStep::Kind::effect:
      case BattleStep::Kind::stage:
        return "obj_creat";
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
    roots_.emplace(host_.stage_root().index, "stage");
    for (int f = 0; f < battle_.fighter_count(); ++f) {
      roots_.emplace(host_.fighter_root(f).index, fmt::format("{} root", battle_.fighter_name(f)));
    }
    for (const ref::InstanceRecord& r : host_.instances()) {
      if (r.id != 0 && r.root) roots_.emplace(r.root.index, fmt::format("{} root", label(r.id)));
    }
  }

  std::string place(std::uint32_t index) const {
    if (const auto it = roots_.find(index); it != roots_.end()) return it->second;
    return fmt::format("obj{}", index);
  }

  std::string object(std::uint32_t index) const {
    const ref::ObjectInfo info = host_.info(ObjId{index, 1});
    std::string out = fmt::format("obj{} {}", index, info.kind);
    for (std::size_t i = 0; i < info.content.size(); ++i) {
      out += i == 0 ? " \"" : "+\"";
      out += info.content[i];
      out += '"';
    }
    if (!info.name.empty()) {
      out += " named \"";
      out += info.name;
      out += '"';
    }
    return out;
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
      case BattleStep::Kind::skill:
        text = fmt::format("{} obj_launch({}), cast by {}", s.key, args, s.fighter);
        break;
      case BattleStep::Kind::effect:
      case BattleStep::Kind::stage:
        text = fmt::format("{} obj_creat({})", s.key, args);
        break;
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
    row(e.t, "call", "{} {}({})", label(r.inst), cb, taken_.args(r));
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Delivered& r) {
    const std::int64_t t = e.t;
    const ref::MessageRecord& m = host_.messages()[r.msg - 1];
    json v = json::array();
    for (const MsgValue& x : m.values) v.push_back(x.is_number() ? json(x.number()) : json(x.text()));
    std::string text = fmt::format("{} {}", label(m.sender), m.callback);
    const auto w = std::find_if(wordings.begin(), wordings.end(), [&](const Wording& w) { return m.name == w.name; });
    if (w != wordings.end()) {
      text += w->words(v);
    } else if (!v.empty()) {
      text += fmt::format(": ({})", list_text(v));
    }
    row(t, m.name, "{}", text);
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Attached& r) {
    const std::int64_t t = e.t;
    row(t, "attach", "{} on {}, layer {}", object(r.obj), place(r.parent), r.layer);
  }
  void event(const TimelineRecords::Entry& e, const TimelineRecords::Removed& r) {
    const std::string_view reason = taken_.name(r.why);
    std::string_view why = reason;
    for (const auto& [given, words] : removal_words) {
      if (given == reason) why = words;
    }
    row(e.t, "remove", "{}: {}", object(r.obj), why);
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
  fmt::memory_buffer buffer_;
  std::vector<std::string> labels_;  // by instance id
  std::size_t width_ = min_time_width;
  std::unordered_map<std::uint32_t, std::string> roots_;  // object index -> how the timeline names it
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
  std::visit(
      [&](const auto& body) {
        using B = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<B, ref::rec::Callback>) {
          entries_.push_back(
              Entry{index, record.t, Callback{body.inst, static_cast<std::uint32_t>(args_.size()), name_number(body.cb)}});
          args_.push_back(list_text(ref::args_json(log, body.args)));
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
