// Scripts registered under their keys. The registry keeps its own copy of
// each script table, so a table may be a temporary or a function's local.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "battlefx/host/script.h"
#include "battlefx/host/vocabulary.h"

namespace bfx {

enum class ScriptKind : std::uint8_t {
  actor,
  skill,
  effect,
  end_of_list,  // not a kind: the number of them
};

inline constexpr std::size_t script_kind_count = static_cast<std::size_t>(ScriptKind::end_of_list);

struct ScriptKindInfo {
  ScriptKind kind;
  std::string_view name;
};

// Every kind with its name, in the order of the enum: a kind without its
// row, or out of its place, does not compile.
inline constexpr auto script_kind_table = std::to_array<ScriptKindInfo>({
    {ScriptKind::actor, "actor"},
    {ScriptKind::skill, "skill"},
    {ScriptKind::effect, "effect"},
});

static_assert(rows_in_place(script_kind_table, &ScriptKindInfo::kind),
              "script_kind_table holds each kind once, in the order of the enum");

inline constexpr std::string_view name_of(ScriptKind k) { return script_kind_table[static_cast<std::size_t>(k)].name; }

// A registered script: its kind and the registry's copy of its table (the
// pointer of its kind; the others are null). The pointers stay valid as long
// as the registry, also when it is moved; a copy of the registry points into
// its own tables.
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

  Registry() = default;
  Registry(const Registry& other);
  Registry& operator=(const Registry& other);
  Registry(Registry&&) noexcept = default;
  Registry& operator=(Registry&&) noexcept = default;
  ~Registry() = default;

  // Registers a copy of `script` under `key`; true when added. Refused
  // (false, the registry unchanged) when the key is empty, or when it is
  // registered already: the first script added under a key stays, whatever
  // the kind of the second.
  bool add(std::string key, const ActorScript& script);
  bool add(std::string key, const SkillScript& script);
  bool add(std::string key, const EffectScript& script);

  // Exact lookup; null when the key names no script.
  const ScriptEntry* find(std::string_view key) const;

  // The key an "effect" message names, normalised: leading "/" dropped, the
  // scripts' root folder in front of it dropped, a file extension after it
  // dropped. "/scripts/effect/eff_bo_01.lua" -> "effect/eff_bo_01".
  static std::string normalise(std::string_view raw);

  // Every registered key, in sorted order.
  std::vector<std::string> keys() const;

 private:
  // A script's table as added, and its entry pointing at it. Map nodes stay
  // put, so the entry's pointer holds while the key is registered.
  struct Slot {
    std::variant<ActorScript, SkillScript, EffectScript> table;
    ScriptEntry entry;
  };
  template <class Script>
  bool insert(std::string key, ScriptKind kind, const Script& script);
  // Points a slot's entry at its own table.
  static void point(Slot& slot);

  std::map<std::string, Slot, std::less<>> entries_;
};

}  // namespace bfx
