/*
 * Fills in a timed emitter, passing r.at twice so that attachment and spray track share one time.
 */
#include "blocks/ring_emitter.h"

#include "blocks/emitters.h"

namespace bfx {

ObjId ring_emitter(UserData ud, const RingEmitter& r) {
  return timed_emitter(ud, {.parent = r.parent, .file = r.file, .x = r.x, .y = r.y, .attach = r.at,
                            .layer = r.layer, .bind = r.at, .length = 1000});
}

}  // namespace bfx
