// The one random generator of a host run: seeded (same seed, same battle),
// with an optional scripted sequence of answers taken first.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace bfx::ref {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1, std::vector<double> scripted = {});

  void reseed(std::uint64_t seed);
  // A whole number in [low, high], both included (low <= high).
  std::int64_t whole(std::int64_t low, std::int64_t high);
  // A real number in [low, high) (finite bounds; high itself may come out
  // where the range is too wide for a double to tell them apart).
  double real(double low, double high);
  // A script's draw between two finite bounds, low <= high: a whole number in
  // [low, high] when both are whole numbers within +-2^53 (where every whole
  // number is exact as a double), else a real number in [low, high]. Huge
  // bounds (1e300, 2e300) draw a real number between them.
  double between(double low, double high);
  // The next scripted answer, if any is left.
  bool scripted(double& value);

 private:
  std::uint64_t next();

  std::uint64_t s_[4]{};
  std::deque<double> scripted_;
};

}  // namespace bfx::ref
