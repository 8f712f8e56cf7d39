// The state document (docs/scenario.md): everything the host observes at one
// moment, written from what the host shows (ref_host_view.cpp), read through
// a const view (state_writer.h), in the shapes the trace shares with it
// (json_shapes.h).
#include "refhost/state_writer.h"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "refhost/json_shapes.h"

namespace bfx::ref {

namespace {

// A time, an index or a count that may be none (below 0, or 0 for a message
// id): null then.
template <class T>
JsonOut& maybe(JsonOut& out, std::string_view name, bool none, T value) {
  out.key(name);
  return none ? out.null() : out.value(value);
}

// A box with a side beyond the range of a double is given as the whole range,
// so that the document holds the numbers it promises; the state's
// diagnostics then name the object.
bool bounded(Box& b) {
  if (std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom)) return true;
  constexpr double big = std::numeric_limits<double>::max();
  b = Box{-big, -big, big, big};
  return false;
}

// One object; false when its box was not bounded.
bool write_object(JsonOut& out, const StateView& view, ObjId id, std::int64_t draw) {
  const ObjectState state = view.objects.state_of(id);
  const ObjectInfo& inf = state.info;
  const ParamValues& params = state.params;
  out.begin_object().field("id", id.index).field("kind", inf.kind).key("content");
  out.array(std::span<const std::string>(inf.content));
  if (!inf.content.empty()) out.field("loaded", inf.loaded);
  out.field("name", inf.name);
  maybe(out, "parent", !inf.parent, inf.parent.index);
  maybe(out, "role", inf.role.empty(), std::string_view(inf.role));
  out.field("created", id.index).field("created_at", inf.created_at);
  out.field("creator", inf.creator == 0 ? std::string_view("host") : std::string_view(view.instances[inf.creator].key));
  maybe(out, "attached_at", inf.attached_at < 0, inf.attached_at);
  out.field("layer", params[Param::layer]);
  maybe(out, "removed_at", inf.removed_at < 0, inf.removed_at);
  out.field("present", state.present).field("shown", state.shown);
  if (inf.kind == name_of(ObjKind::partical)) out.field("emitting", state.emitting);
  out.key("params").begin_object();
  for (Param k : all_params) out.field(name_of(k), params[k]);
  out.end_object();
  out.key("size").begin_array().value(state.width).value(state.height).end_array();
  Box b = state.box;
  const bool within = bounded(b);
  out.key("box").begin_array().value(b.left).value(b.top).value(b.right).value(b.bottom).end_array();
  out.field("mirrored", state.mirrored);
  maybe(out, "draw", draw < 0, draw);
  if (!inf.blend_src.empty()) out.key("blend").begin_array().value(inf.blend_src).value(inf.blend_dst).end_array();
  out.end_object();
  return within;
}

void write_message(JsonOut& out, const MessageRecord& m) {
  out.begin_object().field("id", m.id).field("name", m.name.view()).field("from", m.sender_key.view());
  out.field("inst", m.sender).field("cb", m.callback.view()).field("posted_at", m.posted_at).field("due", m.due);
  maybe(out, "delivered_at", m.delivered_at < 0, m.delivered_at);
  maybe(out, "order", m.order < 0, m.order);
  shape::values(out.key("values"), m.values);
  out.end_object();
}

void write_script(JsonOut& out, const InstanceRecord& r) {
  out.begin_object().field("inst", r.id).field("key", r.key).field("kind", shown_kind(r.kind, r.stage));
  out.field("started_at", r.started_at);
  maybe(out, "by_msg", r.started_by == 0, r.started_by);
  maybe(out, "root", !r.root, r.root.index);
  out.key("args").array(std::span<const double>(r.args));
  out.end_object();
}

void write_document(JsonOut& out, const StateView& view) {
  out.begin_object().field("t", view.t);
  out.key("screen").begin_array().value(view.screen_w).value(view.screen_h).end_array();
  // Besides one object's part, what the document holds while it is made:
  // 8 bytes an object for its handle, 4 for its place in the draw order.
  const std::vector<ObjId> objects = view.objects.made();
  constexpr std::uint32_t not_drawn = static_cast<std::uint32_t>(-1);
  std::vector<std::uint32_t> place(objects.size(), not_drawn);
  {
    std::uint32_t n = 0;
    for (ObjId id : view.objects.drawn()) place[id.index] = n++;
  }
  std::vector<std::uint32_t> unbounded;  // objects whose box lies beyond the range of a double
  out.key("objects").begin_array();
  for (ObjId id : objects) {
    const std::int64_t draw = place[id.index] == not_drawn ? -1 : std::int64_t{place[id.index]};
    if (!write_object(out, view, id, draw)) unbounded.push_back(id.index);
  }
  out.end_array();
  out.key("messages").begin_array();
  for (const MessageRecord& m : view.messages) write_message(out, m);
  out.end_array();
  out.key("scripts").begin_array();
  for (std::size_t i = 1; i < view.instances.size(); ++i) write_script(out, view.instances[i]);
  out.end_array();
  out.key("shakes").begin_array();
  for (const ShakeRecord& s : view.shakes) {
    out.begin_object().field("t", s.t).field("strength", s.strength).field("from", view.instances[s.from].key);
    out.end_object();
  }
  out.end_array();
  out.key("diagnostics").begin_array();
  for (const Diagnostic& d : view.diagnostics) {
    out.begin_object();
    shape::diagnostic(out, d);
    out.end_object();
  }
  for (std::uint32_t i : unbounded) {
    out.begin_object();
    shape::diagnostic(out, Diagnostic{view.t, "", 0, "", "state_json",
                                      fmt::format("obj{}: its drawn box lies beyond the range of a double; "
                                                  "given as the whole range",
                                                  i)});
    out.end_object();
  }
  out.end_array();
  out.end_object();
}

}  // namespace

void write_state_document(std::ostream& stream, const StateView& view) {
  JsonOut out(stream);
  write_document(out, view);
}

nlohmann::ordered_json state_document(const StateView& view) {
  std::string text;
  {
    JsonOut out(text);
    write_document(out, view);
  }
  return nlohmann::ordered_json::parse(text);
}

}  // namespace bfx::ref
