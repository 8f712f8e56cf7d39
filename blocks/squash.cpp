/*
 * Binds two scale tracks to one body, a slow pump and then a fast one, both timed from s.drop.
 */
#include "blocks/squash.h"

#include "blocks/track.h"

namespace bfx {

namespace {

// Each key gives its value to both scales.
constexpr Key slow_pump[] = {{0, 1, {0.9, 0.9}},   {150, 1, {1, 1}},     {300, 1, {0.9, 0.9}}, {450, 1, {1, 1}},
                             {600, 1, {0.9, 0.9}}, {750, 1, {1, 1}},     {900, 1, {0.9, 0.9}}};
// Keys alternate between 0.9 and 1, and the odd count of eleven makes the pump end on 0.9 as it
// began.
constexpr Key fast_pump[] = {{0, 1, {0.9, 0.9}},   {100, 1, {1, 1}},     {200, 1, {0.9, 0.9}}, {300, 1, {1, 1}},
                             {400, 1, {0.9, 0.9}}, {500, 1, {1, 1}},     {600, 1, {0.9, 0.9}}, {700, 1, {1, 1}},
                             {800, 1, {0.9, 0.9}}, {900, 1, {1, 1}},     {1000, 1, {0.9, 0.9}}};

}  // namespace

void squash(UserData ud, const Squash& s) {
  bind_track(ud, s.drop + 400, s.body, {"scalex", "scaley"}, slow_pump);
  // With drop 1000 this track runs from 2200 to 3200.
  bind_track(ud, s.drop + 1200, s.body, {"scalex", "scaley"}, fast_pump);
}

}  // namespace bfx
