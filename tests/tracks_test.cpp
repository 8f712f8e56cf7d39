// The host's tracks on their own: a track given back keeps its handle alone,
// and the next track made takes its body's place, made anew.
#include "refhost/tracks.h"

#include <cstddef>

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// Track n begun on one name, owned by instance 10 + n, with one key at 10 n.
Track& make(Tracks& tracks, KeyPool& pool, int n) {
  Track& t = tracks.emplace_back(pool);
  t.owner = static_cast<InstanceId>(10 + n);
  t.begun = true;
  t.name_count = 1;
  t.params[0] = Param::alpha;
  TrackKey key;
  key.t = 10.0 * n;
  key.has = 1;
  t.add(key);
  return t;
}

TEST(Tracks, AGivenBackTrackKeepsItsHandleAndItsBodyGoesToTheNextMade) {
  KeyPool pool(1024);
  Tracks tracks;
  for (int n = 0; n < 3; ++n) make(tracks, pool, n);
  tracks.give_back(1);
  const Track& fresh = tracks.emplace_back(pool);
  EXPECT_EQ(tracks.size(), 4u);
  EXPECT_EQ(tracks.bodies(), 3u) << "the fourth track takes the second's place";
  EXPECT_TRUE(tracks.given_back(1));
  EXPECT_EQ(tracks.handle(1).generation, 1u);
  EXPECT_FALSE(tracks.given_back(3));
  EXPECT_EQ(&tracks[3], &fresh);
  EXPECT_EQ(fresh.owner, 0u) << "made anew, nothing of the second left";
  EXPECT_FALSE(fresh.begun);
  EXPECT_EQ(fresh.name_count, 0);
  EXPECT_FALSE(fresh.params[0].has_value());
  EXPECT_TRUE(fresh.sorted().empty());
  for (const std::size_t i : {0u, 2u}) {
    EXPECT_FALSE(tracks.given_back(i)) << "track " << i;
    EXPECT_EQ(tracks[i].owner, 10 + i) << "track " << i;
    ASSERT_EQ(tracks[i].sorted().size(), 1u) << "track " << i;
    EXPECT_EQ(tracks[i].sorted().time(0), 10.0 * static_cast<double>(i)) << "track " << i;
  }
}

// A long battle: a thousand tracks made and given back one after another
// lie in one body's place.
TEST(Tracks, TracksGivenBackInTurnShareOneBody) {
  KeyPool pool(1024);
  Tracks tracks;
  for (int n = 0; n < 1000; ++n) {
    make(tracks, pool, n);
    tracks.give_back(static_cast<std::size_t>(n));
  }
  EXPECT_EQ(tracks.size(), 1000u);
  EXPECT_EQ(tracks.bodies(), 1u);
  for (std::size_t i = 0; i < tracks.size(); ++i) ASSERT_TRUE(tracks.given_back(i)) << "track " << i;
}

}  // namespace
}  // namespace bfx::ref
