#include "battlefx/refhost/ref_host.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace bfx::ref {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Host-made roots hang on the stage root: fighters on layer 2, skill and
// effect roots on layer 3.
constexpr int actor_root_layer = 2;
constexpr int instance_root_layer = 3;
// A script that starts scripts within its own call (delay -1) may nest this
// deep before the host refuses.
constexpr std::size_t max_nesting = 32;

bool finite(double v) { return std::isfinite(v); }

int signed_side(int side) { return side < 0 ? -1 : 1; }
int bool_side(int side) { return side < 0 ? 1 : 0; }

// A JSON list of the values given, in order.
template <class... A>
json arr(A&&... values) {
  json out = json::array();
  (out.push_back(json(std::forward<A>(values))), ...);
  return out;
}

bool whole_number(double v) { return std::floor(v) == v; }

json values_json(std::span<const MsgValue> values) {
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

json names_json(std::span<const std::string_view> names) {
  json out = json::array();
  for (auto n : names) out.push_back(std::string(n));
  return out;
}

json doubles_json(std::span<const double> values) {
  json out = json::array();
  for (double v : values) out.push_back(v);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, instances, callbacks

RefHost::RefHost(const Registry& registry, Catalogue catalogue, HostConfig config)
    : registry_(registry),
      catalogue_(std::move(catalogue)),
      config_(std::move(config)),
      random_(config_.seed, config_.scripted_random) {
  instances_.push_back(InstanceRecord{});  // instance 0: the host itself
  const ObjId stage = new_object(Kind::root, 0);
  Object& root = objects_[stage.index];
  root.role = "stage";
  root.attached_at = 0;
}

RefHost::~RefHost() = default;

const RefHost::Frame& RefHost::frame() const {
  static const Frame host_frame{};
  return frames_.empty() ? host_frame : frames_.back();
}

InstanceRecord* RefHost::record_of(InstanceId inst) {
  return inst < instances_.size() && inst != 0 ? &instances_[inst] : nullptr;
}

const InstanceRecord& RefHost::instance(InstanceId id) const {
  if (id >= instances_.size()) throw std::out_of_range("no such instance");
  return instances_[id];
}

InstanceId RefHost::new_instance(InstanceRecord record) {
  record.id = static_cast<InstanceId>(instances_.size());
  record.started_at = now_;
  record.started_by = std::exchange(starting_msg_, 0);
  instances_.push_back(std::move(record));
  const InstanceRecord& r = instances_.back();
  if (config_.trace) {
    ordered_json line{{"type", "script_start"},     {"t", now_},
                      {"key", r.key},               {"inst", r.id},
                      {"kind", r.stage ? "stage" : std::string(name_of(r.kind))}, {"root", obj_ref(r.root)}};
    if (r.started_by != 0) line["by_msg"] = r.started_by;
    if (!r.args.empty()) line["args"] = r.args;
    trace_line(std::move(line));
  }
  return r.id;
}

template <class F>
void RefHost::invoke(InstanceId inst, std::string_view callback, const json& args, F&& body) {
  if (config_.trace) {
    trace_line(ordered_json{{"type", "callback"},
                            {"t", now_},
                            {"key", instances_[inst].key},
                            {"inst", inst},
                            {"cb", std::string(callback)},
                            {"args", args}});
  }
  if (frames_.size() >= max_nesting) {
    diag(callback.data(), "scripts started within their own calls nest too deep; not called");
    return;
  }
  frames_.push_back(Frame{inst, callback});
  try {
    body(UserData{this, inst});
  } catch (const std::exception& e) {
    diag(callback.data(), fmt::format("the callback threw: {}", e.what()));
  } catch (...) {
    diag(callback.data(), "the callback threw");
  }
  frames_.pop_back();
}

void RefHost::open_action(InstanceId inst, std::string_view callback) {
  actions_.push_back(ActionRecord{inst, std::string(callback), now_, -1});
}

int RefHost::hero_of(InstanceId inst, const char* fn) {
  const InstanceRecord* r = record_of(inst);
  if (r != nullptr) {
    if (r->kind == ScriptKind::actor) return r->fighter;
    if (r->kind == ScriptKind::skill && r->caster >= 0) return r->caster;
  }
  diag(fn, "this instance has no hero");
  return -1;
}

int RefHost::add_fighter(const FighterSetup& setup) {
  const ScriptEntry* entry = registry_.find(setup.actor_key);
  const int index = static_cast<int>(fighters_.size());
  Fighter f;
  f.setup = setup;
  f.root = new_object(Kind::root, 0);
  Object& root = objects_[f.root.index];
  root.role = index == 0 ? "caster" : index == 1 ? "target" : fmt::format("fighter{}", index);
  root.params[static_cast<std::size_t>(Param::posx)] = setup.x;
  root.params[static_cast<std::size_t>(Param::posy)] = setup.y;
  attach_now(f.root, stage_root(), actor_root_layer, ++seq_);
  fighters_.push_back(std::move(f));
  if (entry == nullptr || entry->kind != ScriptKind::actor) {
    diag("add_fighter", fmt::format("\"{}\" names no actor script", setup.actor_key));
    return index;
  }
  InstanceRecord r;
  r.key = setup.actor_key;
  r.kind = ScriptKind::actor;
  r.root = fighters_.back().root;
  r.fighter = index;
  const InstanceId inst = new_instance(std::move(r));
  fighters_[static_cast<std::size_t>(index)].inst = inst;
  const ActorScript& script = *entry->actor;
  if (script.obj_preload) invoke(inst, "obj_preload", json::array(), script.obj_preload);
  if (script.obj_init && setup.init) invoke(inst, "obj_init", json::array(), script.obj_init);
  const ObjId actor_root = fighters_[static_cast<std::size_t>(index)].root;
  set_params(actor_root, setup.root_params, "add_fighter");
  set_params(fighter_body(index), setup.body_params, "add_fighter");
  for (const SetupObject& o : setup.objects) {
    const ObjId obj = new_object(o.kind, 0);
    const std::size_t n = o.content.size();
    const bool fits = o.kind == Kind::changeimage ? n == 2 : o.kind == Kind::smart_obj ? n <= 1 : n == 1;
    if (o.kind == Kind::root || !fits) {
      diag("add_fighter", fmt::format("a \"{}\" object given {} content keys; left empty", name_of(o.kind), o.content.size()));
    } else {
      load_content(obj.index, o.content, {}, -1, index, "add_fighter");
    }
    objects_[obj.index].name = o.name;
    attach_now(obj, actor_root, o.layer, ++seq_);
  }
  return index;
}

void RefHost::set_params(ObjId target, const ParamList& params, const char* fn) {
  for (const auto& [name, value] : params) {
    const auto p = param_from_name(name);
    if (!p || !finite(value) || !target) {
      diag(fn, fmt::format("cannot set \"{}\" = {}", name, value));
      continue;
    }
    store_param(target.index, *p, value);
  }
}

void RefHost::set_stage_params(const ParamList& params) { set_params(stage_root(), params, "set_stage_params"); }

bool RefHost::call_actor(int fighter, const ActorCall& call) {
  if (fighter < 0 || fighter >= fighter_count()) {
    diag("call_actor", fmt::format("no fighter {}", fighter));
    return false;
  }
  if (fighters_[static_cast<std::size_t>(fighter)].inst == 0) {
    diag("call_actor", fmt::format("fighter {} has no actor script (\"{}\"); {} not called", fighter,
                                   fighters_[static_cast<std::size_t>(fighter)].setup.actor_key, call.name));
    return false;
  }
  Fighter& f = fighters_[static_cast<std::size_t>(fighter)];
  const InstanceId inst = f.inst;
  const ActorScript& s = *registry_.find(f.setup.actor_key)->actor;
  const std::vector<double>& a = call.args;
  auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : 0.0; };
  auto as_int = [&](std::size_t i) { return static_cast<int>(std::lround(arg(i))); };
  json args = a;
  const std::string& n = call.name;
  auto run = [&](auto fn, auto&& body, bool timed) {
    if (fn == nullptr) return;  // a callback the script leaves out does nothing
    if (timed) open_action(inst, n);
    invoke(inst, n, args, body);
  };
  if (n == "obj_preload") {
    run(s.obj_preload, s.obj_preload, false);
  } else if (n == "obj_init") {
    run(s.obj_init, s.obj_init, false);
  } else if (n == "obj_idle") {
    run(s.obj_idle, s.obj_idle, false);
  } else if (n == "obj_dodge") {
    run(s.obj_dodge, s.obj_dodge, false);
  } else if (n == "obj_enter") {
    run(s.obj_enter, [&](UserData ud) { s.obj_enter(ud, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)); }, true);
  } else if (n == "obj_move") {
    run(s.obj_move, [&](UserData ud) { s.obj_move(ud, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)); }, true);
  } else if (n == "obj_aoe_out") {
    run(s.obj_aoe_out, [&](UserData ud) { s.obj_aoe_out(ud, arg(0), arg(1), arg(2)); }, true);
  } else if (n == "obj_dead") {
    run(s.obj_dead, [&](UserData ud) { s.obj_dead(ud, arg(0), arg(1), arg(2)); }, true);
  } else if (n == "obj_attack") {
    run(s.obj_attack, [&](UserData ud) { s.obj_attack(ud, arg(0), arg(1), arg(2), arg(3), arg(4)); }, true);
  } else if (n == "obj_attack_win") {
    run(s.obj_attack_win, [&](UserData ud) {
      s.obj_attack_win(ud, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6));
    }, true);
  } else if (n == "obj_attack_lost") {
    run(s.obj_attack_lost, [&](UserData ud) {
      s.obj_attack_lost(ud, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6));
    }, true);
  } else if (n == "obj_attack_lost_to_near") {
    run(s.obj_attack_lost_to_near, [&](UserData ud) {
      s.obj_attack_lost_to_near(ud, arg(0), arg(1), arg(2), arg(3), arg(4));
    }, true);
  } else if (n == "obj_skill") {
    f.current_skill = as_int(0);
    run(s.obj_skill, [&](UserData ud) { s.obj_skill(ud, as_int(0), arg(1), arg(2), arg(3)); }, true);
  } else if (n == "obj_new_skill") {
    f.current_skill = as_int(0);
    args = json::array({call.text});
    for (double v : a) args.push_back(v);
    run(s.obj_new_skill, [&](UserData ud) {
      s.obj_new_skill(ud, call.text, as_int(0), arg(1), arg(2), arg(3));
    }, true);
  } else if (n == "obj_hurt") {
    run(s.obj_hurt, [&](UserData ud) { s.obj_hurt(ud, as_int(0), arg(1), arg(2), arg(3)); }, true);
  } else {
    diag("call_actor", fmt::format("\"{}\" is no actor callback", n));
    return false;
  }
  return true;
}

InstanceId RefHost::start_skill(std::string_view key, int caster, int target, int skillid,
                                double src_x, double src_y, double dst_x, double dst_y,
                                double scale) {
  const ScriptEntry* entry = registry_.find(key);
  if (entry == nullptr || entry->kind != ScriptKind::skill) {
    diag("start_skill", fmt::format("\"{}\" names no skill script; nothing starts", key));
    return 0;
  }
  auto fighter_or_none = [&](int f, const char* role) {
    if (f == -1 || (f >= 0 && f < fighter_count())) return f;
    diag("start_skill", fmt::format("no fighter {} to be the {}; the skill has none", f, role));
    return -1;
  };
  caster = fighter_or_none(caster, "caster");
  target = fighter_or_none(target, "target");
  InstanceRecord r;
  r.key = std::string(key);
  r.kind = ScriptKind::skill;
  r.root = new_object(Kind::root, 0);
  objects_[r.root.index].role = "skill";
  attach_now(r.root, stage_root(), instance_root_layer, ++seq_);
  r.caster = caster;
  r.target = target;
  r.skillid = skillid;
  r.args = {src_x, src_y, dst_x, dst_y, scale};
  const InstanceId inst = new_instance(std::move(r));
  const SkillScript& s = *entry->skill;
  open_action(inst, "obj_launch");
  if (s.obj_preload) invoke(inst, "obj_preload", json::array(), s.obj_preload);
  if (s.obj_init) invoke(inst, "obj_init", json::array(), s.obj_init);
  if (s.obj_launch) {
    invoke(inst, "obj_launch", arr(src_x, src_y, dst_x, dst_y, scale),
           [&](UserData ud) { s.obj_launch(ud, src_x, src_y, dst_x, dst_y, scale); });
  }
  return inst;
}

InstanceId RefHost::start_effect(std::string_view raw_key, double x, double y, double scale,
                                 double mirror, double r, double g, double b) {
  const std::string key = Registry::normalise(raw_key);
  const ScriptEntry* entry = registry_.find(key);
  if (entry == nullptr || entry->kind != ScriptKind::effect) {
    diag("start_effect", fmt::format("\"{}\" names no effect script; nothing starts", raw_key));
    return 0;
  }
  InstanceRecord rec;
  rec.key = key;
  rec.kind = ScriptKind::effect;
  rec.root = new_object(Kind::root, 0);
  objects_[rec.root.index].role = "effect";
  attach_now(rec.root, stage_root(), instance_root_layer, ++seq_);
  const double time = 0;  // the host passes 0 for the effect's time; no script reads it
  rec.args = {x, y, scale, time, mirror, r, g, b};
  const InstanceId inst = new_instance(std::move(rec));
  const EffectScript& s = *entry->effect;
  if (s.obj_preload) invoke(inst, "obj_preload", json::array(), s.obj_preload);
  if (s.obj_init) invoke(inst, "obj_init", json::array(), s.obj_init);
  if (s.obj_creat) {
    invoke(inst, "obj_creat", arr(x, y, scale, time, mirror, r, g, b),
           [&](UserData ud) { s.obj_creat(ud, x, y, scale, time, mirror, r, g, b); });
  }
  return inst;
}

InstanceId RefHost::start_stage(std::string_view key) { return stage_script(key, std::nullopt); }

InstanceId RefHost::start_stage(std::string_view key, const std::array<double, 8>& values) {
  return stage_script(key, values);
}

InstanceId RefHost::stage_script(std::string_view key, const std::optional<std::array<double, 8>>& given) {
  // The host's own values, written as the whole numbers they are.
  static constexpr std::array<double, 8> own{0, 0, 1, 0, 0, 1, 1, 1};
  const std::array<double, 8>& v = given ? *given : own;
  const ScriptEntry* entry = registry_.find(key);
  if (entry == nullptr || entry->kind != ScriptKind::effect) {
    diag("start_stage", fmt::format("\"{}\" names no stage script; nothing starts", key));
    return 0;
  }
  InstanceRecord rec;
  rec.key = std::string(key);
  rec.kind = ScriptKind::effect;
  rec.stage = true;
  rec.args.assign(v.begin(), v.end());
  const InstanceId inst = new_instance(std::move(rec));
  const EffectScript& s = *entry->effect;
  if (s.obj_preload) invoke(inst, "obj_preload", json::array(), s.obj_preload);
  if (s.obj_init) invoke(inst, "obj_init", json::array(), s.obj_init);
  if (s.obj_creat) {
    json args = json::array();
    for (double x : v) args.push_back(given ? json(x) : json(static_cast<int>(x)));
    invoke(inst, "obj_creat", args, [&](UserData ud) { s.obj_creat(ud, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); });
  }
  return inst;
}

// ---------------------------------------------------------------------------
// Objects

ObjId RefHost::new_object(Kind kind, InstanceId creator) {
  Object obj;
  obj.kind = kind;
  obj.created_at = now_;
  obj.creator = creator;
  objects_.push_back(std::move(obj));
  return ObjId{static_cast<std::uint32_t>(objects_.size() - 1), 1};
}

ObjId RefHost::handle(std::uint32_t index) const {
  return ObjId{index, objects_[index].generation};
}

RefHost::Object* RefHost::live(ObjId id, const char* fn) {
  if (!id) {
    diag(fn, "no object (a null handle)");
    return nullptr;
  }
  if (id.index >= objects_.size()) {
    diag(fn, fmt::format("unknown object handle {}", id.index));
    return nullptr;
  }
  Object& obj = objects_[id.index];
  if (obj.generation != id.generation) {
    diag(fn, fmt::format("stale object handle obj{} (the object has left the scene)", id.index));
    return nullptr;
  }
  return &obj;
}

const RefHost::Object* RefHost::any(ObjId id) const {
  if (!id || id.index >= objects_.size()) return nullptr;
  return &objects_[id.index];
}

void RefHost::store_param(std::uint32_t index, Param p, double value) {
  Object& obj = objects_[index];
  double& slot = obj.params[static_cast<std::size_t>(p)];
  if (slot == value) return;
  slot = value;
  if (p == Param::life) update_deadline(index);
}

void RefHost::update_deadline(std::uint32_t index) {
  Object& obj = objects_[index];
  if (obj.attached_at < 0 || obj.removed_at >= 0) return;
  Time deadline = never;
  const double life = obj.params[static_cast<std::size_t>(Param::life)];
  if (life >= 0) deadline = obj.attached_at + static_cast<Time>(std::ceil(life));
  if (obj.content.leaves && obj.content.plays >= 0) {
    deadline = std::min(deadline, obj.attached_at + obj.content.plays * obj.content.play_ms);
  }
  if (deadline != never) deadline = std::max(deadline, now_);
  if (deadline == obj.deadline) return;
  obj.deadline = deadline;
  if (deadline != never) {
    Event ev;
    ev.t = deadline;
    ev.kind = EventKind::remove;
    ev.a = handle(index);
    schedule(ev);
  }
}

void RefHost::attach_now(ObjId child, ObjId parent, int layer, std::uint64_t seq) {
  Object& c = objects_[child.index];
  c.parent = parent.index;
  objects_[parent.index].children.push_back(child.index);
  c.attached_at = now_;
  c.attach_seq = seq;
  c.params[static_cast<std::size_t>(Param::layer)] = layer;
  if (config_.trace) {
    trace_line(ordered_json{{"type", "attach"},
                            {"t", now_},
                            {"obj", fmt::format("obj{}", child.index)},
                            {"parent", fmt::format("obj{}", parent.index)},
                            {"layer", layer}});
  }
  update_deadline(child.index);
}

void RefHost::remove(std::uint32_t index, std::string_view why) {
  Object& obj = objects_[index];
  if (obj.removed_at >= 0) return;
  obj.removed_at = now_;
  obj.removed_why = std::string(why);
  ++obj.generation;
  if (config_.trace) {
    trace_line(ordered_json{{"type", "remove"}, {"t", now_}, {"obj", fmt::format("obj{}", index)},
                            {"why", obj.removed_why}});
  }
  const std::vector<std::uint32_t> kids = obj.children;
  for (std::uint32_t k : kids) remove(k, "parent");
  // A finished animation with a finish binding shows its body again.
  Object& o = objects_[index];
  if (why == "plays" && o.finish_show) {
    const ObjId body = o.finish_show;
    if (body.index < objects_.size() && objects_[body.index].generation == body.generation) {
      store_param(body.index, Param::visible, 1);
      if (config_.trace) {
        trace_line(ordered_json{{"type", "finish"},
                                {"t", now_},
                                {"obj", fmt::format("obj{}", index)},
                                {"show", fmt::format("obj{}", body.index)}});
      }
    }
  }
}

bool RefHost::load_check(Object& obj, Kind expected, const char* fn) {
  if (obj.kind != expected) {
    diag(fn, fmt::format("a loader for \"{}\" objects used on a \"{}\" object; ignored",
                         name_of(expected), name_of(obj.kind)));
    return false;
  }
  if (obj.content.loaded || !obj.content.keys.empty()) {
    diag(fn, "the object was loaded before; its content is replaced");
  }
  obj.content = Content{};
  return true;
}

std::uint32_t RefHost::clone_tree(std::uint32_t source, bool top, InstanceId creator) {
  const ObjId copy = new_object(objects_[source].kind, creator);
  {
    const Object& src = objects_[source];
    Object& dst = objects_[copy.index];
    dst.content = src.content;
    // Like its tracks, an animation's departure after its plays is not
    // copied: a clone stays until its own life or its parent's ends.
    dst.content.leaves = false;
    dst.params = src.params;
    dst.blend_src = src.blend_src;
    dst.blend_dst = src.blend_dst;
    if (!top) dst.name = src.name;
  }
  const std::vector<std::uint32_t> kids = objects_[source].children;
  for (std::uint32_t k : kids) {
    if (objects_[k].removed_at >= 0) continue;
    const std::uint32_t kc = clone_tree(k, false, creator);
    const int layer = static_cast<int>(objects_[k].params[static_cast<std::size_t>(Param::layer)]);
    const double kept_layer = objects_[k].params[static_cast<std::size_t>(Param::layer)];
    attach_now(handle(kc), copy, layer, ++seq_);
    objects_[kc].params[static_cast<std::size_t>(Param::layer)] = kept_layer;
  }
  return copy.index;
}

// ---------------------------------------------------------------------------
// Roots, sides, hero data

ObjId RefHost::stage_root() const { return ObjId{0, objects_[0].generation}; }

ObjId RefHost::fighter_root(int fighter) const {
  if (fighter < 0 || fighter >= fighter_count()) return {};
  return fighters_[static_cast<std::size_t>(fighter)].root;
}

ObjId RefHost::fighter_body(int fighter) const {
  const ObjId root = fighter_root(fighter);
  if (!root) return {};
  for (std::uint32_t k : objects_[root.index].children) {
    if (objects_[k].removed_at < 0 && objects_[k].name == "body") return handle(k);
  }
  return {};
}

InstanceId RefHost::fighter_instance(int fighter) const {
  if (fighter < 0 || fighter >= fighter_count()) return 0;
  return fighters_[static_cast<std::size_t>(fighter)].inst;
}

Point RefHost::launch_point(int fighter, double offset_x, double offset_y) const {
  const ObjId root = fighter_root(fighter);
  if (!root) return {};
  const double D = signed_side(fighters_[static_cast<std::size_t>(fighter)].setup.side);
  return {param(root, "posx") + D * offset_x, param(root, "posy") + offset_y};
}

Point RefHost::hurt_point(int fighter) const {
  const ObjId root = fighter_root(fighter);
  if (!root) return {};
  return {param(root, "posx"), param(root, "posy") - height(fighter_body(fighter)) / 2};
}

Time RefHost::next_event() const { return queue_.empty() ? -1 : queue_.top().t; }

const FighterSetup& RefHost::fighter_setup(int fighter) const {
  return fighters_.at(static_cast<std::size_t>(fighter)).setup;
}

ObjId RefHost::my_root(InstanceId inst) {
  hold_records();
  const InstanceRecord* r = record_of(inst);
  ObjId out;
  if (r != nullptr && r->kind == ScriptKind::actor) {
    out = r->root;
  } else {
    diag("api_my_root", "only an actor instance has an actor root");
  }
  if (config_.trace) trace_call("api_my_root", json::array(), obj_ref(out));
  return out;
}

ObjId RefHost::my_skill_root(InstanceId inst) {
  hold_records();
  const InstanceRecord* r = record_of(inst);
  ObjId out;
  if (r != nullptr && r->kind == ScriptKind::skill) {
    out = r->root;
  } else {
    diag("api_my_skill_root", "only a skill instance has a skill root");
  }
  if (config_.trace) trace_call("api_my_skill_root", json::array(), obj_ref(out));
  return out;
}

ObjId RefHost::my_effect_root(InstanceId inst) {
  hold_records();
  const InstanceRecord* r = record_of(inst);
  ObjId out;
  if (r != nullptr && r->kind == ScriptKind::effect && !r->stage) {
    out = r->root;
  } else {
    diag("api_my_effect_root", "only an effect instance has an effect root");
  }
  if (config_.trace) trace_call("api_my_effect_root", json::array(), obj_ref(out));
  return out;
}

ObjId RefHost::mgr_root(InstanceId) {
  const ObjId out = stage_root();
  if (config_.trace) trace_call("api_mgr_root", json::array(), obj_ref(out));
  return out;
}

ObjId RefHost::my_skill_launch_hero_root(InstanceId inst) {
  hold_records();
  const InstanceRecord* r = record_of(inst);
  ObjId out;
  if (r != nullptr && r->kind == ScriptKind::skill) {
    out = fighter_root(r->caster);
  } else {
    diag("api_my_skill_launch_hero_root", "only a skill instance has hero roots");
  }
  if (config_.trace) trace_call("api_my_skill_launch_hero_root", json::array(), obj_ref(out));
  return out;
}

ObjId RefHost::my_skill_positive_hero_root(InstanceId inst) {
  hold_records();
  const InstanceRecord* r = record_of(inst);
  ObjId out;
  if (r != nullptr && r->kind == ScriptKind::skill) {
    out = fighter_root(r->target);
  } else {
    diag("api_my_skill_positive_hero_root", "only a skill instance has hero roots");
  }
  if (config_.trace) trace_call("api_my_skill_positive_hero_root", json::array(), obj_ref(out));
  return out;
}

int RefHost::side_query(InstanceId inst, const char* fn, bool as_bool) {
  hold_records();
  const int h = hero_of(inst, fn);
  const int side = h < 0 ? 1 : fighters_[static_cast<std::size_t>(h)].setup.side;
  const int out = as_bool ? bool_side(side) : signed_side(side);
  if (config_.trace) trace_call(fn, json::array(), out);
  return out;
}

int RefHost::scene_hero_launch_get_side(InstanceId inst) {
  return side_query(inst, "api_scene_hero_launch_get_side", false);
}

int RefHost::scene_hero_launch_get_bool_side(InstanceId inst) {
  return side_query(inst, "api_scene_hero_launch_get_bool_side", true);
}

int RefHost::hero_get_side(InstanceId inst) { return side_query(inst, "api_hero_get_side", false); }

int RefHost::hero_get_bool_side(InstanceId inst) { return side_query(inst, "api_hero_get_bool_side", true); }

// The figure of a fighter facing -x is drawn mirrored.
int RefHost::scene_hero_get_mirror(InstanceId inst) {
  return side_query(inst, "api_scene_hero_get_mirror", true);
}

const SkillData* RefHost::skill_data(InstanceId inst, int skillid, const char* fn) {
  const int h = hero_of(inst, fn);
  if (h < 0) return nullptr;
  const auto& skills = fighters_[static_cast<std::size_t>(h)].setup.skills;
  const auto it = skills.find(skillid);
  if (it == skills.end()) {
    diag(fn, fmt::format("no skill data for skill {}", skillid));
    return nullptr;
  }
  return &it->second;
}

double RefHost::scene_hero_get_attack(InstanceId inst, int skillid, int axis) {
  hold_records();
  double out = 0;
  if (const SkillData* data = skill_data(inst, skillid, "api_scene_hero_get_attack")) {
    if (axis != 0 && axis != 1) {
      diag("api_scene_hero_get_attack", fmt::format("axis {} is neither 0 (x) nor 1 (y)", axis));
    } else {
      out = axis == 0 ? data->attack_x : data->attack_y;
    }
  }
  if (config_.trace) trace_call("api_scene_hero_get_attack", arr(skillid, axis), out);
  return out;
}

int RefHost::get_skill_data_launch_action(InstanceId inst, int skillid) {
  hold_records();
  const SkillData* data = skill_data(inst, skillid, "api_get_skill_data_launch_action");
  const int out = data != nullptr ? data->launch_action : 0;
  if (config_.trace) trace_call("api_get_skill_data_launch_action", arr(skillid), out);
  return out;
}

int RefHost::get_skill_data_bear_action(InstanceId inst, int skillid) {
  hold_records();
  const SkillData* data = skill_data(inst, skillid, "api_get_skill_data_bear_action");
  const int out = data != nullptr ? data->bear_action : 0;
  if (config_.trace) trace_call("api_get_skill_data_bear_action", arr(skillid), out);
  return out;
}

// ---------------------------------------------------------------------------
// Creation and loaders

ObjId RefHost::scene_obj_create(InstanceId inst, std::string_view kind) {
  hold_records();
  static constexpr std::pair<std::string_view, Kind> kinds[] = {
      {"image", Kind::image},         {"imageex", Kind::imageex},
      {"changeimage", Kind::changeimage}, {"image_direct", Kind::image_direct},
      {"animation", Kind::animation}, {"partical", Kind::partical},
      {"smart_obj", Kind::smart_obj}};
  ObjId out;
  for (const auto& [name, k] : kinds) {
    if (name == kind) out = new_object(k, inst);
  }
  if (!out) diag("api_scene_obj_create", fmt::format("unknown object kind \"{}\"", kind));
  if (config_.trace) trace_call("api_scene_obj_create", arr(std::string(kind)), obj_ref(out));
  return out;
}

// The one loader of every kind: the content named by `keys` from the
// catalogue (a "smart_obj" from fighter `hero`'s figure set: its default
// figure when no key is given, else that animation of the set).
void RefHost::load_content(std::uint32_t index, std::vector<std::string> keys, std::vector<double> extras,
                           int plays, int hero, const char* fn) {
  Content& c = objects_[index].content;
  const Kind kind = objects_[index].kind;
  c.extras = std::move(extras);
  auto take = [&c](const auto& info) {
    c.loaded = true;
    c.w = info.w;
    c.h = info.h;
  };
  auto take_animation = [&c](const AnimationInfo& info) {
    c.loaded = true;
    c.w = info.w;
    c.h = info.h;
    c.play_ms = info.play_ms;
    c.origin_x = info.origin_x;
    c.origin_y = info.origin_y;
  };
  auto timed = [&c, plays] {
    c.plays = plays < 0 ? -1 : plays;
    c.timed = true;
    c.leaves = true;
  };
  switch (kind) {
    case Kind::image:
    case Kind::imageex:
    case Kind::image_direct:
      c.keys = {keys.at(0)};
      if (const ImageInfo* info = catalogue_.image(c.keys[0])) {
        take(*info);
      } else {
        diag(fn, fmt::format("unknown image \"{}\"; nothing loaded", c.keys[0]));
      }
      break;
    case Kind::changeimage: {
      c.keys = {keys.at(0), keys.at(1)};
      const ImageInfo* one = catalogue_.image(c.keys[0]);
      const ImageInfo* two = catalogue_.image(c.keys[1]);
      if (one == nullptr) diag(fn, fmt::format("unknown image \"{}\"", c.keys[0]));
      if (two == nullptr) diag(fn, fmt::format("unknown image \"{}\"", c.keys[1]));
      if (one != nullptr) take(*one);  // a two-image object takes its first image's size
      break;
    }
    case Kind::animation:
      c.keys = {keys.at(0)};
      timed();
      if (const AnimationInfo* info = catalogue_.animation(c.keys[0])) {
        take_animation(*info);
      } else {
        diag(fn, fmt::format("unknown animation \"{}\"; nothing loaded", c.keys[0]));
      }
      break;
    case Kind::partical:
      c.keys = {keys.at(0)};
      if (catalogue_.particle(c.keys[0])) {
        c.loaded = true;
      } else {
        diag(fn, fmt::format("unknown particle file \"{}\"; nothing loaded", c.keys[0]));
      }
      break;
    case Kind::smart_obj: {
      const std::string& set_name = fighters_[static_cast<std::size_t>(hero)].setup.figure_set;
      const FigureSet* set = catalogue_.figure_set(set_name);
      if (keys.empty()) {
        c.keys = {set_name};
        c.figure_of = hero;
        if (set != nullptr) {
          take_animation(set->figure);
        } else {
          diag(fn, fmt::format("unknown figure set \"{}\"", set_name));
        }
        break;
      }
      c.keys = {fmt::format("{}:{}", set_name, keys[0])};
      timed();
      const auto it = set != nullptr ? set->animations.find(keys[0]) : decltype(set->animations.end()){};
      if (set != nullptr && it != set->animations.end()) {
        take_animation(it->second);
      } else {
        diag(fn, fmt::format("figure set \"{}\" has no animation \"{}\"; nothing loaded", set_name, keys[0]));
      }
      break;
    }
    case Kind::root:
      break;
  }
  if (c.timed) update_deadline(index);
}

void RefHost::scene_image_init(InstanceId, ObjId id, std::string_view image, double extra) {
  if (config_.trace) trace_call("api_scene_image_init", arr(obj_ref(id), std::string(image), extra));
  Object* obj = live(id, "api_scene_image_init");
  if (obj == nullptr || !load_check(*obj, Kind::image, "api_scene_image_init")) return;
  load_content(id.index, {std::string(image)}, {extra}, -1, -1, "api_scene_image_init");
}

void RefHost::scene_imageex_init(InstanceId, ObjId id, std::string_view image, double a, double b,
                                 double c) {
  if (config_.trace) trace_call("api_scene_imageex_init", arr(obj_ref(id), std::string(image), a, b, c));
  Object* obj = live(id, "api_scene_imageex_init");
  if (obj == nullptr || !load_check(*obj, Kind::imageex, "api_scene_imageex_init")) return;
  load_content(id.index, {std::string(image)}, {a, b, c}, -1, -1, "api_scene_imageex_init");
}

void RefHost::scene_change_image_init(InstanceId, ObjId id, std::string_view first, double a,
                                      std::string_view second, double b) {
  if (config_.trace) trace_call("api_scene_change_image_init",
             arr(obj_ref(id), std::string(first), a, std::string(second), b));
  Object* obj = live(id, "api_scene_change_image_init");
  if (obj == nullptr || !load_check(*obj, Kind::changeimage, "api_scene_change_image_init")) return;
  load_content(id.index, {std::string(first), std::string(second)}, {a, b}, -1, -1, "api_scene_change_image_init");
}

void RefHost::scene_image_direct_init(InstanceId, ObjId id, std::string_view image, double extra) {
  if (config_.trace) trace_call("api_scene_image_direct_init", arr(obj_ref(id), std::string(image), extra));
  Object* obj = live(id, "api_scene_image_direct_init");
  if (obj == nullptr || !load_check(*obj, Kind::image_direct, "api_scene_image_direct_init")) return;
  load_content(id.index, {std::string(image)}, {extra}, -1, -1, "api_scene_image_direct_init");
}

void RefHost::scene_animation_init(InstanceId, ObjId id, std::string_view animation, int plays,
                                   int flag) {
  if (config_.trace) trace_call("api_scene_animation_init", arr(obj_ref(id), std::string(animation), plays, flag));
  Object* obj = live(id, "api_scene_animation_init");
  if (obj == nullptr || !load_check(*obj, Kind::animation, "api_scene_animation_init")) return;
  load_content(id.index, {std::string(animation)}, {static_cast<double>(flag)}, plays, -1, "api_scene_animation_init");
}

void RefHost::scene_partical_init(InstanceId, ObjId id, std::string_view file) {
  if (config_.trace) trace_call("api_scene_partical_init", arr(obj_ref(id), std::string(file)));
  Object* obj = live(id, "api_scene_partical_init");
  if (obj == nullptr || !load_check(*obj, Kind::partical, "api_scene_partical_init")) return;
  load_content(id.index, {std::string(file)}, {}, -1, -1, "api_scene_partical_init");
}

void RefHost::scene_smart_obj_default_init(InstanceId inst, ObjId id) {
  if (config_.trace) trace_call("api_scene_smart_obj_default_init", arr(obj_ref(id)));
  Object* obj = live(id, "api_scene_smart_obj_default_init");
  if (obj == nullptr || !load_check(*obj, Kind::smart_obj, "api_scene_smart_obj_default_init")) return;
  const int h = hero_of(inst, "api_scene_smart_obj_default_init");
  if (h < 0) return;
  load_content(id.index, {}, {}, -1, h, "api_scene_smart_obj_default_init");
}

void RefHost::scene_smart_obj_init(InstanceId inst, ObjId id, std::string_view what,
                                   std::string_view animation, int plays, int flag) {
  if (config_.trace) trace_call("api_scene_smart_obj_init",
             arr(obj_ref(id), std::string(what), std::string(animation), plays, flag));
  Object* obj = live(id, "api_scene_smart_obj_init");
  if (obj == nullptr || !load_check(*obj, Kind::smart_obj, "api_scene_smart_obj_init")) return;
  if (what != "animation") {
    diag("api_scene_smart_obj_init", fmt::format("\"{}\" is not \"animation\"; nothing loaded", what));
    return;
  }
  const int h = hero_of(inst, "api_scene_smart_obj_init");
  if (h < 0) return;
  load_content(id.index, {std::string(animation)}, {static_cast<double>(flag)}, plays, h, "api_scene_smart_obj_init");
}

// ---------------------------------------------------------------------------
// Object access and the tree

void RefHost::scene_obj_set_param(InstanceId, ObjId id, std::string_view key, double value) {
  if (config_.trace) trace_call("api_scene_obj_set_param", arr(obj_ref(id), std::string(key), value));
  Object* obj = live(id, "api_scene_obj_set_param");
  if (obj == nullptr) return;
  const auto p = param_from_name(key);
  if (!p) {
    diag("api_scene_obj_set_param", fmt::format("unknown parameter \"{}\"; ignored", key));
    return;
  }
  if (!finite(value)) {
    diag("api_scene_obj_set_param", fmt::format("\"{}\" given {}; ignored", key, value));
    return;
  }
  store_param(id.index, *p, value);
}

double RefHost::scene_obj_get_width(InstanceId, ObjId id) {
  hold_records();
  const Object* obj = live(id, "api_scene_obj_get_width");
  const double out = obj != nullptr ? obj->content.w : 0.0;
  if (config_.trace) trace_call("api_scene_obj_get_width", arr(obj_ref(id)), out);
  return out;
}

double RefHost::scene_obj_get_height(InstanceId, ObjId id) {
  hold_records();
  const Object* obj = live(id, "api_scene_obj_get_height");
  const double out = obj != nullptr ? obj->content.h : 0.0;
  if (config_.trace) trace_call("api_scene_obj_get_height", arr(obj_ref(id)), out);
  return out;
}

void RefHost::scene_obj_set_name(InstanceId, ObjId id, std::string_view name) {
  if (config_.trace) trace_call("api_scene_obj_set_name", arr(obj_ref(id), std::string(name)));
  if (Object* obj = live(id, "api_scene_obj_set_name")) obj->name = std::string(name);
}

ObjId RefHost::scene_obj_find_child(InstanceId, ObjId parent, std::string_view name) {
  hold_records();
  ObjId out;
  if (const Object* obj = live(parent, "api_scene_obj_find_child")) {
    for (std::uint32_t k : obj->children) {
      if (objects_[k].removed_at < 0 && objects_[k].name == name) {
        out = handle(k);
        break;
      }
    }
  }
  if (config_.trace) trace_call("api_scene_obj_find_child", arr(obj_ref(parent), std::string(name)), obj_ref(out));
  return out;
}

ObjId RefHost::scene_obj_clone(InstanceId inst, ObjId id) {
  hold_records();
  ObjId out;
  if (live(id, "api_scene_obj_clone") != nullptr) out = handle(clone_tree(id.index, true, inst));
  if (config_.trace) trace_call("api_scene_obj_clone", arr(obj_ref(id)), obj_ref(out));
  return out;
}

void RefHost::scene_obj_set_blend(InstanceId, ObjId id, std::string_view src, std::string_view dst) {
  if (config_.trace) trace_call("api_scene_obj_set_blend", arr(obj_ref(id), std::string(src), std::string(dst)));
  if (Object* obj = live(id, "api_scene_obj_set_blend")) {
    obj->blend_src = std::string(src);
    obj->blend_dst = std::string(dst);
  }
}

void RefHost::obj_addto_obj(InstanceId inst, int delay, ObjId child, ObjId parent, int layer) {
  if (config_.trace) trace_call("api_obj_addto_obj", arr(delay, obj_ref(child), obj_ref(parent), layer));
  if (live(child, "api_obj_addto_obj") == nullptr || live(parent, "api_obj_addto_obj") == nullptr) return;
  if (child == parent) {
    diag("api_obj_addto_obj", "an object cannot be attached to itself; ignored");
    return;
  }
  if (delay < -1) diag("api_obj_addto_obj", fmt::format("delay {} is below -1; acting at once", delay));
  Event ev;
  ev.t = now_ + std::max(delay, 0);
  ev.kind = EventKind::attach;
  ev.a = child;
  ev.b = parent;
  ev.layer = layer;
  ev.inst = inst;
  if (delay < 0) {
    ev.seq = ++seq_;
    process(ev);
  } else {
    schedule(ev);
  }
}

// ---------------------------------------------------------------------------
// Tracks

RefHost::Track* RefHost::live_track(TrackId id, const char* fn) {
  if (!id || id.index >= tracks_.size() || tracks_[id.index].generation != id.generation) {
    diag(fn, "unknown track handle");
    return nullptr;
  }
  return &tracks_[id.index];
}

TrackId RefHost::auto_create(InstanceId inst, std::string_view kind) {
  hold_records();
  TrackId out;
  if (kind != "param") {
    diag("api_auto_create", fmt::format("unknown track kind \"{}\"", kind));
  } else {
    Track t;
    t.owner = inst;
    tracks_.push_back(std::move(t));
    out = TrackId{static_cast<std::uint32_t>(tracks_.size() - 1), 1};
  }
  if (config_.trace) trace_call("api_auto_create", arr(std::string(kind)), track_ref(out));
  return out;
}

void RefHost::auto_set_loop(InstanceId, TrackId id, int loop) {
  if (config_.trace) trace_call("api_auto_set_loop", arr(track_ref(id), loop));
  if (Track* t = live_track(id, "api_auto_set_loop")) t->keys.loop = loop != 0;
}

void RefHost::auto_param_begin(InstanceId, TrackId id, std::span<const std::string_view> names) {
  if (config_.trace) trace_call("api_auto_param_begin", arr(track_ref(id), names_json(names)));
  Track* t = live_track(id, "api_auto_param_begin");
  if (t == nullptr) return;
  if (t->begun) {
    diag("api_auto_param_begin", "the track has begun already; ignored");
    return;
  }
  if (names.empty()) {
    diag("api_auto_param_begin", "a track names one to four parameters; none given");
    return;
  }
  t->begun = true;
  // Names beyond the fourth are surplus arguments and ignored.
  t->name_count = static_cast<int>(std::min<std::size_t>(names.size(), max_track_params));
  for (int i = 0; i < t->name_count; ++i) {
    const auto p = param_from_name(names[static_cast<std::size_t>(i)]);
    if (!p) {
      diag("api_auto_param_begin",
           fmt::format("unknown parameter \"{}\"; the track leaves it out", names[static_cast<std::size_t>(i)]));
    }
    t->params[static_cast<std::size_t>(i)] = p;
  }
}

void RefHost::auto_param_add(InstanceId, TrackId id, double time, int mode,
                             std::span<const double> values) {
  if (config_.trace) trace_call("api_auto_param_add", arr(track_ref(id), time, mode, doubles_json(values)));
  Track* t = live_track(id, "api_auto_param_add");
  if (t == nullptr) return;
  if (!t->begun) {
    diag("api_auto_param_add", "a key added before api_auto_param_begin; ignored");
    return;
  }
  // Values beyond the named parameters are surplus and ignored unread.
  const std::size_t n = std::min<std::size_t>(values.size(), static_cast<std::size_t>(t->name_count));
  if (!finite(time) || std::any_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n),
                                   [](double v) { return !finite(v); })) {
    diag("api_auto_param_add", "a key with a value that is not a finite number; ignored");
    return;
  }
  TrackKey key;
  key.t = time;
  key.mode = mode;
  if (mode != 0 && mode != 1) {
    diag("api_auto_param_add", fmt::format("key mode {} is neither 0 nor 1; held as 0", mode));
    key.mode = 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    key.v[i] = values[i];
    key.has |= static_cast<std::uint8_t>(1u << i);
  }
  // Keys out of time order are sorted in (stably); keys added after the
  // track's end join it the same way and act from the next moment on.
  t->keys.insert(key);
}

void RefHost::auto_param_end(InstanceId, TrackId id) {
  if (config_.trace) trace_call("api_auto_param_end", arr(track_ref(id)));
  if (Track* t = live_track(id, "api_auto_param_end")) t->ended = true;
}

void RefHost::obj_bind_auto(InstanceId inst, int delay, ObjId obj, TrackId id) {
  if (config_.trace) trace_call("api_obj_bind_auto", arr(delay, obj_ref(obj), track_ref(id)));
  if (live(obj, "api_obj_bind_auto") == nullptr) return;
  Track* t = live_track(id, "api_obj_bind_auto");
  if (t == nullptr) return;
  if (!t->begun) {
    diag("api_obj_bind_auto", "a track bound before api_auto_param_begin; ignored");
    return;
  }
  if (delay < -1) diag("api_obj_bind_auto", fmt::format("delay {} is below -1; acting at once", delay));
  const Time due = now_ + std::max(delay, 0);
  // Binding one track again to one object at the same moment changes nothing.
  if (!bind_keys_.emplace(id.index, obj.index, due).second) return;
  Event ev;
  ev.t = due;
  ev.kind = EventKind::bind;
  ev.a = obj;
  ev.track = id.index;
  ev.inst = inst;
  if (delay < 0) {
    ev.seq = ++seq_;
    process(ev);
  } else {
    schedule(ev);
  }
}

// ---------------------------------------------------------------------------
// Messages, screen, chance, animation timing

void RefHost::post_msg(InstanceId inst, int delay, std::string_view name,
                       std::span<const MsgValue> values) {
  if (config_.trace) trace_call("api_post_msg", arr(delay, std::string(name), values_json(values)));
  if (delay < -1) diag("api_post_msg", fmt::format("delay {} is below -1; acting at once", delay));
  MessageRecord m;
  m.id = static_cast<std::uint32_t>(messages_.size() + 1);
  m.sender = inst;
  m.sender_key = instances_[inst].key;
  m.callback = std::string(frame().callback);
  m.name = std::string(name);
  m.values.assign(values.begin(), values.end());
  m.posted_at = now_;
  m.due = now_ + std::max(delay, 0);
  messages_.push_back(std::move(m));
  Event ev;
  ev.t = messages_.back().due;
  ev.kind = EventKind::deliver;
  ev.message = messages_.back().id;
  ev.inst = inst;
  if (delay < 0) {
    ev.seq = ++seq_;
    process(ev);
  } else {
    schedule(ev);
  }
}

double RefHost::get_scr_w(InstanceId) {
  if (config_.trace) trace_call("api_get_scr_w", json::array(), config_.screen_w);
  return config_.screen_w;
}

double RefHost::get_scr_h(InstanceId) {
  if (config_.trace) trace_call("api_get_scr_h", json::array(), config_.screen_h);
  return config_.screen_h;
}

int RefHost::get_random(InstanceId, int low, int high) {
  hold_records();
  const int given_low = low;  // recorded as given
  const int given_high = high;
  if (low > high) {
    diag("api_get_random", fmt::format("low {} above high {}; swapped", low, high));
    std::swap(low, high);
  }
  double scripted = 0;
  int out = 0;
  if (random_.scripted(scripted)) {
    out = static_cast<int>(std::lround(scripted));
  } else {
    out = static_cast<int>(random_.whole(low, high));
  }
  if (config_.trace) trace_call("api_get_random", arr(given_low, given_high), out);
  return out;
}

double RefHost::script_random(InstanceId, double low, double high) {
  hold_records();
  const double given_low = low;  // recorded as given
  const double given_high = high;
  double out = 0;
  if (!finite(low) || !finite(high)) {
    diag("script_random", "a bound that is not a finite number; 0 drawn");
  } else {
    if (low > high) std::swap(low, high);
    double scripted = 0;
    if (random_.scripted(scripted)) {
      out = scripted;
    } else if (whole_number(low) && whole_number(high)) {
      out = static_cast<double>(random_.whole(static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)));
    } else {
      out = random_.real(low, high);
    }
  }
  if (config_.trace) trace_call("script_random", arr(given_low, given_high), out);
  return out;
}

double RefHost::script_clock(InstanceId) {
  hold_records();
  const double out = static_cast<double>(config_.wall_clock);
  if (config_.trace) trace_call("script_clock", json::array(), out);
  return out;
}

void RefHost::script_randomseed(InstanceId, double seed) {
  hold_records();
  if (config_.trace) trace_call("script_randomseed", arr(seed));
  if (!finite(seed)) {
    diag("script_randomseed", "a seed that is not a finite number; ignored");
    return;
  }
  random_.reseed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
}

double RefHost::get_ani_time(InstanceId, ObjId id) {
  hold_records();
  double out = 0;
  if (const Object* obj = live(id, "api_get_ani_time")) {
    if (obj->kind != Kind::animation && obj->kind != Kind::smart_obj) {
      diag("api_get_ani_time", "the object is no animation");
    } else {
      out = static_cast<double>(obj->content.play_ms);
    }
  }
  if (config_.trace) trace_call("api_get_ani_time", arr(obj_ref(id)), out);
  return out;
}

void RefHost::bind_animation_finish(InstanceId, ObjId animation, ObjId body) {
  if (config_.trace) trace_call("api_bind_animation_finish", arr(obj_ref(animation), obj_ref(body)));
  Object* anim = live(animation, "api_bind_animation_finish");
  if (anim == nullptr || live(body, "api_bind_animation_finish") == nullptr) return;
  if (!anim->content.timed) {
    diag("api_bind_animation_finish", "the object is no animation; ignored");
    return;
  }
  anim->finish_show = body;
}

// ---------------------------------------------------------------------------
// The clock

void RefHost::schedule(Event ev) {
  ev.seq = ++seq_;
  queue_.push(ev);
}

void RefHost::apply_binding(Binding& b, Time t) {
  const Track& track = tracks_[b.track];
  if (track.keys.empty()) return;
  const Sample s = sample(track.keys, static_cast<double>(t - b.start), b.cursor);
  for (int i = 0; i < track.name_count; ++i) {
    if ((s.set & (1u << i)) == 0 || !track.params[static_cast<std::size_t>(i)]) continue;
    store_param(b.obj.index, *track.params[static_cast<std::size_t>(i)], s.v[static_cast<std::size_t>(i)]);
  }
}

// When a bind of a finite track reaches its last key.
Time RefHost::end_of(const Binding& b) const {
  return b.start + static_cast<Time>(std::ceil(tracks_[b.track].keys.last_time()));
}

void RefHost::apply_tracks(Time t) {
  if (t == applied_at_) return;
  applied_at_ = t;
  struct Finishing {
    Time end;
    std::uint64_t seq;
    std::size_t index;
  };
  std::vector<Finishing> finishing;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    const Track& track = tracks_[b.track];
    if (b.done) continue;
    if (objects_[b.obj.index].generation != b.obj.generation || track.keys.empty()) {
      b.done = true;
      continue;
    }
    if (!track.keys.loop) {
      const Time end = end_of(b);
      if (t >= end) finishing.push_back({end, b.seq, i});
    }
  }
  // Tracks that have reached their last key set their final values first,
  // in the order they ended; tracks still running are applied after them.
  std::sort(finishing.begin(), finishing.end(), [](const Finishing& x, const Finishing& y) {
    return x.end != y.end ? x.end < y.end : x.seq < y.seq;
  });
  for (const Finishing& f : finishing) {
    apply_binding(bindings_[f.index], t);
    bindings_[f.index].done = true;
  }
  for (Binding& b : bindings_) {
    if (!b.done) apply_binding(b, t);
  }
  std::erase_if(bindings_, [](const Binding& b) { return b.done; });
}

void RefHost::bind_now(std::uint32_t track, ObjId obj, std::uint64_t seq) {
  Binding b;
  b.track = track;
  b.obj = obj;
  b.start = now_;
  b.seq = seq;
  const Track& tr = tracks_[track];
  if (config_.trace) {
    trace_line(ordered_json{{"type", "track_start"},
                            {"t", now_},
                            {"track", fmt::format("track{}", track)},
                            {"obj", fmt::format("obj{}", obj.index)}});
  }
  if (tr.keys.empty()) return;
  apply_binding(b, now_);
  const bool over = !tr.keys.loop && tr.keys.last_time() <= 0;
  if (!over) {
    bindings_.push_back(b);
    return;
  }
  // A track that ends at its own bind never overrides a running one: the
  // tracks still running on the object show their values again.
  for (Binding& running : bindings_) {
    if (!running.done && running.obj == obj) apply_binding(running, now_);
  }
}

void RefHost::process(const Event& ev) {
  switch (ev.kind) {
    case EventKind::attach: {
      Object* child = any(ev.a) != nullptr && objects_[ev.a.index].generation == ev.a.generation
                          ? &objects_[ev.a.index]
                          : nullptr;
      const bool parent_ok =
          any(ev.b) != nullptr && objects_[ev.b.index].generation == ev.b.generation;
      // An attachment that falls due reports under the script that asked for
      // it; no callback is running then.
      auto refuse = [&](std::string text) { report(ev.inst, "", "api_obj_addto_obj", std::move(text)); };
      if (child == nullptr || !parent_ok) {
        refuse("the object or its parent left the scene before the attachment");
        return;
      }
      if (child->parent != none) {
        refuse(fmt::format("obj{} is attached already; ignored", ev.a.index));
        return;
      }
      for (std::uint32_t p = ev.b.index; p != none; p = objects_[p].parent) {
        if (p == ev.a.index) {
          refuse("attaching an object under itself; ignored");
          return;
        }
      }
      attach_now(ev.a, ev.b, ev.layer, ev.seq);
      return;
    }
    case EventKind::bind:
      if (objects_[ev.a.index].generation != ev.a.generation) {
        report(ev.inst, "", "api_obj_bind_auto", "the object left the scene before the bind");
        return;
      }
      bind_now(ev.track, ev.a, ev.seq);
      return;
    case EventKind::deliver:
      deliver(ev.message);
      return;
    case EventKind::remove: {
      Object& obj = objects_[ev.a.index];
      if (obj.generation != ev.a.generation || obj.deadline != ev.t) return;
      // The earlier of plays and life removes an animation; at a tie its
      // plays are done, so a finish binding still acts.
      const bool by_plays = obj.content.leaves && obj.content.plays >= 0 &&
                            obj.attached_at + obj.content.plays * obj.content.play_ms <= ev.t;
      remove(ev.a.index, by_plays ? "plays" : "life");
      return;
    }
  }
}

void RefHost::advance_to(Time t) {
  if (t < now_) return;
  // Applying the tracks at t can make something due at t (a "life" a track
  // shortens), so the events are looked at again after it.
  do {
    while (!queue_.empty() && queue_.top().t <= t) {
      const Event ev = queue_.top();
      queue_.pop();
      if (ev.t != now_) now_ = ev.t;
      apply_tracks(now_);
      process(ev);
    }
    now_ = t;
    apply_tracks(now_);
  } while (!queue_.empty() && queue_.top().t <= t);
}

bool RefHost::quiet() const {
  if (!queue_.empty()) return false;
  return std::none_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
    return !b.done && !tracks_[b.track].keys.loop;
  });
}

int RefHost::open_actions() const {
  return static_cast<int>(std::count_if(actions_.begin(), actions_.end(),
                                        [](const ActionRecord& a) { return a.end_at < 0; }));
}

Time RefHost::run_until_quiet(Time limit) {
  while (now_ < limit) {
    if (quiet() && open_actions() == 0) break;
    Time next = limit;
    if (!queue_.empty()) {
      next = std::min(next, queue_.top().t);
    } else {
      Time last_end = -1;
      for (const Binding& b : bindings_) {
        if (b.done || tracks_[b.track].keys.loop) continue;
        last_end = std::max(last_end, end_of(b));
      }
      if (last_end < 0) break;  // nothing left that could bring the awaited "end"s
      next = std::min(next, last_end);
    }
    advance_to(next);
  }
  return now_;
}

// ---------------------------------------------------------------------------
// Delivery and routing

void RefHost::deliver(std::uint32_t id) {
  MessageRecord& record = messages_[id - 1];
  record.delivered_at = now_;
  record.order = deliveries_++;
  // A copy: the scripts that routing starts post messages of their own.
  const MessageRecord m = record;
  if (config_.trace) {
    trace_line(ordered_json{{"type", "deliver"},
                            {"t", now_},
                            {"msg", m.id},
                            {"name", m.name},
                            {"values", values_json(m.values)},
                            {"from", m.sender_key},
                            {"inst", m.sender}});
  }
  route(m);
}

void RefHost::route(const MessageRecord& m) {
  const InstanceRecord sender = instances_[m.sender];
  auto number = [&](std::size_t i, double fallback) {
    return i < m.values.size() && m.values[i].is_number() ? m.values[i].number() : fallback;
  };
  if (m.name == "end") {
    for (ActionRecord& a : actions_) {
      if (a.inst == m.sender && a.end_at < 0) {
        a.end_at = now_;
        break;
      }
    }
  } else if (m.name == "zhendong") {
    shakes_.push_back(ShakeRecord{now_, number(0, 0), m.sender});
  } else if (m.name == "skill") {
    if (sender.kind != ScriptKind::actor || sender.fighter < 0) return;
    const int caster = sender.fighter;
    const int target = fighter_count() > 1 ? (caster == 0 ? 1 : 0) : caster;
    const Fighter& f = fighters_[static_cast<std::size_t>(caster)];
    const int skillid = f.current_skill;
    const auto it = f.setup.skills.find(skillid);
    std::string key = it != f.setup.skills.end() && !it->second.script.empty()
                          ? it->second.script
                          : fmt::format("skill/skill_{:03d}", skillid);
    const ScriptEntry* entry = registry_.find(key);
    if (entry == nullptr || entry->kind != ScriptKind::skill) {
      report(m.sender, m.callback, "api_post_msg",
             fmt::format("\"skill\" names \"{}\", which is no skill script; nothing starts", key));
      return;
    }
    const Point src = launch_point(caster, number(0, 0), number(1, 0));
    const Point dst = hurt_point(target);
    starting_msg_ = m.id;
    start_skill(key, caster, target, skillid, src.x, src.y, dst.x, dst.y, number(2, 1));
    starting_msg_ = 0;
  } else if (m.name == "hit") {
    if (sender.kind != ScriptKind::skill || sender.target < 0) return;
    const Point at = hurt_point(sender.target);
    call_actor(sender.target, ActorCall{"obj_hurt",
                                        {static_cast<double>(sender.skillid), at.x, at.y,
                                         sender.args.size() > 4 ? sender.args[4] : 1.0},
                                        ""});
  } else if (m.name == "effect") {
    const std::string raw = m.values.size() > 3 ? m.values[3].text() : std::string();
    const std::string key = Registry::normalise(raw);
    const ScriptEntry* entry = registry_.find(key);
    if (entry == nullptr || entry->kind != ScriptKind::effect) {
      const std::string text = fmt::format("\"effect\" names \"{}\", which is no effect script; nothing starts", raw);
      report(m.sender, m.callback, "api_post_msg", text);
      return;
    }
    starting_msg_ = m.id;
    start_effect(key, number(0, 0), number(1, 0), number(2, 1), number(4, 0), number(5, 1), number(6, 1),
                 number(7, 1));
    starting_msg_ = 0;
  }
}

// ---------------------------------------------------------------------------
// Trace and diagnostics

void RefHost::diag(const char* fn, std::string text) {
  const Frame& f = frame();
  report(f.inst, f.callback, fn, std::move(text));
}

void RefHost::report(InstanceId inst, std::string_view callback, const char* fn, std::string text) {
  const std::string& key = instances_[inst].key;
  diagnostics_.push_back(Diagnostic{now_, key, inst, std::string(callback), fn, text});
  if (config_.trace) {
    trace_line(ordered_json{{"type", "diag"}, {"t", now_},   {"key", key},           {"inst", inst},
                            {"cb", std::string(callback)},   {"fn", fn}, {"text", std::move(text)}});
  }
}

void RefHost::hold_records() { holding_ = config_.trace; }

void RefHost::trace_line(ordered_json line) {
  if (holding_) {
    held_.push_back(std::move(line));
    return;
  }
  trace_.push_back(line.dump());
  if (trace_out_ != nullptr) *trace_out_ << trace_.back() << '\n';
}

template <class Args>
void RefHost::trace_call(const char* fn, Args&& args, std::optional<json> ret) {
  const Frame& f = frame();
  ordered_json line{{"type", "call"},
                    {"t", now_},
                    {"key", instances_[f.inst].key},
                    {"inst", f.inst},
                    {"cb", std::string(f.callback)},
                    {"fn", fn},
                    {"args", std::forward<Args>(args)}};
  if (ret) line["ret"] = std::move(*ret);
  // A call with a result is recorded when it returns; what it caused while it
  // ran (diagnostics, the attachments inside a clone) follows its record.
  holding_ = false;
  trace_line(std::move(line));
  for (ordered_json& held : held_) trace_line(std::move(held));
  held_.clear();
}

json RefHost::obj_ref(ObjId id) const {
  if (!id) return nullptr;
  return fmt::format("obj{}", id.index);
}

json RefHost::track_ref(TrackId id) {
  if (!id) return nullptr;
  return fmt::format("track{}", id.index);
}

}  // namespace bfx::ref
