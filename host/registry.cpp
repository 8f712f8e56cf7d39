/*
 * Stores script tables by key and answers lookups with an entry whose typed pointers lead to the
 * stored table. Every add goes through one insert, which refuses empty and repeated keys. Neither
 * adding nor finding normalises a key, so callers must pass both the same spelling. Entries point
 * into their own slots, so copying has to re-aim them.
 */
#include "battlefx/host/registry.h"

#include <utility>

namespace bfx {

// The copied entries still point at the other registry's tables until point() turns them to this
// one's.
Registry::Registry(const Registry& other) : entries_(other.entries_) {
  for (auto& [key, slot] : entries_) point(slot);
}

Registry& Registry::operator=(const Registry& other) {
  if (this != &other) {
    entries_ = other.entries_;
    for (auto& [key, slot] : entries_) point(slot);
  }
  return *this;
}

// get_if gives null for a type the table does not hold, so at most one of the three pointers is
// set.
void Registry::point(Slot& slot) {
  slot.entry.actor = std::get_if<ActorScript>(&slot.table);
  slot.entry.skill = std::get_if<SkillScript>(&slot.table);
  slot.entry.effect = std::get_if<EffectScript>(&slot.table);
}

// Adding a script:
//  1. an empty key is refused;
//  2. a key registered already is refused, its first script kept;
//  3. otherwise the registry stores a copy of the table under the key.
template <class Script>
bool Registry::insert(std::string key, ScriptKind kind, const Script& script) {
  if (key.empty()) return false;                                  // rule 1
  const auto [it, added] = entries_.try_emplace(std::move(key));  // rule 2 when !added
  if (!added) return false;
  Slot& slot = it->second;  // rule 3
  // The table has to be in place before point() runs, since that reads which type it holds.
  slot.table = script;
  slot.entry.kind = kind;
  point(slot);
  return true;
}

bool Registry::add(std::string key, const ActorScript& script) {
  return insert(std::move(key), ScriptKind::actor, script);
}

bool Registry::add(std::string key, const SkillScript& script) {
  return insert(std::move(key), ScriptKind::skill, script);
}

bool Registry::add(std::string key, const EffectScript& script) {
  return insert(std::move(key), ScriptKind::effect, script);
}

const ScriptEntry* Registry::find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second.entry;
}

std::string Registry::normalise(std::string_view raw) {
  std::string_view key = raw;
  while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  // The strict size test makes the index below valid, and the slash test spares folders whose
  // names merely begin with root_folder.
  if (key.size() > root_folder.size() && key.substr(0, root_folder.size()) == root_folder &&
      key[root_folder.size()] == '/') {
    key.remove_prefix(root_folder.size() + 1);
    while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  }
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  // Only a dot in the last part counts: "a/b.c.d" becomes "a/b.c", while "a.b/c" and ".x" stay
  // whole.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) && dot > 0) {
    key = key.substr(0, dot);
  }
  return std::string(key);
}

std::vector<std::string> Registry::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) out.push_back(key);
  return out;
}

}  // namespace bfx
