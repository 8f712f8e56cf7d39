// The host's one hash table on its own: slots found through collisions and
// across the wrap, the free slot a probe answers, making the table anew
// keeping only what is still wanted, and a table built at compile time.
#include "battlefx/refhost/flat_table.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// Slots hold whole numbers; 0 is free.
struct Numbers {
  static constexpr std::uint32_t free_slot() { return 0; }
  static constexpr bool is_free(std::uint32_t s) { return s == 0; }
};
using Table = FlatTable<std::uint32_t, Numbers>;

// A number's hash as a test chooses it: its value divided by 100, so that
// 100 to 199 all start their probe at slot 1 (of 8).
std::size_t by_hundreds(std::uint32_t n) { return n / 100; }

std::size_t find(const Table& t, std::uint32_t n) {
  return t.probe(by_hundreds(n), [&](std::uint32_t s) { return s == n; });
}

bool holds(const Table& t, std::uint32_t n) { return !t.is_free(find(t, n)); }

struct Case {
  std::string name;
  std::vector<std::uint32_t> added;  // into a table of 8 slots, in this order
  std::uint32_t asked;
  std::size_t slot;  // where it lies, or the free slot the probe answers
  bool held;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FlatTableProbe : public testing::TestWithParam<Case> {};

TEST_P(FlatTableProbe, FindsTheSlotOrTheFreeOneItWouldTake) {
  const Case& c = GetParam();
  Table t(8);
  for (std::uint32_t n : c.added) t.add(by_hundreds(n), n);
  const std::size_t slot = find(t, c.asked);
  EXPECT_EQ(slot, c.slot);
  EXPECT_EQ(!t.is_free(slot), c.held);
  if (c.held) {
    EXPECT_EQ(t[slot], c.asked);
  }
  EXPECT_EQ(t.size(), c.added.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlatTableProbe,
    testing::Values(Case{"alone_at_its_hash", {300}, 300, 3, true},
                    Case{"absent_in_an_empty_table", {}, 300, 3, false},
                    Case{"third_of_one_hash_lies_two_on", {100, 150, 199}, 199, 3, true},
                    Case{"absent_behind_a_run_takes_the_slot_after_it", {100, 150, 199}, 120, 4, false},
                    Case{"a_run_from_the_last_slot_wraps_to_the_first", {700, 701, 702}, 702, 1, true},
                    Case{"a_run_of_another_hash_is_walked_past", {100, 101, 200}, 200, 3, true}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(FlatTable, CrowdedOnceMoreThanHalfFull) {
  Table t(8);
  for (std::uint32_t n = 1; n <= 4; ++n) t.add(n, n);
  EXPECT_FALSE(t.crowded());
  EXPECT_TRUE(t.crowded(1));
  t.add(5, 5);
  EXPECT_TRUE(t.crowded());
}

TEST(FlatTable, RebuildKeepsWhatIsWantedAndDropsTheRest) {
  Table t(8);
  for (std::uint32_t n : {100u, 150u, 199u, 300u}) t.add(by_hundreds(n), n);
  t.rebuild(16, by_hundreds, [](std::uint32_t n) { return n != 150; });
  EXPECT_EQ(t.capacity(), 16u);
  EXPECT_EQ(t.size(), 3u);
  EXPECT_TRUE(holds(t, 100));
  EXPECT_TRUE(holds(t, 199));
  EXPECT_TRUE(holds(t, 300));
  EXPECT_FALSE(holds(t, 150));
  // 199 now lies right after 100: the slot 150 held is not left as a hole.
  EXPECT_EQ(find(t, 199), 2u);
}

TEST(FlatTable, AVectorTableHasNoSlotsUntilBuilt) {
  Table t;
  EXPECT_EQ(t.capacity(), 0u);
  t.rebuild(4, by_hundreds, [](std::uint32_t) { return true; });
  EXPECT_EQ(t.capacity(), 4u);
  EXPECT_FALSE(holds(t, 100));
}

// Built at compile time on a fixed array, as the parameter names are.
constexpr auto compile_time_table() {
  FlatTable<std::uint32_t, Numbers, std::array<std::uint32_t, 8>> t;
  for (std::uint32_t n : {100u, 150u, 700u}) t.add(n / 100, n);
  return t;
}
constexpr auto fixed = compile_time_table();
static_assert(fixed.size() == 3);
static_assert(fixed[1] == 100 && fixed[2] == 150 && fixed[7] == 700);
static_assert(fixed.is_free(fixed.probe(1, [](std::uint32_t s) { return s == 199; })));

TEST(FlatTable, ABuiltInTableFindsItsSlots) {
  EXPECT_EQ(fixed.probe(1, [](std::uint32_t s) { return s == 150; }), 2u);
  EXPECT_EQ(fixed.probe(7, [](std::uint32_t s) { return s == 700; }), 7u);
}

}  // namespace
}  // namespace bfx::ref
