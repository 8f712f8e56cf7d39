/*
 * Runs test-supplied bodies as script callbacks on the reference host. Registration puts a fixed
 * script table in the registry and the body in one map under "key/callback"; when the host calls a
 * table entry, the running instance's key and the entry's name lead back to that body. Every probe
 * shares the map, and both building and destroying a probe empty it, so bodies are registered
 * after construction and before the start that should run them.
 */
#include "tests/host_probe.h"

#include "tests/support.h"

#include <stdexcept>

#include "refhost/core.h"

namespace bfx::test {

namespace {

// Bodies by "key/callback". One probe host lives at a time.
std::map<std::string, Body>& bodies() {
  static std::map<std::string, Body> map;
  return map;
}

void run(UserData ud, std::string_view callback) {
  // The key comes from the running instance, so one table serves every key: an instance of
  // "skill/p" in obj_launch looks up "skill/p/obj_launch".
  const std::string name = host_of(ud).instance(ud.instance).key + "/" + std::string(callback);
  const auto it = bodies().find(name);
  // A callback without a body, or with an empty one, does nothing, so a test gives just those it
  // needs.
  if (it != bodies().end() && it->second) it->second(ud);
}

template <const char* Name>
void plain(UserData ud) {
  run(ud, Name);
}

// Named arrays, because a string literal cannot be a template argument of `plain`.
constexpr char init_name[] = "obj_init";
constexpr char idle_name[] = "obj_idle";
constexpr char dodge_name[] = "obj_dodge";

const SkillScript skill_table{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_launch = [](UserData ud, double, double, double, double, double) { run(ud, "obj_launch"); },
};

const EffectScript effect_table{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_creat = [](UserData ud, double, double, double, double, double, double, double, double) {
      run(ud, "obj_creat");
    },
};

const ActorScript actor_table{
    .obj_preload = nullptr,
    .obj_init = plain<init_name>,
    .obj_idle = plain<idle_name>,
    .obj_enter = [](UserData ud, double, double, double, double, double, double) { run(ud, "obj_enter"); },
    .obj_move = [](UserData ud, double, double, double, double, double, double) { run(ud, "obj_move"); },
    .obj_aoe_out = [](UserData ud, double, double, double) { run(ud, "obj_aoe_out"); },
    .obj_dead = [](UserData ud, double, double, double) { run(ud, "obj_dead"); },
    .obj_attack = [](UserData ud, double, double, double, double, double) { run(ud, "obj_attack"); },
    .obj_attack_win = [](UserData ud, double, double, double, double, double, double, double) {
      run(ud, "obj_attack_win");
    },
    .obj_attack_lost = [](UserData ud, double, double, double, double, double, double, double) {
      run(ud, "obj_attack_lost");
    },
    .obj_attack_lost_to_near = [](UserData ud, double, double, double, double, double) {
      run(ud, "obj_attack_lost_to_near");
    },
    .obj_skill = [](UserData ud, int, double, double, double) { run(ud, "obj_skill"); },
    .obj_new_skill = [](UserData ud, std::string_view, int, double, double, double) { run(ud, "obj_new_skill"); },
    .obj_hurt = [](UserData ud, int, double, double, double) { run(ud, "obj_hurt"); },
    .obj_dodge = plain<dodge_name>,
};

}  // namespace

ref::RefHost& host_of(UserData ud) {
  // The reference host runs its scripts on its core; a test may call through
  // the host itself.
  if (auto* host = dynamic_cast<ref::RefHost*>(ud.host)) return *host;
  // A null `ud.host` fails both casts and so ends in the throw as well.
  auto* core = dynamic_cast<ref::Core*>(ud.host);
  if (core == nullptr) throw std::logic_error("a probe script runs on the reference host only");
  return core->face();
}

nlohmann::json probe_catalogue() {
  return nlohmann::json::parse(R"({
    "images": {"box": {"w": 40, "h": 20}, "bar": {"w": 16, "h": 8}, "other": {"w": 60, "h": 30}},
    "animations": {"burst": {"w": 100, "h": 100, "play_ms": 400, "origin": [50, 50]}},
    "figure_sets": {"probe_fig": {
      "figure": {"w": 80, "h": 120, "origin": [40, 120]},
      "animations": {"attack": {"w": 200, "h": 120, "play_ms": 900, "origin": [0, 0]}}}},
    "particles": ["partical/p.xml"]
  })");
}

Probe::Probe(ref::HostConfig config, const nlohmann::json& more) {
  bodies().clear();
  ref::Catalogue catalogue = ref::Catalogue::from_json(probe_catalogue());
  if (!more.is_null()) catalogue.merge(more);
  // `registry_` is declared before `host_`, so it already exists here, still empty, and is
  // destroyed after the host.
  host_ = std::make_unique<ref::RefHost>(registry_, std::move(catalogue), std::move(config));
}

// This runs before the members are destroyed, so a callback during the host's teardown would find
// no body.
Probe::~Probe() { bodies().clear(); }

void Probe::skill(const std::string& key, Body launch) {
  registry_.add(key, skill_table);
  bodies()[key + "/obj_launch"] = std::move(launch);
}

void Probe::effect(const std::string& key, Body creat) {
  registry_.add(key, effect_table);
  bodies()[key + "/obj_creat"] = std::move(creat);
}

void Probe::actor(const std::string& key, std::map<std::string, Body> callbacks) {
  registry_.add(key, actor_table);
  // A name must match the string its table entry passes to `run`; any other is stored but never
  // looked up. Giving a name again replaces its body.
  for (auto& [name, body] : callbacks) bodies()[key + "/" + name] = std::move(body);
}

InstanceId Probe::launch(const std::string& key) {
  // With fewer than two fighters both indices are -1, so a lone fighter is not made the caster.
  const bool duel = host_->fighter_count() >= 2;
  return host_->start_skill(key, duel ? 0 : -1, duel ? 1 : -1, 1, 0, 0, 0, 0, 1);
}

InstanceId Probe::start_effect(const std::string& key, double x, double y) {
  return host_->start_effect(key, x, y, 1, 0, 1, 1, 1);
}

double Probe::p(ObjId obj, std::string_view name) const { return param_of(*host_, obj, name); }

std::vector<nlohmann::json> Probe::records(std::initializer_list<std::string_view> types) const {
  return trace_records(*host_, types);
}

}  // namespace bfx::test
