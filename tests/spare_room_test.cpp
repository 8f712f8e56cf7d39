// The chunks of 512 bytes a thread gives back are taken again by the next
// sequence it makes, up to a bound; other sizes, and every chunk under a
// sanitizer, go to the allocator.
#include <cstddef>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/refhost/chunks.h"

namespace bfx::ref {
namespace {

// Each case runs in a thread of its own, which starts keeping nothing.
template <class F>
void in_a_fresh_thread(F f) {
  std::thread(f).join();
}

TEST(SpareRoom, AThreadTakesBackTheChunksItGaveLastFirstUpToItsBound) {
  if (!SpareRoom::keeps) GTEST_SKIP() << "under a sanitizer every chunk goes to the allocator";
  in_a_fresh_thread([] {
    EXPECT_EQ(SpareRoom::kept(), 0u);
    std::vector<void*> rooms;
    for (std::size_t i = 0; i < SpareRoom::most_kept + 8; ++i) rooms.push_back(SpareRoom::take(SpareRoom::bytes));
    for (void* room : rooms) SpareRoom::give(room, SpareRoom::bytes);
    EXPECT_EQ(SpareRoom::kept(), SpareRoom::most_kept) << "the 8 past the bound went to the allocator";
    EXPECT_EQ(SpareRoom::take(SpareRoom::bytes), rooms[SpareRoom::most_kept - 1]);
    EXPECT_EQ(SpareRoom::take(SpareRoom::bytes), rooms[SpareRoom::most_kept - 2]);
    EXPECT_EQ(SpareRoom::kept(), SpareRoom::most_kept - 2);
    SpareRoom::give(rooms[SpareRoom::most_kept - 1], SpareRoom::bytes);
    SpareRoom::give(rooms[SpareRoom::most_kept - 2], SpareRoom::bytes);
    void* other = SpareRoom::take(256);
    SpareRoom::give(other, 256);
    EXPECT_EQ(SpareRoom::kept(), SpareRoom::most_kept) << "a chunk of another size is not kept";
  });
}

TEST(SpareRoom, ASequenceGivesItsChunksBackAsItLetsThemGo) {
  in_a_fresh_thread([] {
    {
      Chunks<double, SpareRoom::bytes / sizeof(double), SpareRoom> values;
      for (int i = 0; i < 1000; ++i) values.push_back(i);
      EXPECT_EQ(SpareRoom::kept(), 0u);
      values.clear();  // keeps its first chunk
      EXPECT_EQ(SpareRoom::kept(), SpareRoom::keeps ? 15u : 0u);
      for (int i = 0; i < 200; ++i) values.push_back(-i);
      EXPECT_EQ(SpareRoom::kept(), SpareRoom::keeps ? 12u : 0u);
      EXPECT_EQ(values[199], -199);
    }
    EXPECT_EQ(SpareRoom::kept(), SpareRoom::keeps ? 16u : 0u);
  });
}

}  // namespace
}  // namespace bfx::ref
