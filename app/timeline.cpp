#include "app/timeline.h"

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace bfx::app {

namespace {

using nlohmann::json;
using ref::Battle;
using ref::BattleStep;

std::string value_text(const json& v) {
  if (v.is_number()) return fmt::format("{}", v.get<double>());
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

std::string number_list(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += fmt::format("{}{}", out.empty() ? "" : ", ", v);
  return out;
}

class Writer {
 public:
  Writer(std::ostream& out, const Battle& battle) : out_(out), battle_(battle), host_(battle.host()) {}

  void write(const std::vector<TimelineRecords::Entry>& trace) {
    const auto& records = battle_.steps();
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
    std::vector<json> folded(records.size());  // the args of each step's own call
    std::set<std::size_t> skip;
    for (std::size_t i : order) {
      const std::string own = own_callback(battle_.plan().steps[i]);
      for (auto e = first_from(records[i].trace_begin); e != trace.end() && e->index < records[i].trace_end; ++e) {
        const auto* cb = std::get_if<ref::rec::Callback>(&e->record.body);
        if (cb != nullptr && cb->cb == own) {
          folded[i] = e->args;
          skip.insert(e->index);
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
      if (skip.contains(trace[k].index)) continue;
      const TimelineRecords::Entry& e = trace[k];
      std::visit([&](const auto& body) { event(e, body); }, e.record.body);
    }
    const bool waiting = battle_.awaiting();
    row(host_.now(), "done",
        waiting ? fmt::format("stopped with {} awaited \"end\"(s) open", host_.open_actions())
                : std::string(host_.quiet() ? "every awaited \"end\" came; nothing is left to run"
                                            : "every awaited \"end\" came; looping tracks run on"));
  }

 private:
  void row(std::int64_t t, std::string_view tag, const std::string& text) {
    out_ << fmt::format("{:>7}  {:<9}{}\n", t, tag, text);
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

  std::string label(InstanceId inst) const {
    if (inst == 0 || inst >= host_.instances().size()) return "host";
    const ref::InstanceRecord& r = host_.instance(inst);
    if (r.kind == ScriptKind::actor && r.fighter >= 0 && r.fighter < battle_.fighter_count()) {
      return battle_.fighter_name(r.fighter);
    }
    return fmt::format("{}#{}", r.key, inst);
  }

  std::string place(std::uint32_t index) const {
    if (index == host_.stage_root().index) return "stage";
    for (int f = 0; f < battle_.fighter_count(); ++f) {
      if (host_.fighter_root(f).index == index) return fmt::format("{} root", battle_.fighter_name(f));
    }
    for (const ref::InstanceRecord& r : host_.instances()) {
      if (r.id != 0 && r.root && r.root.index == index) return fmt::format("{} root", label(r.id));
    }
    return fmt::format("obj{}", index);
  }

  std::string object(std::uint32_t index) const {
    const ref::ObjectInfo info = host_.info(ObjId{index, 1});
    std::string out = fmt::format("obj{} {}", index, info.kind);
    std::string content;
    for (const std::string& key : info.content) content += fmt::format("{}\"{}\"", content.empty() ? "" : "+", key);
    if (!content.empty()) out += " " + content;
    if (!info.name.empty()) out += fmt::format(" named \"{}\"", info.name);
    return out;
  }

  // `call`: the arguments of the step's own callback; null when it was not
  // called.
  void step_line(std::size_t i, const json& call) {
    const BattleStep& s = battle_.plan().steps[i];
    const ref::StepRecord& r = battle_.steps()[i];
    const std::string args = call.is_null() ? number_list(s.args) : list_text(call);
    std::string text;
    switch (s.kind) {
      case BattleStep::Kind::actor: {
        std::string given = s.call.text.empty() ? std::string() : fmt::format("\"{}\"", s.call.text);
        if (!s.call.args.empty()) given += fmt::format("{}{}", given.empty() ? "" : ", ", number_list(s.call.args));
        text = fmt::format("{} {}({})", s.fighter, s.call.name, call.is_null() ? given : args);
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
    if (call.is_null()) text += "  (not called)";
    row(r.at, fmt::format("step {}", i + 1), text);
  }

  void event(const TimelineRecords::Entry& e, const ref::rec::ScriptStart& r) {
    const std::int64_t t = e.record.t;
    const InstanceId inst = r.inst;
    const ref::InstanceRecord& i = host_.instance(inst);
    std::string text = i.kind == ScriptKind::actor
                           ? fmt::format("{}: {}#{} (actor)", label(inst), i.key, inst)
                           : fmt::format("{} ({})", label(inst), ref::shown_kind(i.kind, i.stage));
    if (i.started_by != 0) {
      const ref::MessageRecord& m = host_.messages()[i.started_by - 1];
      text += fmt::format(" on \"{}\" from {}", m.name, label(m.sender));
    }
    row(t, "start", text);
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Callback& r) {
    if (r.cb == "obj_preload" || r.cb == "obj_init") return;
    row(e.record.t, "call", fmt::format("{} {}({})", label(r.inst), r.cb, list_text(e.args)));
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Delivered& r) {
    const std::int64_t t = e.record.t;
    const ref::MessageRecord& m = host_.messages()[r.msg - 1];
    json v = json::array();
    for (const MsgValue& x : m.values) v.push_back(x.is_number() ? json(x.number()) : json(x.text()));
    std::string text = fmt::format("{} {}", label(m.sender), m.callback);
    auto at = [&](std::size_t i) { return i < v.size() ? value_text(v[i]) : std::string("?"); };
    if (m.name == "skill") {
      text += fmt::format(": offset ({}, {}), scale {}", at(0), at(1), at(2));
    } else if (m.name == "zhendong") {
      text += fmt::format(": strength {}", at(0));
    } else if (m.name == "effect") {
      text += fmt::format(": {} at ({}, {}), scale {}, mirror {}, colour ({}, {}, {})", at(3), at(0), at(1), at(2),
                          at(4), at(5), at(6), at(7));
    } else if (!v.empty()) {
      text += fmt::format(": ({})", list_text(v));
    }
    row(t, m.name, text);
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Attached& r) {
    const std::int64_t t = e.record.t;
    row(t, "attach", fmt::format("{} on {}, layer {}", object(r.obj), place(r.parent), r.layer));
  }
  void event(const TimelineRecords::Entry& e, const ref::rec::Finished& r) {
    const std::int64_t t = e.record.t;
    row(t, "finish", fmt::format("obj{} has played; obj{} is shown again", r.obj, r.show));
  }
  // Host calls, track starts, removals and diagnostics are not on the
  // timeline (the diagnostics follow it).
  template <class Other>
  void event(const TimelineRecords::Entry&, const Other&) {}

  std::ostream& out_;
  const Battle& battle_;
  const ref::RefHost& host_;
};

}  // namespace

void TimelineRecords::take(const ref::TraceLog& log, std::size_t index, const ref::Record& record) {
  std::visit(
      [&](const auto& body) {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, ref::rec::Callback>) {
          entries_.push_back(Entry{index, record, ref::args_json(log, body.args)});
        } else if constexpr (std::is_same_v<Body, ref::rec::ScriptStart> || std::is_same_v<Body, ref::rec::Delivered> ||
                             std::is_same_v<Body, ref::rec::Attached> || std::is_same_v<Body, ref::rec::Finished>) {
          entries_.push_back(Entry{index, record, {}});
        }
      },
      record.body);
}

void write_timeline(std::ostream& out, const ref::Battle& battle, const TimelineRecords* taken) {
  if (taken != nullptr) {
    Writer(out, battle).write(taken->entries());
    return;
  }
  TimelineRecords kept;
  const ref::TraceLog& log = battle.host().trace_log();
  for (std::size_t i = log.dropped(); i < log.size(); ++i) kept.take(log, i, log.at(i));
  Writer(out, battle).write(kept.entries());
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
  for (const ref::Diagnostic& d : diags) {
    std::string who = "host";
    if (d.inst != 0 && d.inst < host.instances().size()) {
      const ref::InstanceRecord& r = host.instance(d.inst);
      who = r.kind == ScriptKind::actor && r.fighter >= 0 && r.fighter < battle.fighter_count()
                ? fmt::format("{} ({}#{})", battle.fighter_name(r.fighter), r.key, d.inst)
                : fmt::format("{}#{}", r.key, d.inst);
    }
    if (!d.callback.empty()) who += " " + d.callback;
    out << fmt::format("{:>7}  {}: {}: {}\n", d.t, who, d.call, d.text);
  }
  for (const std::string& n : notes) out << fmt::format("{:>7}  battle: {}\n", "", n);
}

}  // namespace bfx::app
