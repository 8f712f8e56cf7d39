// Every built-in skill has all three callbacks: a skill whose obj_preload or
// obj_init does nothing has a function that does nothing, not an empty slot.
#include <gtest/gtest.h>

#include <string>

#include "battlefx/host/registry.h"
#include "battlefx/scripts/registration.h"

namespace bfx {
namespace {

TEST(SkillTable, EverySkillHasItsThreeCallbacks) {
  const Registry& builtin = builtin_scripts();
  ASSERT_NE(builtin.find("skill/skill_028"), nullptr);  // the table is not empty
  for (const std::string& key : builtin.keys()) {
    const ScriptEntry* entry = builtin.find(key);
    ASSERT_NE(entry, nullptr) << key;
    if (entry->kind != ScriptKind::skill) continue;
    ASSERT_NE(entry->skill, nullptr) << key;
    EXPECT_NE(entry->skill->obj_preload, nullptr) << key;
    EXPECT_NE(entry->skill->obj_init, nullptr) << key;
    EXPECT_NE(entry->skill->obj_launch, nullptr) << key;
  }
}

}  // namespace
}  // namespace bfx
