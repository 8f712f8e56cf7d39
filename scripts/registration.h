// Scripts register themselves under their keys in the built-in registry.
//   BFX_REGISTER_SCRIPT("skill/skill_001", skill_001);
// where skill_001 is an ActorScript, SkillScript or EffectScript table.
#pragma once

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

}  // namespace bfx

#define BFX_CONCAT_INNER(a, b) a##b
#define BFX_CONCAT(a, b) BFX_CONCAT_INNER(a, b)
#define BFX_REGISTER_SCRIPT(key, script) \
  static const ::bfx::ScriptRegistration BFX_CONCAT(bfx_registration_, __COUNTER__)(key, script)
