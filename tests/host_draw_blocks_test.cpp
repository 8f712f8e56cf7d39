// A parent's lists of children in blocks on their own: items entering at the
// end, in the middle and at the front, leaving one at a time and swept out
// together, stay in the order a single sorted list would keep, across blocks
// of 4.
#include "refhost/draw_order.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// An item's key is its value divided by 10: 31 and 35 are on one layer, and
// keep the order they came in.
struct Item {
  int value;
  friend bool operator==(const Item&, const Item&) = default;
};
bool before(const Item& x, const Item& y) { return x.value / 10 < y.value / 10; }

using List = Blocks<Item, 4>;

struct Step {
  enum What { in, out, gone_below } what;
  int value;  // the item that enters or leaves; gone_below: every item under it leaves
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Step> entering(std::vector<int> values) {
  std::vector<Step> out;
  for (int v : values) out.push_back({Step::in, v});
  return out;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Case cases[] = {
    {"AtTheEnd", entering({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
    {"AtTheFront", entering({90, 80, 70, 60, 50, 40, 30, 20, 10, 0})},
    {"OnOneLayerInTheOrderTheyCame", entering({31, 5, 35, 32, 6, 33, 34, 36, 7, 37, 38, 39, 30})},
    {"InTheMiddle", entering({0, 90, 10, 80, 20, 70, 30, 60, 40, 50, 45, 55, 44})},
    {"LeavingOneAtATime",
     entering({0, 10, 20, 30, 40, 50, 60, 70, 80}) +
         std::vector<Step>{{Step::out, 40}, {Step::out, 0}, {Step::out, 80}, {Step::out, 10}, {Step::out, 20}}},
    {"LeavingEveryBlockButTheLast", entering({0, 10, 20, 30, 40, 50, 60, 70, 80}) +
                                        std::vector<Step>{{Step::gone_below, 80}} + entering({5, 85, 90})},
    {"LeavingAll", entering({0, 10, 20, 30, 40, 50}) + std::vector<Step>{{Step::gone_below, 1000}} +
                       entering({7, 3})},
    {"NotThereLeavesNothing", entering({0, 10, 20, 30, 40}) + std::vector<Step>{{Step::out, 25}, {Step::out, 21}}},
};

class DrawBlocks : public testing::TestWithParam<Case> {};

TEST_P(DrawBlocks, KeepTheOrderOfOneSortedList) {
  List list;
  std::vector<Item> want;
  for (const Step& s : GetParam().steps) {
    const Item item{s.value};
    switch (s.what) {
      case Step::in:
        list.insert_sorted(item, before);
        want.insert(std::upper_bound(want.begin(), want.end(), item, before), item);
        break;
      case Step::out: {
        const bool there = std::find(want.begin(), want.end(), item) != want.end();
        EXPECT_EQ(list.erase_sorted(item, before, [](Item x, Item y) { return x == y; }), there) << s.value;
        std::erase(want, item);
        break;
      }
      case Step::gone_below:
        for (std::size_t k = 0; k < list.block_count();) list.sweep(k, [&](Item x) { return x.value < s.value; });
        std::erase_if(want, [&](Item x) { return x.value < s.value; });
        break;
    }
    ASSERT_EQ(std::vector<Item>(list.begin(), list.end()), want) << "after " << s.value;
    ASSERT_EQ(list.size(), want.size());
    for (std::size_t k = 0; k < list.block_count(); ++k) {
      EXPECT_LE(list.block(k).size(), 4u) << "block " << k;
      if (!want.empty()) {
        EXPECT_FALSE(list.block(k).empty()) << "block " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, DrawBlocks, testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bfx::ref
