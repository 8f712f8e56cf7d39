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
  // A real number in [low, high).
  double real(double low, double high);
  // The next scripted answer, if any is left.
  bool scripted(double& value);

 private:
  std::uint64_t next();

  std::uint64_t s_[4]{};
  std::deque<double> scripted_;
};

}  // namespace bfx::ref
