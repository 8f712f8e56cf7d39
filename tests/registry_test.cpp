// The script registry: it keeps its own copy of each table, refuses an empty
// key and keeps the first script added under a key.
#include "battlefx/host/registry.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"

namespace bfx {
namespace {

// launch_a and launch_b differ only in the name they post, so a message "a" or "b" tells which
// table was run.
void launch_a(UserData ud, double, double, double, double, double) { api_post_msg(ud, 100, "a"); }
void launch_b(UserData ud, double, double, double, double, double) { api_post_msg(ud, 100, "b"); }
void creat(UserData, double, double, double, double, double, double, double, double) {}

// Adds a table local to this function, gone once it returns.
void add_local(Registry& r, const std::string& key) {
  const SkillScript local{.obj_launch = launch_a};
  EXPECT_TRUE(r.add(key, local));
}

// The names of the messages a skill started under `key` posts.
std::vector<std::string> posted_by_launch(const Registry& r, const std::string& key) {
  ref::RefHost host(r, ref::Catalogue::builtin());
  const InstanceId inst = host.start_skill(key, -1, -1, 1, 0, 0, 0, 0, 1);
  std::vector<std::string> out;
  for (const ref::MessageRecord& m : host.messages()) {
    // The sender check keeps posts by any other instance on the host out of the result.
    if (m.sender == inst) out.push_back(m.name.str());
  }
  return out;
}

TEST(Registry, KeepsItsOwnCopyOfEachTable) {
  Registry r;
  EXPECT_TRUE(r.add("skill/temporary", SkillScript{.obj_launch = launch_a}));
  add_local(r, "skill/local");
  SkillScript changed{.obj_launch = launch_a};
  EXPECT_TRUE(r.add("skill/changed", changed));
  // find() must still give launch_a for this key. A registry that held a pointer to `changed`
  // would now see launch_b, and the skill would post "b".
  changed.obj_launch = launch_b;  // the caller's table changes after the add

  for (const char* key : {"skill/temporary", "skill/local", "skill/changed"}) {
    const ScriptEntry* e = r.find(key);
    ASSERT_NE(e, nullptr) << key;
    EXPECT_EQ(e->kind, ScriptKind::skill) << key;
    ASSERT_NE(e->skill, nullptr) << key;
    EXPECT_EQ(e->skill->obj_launch, &launch_a) << key;
    EXPECT_EQ(e->actor, nullptr) << key;
    EXPECT_EQ(e->effect, nullptr) << key;
    // The pointer check above looks at the entry alone; starting the skill shows that a host
    // reaches the same table through the registry.
    EXPECT_EQ(posted_by_launch(r, key), (std::vector<std::string>{"a"})) << key;
  }
}

// An entry reaches its table through a pointer. Copied as it is, that pointer would still aim into
// the source registry, so copy construction, copy assignment and move are each checked.
TEST(Registry, ACopyPointsIntoItsOwnTables) {
  auto original = std::make_unique<Registry>();
  original->add("skill/a", SkillScript{.obj_launch = launch_a});
  const Registry copy = *original;
  Registry assigned;
  assigned = *original;
  const Registry moved = std::move(*original);
  // The source has to be gone before the checks, or an entry still pointing into it would find a
  // live table and pass.
  original.reset();
  for (const Registry* r : std::initializer_list<const Registry*>{&copy, &assigned, &moved}) {
    const ScriptEntry* e = r->find("skill/a");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->skill->obj_launch, &launch_a);
    EXPECT_EQ(posted_by_launch(*r, "skill/a"), (std::vector<std::string>{"a"}));
  }
}

TEST(Registry, AnEmptyKeyIsRefused) {
  Registry r;
  EXPECT_FALSE(r.add("", SkillScript{.obj_launch = launch_a}));
  EXPECT_FALSE(r.add("", EffectScript{.obj_creat = creat}));
  EXPECT_FALSE(r.add("", ActorScript{}));
  EXPECT_EQ(r.find(""), nullptr);
  // A refused add must leave no trace in the key list either, whichever kind of table was offered.
  EXPECT_TRUE(r.keys().empty());
}

TEST(Registry, ASecondAddUnderAKeyIsRefusedAndTheFirstStays) {
  Registry r;
  EXPECT_TRUE(r.add("skill/x", SkillScript{.obj_launch = launch_a}));
  EXPECT_FALSE(r.add("skill/x", SkillScript{.obj_launch = launch_b}));  // the same kind
  // One key space serves every kind of script, so an effect cannot sit beside a skill under
  // "skill/x".
  EXPECT_FALSE(r.add("skill/x", EffectScript{.obj_creat = creat}));     // another kind
  const ScriptEntry* e = r.find("skill/x");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, ScriptKind::skill);
  ASSERT_NE(e->skill, nullptr);
  EXPECT_EQ(e->skill->obj_launch, &launch_a);
  EXPECT_EQ(e->effect, nullptr);
  EXPECT_EQ(r.keys(), (std::vector<std::string>{"skill/x"}));
  EXPECT_EQ(posted_by_launch(r, "skill/x"), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace bfx
