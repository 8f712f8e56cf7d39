/*
 * Attaches three copies of one hit animation around the target at the same moment and returns
 * their ids in table order.
 */
#include "blocks/triple_blast.h"

#include "blocks/track.h"

namespace bfx {

namespace {

// Offsets from the hurt point (x along the facing) and scale.
struct Blast {
  double dx, dy, scale;
};
// One row for each id returned, so the table and the array size in triple_blast must change
// together. With dst_x 400 and D -1 the second row lands at 450 and the third at 350.
constexpr Blast blasts[] = {{0, -50, 1.6}, {-50, 0, 1.5}, {50, -100, 1.4}};

}  // namespace

std::array<ObjId, 3> triple_blast(UserData ud, const TripleBlast& b) {
  std::array<ObjId, 3> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Blast& blast = blasts[i];
    const ObjId obj = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, obj, "hit6", 1, 1);
    set_params(ud, obj,
               {{"life", -1},
                {"abs", 1},
                {"posx", b.dst_x + blast.dx * b.side.D},
                {"posy", b.dst_y + blast.dy},
                {"scalex", blast.scale},
                {"scaley", blast.scale}});
    api_obj_addto_obj(ud, b.at, obj, b.stage, 3);
    out[i] = obj;
  }
  return out;
}

}  // namespace bfx
