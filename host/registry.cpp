/*
 * Keeps script tables of three kinds in one map from key to entry and finds them by exact key.
 * Entries hold pointers to the tables passed to add, so those tables must outlive the registry.
 * Lookup doesn't clean up its key: a raw spelling has to go through normalise first.
 */
#include "battlefx/host/registry.h"

namespace bfx {

void Registry::add(std::string key, const ActorScript& script) {
  // Assigning through operator[] means a repeated key replaces the whole entry, even one of
  // another kind.
  entries_[std::move(key)] = ScriptEntry{.kind = ScriptKind::actor, .actor = &script};
}

void Registry::add(std::string key, const SkillScript& script) {
  entries_[std::move(key)] = ScriptEntry{.kind = ScriptKind::skill, .skill = &script};
}

void Registry::add(std::string key, const EffectScript& script) {
  entries_[std::move(key)] = ScriptEntry{.kind = ScriptKind::effect, .effect = &script};
}

const ScriptEntry* Registry::find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string Registry::normalise(std::string_view raw) {
  std::string_view key = raw;
  while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  // The folder counts only when a slash follows it, so "scripts" and "scripts2/a" stay whole.
  if (key.size() > root_folder.size() && key.substr(0, root_folder.size()) == root_folder &&
      key[root_folder.size()] == '/') {
    key.remove_prefix(root_folder.size() + 1);
    while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  }
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  // Only a dot after the last slash starts an extension: "a.b/c" is kept, and "a.b.lua" becomes
  // "a.b".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) &&
      dot > 0) {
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
