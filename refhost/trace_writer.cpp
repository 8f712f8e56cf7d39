// The one writer of the trace: each record as one compact JSON document, the
// form docs/trace.md describes field by field.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "refhost/ref_host.h"
#include "refhost/trace.h"

namespace bfx::ref {

using nlohmann::json;
using nlohmann::ordered_json;

Args TraceLog::store_list(std::vector<Arg> values) {
  const Args out{static_cast<std::uint32_t>(args_.size()), static_cast<std::uint32_t>(values.size())};
  for (Arg& v : values) args_.push_back(std::move(v));
  return out;
}

namespace {

json obj_text(std::uint32_t index) { return fmt::format("obj{}", index); }

json values_json(const std::vector<MsgValue>& values) {
  json out = json::array();
  for (const MsgValue& v : values) {
    if (v.is_number()) {
      out.push_back(v.number());
    } else {
      out.push_back(v.text());
    }
  }
  return out;
}

struct ArgJson {
  json operator()(std::monostate) const { return nullptr; }
  json operator()(int v) const { return v; }
  json operator()(double v) const { return v; }
  json operator()(const std::string& v) const { return v; }
  json operator()(ObjRef r) const { return obj_text(r.index); }
  json operator()(TrackRef r) const { return fmt::format("track{}", r.index); }
  json operator()(const std::vector<std::string>& v) const { return v; }
  json operator()(const std::vector<double>& v) const {
    json out = json::array();
    for (double x : v) out.push_back(x);
    return out;
  }
  json operator()(const std::vector<MsgValue>& v) const { return values_json(v); }
};

json args_json(const TraceLog& log, Args a, std::uint32_t count) {
  json out = json::array();
  for (std::uint32_t i = 0; i < count; ++i) out.push_back(std::visit(ArgJson{}, log.arg(a, i)));
  return out;
}

struct Writer {
  const RefHost& host;
  Time t;

  const std::string& key(InstanceId inst) const { return host.instance(inst).key; }

  ordered_json operator()(const rec::ScriptStart& r) const {
    const InstanceRecord& i = host.instance(r.inst);
    ordered_json line{{"type", "script_start"},
                      {"t", t},
                      {"key", i.key},
                      {"inst", i.id},
                      {"kind", i.stage ? std::string("stage") : std::string(name_of(i.kind))},
                      {"root", i.root ? json(obj_text(i.root.index)) : json(nullptr)}};
    if (i.started_by != 0) line["by_msg"] = i.started_by;
    if (!i.args.empty()) line["args"] = i.args;
    return line;
  }
  ordered_json operator()(const rec::Callback& r) const {
    return ordered_json{{"type", "callback"},
                        {"t", t},
                        {"key", key(r.inst)},
                        {"inst", r.inst},
                        {"cb", std::string(r.cb)},
                        {"args", args_json(host.trace_log(), r.args, r.args.count)}};
  }
  ordered_json operator()(const rec::HostCall& r) const {
    const TraceLog& log = host.trace_log();
    ordered_json line{{"type", "call"},
                      {"t", t},
                      {"key", key(r.inst)},
                      {"inst", r.inst},
                      {"cb", std::string(r.cb)},
                      {"fn", std::string(name_of(r.fn))},
                      {"args", args_json(log, r.args, r.args.count)}};
    if (r.ret.count > 0) line["ret"] = std::visit(ArgJson{}, log.arg(r.ret, 0));
    return line;
  }
  ordered_json operator()(const rec::Attached& r) const {
    return ordered_json{
        {"type", "attach"}, {"t", t}, {"obj", obj_text(r.obj)}, {"parent", obj_text(r.parent)}, {"layer", r.layer}};
  }
  ordered_json operator()(const rec::TrackStarted& r) const {
    return ordered_json{
        {"type", "track_start"}, {"t", t}, {"track", fmt::format("track{}", r.track)}, {"obj", obj_text(r.obj)}};
  }
  ordered_json operator()(const rec::Delivered& r) const {
    const MessageRecord& m = host.messages()[r.msg - 1];
    return ordered_json{{"type", "deliver"},  {"t", t},           {"msg", m.id},
                        {"name", m.name},     {"values", values_json(m.values)},
                        {"from", m.sender_key}, {"inst", m.sender}};
  }
  ordered_json operator()(const rec::Removed& r) const {
    return ordered_json{{"type", "remove"}, {"t", t}, {"obj", obj_text(r.obj)}, {"why", std::string(r.why)}};
  }
  ordered_json operator()(const rec::Finished& r) const {
    return ordered_json{{"type", "finish"}, {"t", t}, {"obj", obj_text(r.obj)}, {"show", obj_text(r.show)}};
  }
  ordered_json operator()(const rec::Diagnosed& r) const {
    const Diagnostic& d = host.diagnostics()[r.index];
    return ordered_json{{"type", "diag"}, {"t", t},           {"key", d.key}, {"inst", d.inst},
                        {"cb", d.callback}, {"fn", d.call}, {"text", d.text}};
  }
};

}  // namespace

std::string render(const RefHost& host, const Record& record) {
  return std::visit(Writer{host, record.t}, record.body).dump();
}

}  // namespace bfx::ref
