// Random numbers: one seeded generator per host run, an optional scripted
// sequence taken first, whole-number bounds giving a whole number with both
// ends included and a fractional bound a real.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

// Draws in one skill callback; `draw` is called `n` times.
std::vector<double> draws(ref::HostConfig config, int n, const std::function<double(UserData, int)>& draw) {
  Probe probe(std::move(config));
  std::vector<double> out;
  probe.launch("skill/p", [&](UserData ud) {
    for (int i = 0; i < n; ++i) out.push_back(draw(ud, i));
  });
  return out;
}

ref::HostConfig seeded(std::uint64_t seed, std::vector<double> scripted = {}) {
  ref::HostConfig c;
  c.seed = seed;
  c.scripted_random = std::move(scripted);
  return c;
}

TEST(HostRandom, AScriptedSequenceIsAnsweredFirstThenTheGenerator) {
  const auto draw = [](UserData ud, int i) -> double {
    switch (i % 3) {
      case 0:
        return api_get_random(ud, 1, 10);
      case 1:
        return script_random(ud, 0, 1.5);
      default:
        return script_random(ud, 1, 1000000);
    }
  };
  const std::vector<double> got = draws(seeded(5, {3, 0.25, 7}), 6, draw);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], 3);
  EXPECT_EQ(got[1], 0.25);
  EXPECT_EQ(got[2], 7);
  // After the scripted answers the seeded generator goes on from its start.
  const std::vector<double> plain = draws(seeded(5), 3, draw);
  EXPECT_EQ(std::vector<double>(got.begin() + 3, got.end()), plain);
}

TEST(HostRandom, WholeNumberBoundsGiveWholeNumbersWithBothEndsIncluded) {
  struct Case {
    const char* name;
    std::function<double(UserData, int)> draw;
  };
  const Case cases[] = {
      {"api_get_random(1, 3)", [](UserData ud, int) -> double { return api_get_random(ud, 1, 3); }},
      {"script_random(1, 3)", [](UserData ud, int) { return script_random(ud, 1, 3); }},
      {"script_random(-1, 1)", [](UserData ud, int) { return script_random(ud, -1, 1) + 2; }},
  };
  for (const Case& c : cases) {
    std::set<double> seen;
    for (double v : draws(seeded(3), 300, c.draw)) {
      EXPECT_EQ(v, std::floor(v)) << c.name << ": a whole number";
      seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3})) << c.name;
  }
}

TEST(HostRandom, AFractionalBoundGivesARealInRange) {
  const std::pair<double, double> bounds[] = {{0.5, 2}, {0, 2.5}, {0.8, 1.2}};
  for (const auto& [low, high] : bounds) {
    int fractional = 0;
    for (double v : draws(seeded(3), 200, [&](UserData ud, int) { return script_random(ud, low, high); })) {
      EXPECT_GE(v, low) << "bounds " << low << ", " << high;
      EXPECT_LE(v, high) << "bounds " << low << ", " << high;
      fractional += v != std::floor(v) ? 1 : 0;
    }
    EXPECT_GT(fractional, 150) << "bounds " << low << ", " << high;
  }
}

TEST(HostRandom, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
  const auto draw = [](UserData ud, int) -> double { return api_get_random(ud, 0, 1000000); };
  EXPECT_EQ(draws(seeded(11), 20, draw), draws(seeded(11), 20, draw));
  EXPECT_NE(draws(seeded(11), 20, draw), draws(seeded(12), 20, draw));
}

// A script that reseeds its draws from the wall clock gets the clock the host
// was given, and after the reseed the draws a fresh run seeded so would give.
TEST(HostRandom, TheWallClockIsInjectedAndReseedingRestartsTheGenerator) {
  ref::HostConfig config = seeded(11);
  config.wall_clock = 1766700000;
  double clock = 0;
  const auto reseeded = draws(config, 5, [&](UserData ud, int i) -> double {
    if (i == 0) {
      clock = script_clock(ud);
      script_randomseed(ud, clock);
    }
    return script_random(ud, 1, 100);
  });
  EXPECT_EQ(clock, 1766700000);
  const auto fresh = draws(seeded(1766700000), 5, [](UserData ud, int) { return script_random(ud, 1, 100); });
  EXPECT_EQ(reseeded, fresh);
  EXPECT_NE(reseeded, draws(seeded(11), 5, [](UserData ud, int) { return script_random(ud, 1, 100); }));
}

// The host's draws and the scripts' own draws come from one generator, and
// so do the draws of every instance: mixed draws from two instances give the
// sequence that draws of one kind in one instance give.
TEST(HostRandom, OneGeneratorServesEveryDraw) {
  const std::vector<double> one_kind =
      draws(seeded(9), 4, [](UserData ud, int) -> double { return api_get_random(ud, 0, 1000000); });
  std::vector<double> mixed;
  Probe probe(seeded(9));
  probe.effect("effect/e", [&](UserData ud) {
    mixed.push_back(script_random(ud, 0, 1000000));
    mixed.push_back(api_get_random(ud, 0, 1000000));
  });
  probe.launch("skill/p", [&](UserData ud) {
    mixed.push_back(api_get_random(ud, 0, 1000000));
    mixed.push_back(script_random(ud, 0, 1000000));
  });
  probe.start_effect("effect/e");
  EXPECT_EQ(mixed, one_kind);
  EXPECT_EQ(std::set<double>(one_kind.begin(), one_kind.end()).size(), 4u) << "four different draws";
}

TEST(HostRandom, EachDrawIsRecordedWithItsBoundsAndAnswer) {
  Probe probe(seeded(1, {4, 0.5}));
  probe.launch("skill/p", [](UserData ud) {
    api_get_random(ud, 1, 6);
    script_random(ud, 0, 1.5);
  });
  const auto calls = probe.records({"call"});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["fn"], "api_get_random");
  EXPECT_EQ(calls[0]["args"], nlohmann::json::parse("[1, 6]"));
  EXPECT_EQ(calls[0]["ret"], 4);
  EXPECT_EQ(calls[1]["fn"], "script_random");
  EXPECT_EQ(calls[1]["args"], nlohmann::json::parse("[0.0, 1.5]"));
  EXPECT_EQ(calls[1]["ret"], 0.5);
}

// Bounds given the other way round are drawn between all the same, and the
// call is recorded with its arguments as given.
TEST(HostRandom, BoundsGivenHighFirstAreRecordedAsGiven) {
  struct Case {
    const char* fn;
    std::function<double(UserData)> draw;
    const char* args;
    bool diagnosed;
  };
  const Case cases[] = {
      {"api_get_random", [](UserData ud) -> double { return api_get_random(ud, 6, 4); }, "[6, 4]", true},
      {"script_random", [](UserData ud) { return script_random(ud, 6, 4); }, "[6.0, 4.0]", false},
  };
  for (const Case& c : cases) {
    Probe probe;
    double v = 0;
    probe.launch("skill/p", [&](UserData ud) { v = c.draw(ud); });
    EXPECT_GE(v, 4) << c.fn;
    EXPECT_LE(v, 6) << c.fn;
    const auto calls = probe.records({"call"});
    ASSERT_EQ(calls.size(), 1u) << c.fn;
    EXPECT_EQ(calls[0]["args"], nlohmann::json::parse(c.args)) << c.fn;
    EXPECT_EQ(probe.host().diagnostics().size(), c.diagnosed ? 1u : 0u) << c.fn;
  }
}

}  // namespace
}  // namespace bfx
