// The pool of key blocks on its own: tracks keep their keys as the pool adds
// chunks, a block too large for a chunk has one of its own, and a block
// given back (a track that outgrew it, or went) is taken by the next block
// of its size instead of new room.
#include "refhost/key_pool.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// Key k of track n: at time 10 k, values n + k / 4 + p on `width` names.
TrackKey key_of(int n, int k, int width) {
  TrackKey key;
  key.t = 10.0 * k;
  key.mode = k % 3 == 0 ? 0 : 1;
  for (int p = 0; p < width; ++p) {
    key.v[static_cast<std::size_t>(p)] = n + k / 4.0 + p;
    key.has |= static_cast<std::uint8_t>(1u << p);
  }
  return key;
}

void expect_keys(const TrackKeys& t, int n, int keys, int width) {
  ASSERT_EQ(t.size(), static_cast<std::size_t>(keys)) << "track " << n;
  for (int k = 0; k < keys; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const TrackKey want = key_of(n, k, width);
    EXPECT_EQ(t.time(i), want.t) << "track " << n << " key " << k;
    EXPECT_EQ(t.mode(i), want.mode) << "track " << n << " key " << k;
    EXPECT_EQ(t.has(i), want.has) << "track " << n << " key " << k;
    for (int p = 0; p < width; ++p) {
      EXPECT_EQ(t.value(i, p), want.v[static_cast<std::size_t>(p)]) << "track " << n << " key " << k << " value " << p;
    }
  }
}

// 300 tracks of 1 to 37 keys and 1 to 4 names, their keys added in turn
// (each track growing past its room several times, in ever more chunks), and
// one of 20,000 keys among them.
TEST(KeyPool, TracksKeepTheirKeysAcrossChunks) {
  KeyPool pool(1024);
  constexpr int count = 300;
  std::vector<TrackKeys> tracks;
  tracks.reserve(count);
  for (int n = 0; n < count; ++n) tracks.emplace_back(pool);
  auto keys_of = [](int n) { return n == 150 ? 20000 : 1 + (n * 7) % 37; };
  auto width_of = [](int n) { return 1 + n % 4; };
  for (int k = 0; k < 20000; ++k) {
    for (int n = 0; n < count; ++n) {
      if (k < keys_of(n)) tracks[static_cast<std::size_t>(n)].insert(key_of(n, k, width_of(n)));
    }
  }
  for (int n = 0; n < count; ++n) expect_keys(tracks[static_cast<std::size_t>(n)], n, keys_of(n), width_of(n));
}

TEST(KeyPool, AnOutgrownBlockIsTakenByTheNextOfItsSize) {
  KeyPool pool(1024);
  TrackKeys first(pool);
  first.reserve(4, 2);
  TrackKeys other(pool);  // lies after the first, so the first cannot grow where it lies
  other.reserve(4, 2);
  for (int k = 0; k < 5; ++k) first.insert(key_of(1, k, 2));  // outgrows its four keys
  EXPECT_EQ(pool.given_back(), key_block_size(4, 2));
  const std::size_t held = pool.held();
  TrackKeys third(pool);
  third.reserve(4, 2);
  for (int k = 0; k < 4; ++k) third.insert(key_of(3, k, 2));
  EXPECT_EQ(pool.given_back(), 0u);
  EXPECT_EQ(pool.held(), held);
  expect_keys(first, 1, 5, 2);
  expect_keys(third, 3, 4, 2);
}

// Without the blocks given back, 1,000 rounds would hold some 1,000 times
// the room of one.
TEST(KeyPool, TracksMadeAndGoneAgainAndAgainTakeLittleNewRoom) {
  KeyPool pool(1024);
  TrackKeys keeper(pool);
  for (int k = 0; k < 3; ++k) keeper.insert(key_of(0, k, 1));
  std::size_t held = 0;
  for (int round = 0; round < 1000; ++round) {
    std::vector<TrackKeys> batch;
    for (int n = 0; n < 20; ++n) {
      TrackKeys& t = batch.emplace_back(pool);
      for (int k = 0; k < 1 + n % 9; ++k) t.insert(key_of(n, k, 4));
    }
    if (round == 0) held = pool.held();
  }
  EXPECT_LE(pool.held(), 4 * held);
  expect_keys(keeper, 0, 3, 1);
}

}  // namespace
}  // namespace bfx::ref
