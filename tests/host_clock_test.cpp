// The clock on its own: what a delay means, and the order events fall due in.
#include "refhost/clock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// The clock stands at 100 so that a due time shows as absolute: delay 30 gives 130, delay 0 gives
// 100. Delay -1 also gives 100 but sets within, which sets it apart from 0. Anything lower, -2 as
// much as -500, gets the time and within of -1, with below set as well.
TEST(Clock, ADelayMeansWithinTheCallAfterItOrAtOnceWithAReport) {
  struct Case {
    int delay;
    Time t;
    bool within;
    bool below;
  };
  Clock clock;
  clock.set_now(100);
  const Case cases[] = {
      {-1, 100, true, false}, {0, 100, false, false}, {30, 130, false, false}, {-2, 100, true, true},
      {-500, 100, true, true},
  };
  for (const Case& c : cases) {
    const Due d = clock.due(c.delay);
    EXPECT_EQ(d.t, c.t) << "delay " << c.delay;
    EXPECT_EQ(d.within, c.within) << "delay " << c.delay;
    EXPECT_EQ(d.below, c.below) << "delay " << c.delay;
  }
}

TEST(Clock, EventsFallDueByTimeThenInTheOrderTheyWereScheduled) {
  Clock clock;
  // With nothing scheduled next() gives -1, a value that no event in these tests has as its time.
  EXPECT_EQ(clock.next(), -1);
  // Two times, each used twice and interleaved, so neither time alone nor the order of scheduling
  // alone gives the expected result.
  clock.schedule(50, Deliver{1});
  clock.schedule(20, Deliver{2});
  clock.schedule(50, Remove{ObjId{3, 1}});
  clock.schedule(20, Bind{ObjId{4, 1}, 7, 0});
  EXPECT_EQ(clock.next(), 20);
  // One short of the earliest time yields an empty optional and takes nothing out; the loop below
  // still finds all four events.
  EXPECT_FALSE(clock.pop_due(19).has_value());
  std::vector<std::string> order;
  // The limit is inclusive and each call hands over one event, so the loop ends on the first empty
  // optional.
  while (auto ev = clock.pop_due(50)) {
    std::string what = std::visit(
        [](const auto& e) -> std::string {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, Deliver>) return "deliver " + std::to_string(e.message);
          if constexpr (std::is_same_v<E, Remove>) return "remove obj" + std::to_string(e.obj.index);
          if constexpr (std::is_same_v<E, Bind>) return "bind obj" + std::to_string(e.obj.index);
          // Reached for an event type that none of the branches above names.
          return "attach";
        },
        ev->event);
    order.push_back(std::to_string(ev->t) + " " + what);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"20 deliver 2", "20 bind obj4", "50 deliver 1", "50 remove obj3"}));
  EXPECT_TRUE(clock.empty());
}

TEST(Clock, WhatIsDoneWithinACallTakesItsPlaceInTheOneSequence) {
  Clock clock;
  clock.schedule(0, Deliver{1});          // sequence 1
  const std::uint64_t now = clock.next_seq();  // an attachment carried out within a call: 2
  clock.schedule(0, Deliver{2});          // sequence 3
  // next_seq() uses up the number it returns, which is why the second event gets 3 rather than 2.
  EXPECT_EQ(now, 2u);
  EXPECT_EQ(clock.pop_due(0)->seq, 1u);
  EXPECT_EQ(clock.pop_due(0)->seq, 3u);
}

// An event taken out leaves room that a later one takes: each comes out with
// its own time, sequence and contents.
TEST(Clock, EventsScheduledAfterOthersWereTakenComeOutWithTheirOwnContents) {
  Clock clock;
  clock.schedule(10, Deliver{1});
  clock.schedule(30, Deliver{2});
  // Taken out before the next two are scheduled, while the event at 30 still waits.
  ASSERT_EQ(std::get<Deliver>(clock.pop_due(10)->event).message, 1u);
  clock.schedule(20, Remove{ObjId{5, 2}});
  clock.schedule(20, Deliver{3});
  std::vector<std::string> order;
  while (auto ev = clock.pop_due(30)) {
    const auto* d = std::get_if<Deliver>(&ev->event);
    const auto* r = std::get_if<Remove>(&ev->event);
    order.push_back(std::to_string(ev->t) + " seq " + std::to_string(ev->seq) + " " +
                    (d != nullptr ? "deliver " + std::to_string(d->message)
                                  : r != nullptr ? "remove obj" + std::to_string(r->obj.index) : "other"));
  }
  // Numbers go on from 3 after the removal instead of reusing 1. The events at 20 overtake
  // sequence 2, which is due at 30, and between themselves keep 3 before 4.
  EXPECT_EQ(order, (std::vector<std::string>{"20 seq 3 remove obj5", "20 seq 4 deliver 3", "30 seq 2 deliver 2"}));
}

}  // namespace
}  // namespace bfx::ref
