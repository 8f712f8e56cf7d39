/*
 * Checks that sampling default-constructed track keys gives a result whose set is 0.
 */
#include "refhost/track_eval.h"

#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

TEST(TrackEval, Placeholder) {
  TrackKeys k;
  std::size_t c = 0;
  EXPECT_EQ(sample(k, 0, c).set, 0);
}

}  // namespace
}  // namespace bfx::ref
