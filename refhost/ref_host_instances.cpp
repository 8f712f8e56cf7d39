// The core's set-up and the script instances it keeps: their records, the
// hero an instance's calls are answered for (a fighter), the roots of a role
// it may ask for, and its hero's skill data. Running a callback is the
// battle's side's (ref_host_battle.cpp); the call running now, the core's
// (ref_host.cpp).
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "refhost/core.h"

namespace bfx::ref {

// ---------------------------------------------------------------------------
// Set-up

Core::Core(RefHost& face, const Registry& registry, Catalogue catalogue, HostConfig config)
    : registry_(registry),
      catalogue_(std::move(catalogue)),
      config_(std::move(config)),
      random_(config_.seed, config_.scripted_random),
      scene_(clock_, catalogue_, *this),
      runner_(tracks_, scene_),
      router_(registry_, *this),
      face_(face) {
  instances_.push_back(InstanceRecord{});  // instance 0: the host itself
  const ObjId stage = scene_.create(Kind::root, 0);
  Object& root = scene_.at(stage.index);
  root.role = scene_.intern("stage");
  root.attached_at = 0;
}

Core::~Core() = default;

// ---------------------------------------------------------------------------
// Instances

InstanceRecord* Core::record_of(InstanceId inst) {
  return inst < instances_.size() && inst != 0 ? &instances_[inst] : nullptr;
}

const InstanceRecord& Core::instance(InstanceId id) const {
  if (id >= instances_.size()) throw std::out_of_range("no such instance");
  return instances_[id];
}

InstanceId Core::new_instance(InstanceRecord record) {
  record.id = static_cast<InstanceId>(instances_.size());
  record.started_at = now();
  instances_.push_back(std::move(record));
  if (tracing()) note(rec::ScriptStart{instances_.back().id});
  return instances_.back().id;
}

int Core::hero_of(InstanceId inst) {
  const InstanceRecord* r = record_of(inst);
  if (r != nullptr) {
    if (r->kind == ScriptKind::actor) return r->fighter;
    if (r->kind == ScriptKind::skill && r->caster >= 0) return r->caster;
  }
  diag("this instance has no hero");
  return -1;
}

// ---------------------------------------------------------------------------
// Roots and hero data

ObjId Core::root_for(InstanceId inst, RootRole role) {
  struct Rule {
    ScriptKind kind;
    const char* refusal;
  };
  static constexpr Rule rules[] = {
      {ScriptKind::actor, "only an actor instance has an actor root"},
      {ScriptKind::skill, "only a skill instance has a skill root"},
      {ScriptKind::effect, "only an effect instance has an effect root"},
      {ScriptKind::skill, "only a skill instance has hero roots"},
      {ScriptKind::skill, "only a skill instance has hero roots"},
  };
  const Rule& rule = rules[static_cast<std::size_t>(role)];
  const InstanceRecord* r = record_of(inst);
  if (refused(r == nullptr || r->kind != rule.kind || (role == RootRole::effect && r->stage), rule.refusal)) return {};
  switch (role) {
    case RootRole::launch_hero: return fighter_root(r->caster);
    case RootRole::positive_hero: return fighter_root(r->target);
    default: return r->root;
  }
}

const SkillData* Core::skill_data(InstanceId inst, int skillid) {
  const int h = hero_of(inst);
  if (h < 0) return nullptr;
  const auto& skills = fighters_[static_cast<std::size_t>(h)].setup.skills;
  const auto it = skills.find(skillid);
  if (refused(it == skills.end(), "no skill data for skill {}", skillid)) return nullptr;
  return &it->second;
}

}  // namespace bfx::ref
