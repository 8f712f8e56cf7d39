// Scripts register themselves under their keys in the built-in registry.
//   BFX_REGISTER_SCRIPT("skill/skill_001", skill_001);
// where skill_001 is an ActorScript, SkillScript or EffectScript table.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/registry.h"

namespace bfx {

// Every script linked into the program.
Registry& builtin_scripts();

struct ScriptRegistration {
  template <class Script>
  ScriptRegistration(const char* key, const Script& script) {
    builtin_scripts().add(key, script);
  }
};

// The index of the row of a member table whose `key` is `key`; a key missing
// from the table does not compile.
template <class Table>
consteval std::size_t row_of(const Table& table, std::string_view key) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].key == key) return i;
  }
  throw "no row of this table has the key";
}

}  // namespace bfx

#define BFX_CONCAT_INNER(a, b) a##b
#define BFX_CONCAT(a, b) BFX_CONCAT_INNER(a, b)
#define BFX_REGISTER_SCRIPT(key, ...) \
  static const ::bfx::ScriptRegistration BFX_CONCAT(bfx_registration_, __COUNTER__)(key, __VA_ARGS__)
