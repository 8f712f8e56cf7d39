// Scripts registered under their keys.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battlefx/host/script.h"

namespace bfx {

enum class ScriptKind { actor, skill, effect };

inline constexpr std::string_view script_kind_names[] = {"actor", "skill", "effect"};

inline constexpr std::string_view name_of(ScriptKind k) { return script_kind_names[static_cast<int>(k)]; }

struct ScriptEntry {
  ScriptKind kind = ScriptKind::effect;
  const ActorScript* actor = nullptr;
  const SkillScript* skill = nullptr;
  const EffectScript* effect = nullptr;
};

class Registry {
 public:
  // The folder the script keys are relative to, as a host may spell it in
  // front of a key ("scripts/halo2hit").
  static constexpr std::string_view root_folder = "scripts";

  void add(std::string key, const ActorScript& script);
  void add(std::string key, const SkillScript& script);
  void add(std::string key, const EffectScript& script);

  // Exact lookup; null when the key names no script.
  const ScriptEntry* find(std::string_view key) const;

  // The key an "effect" message names, normalised: leading "/" dropped, the
  // scripts' root folder in front of it dropped, a file extension after it
  // dropped. "/scripts/effect/eff_bo_01.lua" -> "effect/eff_bo_01".
  static std::string normalise(std::string_view raw);

  // Every registered key, in sorted order.
  std::vector<std::string> keys() const;

 private:
  std::map<std::string, ScriptEntry, std::less<>> entries_;
};

}  // namespace bfx
