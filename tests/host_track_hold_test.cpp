// A value that the next key lacks holds over the stretch, as the host shows
// it on an object: the parameter keeps its key's own value (here not 0, so
// that sliding towards a missing 0 shows), and the key lacking it leaves it
// alone until a later key sets it again.
#include <gtest/gtest.h>

#include "blocks/track.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

TEST(HostTracks, AValueTheNextKeyLacksHoldsOverTheStretch) {
  test::Probe probe;
  ObjId obj;
  probe.launch("skill/p", [&](UserData ud) {
    obj = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, obj, "box", -1);
    // "posy" has a value at 0 and at 200, none at 100.
    bind_track(ud, 0, obj, {"posx", "posy"}, {{0, 1, {0, 40}}, {100, 1, {10}}, {200, 1, {20, 80}}});
  });
  struct Row {
    ref::Time t;
    double posx;
    double posy;
  };
  const Row rows[] = {{0, 0, 40}, {50, 5, 40}, {99, 9.9, 40}, {100, 10, 40}, {150, 15, 40}, {200, 20, 80}};
  for (const Row& r : rows) {
    probe.at(r.t);
    EXPECT_DOUBLE_EQ(probe.p(obj, "posx"), r.posx) << "at " << r.t;
    EXPECT_DOUBLE_EQ(probe.p(obj, "posy"), r.posy) << "at " << r.t;
  }
}

}  // namespace
}  // namespace bfx
