// The battle's side of the reference host: setting up fighters and where
// they stand, calling their actor callbacks, starting skills, effects and
// stage scripts, and running a script's callback. Each entry names itself
// once, through its guard, for its diagnostics; the three starts share one
// skeleton, start().
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "refhost/core.h"

namespace bfx::ref {

namespace {

// Host-made roots hang on the stage root: fighters on layer 2, skill and
// effect roots on layer 3.
constexpr int actor_root_layer = 2;
constexpr int instance_root_layer = 3;
// A script that starts scripts within its own call (delay -1) may nest this
// deep before the host refuses.
constexpr std::size_t max_nesting = 32;

// The callback a start ends with, and its call with the record's values.
auto last_of(const SkillScript& s) { return s.obj_launch; }
auto last_of(const EffectScript& s) { return s.obj_creat; }
void call(decltype(SkillScript::obj_launch) f, UserData ud, const CreatValues& v) {
  f(ud, v[0], v[1], v[2], v[3], v[4]);
}
void call(decltype(EffectScript::obj_creat) f, UserData ud, const CreatValues& v) {
  f(ud, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

template <class Script>
const Script& table_of(const ScriptEntry& e) {
  if constexpr (std::is_same_v<Script, SkillScript>) {
    return *e.skill;
  } else {
    return *e.effect;
  }
}

}  // namespace

// An entry of the battle's side: it names the entry once for its
// diagnostics, and hands the records on to the trace stream and the sink
// when it ends (as Scope does for a host call).
class Core::Guard {
 public:
  Guard(Core& host, std::string_view entry) : host_(host), entry_(entry) {}
  ~Guard() { host_.flush(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

  void diag(std::string text) const { host_.diag(entry_, std::move(text)); }
  // Reports the text made from `why` and the values when `cond` holds, and
  // says whether it did.
  template <class... A>
  bool refused(bool cond, fmt::format_string<A...> why, A&&... values) const {
    if (cond) [[unlikely]]
      diag(fmt::format(why, std::forward<A>(values)...));
    return cond;
  }

 private:
  Core& host_;
  std::string_view entry_;
};

// What tells the three starts apart.
struct Core::StartKind {
  ScriptKind script;      // the kind of script the key must name
  std::string_view noun;  // "names no <noun> script"
  std::string_view role;  // of the root made for it; empty: none (a stage script)
  std::string_view last;  // the callback it ends with
  bool awaited;           // the battle awaits its "end"
};

// One start: the key, as the registry knows it and as it was given.
struct Core::Launch {
  std::string_view key;
  std::string_view named;
  std::uint32_t by = 0;  // the message whose delivery starts it; 0: the host
  bool whole = false;    // its values are the host's own, recorded as whole numbers
};

// ---------------------------------------------------------------------------
// Callbacks

template <class F>
void Core::invoke(InstanceId inst, std::string_view callback, Args args, F&& body) {
  if (tracing()) note(rec::Callback{inst, callback, args});
  if (frames_.size() >= max_nesting) {
    diag(callback, "scripts started within their own calls nest too deep; not called");
    return;
  }
  frames_.push_back(Frame{inst, callback});
  const Call* outer = std::exchange(call_, nullptr);
  try {
    body(UserData{this, inst});
  } catch (const std::exception& e) {
    diag(callback, fmt::format("the callback threw: {}", e.what()));
  } catch (...) {
    diag(callback, "the callback threw");
  }
  call_ = outer;
  frames_.pop_back();
}

// ---------------------------------------------------------------------------
// Fighters

void Core::attach_host_root(ObjId root, int layer) { scene_.attach(root, stage_root(), layer); }

int Core::add_fighter(const FighterSetup& setup) {
  Guard g(*this, "add_fighter");
  const ScriptEntry* entry = registry_.find(setup.actor_key);
  const int index = static_cast<int>(fighters_.size());
  Fighter f;
  f.setup = setup;
  f.root = scene_.create(Kind::root, 0);
  Object& root = scene_.at(f.root.index);
  root.role = scene_.intern(index == 0 ? "caster" : index == 1 ? "target" : fmt::format("fighter{}", index));
  scene_.params(f.root.index)[Param::posx] = setup.x;
  scene_.params(f.root.index)[Param::posy] = setup.y;
  attach_host_root(f.root, actor_root_layer);
  fighters_.push_back(std::move(f));
  if (g.refused(entry == nullptr || entry->kind != ScriptKind::actor, "\"{}\" names no actor script",
                setup.actor_key)) {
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
  if (script.obj_preload) invoke(inst, "obj_preload", Args{}, script.obj_preload);
  if (script.obj_init && setup.init) invoke(inst, "obj_init", Args{}, script.obj_init);
  const ObjId actor_root = fighters_[static_cast<std::size_t>(index)].root;
  set_params(g, actor_root, setup.root_params);
  set_params(g, fighter_body(index), setup.body_params);
  for (const SetupObject& o : setup.objects) {
    const ObjId obj = scene_.create(o.kind, 0);
    const std::size_t n = o.content.size();
    const bool fits = o.kind == Kind::changeimage ? n == 2 : o.kind == Kind::smart_obj ? n <= 1 : n == 1;
    if (!g.refused(o.kind == Kind::root || !fits, "a \"{}\" object given {} content keys; left empty", name_of(o.kind),
                   n)) {
      for (std::string& text : scene_.load(obj.index, LoadRequest{o.content, -1, setup.figure_set, index})) {
        g.diag(std::move(text));
      }
    }
    scene_.set_name(obj.index, o.name);
    scene_.attach(obj, actor_root, o.layer);
  }
  return index;
}

void Core::set_params(const Guard& g, ObjId target, const ParamList& params) {
  for (const auto& [name, value] : params) {
    const auto p = param_from_name(name);
    if (g.refused(!p || !std::isfinite(value) || !target, "cannot set \"{}\" = {}", name, value)) continue;
    runner_.catch_up(target);
    scene_.store(target.index, *p, value);
  }
}

void Core::set_stage_params(const ParamList& params) {
  Guard g(*this, "set_stage_params");
  set_params(g, stage_root(), params);
}

ObjId Core::stage_root() const { return scene_.handle(0); }

ObjId Core::fighter_root(int fighter) const {
  if (fighter < 0 || fighter >= fighter_count()) return {};
  return fighters_[static_cast<std::size_t>(fighter)].root;
}

ObjId Core::fighter_body(int fighter) const {
  const ObjId root = fighter_root(fighter);
  return root ? scene_.find_child(root.index, "body") : ObjId{};
}

InstanceId Core::fighter_instance(int fighter) const {
  if (fighter < 0 || fighter >= fighter_count()) return 0;
  return fighters_[static_cast<std::size_t>(fighter)].inst;
}

const FighterSetup& Core::fighter_setup(int fighter) const {
  return fighters_.at(static_cast<std::size_t>(fighter)).setup;
}

Point Core::launch_point(int fighter, double offset_x, double offset_y) const {
  const ObjId root = fighter_root(fighter);
  if (!root) return {};
  const double D = signed_side(fighters_[static_cast<std::size_t>(fighter)].setup.side);
  return {param(root, "posx") + D * offset_x, param(root, "posy") + offset_y};
}

Point Core::hurt_point(int fighter) const {
  const ObjId root = fighter_root(fighter);
  if (!root) return {};
  return {param(root, "posx"), param(root, "posy") - height(fighter_body(fighter)) / 2};
}

FighterView Core::fighter(int f) const {
  if (f < 0 || f >= fighter_count()) return {};
  const Fighter& fighter = fighters_[static_cast<std::size_t>(f)];
  return {&fighter.setup, fighter.current_skill};
}

bool Core::call_actor(int fighter, const ActorCall& call) {
  Guard g(*this, "call_actor");
  if (g.refused(fighter < 0 || fighter >= fighter_count(), "no fighter {}", fighter)) return false;
  Fighter& f = fighters_[static_cast<std::size_t>(fighter)];
  if (g.refused(f.inst == 0, "fighter {} has no actor script (\"{}\"); {} not called", fighter, f.setup.actor_key,
                call.name)) {
    return false;
  }
  const ActorCallbackInfo* cb = actor_callback(call.name);
  if (g.refused(cb == nullptr, "\"{}\" is no actor callback", call.name)) return false;
  const InstanceId inst = f.inst;
  const ActorScript& s = *registry_.find(f.setup.actor_key)->actor;
  ActorArgs a;
  std::copy_n(call.args.begin(), std::min(call.args.size(), a.v.size()), a.v.begin());
  a.text = call.text;
  if (call.name == "obj_skill" || call.name == "obj_new_skill") f.current_skill = a.whole(0);
  if (cb->present(s)) {  // a callback the script leaves out does nothing
    Args args = log_.mark();
    if (tracing()) {
      if (call.name == "obj_new_skill") log_.put(std::string_view(call.text));
      for (double v : call.args) log_.put(v);
      log_.close(args);
    }
    if (cb->timed) router_.open_action(inst, cb->name, now(), messages_.size());
    invoke(inst, cb->name, args, [&](UserData ud) { cb->call(s, ud, a); });
  }
  return true;
}

// ---------------------------------------------------------------------------
// Starting scripts

// The host holds max_instances script instances at most: one more is
// refused, reported under the sender of the message that would start it, or
// under the entry when the battle starts it.
bool Core::crowded(const Guard& g, std::uint32_t by) {
  if (instances_.size() - 1 < max_instances) return false;
  const std::string text = fmt::format("the host holds {} script instances already; nothing starts", max_instances);
  if (by != 0) {
    const MessageRecord& m = messages_[by - 1];
    report(m.sender, m.callback.view(), name_of(call_of<&Host::post_msg>), text);
  } else {
    g.diag(text);
  }
  return true;
}

// Every start, whatever its kind (`kind` says what differs):
//  1. the script the key names, of the kind's kind; none: a diagnostic
//     naming the key as given, and nothing starts (0);
//  2. what the kind adds to the record (`fill`: a skill's fighters, checked,
//     and the values of the callback it ends with);
//  3. its root, made and hung on the stage root (a stage script has none);
//  4. the record, with the message that started it;
//  5. an awaited start opens its action: the battle waits for its "end";
//  6. obj_preload, obj_init, then the callback it ends with, given the
//     record's values;
//  7. its tracks are retired (ref_host_tracks.cpp).
template <class Script, class Fill>
InstanceId Core::start(const Guard& g, const StartKind& kind, const Launch& launch, Fill&& fill) {
  const ScriptEntry* entry = registry_.find(launch.key);
  if (g.refused(entry == nullptr || entry->kind != kind.script, "\"{}\" names no {} script; nothing starts",
                launch.named, kind.noun)) {
    return 0;
  }
  if (crowded(g, launch.by)) return 0;
  InstanceRecord r;
  r.key = std::string(launch.key);
  r.kind = kind.script;
  fill(r);
  if (!kind.role.empty()) {
    r.root = scene_.create(Kind::root, 0);
    scene_.at(r.root.index).role = scene_.intern(kind.role);
    attach_host_root(r.root, instance_root_layer);
  }
  r.started_by = launch.by;
  CreatValues v{};
  const std::size_t n = std::min(r.args.size(), v.size());
  std::copy_n(r.args.begin(), n, v.begin());
  const InstanceId inst = new_instance(std::move(r));
  if (kind.awaited) router_.open_action(inst, kind.last, now(), messages_.size());
  const Script& s = table_of<Script>(*entry);
  const std::size_t first_track = tracks_.size();
  if (s.obj_preload) invoke(inst, "obj_preload", Args{}, s.obj_preload);
  if (s.obj_init) invoke(inst, "obj_init", Args{}, s.obj_init);
  if (const auto last = last_of(s)) {
    Args args = log_.mark();
    if (tracing()) {
      for (std::size_t i = 0; i < n; ++i) launch.whole ? log_.put(static_cast<int>(v[i])) : log_.put(v[i]);
      log_.close(args);
    }
    invoke(inst, kind.last, args, [&](UserData ud) { call(last, ud, v); });
  }
  retire_tracks(inst, first_track);  // 7. never called again: its tracks' keys go back once nothing binds them
  return inst;
}

InstanceId Core::start_skill(std::string_view key, int caster, int target, int skillid, double src_x, double src_y,
                             double dst_x, double dst_y, double scale) {
  return start_skill(SkillStart{key, caster, target, skillid, {src_x, src_y}, {dst_x, dst_y}, scale}, 0);
}

InstanceId Core::start_skill(const SkillStart& s, std::uint32_t by) {
  static constexpr StartKind skill{ScriptKind::skill, "skill", "skill", "obj_launch", true};
  Guard g(*this, "start_skill");
  auto fighter_or_none = [&](int f, const char* role) {
    if (f == -1 || (f >= 0 && f < fighter_count())) return f;
    g.diag(fmt::format("no fighter {} to be the {}; the skill has none", f, role));
    return -1;
  };
  return start<SkillScript>(g, skill, Launch{s.key, s.key, by}, [&](InstanceRecord& r) {
    r.caster = fighter_or_none(s.caster, "caster");
    r.target = fighter_or_none(s.target, "target");
    r.skillid = s.skillid;
    r.args = {s.src.x, s.src.y, s.dst.x, s.dst.y, s.scale};
  });
}

InstanceId Core::start_effect(std::string_view raw_key, double x, double y, double scale, double mirror, double r,
                              double g, double b) {
  const std::string key = Registry::normalise(raw_key);
  return effect_script(EffectStart{key, x, y, scale, mirror, r, g, b}, raw_key, 0);
}

InstanceId Core::start_effect(const EffectStart& e, std::uint32_t by) { return effect_script(e, e.key, by); }

// Starts the effect under its normalised key; `named` is the key as given.
InstanceId Core::effect_script(const EffectStart& e, std::string_view named, std::uint32_t by) {
  static constexpr StartKind effect{ScriptKind::effect, "effect", "effect", "obj_creat", false};
  Guard g(*this, "start_effect");
  const double time = 0;  // the host passes 0 for the effect's time; no script reads it
  return start<EffectScript>(g, effect, Launch{e.key, named, by},
                             [&](InstanceRecord& r) { r.args = {e.x, e.y, e.scale, time, e.mirror, e.r, e.g, e.b}; });
}

InstanceId Core::start_stage(std::string_view key) { return stage_script(key, std::nullopt); }

InstanceId Core::start_stage(std::string_view key, const CreatValues& values) { return stage_script(key, values); }

InstanceId Core::stage_script(std::string_view key, const std::optional<CreatValues>& given) {
  static constexpr StartKind stage{ScriptKind::effect, "stage", "", "obj_creat", false};
  // The host's own values, written as the whole numbers they are.
  const CreatValues& v = given ? *given : stage_creat_values;
  Guard g(*this, "start_stage");
  return start<EffectScript>(g, stage, Launch{key, key, 0, !given}, [&](InstanceRecord& r) {
    r.stage = true;
    r.args.assign(v.begin(), v.end());
  });
}

}  // namespace bfx::ref
