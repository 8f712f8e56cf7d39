// How a unit of scripts registers its keys (the scripts' own helpers; an
// engine sees only register_builtin_scripts() in
// "battlefx/scripts/registration.h").
//
// Each unit of scripts registers its keys in one function, named once at the
// start of a line at namespace bfx scope:
//   BFX_SCRIPTS(halo) { add_rows<members>(registry, ...); }
//   BFX_REGISTER_SKILL(skill_001, obj_launch);   // "skill/skill_001"
// The build scans scripts/ for these lines and generates
// register_builtin_scripts(), which calls every unit's function. No list is
// kept by hand, and nothing hangs on the linker keeping static initialisers:
// the generated function names every unit, so a static archive keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "battlefx/host/registry.h"

namespace bfx {

// The index of the row of a member table whose `key` is `key`; a key missing
// from the table does not compile.
template <class Table>
consteval std::size_t row_of(const Table& table, std::string_view key) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].key == key) return i;
  }
  throw "no row of this table has the key";
}

// Registers every row of a member table under its `key`, with the script
// table `script.template operator()<I>()` returns for row I, so that a row
// cannot go unregistered and each key is written once, in its row.
template <const auto& table, class Script>
void add_rows(Registry& registry, Script script) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (registry.add(std::string(table[I].key), script.template operator()<I>()), ...);
  }(std::make_index_sequence<table.size()>{});
}

}  // namespace bfx

#define BFX_SCRIPTS(unit)                                  \
  void bfx_register_##unit(::bfx::Registry& registry);    \
  void bfx_register_##unit(::bfx::Registry& registry)
