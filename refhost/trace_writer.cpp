// The one writer of the trace: each record as one compact JSON document, the
// form docs/trace.md describes field by field.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battlefx/refhost/ref_host.h"
#include "battlefx/refhost/trace.h"

namespace bfx::ref {

using nlohmann::json;
using nlohmann::ordered_json;

// The characters go to the end of the shared text store and the argument keeps their offset and
// length, so the offset has to be read before the append.
void TraceLog::put(std::string_view v) {
  args_.push_back(Arg{Arg::Kind::text, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(v.size()), 0});
  text_.append(v);
}

// A list is stored flat: a head with the number of elements, then each element as an argument of
// its own. Two texts take three entries, an empty list only its head. args_json relies on this
// order to rebuild the nesting.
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

// Rebuilds nested lists from the flat entries in one pass. The count of a covers entries, list
// heads and their elements alike: a list head of 2, the reals 1.5 and 2.5 and object 3 are four
// entries and give [[1.5,2.5],"obj3"].
json args_json(const TraceLog& log, Args a) {
  json out = json::array();
  // The pointers lead into the arrays of enclosing lists. They stay valid because an outer array
  // gets no further element until the list opened inside it is full and popped.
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
        // The number is kept as a double; without the cast JSON would show 3 as 3.0.
        item = static_cast<std::int64_t>(v.number);
        break;
      case Arg::Kind::real:
        item = v.number;
        break;
      case Arg::Kind::text:
        item = std::string(log.text(v));
        break;
      case Arg::Kind::obj:
        item = fmt::format("obj{}", v.a);
        break;
      case Arg::Kind::track:
        item = fmt::format("track{}", v.a);
        break;
      case Arg::Kind::list:
        item = json::array();
        break;
    }
    json& into = open.empty() ? out : *open.back();
    into.push_back(std::move(item));
    // A nested list counts as one element of its parent as soon as its head is placed, so a parent
    // can be closed here just before its last child is opened below.
    if (!open.empty() && --left.back() == 0) {
      open.pop_back();
      left.pop_back();
    }
    // An empty list is not opened: its count would start at 0, wrap on the next decrement, and the
    // list would swallow the arguments after it.
    if (v.kind == Arg::Kind::list && v.a > 0) {
      open.push_back(&into.back());
      left.push_back(v.a);
    }
  }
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

// The visitor for a record's body, with one overload for each alternative; std::visit does not
// compile if one is missing. ordered_json keeps the keys in the order they are written here.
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
    // Optional fields are left out rather than written as null, and come after the fixed ones.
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
                        {"args", args_json(host.trace_log(), r.args)}};
  }
  ordered_json operator()(const rec::HostCall& r) const {
    const TraceLog& log = host.trace_log();
    ordered_json line{{"type", "call"},
                      {"t", t},
                      {"key", key(r.inst)},
                      {"inst", r.inst},
                      {"cb", std::string(r.cb)},
                      {"fn", std::string(name_of(r.fn))},
                      {"args", args_json(log, r.args)}};
    // args_json always returns an array, so [0] takes the single result out of it. A list result
    // has several entries but is still one element there. A call without a result has no "ret",
    // while a result that is a none handle gives null.
    if (r.ret.count > 0) line["ret"] = args_json(log, r.ret)[0];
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
    // Message ids count from 1, so message 1 lies at index 0; an id of 0 must not get here.
    const MessageRecord& m = host.messages()[r.msg - 1];
    return ordered_json{{"type", "deliver"},  {"t", t},           {"msg", m.id},
                        {"name", m.name.str()},     {"values", values_json(m.values)},
                        {"from", m.sender_key.str()}, {"inst", m.sender}};
  }
  ordered_json operator()(const rec::Removed& r) const {
    return ordered_json{{"type", "remove"}, {"t", t}, {"obj", obj_text(r.obj)}, {"why", std::string(r.why)}};
  }
  ordered_json operator()(const rec::Finished& r) const {
    return ordered_json{{"type", "finish"}, {"t", t}, {"obj", obj_text(r.obj)}, {"show", obj_text(r.show)}};
  }
  ordered_json operator()(const rec::Diagnosed& r) const {
    // The record holds only an index, so the host's diagnostics must keep their places until the
    // record is written.
    const Diagnostic& d = host.diagnostics()[r.index];
    return ordered_json{{"type", "diag"}, {"t", t},           {"key", d.key}, {"inst", d.inst},
                        {"cb", d.callback}, {"fn", d.call}, {"text", d.text}};
  }
};

}  // namespace

nlohmann::ordered_json to_json(const RefHost& host, const Record& record) {
  return std::visit(Writer{host, record.t}, record.body);
}

// dump() without an indent puts the document on one line, with line breaks inside texts escaped.
std::string render(const RefHost& host, const Record& record) { return to_json(host, record).dump(); }

}  // namespace bfx::ref
