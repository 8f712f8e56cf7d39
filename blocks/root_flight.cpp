/*
 * Moves, spins and finally hides a skill root by binding timed tracks that count from f.start.
 */
#include "blocks/root_flight.h"

#include "blocks/track.h"

namespace bfx {

void root_flight(UserData ud, const RootFlight& f) {
  const double D = f.side.D;
  bind_track(ud, f.start, f.root, {"posx", "posy"},
             {{0, 1, {f.src_x, f.src_y}},
              {100, 1, {f.src_x - 20 * D, f.src_y}},
              {200, 1, {(f.src_x + f.dst_x) / 2, f.src_y}},
              {300, 1, {f.dst_x, f.dst_y}}});
  // Bound 100 ms late and 200 ms long, so the spin ends at start + 300, together with the position
  // track.
  bind_track(ud, f.start + 100, f.root, {"roll"}, {{0, 1, {0}}, {200, 1, {1080}}});
  const TrackId hide = make_track(ud, {"visible"}, {{0, 1, {0}}});
  for (ObjId obj : f.hidden) api_obj_bind_auto(ud, f.start + 450, obj, hide);
}

}  // namespace bfx
