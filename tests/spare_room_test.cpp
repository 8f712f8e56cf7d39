// The chunks of 512 bytes a thread gives back are taken again by the next
// sequence it makes, up to a bound; other sizes, and every chunk under a
// sanitizer, go to the allocator.
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/refhost/chunks.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"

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

// A traced launch of skill/skill_020, the heaviest, on a fresh host.
std::unique_ptr<RefHost> launched() {
  auto host = std::make_unique<RefHost>(builtin_scripts(), Catalogue::builtin(), HostConfig{});
  FighterSetup caster;
  caster.x = 200;
  caster.y = 400;
  caster.side = 1;
  FighterSetup target = caster;
  target.x = 600;
  target.side = -1;
  host->add_fighter(caster);
  host->add_fighter(target);
  host->start_skill("skill/skill_020", 0, 1, 1, 230, 350, 600, 260, 0.8);
  host->run_until_quiet(20000);
  return host;
}

// A host made on one thread and let go on another gives its chunks to the
// other, whose next host's trace, made in them, is the same; so is the trace
// of a host made while the first thread still has its own.
TEST(SpareRoom, HostsMadeInChunksOtherHostsGaveBackTraceTheSame) {
  const std::vector<std::string> alone = launched()->trace();
  ASSERT_GT(alone.size(), 1000u);
  std::unique_ptr<RefHost> first;
  std::vector<std::string> beside;
  in_a_fresh_thread([&] {
    first = launched();
    beside = launched()->trace();  // let go here: the next one takes its chunks
  });
  EXPECT_EQ(beside, alone);
  std::vector<std::string> after;
  in_a_fresh_thread([&] {
    EXPECT_EQ(first->trace(), alone);
    first.reset();  // made on the other thread, let go on this one
    if (SpareRoom::keeps) {
      EXPECT_GT(SpareRoom::kept(), 100u) << "the other thread's host's chunks are this thread's now";
    } else {
      EXPECT_EQ(SpareRoom::kept(), 0u);
    }
    after = launched()->trace();
  });
  EXPECT_EQ(after, alone);
}

}  // namespace
}  // namespace bfx::ref
