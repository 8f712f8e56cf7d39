// sample() against the rules of one track written out plainly (the last key
// at or before the time found by looking at every key, a looped time taken
// modulo the period by fmod), bit for bit, on random tracks sampled at times
// in sequence and at random, one cursor kept throughout as a binding keeps
// it: however the cursor is used to find the stretch, the values are the
// rules' to the last bit.
#include "refhost/track_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// The rules, on the keys in the order they were added.
Sample by_the_rules(std::vector<TrackKey> keys, bool loop, double tau) {
  Sample out;
  if (keys.empty()) return out;
  std::stable_sort(keys.begin(), keys.end(), [](const TrackKey& a, const TrackKey& b) { return a.t < b.t; });
  const double period = keys.back().t;
  if (loop && period > 0 && tau >= period) tau = std::fmod(tau, period);
  if (tau < keys.front().t) return out;
  std::size_t i = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k].t <= tau) i = k;
  }
  const bool moves = keys[i].mode == 1 && i + 1 < keys.size();
  const TrackKey& a = keys[i];
  const TrackKey& b = keys[moves ? i + 1 : i];
  const double f = moves ? (tau - a.t) / (b.t - a.t) : 0.0;
  for (std::size_t p = 0; p < static_cast<std::size_t>(max_track_params); ++p) {
    const auto bit = static_cast<std::uint8_t>(1u << p);
    if ((a.has & bit) == 0) continue;
    double value = a.v[p];
    if (moves && (b.has & bit) != 0) value += (b.v[p] - a.v[p]) * f;
    out.v[p] = value;
    out.set |= bit;
  }
  return out;
}

struct Shape {
  std::string name;
  int keys;
  bool every_value;  // else a key lacks each value with odds 1 in 3
  bool loop;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class TrackSampleRules : public testing::TestWithParam<Shape> {};

TEST_P(TrackSampleRules, SampleAnswersAsTheRulesToTheLastBit) {
  const Shape& shape = GetParam();
  std::mt19937_64 random(static_cast<std::uint64_t>(shape.keys) * 7919 + (shape.every_value ? 1 : 0) +
                         (shape.loop ? 2 : 0));
  auto below = [&](std::uint64_t n) { return random() % n; };
  for (int track = 0; track < 200; ++track) {
    const int width = 1 + static_cast<int>(below(4));
    std::vector<TrackKey> keys;
    TrackKeys sampled;
    sampled.loop = shape.loop;
    for (int k = 0; k < shape.keys; ++k) {
      TrackKey key;
      key.t = static_cast<double>(below(static_cast<std::uint64_t>(shape.keys) * 20));  // equal times now and then
      key.mode = below(4) == 0 ? 0 : 1;
      for (int p = 0; p < width; ++p) {
        if (!shape.every_value && below(3) == 0) continue;
        key.v[static_cast<std::size_t>(p)] = static_cast<double>(below(2000)) / 7.0 - 100;
        key.has |= static_cast<std::uint8_t>(1u << p);
      }
      keys.push_back(key);
      sampled.insert(key);
    }
    TrackCursor cursor;
    double tau = 0;
    const double span = static_cast<double>(shape.keys) * 20 * (shape.loop ? 5 : 1.5);
    for (int n = 0; n < 300; ++n) {
      // Mostly on by 16 ms, now and then by half a ms, or to anywhere.
      const std::uint64_t step = below(8);
      tau = step == 0 ? static_cast<double>(below(static_cast<std::uint64_t>(span))) : tau + (step == 1 ? 0.5 : 16);
      const Sample want = by_the_rules(keys, shape.loop, tau);
      const Sample got = sample(sampled, tau, cursor);
      ASSERT_EQ(got.set, want.set) << shape.name << ": track " << track << " at " << tau;
      for (std::size_t p = 0; p < static_cast<std::size_t>(max_track_params); ++p) {
        if ((want.set & (1u << p)) == 0) continue;
        std::uint64_t g = 0;
        std::uint64_t w = 0;
        std::memcpy(&g, &got.v[p], sizeof g);
        std::memcpy(&w, &want.v[p], sizeof w);
        ASSERT_EQ(g, w) << shape.name << ": track " << track << " at " << tau << ", value " << p << ": " << got.v[p]
                        << " against " << want.v[p];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TrackSampleRules,
                         testing::Values(Shape{"one_key", 1, true, false}, Shape{"two_keys", 2, true, false},
                                         Shape{"two_keys_looped", 2, true, true},
                                         Shape{"four_keys_lacking", 4, false, false},
                                         Shape{"five_keys_looped", 5, true, true},
                                         Shape{"sixteen_keys", 16, true, false},
                                         Shape{"sixteen_keys_lacking_looped", 16, false, true},
                                         Shape{"sixty_four_keys_looped", 64, true, true},
                                         Shape{"sixty_four_keys_lacking", 64, false, false},
                                         Shape{"hundred_keys_looped", 100, true, true}),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

}  // namespace
}  // namespace bfx::ref
