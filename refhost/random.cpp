/*
 * Produces the random draws of a run from a four-word state that reseed fills from one seed. next
 * steps that state and yields 64 bits; whole and real shape these into a range, and between picks
 * one of the two by its bounds. Scripted answers wait in a queue of their own, which a caller must
 * ask first and which reseeding leaves alone.
 */
#include "refhost/random.h"

#include <algorithm>
#include <cmath>

namespace bfx::ref {

namespace {

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed, std::vector<double> scripted) : scripted_(scripted.begin(), scripted.end()) {
  reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // splitmix moves x on at each call, so one seed gives four different words.
  for (auto& word : s_) word = splitmix(x);
}

// xoshiro256**
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::int64_t Random::whole(std::int64_t low, std::int64_t high) {
  // Unsigned arithmetic: high - low overflows int64 for wide bounds.
  const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
  if (span == 0) return static_cast<std::int64_t>(next());  // the whole 64-bit range
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // For 1 to 6 the span is 6 and limit the largest multiple of 6 a draw can reach; the four draws
  // from there up are thrown away, as they would favour 1 to 4.
  std::uint64_t x = next();
  while (x >= limit) x = next();
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + x % span);
}

double Random::real(double low, double high) {
  // The top 53 bits, as many as a double holds exactly, give a unit from 0 to just below 1.
  const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
  const double span = high - low;
  // A span beyond the range of a double (-1e308 to 1e308) is weighed the
  // other way round, which cannot overflow.
  const double v = std::isfinite(span) ? low + span * unit : low * (1 - unit) + high * unit;
  return std::clamp(v, low, high);
}

double Random::between(double low, double high) {
  constexpr double exact = 9007199254740992.0;  // 2^53
  const bool whole_bounds = std::floor(low) == low && std::floor(high) == high;
  if (whole_bounds && low >= -exact && high <= exact) {
    return static_cast<double>(whole(static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)));
  }
  return real(low, high);
}

bool Random::scripted(double& value) {
  if (scripted_.empty()) return false;
  value = scripted_.front();
  scripted_.pop_front();
  return true;
}

}  // namespace bfx::ref
