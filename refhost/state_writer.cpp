// The state document (docs/scenario.md): everything the host observes at one
// moment, written from what the host shows (ref_host_view.cpp) in the shapes
// the trace shares with it (json_shapes.h).
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battlefx/refhost/ref_host.h"
#include "refhost/json_shapes.h"

namespace bfx::ref {

namespace {

using nlohmann::ordered_json;

template <class T>
ordered_json or_null(bool none, const T& value) {
  return none ? ordered_json(nullptr) : ordered_json(value);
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

ordered_json object_json(const RefHost& host, ObjId id, std::int64_t draw, bool& unbounded) {
  const ObjectInfo inf = host.info(id);
  const ParamValues params = host.params(id);
  ordered_json j;
  j["id"] = id.index;
  j["kind"] = inf.kind;
  j["content"] = inf.content;
  if (!inf.content.empty()) j["loaded"] = inf.loaded;
  j["name"] = inf.name;
  j["parent"] = or_null(!inf.parent, inf.parent.index);
  j["role"] = or_null(inf.role.empty(), inf.role);
  j["created"] = id.index;
  j["created_at"] = inf.created_at;
  j["creator"] = inf.creator == 0 ? ordered_json("host") : ordered_json(host.instance(inf.creator).key);
  j["attached_at"] = or_null(inf.attached_at < 0, inf.attached_at);
  j["layer"] = params[Param::layer];
  j["removed_at"] = or_null(inf.removed_at < 0, inf.removed_at);
  j["present"] = host.present(id);
  j["shown"] = host.shown(id);
  if (inf.kind == name_of(ObjKind::partical)) j["emitting"] = host.emitting(id);
  ordered_json p;
  for (Param k : all_params) p[std::string(name_of(k))] = params[k];
  j["params"] = std::move(p);
  j["size"] = {host.width(id), host.height(id)};
  Box b = host.box(id);
  unbounded = !bounded(b);
  j["box"] = {b.left, b.top, b.right, b.bottom};
  j["mirrored"] = host.drawn_mirrored(id);
  j["draw"] = or_null(draw < 0, draw);
  if (!inf.blend_src.empty()) j["blend"] = {inf.blend_src, inf.blend_dst};
  return j;
}

}  // namespace

ordered_json RefHost::state_json() const {
  const RefHost& host = *this;
  ordered_json doc;
  doc["t"] = host.now();
  doc["screen"] = {host.config().screen_w, host.config().screen_h};
  const std::vector<ObjId> objects = host.objects();
  std::vector<std::int64_t> place(objects.size(), -1);
  {
    std::int64_t n = 0;
    for (ObjId id : host.draw_order()) place[id.index] = n++;
  }
  ordered_json objs = ordered_json::array();
  std::vector<std::uint32_t> unbounded;  // objects whose box lies beyond the range of a double
  for (ObjId id : objects) {
    bool beyond = false;
    objs.push_back(object_json(host, id, place[id.index], beyond));
    if (beyond) unbounded.push_back(id.index);
  }
  doc["objects"] = std::move(objs);
  ordered_json msgs = ordered_json::array();
  for (const MessageRecord& m : host.messages()) {
    msgs.push_back(ordered_json{{"id", m.id},
                                {"name", m.name.str()},
                                {"from", m.sender_key.str()},
                                {"inst", m.sender},
                                {"cb", m.callback.str()},
                                {"posted_at", m.posted_at},
                                {"due", m.due},
                                {"delivered_at", or_null(m.delivered_at < 0, m.delivered_at)},
                                {"order", or_null(m.order < 0, m.order)},
                                {"values", shape::values(m.values)}});
  }
  doc["messages"] = std::move(msgs);
  ordered_json scripts = ordered_json::array();
  for (std::size_t i = 1; i < host.instances().size(); ++i) {
    const InstanceRecord& r = host.instances()[i];
    scripts.push_back(ordered_json{{"inst", r.id},
                                   {"key", r.key},
                                   {"kind", shape::kind(r)},
                                   {"started_at", r.started_at},
                                   {"by_msg", or_null(r.started_by == 0, r.started_by)},
                                   {"root", or_null(!r.root, r.root.index)},
                                   {"args", r.args}});
  }
  doc["scripts"] = std::move(scripts);
  ordered_json shake_list = ordered_json::array();
  for (const ShakeRecord& s : host.shakes()) {
    shake_list.push_back(ordered_json{{"t", s.t}, {"strength", s.strength}, {"from", host.instance(s.from).key}});
  }
  doc["shakes"] = std::move(shake_list);
  ordered_json diags = ordered_json::array();
  for (const Diagnostic& d : host.diagnostics()) {
    ordered_json j;
    shape::diagnostic(j, d);
    diags.push_back(std::move(j));
  }
  for (std::uint32_t i : unbounded) {
    ordered_json j;
    shape::diagnostic(j, Diagnostic{host.now(), "", 0, "", "state_json",
                                    fmt::format("obj{}: its drawn box lies beyond the range of a double; "
                                                "given as the whole range",
                                                i)});
    diags.push_back(std::move(j));
  }
  doc["diagnostics"] = std::move(diags);
  return doc;
}

}  // namespace bfx::ref
