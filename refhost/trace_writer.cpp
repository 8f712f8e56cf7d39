// The one writer of the trace: each record as one compact JSON document, the
// form docs/trace.md describes field by field.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battlefx/refhost/ref_host.h"
#include "battlefx/refhost/trace.h"
#include "refhost/json_shapes.h"

namespace bfx::ref {

using nlohmann::json;
using nlohmann::ordered_json;

void TraceLog::put(std::string_view v) {
  args_.push_back(Arg{Arg::Kind::text, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(v.size()), 0});
  text_.append(v);
}

void TraceLog::put(std::span<const std::string_view> v) {
  args_.push_back(Arg{Arg::Kind::list, static_cast<std::uint32_t>(v.size()), 0, 0});
  for (std::string_view x : v) put(x);
}

void TraceLog::put(std::span<const double> v) {
  args_.push_back(Arg{Arg::Kind::list, static_cast<std::uint32_t>(v.size()), 0, 0});
  for (double x : v) put(x);
}

void TraceLog::put(std::span<const MsgValue> v) {
  args_.push_back(Arg{Arg::Kind::list, static_cast<std::uint32_t>(v.size()), 0, 0});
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
      case Arg::Kind::none:
        item = nullptr;
        break;
      case Arg::Kind::whole:
        item = static_cast<std::int64_t>(v.number);
        break;
      case Arg::Kind::real:
        item = v.number;
        break;
      case Arg::Kind::text:
        item = std::string(log.text(v));
        break;
      case Arg::Kind::obj:
        item = shape::obj(v.a);
        break;
      case Arg::Kind::track:
        item = shape::track(v.a);
        break;
      case Arg::Kind::list:
        item = json::array();
        break;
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

struct Writer {
  const RecordView& view;
  Time t;

  const InstanceRecord& instance(InstanceId inst) const { return view.instances.at(inst); }

  ordered_json operator()(const rec::ScriptStart& r) const {
    const InstanceRecord& i = instance(r.inst);
    ordered_json line{{"type", "script_start"},
                      {"t", t},
                      {"key", i.key},
                      {"inst", i.id},
                      {"kind", shape::kind(i)},
                      {"root", i.root ? json(shape::obj(i.root.index)) : json(nullptr)}};
    if (i.started_by != 0) line["by_msg"] = i.started_by;
    if (!i.args.empty()) line["args"] = i.args;
    return line;
  }
  ordered_json operator()(const rec::Callback& r) const {
    return ordered_json{{"type", "callback"},
                        {"t", t},
                        {"key", instance(r.inst).key},
                        {"inst", r.inst},
                        {"cb", std::string(r.cb)},
                        {"args", args_json(view.log, r.args)}};
  }
  ordered_json operator()(const rec::HostCall& r) const {
    ordered_json line{{"type", "call"},
                      {"t", t},
                      {"key", instance(r.inst).key},
                      {"inst", r.inst},
                      {"cb", std::string(r.cb)},
                      {"fn", std::string(name_of(r.fn))},
                      {"args", args_json(view.log, r.args)}};
    if (r.ret.count > 0) line["ret"] = args_json(view.log, r.ret)[0];
    return line;
  }
  ordered_json operator()(const rec::Attached& r) const {
    return ordered_json{{"type", "attach"},
                        {"t", t},
                        {"obj", shape::obj(r.obj)},
                        {"parent", shape::obj(r.parent)},
                        {"layer", r.layer}};
  }
  ordered_json operator()(const rec::TrackStarted& r) const {
    return ordered_json{{"type", "track_start"}, {"t", t}, {"track", shape::track(r.track)}, {"obj", shape::obj(r.obj)}};
  }
  ordered_json operator()(const rec::Delivered& r) const {
    const MessageRecord& m = view.messages.at(r.msg - 1);
    return ordered_json{{"type", "deliver"},  {"t", t},           {"msg", m.id},
                        {"name", m.name.str()},     {"values", shape::values(m.values)},
                        {"from", m.sender_key.str()}, {"inst", m.sender}};
  }
  ordered_json operator()(const rec::Removed& r) const {
    return ordered_json{{"type", "remove"}, {"t", t}, {"obj", shape::obj(r.obj)}, {"why", std::string(r.why)}};
  }
  ordered_json operator()(const rec::Finished& r) const {
    return ordered_json{{"type", "finish"}, {"t", t}, {"obj", shape::obj(r.obj)}, {"show", shape::obj(r.show)}};
  }
  ordered_json operator()(const rec::Diagnosed& r) const {
    ordered_json line{{"type", "diag"}};
    shape::diagnostic(line, view.diagnostics.at(r.index));
    return line;
  }
};

}  // namespace

nlohmann::ordered_json to_json(const RecordView& view, const Record& record) {
  return std::visit(Writer{view, record.t}, record.body);
}

std::string render(const RecordView& view, const Record& record) { return to_json(view, record).dump(); }

}  // namespace bfx::ref
