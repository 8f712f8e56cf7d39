// RefHost::words names an object as info() does, without copies: the
// timeline's rows about objects read it. Checked on every object of the demo
// battle on the built-in scripts (images, animations, particles, roots and
// figures, with one resource key, two, or none, named and unnamed).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/demo.h"
#include "battlefx/refhost/battle.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"

namespace bfx::ref {
namespace {

TEST(ObjectWords, AgreeWithInfoOnEveryObjectOfTheDemo) {
  auto battle = make_battle(parse_scenario(app::demo_scenario(), builtin_scripts()), builtin_scripts());
  battle->finish();
  const RefHost& host = battle->host();
  const std::vector<ObjId> objects = host.objects();
  ASSERT_GT(objects.size(), 100u);
  std::size_t with_two_keys = 0;
  for (const ObjId id : objects) {
    const ObjectInfo info = host.info(id);
    const ObjectWords words = host.words(id.index);
    SCOPED_TRACE("obj" + std::to_string(id.index));
    EXPECT_EQ(words.kind, info.kind);
    EXPECT_EQ(words.name, info.name);
    ASSERT_EQ(words.content_count, info.content.size());
    for (std::size_t k = 0; k < words.content_count; ++k) EXPECT_EQ(words.content[k], info.content[k]);
    if (words.content_count == 2) ++with_two_keys;
  }
  EXPECT_GT(with_two_keys, 0u) << "the demo loads some object with two resource keys";
}

TEST(ObjectWords, AnIndexNoObjectHasIsAllEmpty) {
  auto battle = make_battle(parse_scenario(app::demo_scenario(), builtin_scripts()), builtin_scripts());
  const auto past = static_cast<std::uint32_t>(battle->host().objects().size());
  for (const std::uint32_t index : {past, past + 1000, 0xfffffffeu}) {
    const ObjectWords words = battle->host().words(index);
    EXPECT_TRUE(words.kind.empty());
    EXPECT_TRUE(words.name.empty());
    EXPECT_EQ(words.content_count, 0u);
  }
}

}  // namespace
}  // namespace bfx::ref
