// "effect" messages from a skill start the named effect script at their
// point; spellings of the key with a leading "/", the scripts' folder or a
// file extension name the same script, and a key that names no script
// starts nothing while the skill carries on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/messages.h"
#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"

namespace bfx {
namespace {

// The key the sender posts; set by each case before it launches.
std::string g_key;

// Posts one "effect" at 10 and a second, "halo2hit", at 20, then "end" at 30.
void sender_launch(UserData ud, double, double, double, double, double) {
  api_post_msg(ud, 0, msg::begin);
  post_effect(ud, 10, {.x = 320, .y = 240, .scale = 1, .key = g_key, .mirror = 0, .r = 1, .g = 1, .b = 1});
  post_effect(ud, 20, {.x = 100, .y = 50, .scale = 1, .key = "halo2hit", .mirror = 0, .r = 1, .g = 1, .b = 1});
  api_post_msg(ud, 30, msg::end);
}

const SkillScript sender{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = sender_launch};

// The built-in scripts plus the sender.
Registry with_sender() {
  Registry reg;
  const Registry& builtin = builtin_scripts();
  for (const std::string& key : builtin.keys()) {
    const ScriptEntry* e = builtin.find(key);
    if (e->kind == ScriptKind::effect) reg.add(key, *e->effect);
    if (e->kind == ScriptKind::skill) reg.add(key, *e->skill);
    if (e->kind == ScriptKind::actor) reg.add(key, *e->actor);
  }
  reg.add("skill/effect_sender", sender);
  return reg;
}

TEST(EffectMessage, KeySpellingsAndKeysThatNameNoScript) {
  struct Case {
    std::string posted;
    std::string started;  // empty: nothing starts
  };
  const std::vector<Case> cases = {
      {"halo2hit", "halo2hit"},
      {"/halo2hit", "halo2hit"},
      {"scripts/halo2hit", "halo2hit"},
      {"/scripts/halo2hit", "halo2hit"},
      {"halo2hit.lua", "halo2hit"},
      {"/scripts/test_effect.lua", "test_effect"},
      {"effect/eff_bo_01", "effect/eff_bo_01"},
      {"/effect/eff_bo_03", "effect/eff_bo_03"},
      {"scripts/effect/eff_bo_05.lua", "effect/eff_bo_05"},
      {"halo_zi", ""},
      {"/scripts/halo_zi.lua", ""},
      {"effect/eff_bo_04", ""},
      {"/scripts/effect/eff_bo_04.lua", ""},
  };
  const Registry reg = with_sender();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posted);
    g_key = c.posted;
    ref::RefHost host(reg, ref::Catalogue::builtin());
    const InstanceId skill = host.start_skill("skill/effect_sender", -1, -1, 1, 0, 0, 0, 0, 1);
    ASSERT_NE(skill, 0u);
    host.run_until_quiet(5000);

    // The first "effect" and what it started.
    std::uint32_t first = 0;
    for (const auto& m : host.messages()) {
      if (m.sender == skill && m.name == "effect" && first == 0) first = m.id;
    }
    std::vector<std::string> started;
    for (const auto& inst : host.instances()) {
      if (inst.started_by == first && first != 0) {
        started.push_back(inst.key);
        EXPECT_EQ(inst.started_at, 10);
        EXPECT_EQ(inst.args.at(0), 320);
        EXPECT_EQ(inst.args.at(1), 240);
      }
    }
    EXPECT_EQ(started, c.started.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.started});

    // The sender carries on: its second "effect" starts halo2hit at 20 and
    // its "end" arrives at 30.
    int halos_at_20 = 0;
    for (const auto& inst : host.instances()) {
      if (inst.key == "halo2hit" && inst.started_at == 20) ++halos_at_20;
    }
    EXPECT_EQ(halos_at_20, 1);
    bool ended = false;
    for (const auto& m : host.messages()) {
      if (m.sender == skill && m.name == "end") ended = m.delivered_at == 30;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(host.open_actions(), 0);
  }
}

}  // namespace
}  // namespace bfx
