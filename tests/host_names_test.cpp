// The table of names that message records read their name, their sender's
// key and their callback from.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "refhost/routing.h"

namespace bfx::ref {
namespace {

TEST(Names, EachTextIsKeptOnceAndStaysReadableWhileTheTableGrows) {
  Names names;
  const Name hit = names.intern("hit");
  std::vector<Name> made;
  for (int i = 0; i < 1000; ++i) made.push_back(names.intern("effect/eff_" + std::to_string(i)));
  EXPECT_TRUE(names.intern("hit").is(hit));
  EXPECT_FALSE(names.intern("hi").is(hit));
  EXPECT_EQ(hit, "hit");
  for (int i = 0; i < 1000; ++i) {
    const std::string text = "effect/eff_" + std::to_string(i);
    EXPECT_TRUE(names.intern(text).is(made[static_cast<std::size_t>(i)])) << text;
    EXPECT_EQ(made[static_cast<std::size_t>(i)].str(), text);
  }
  EXPECT_EQ(Name().str(), "");
  EXPECT_TRUE(names.intern("").empty());
}

}  // namespace
}  // namespace bfx::ref
