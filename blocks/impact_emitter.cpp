/*
 * Fills in a timed emitter whose on and off times come from the caller's shoot keys, with length
 * 0.
 */
#include "blocks/impact_emitter.h"

#include "blocks/emitters.h"

namespace bfx {

ObjId impact_emitter(UserData ud, const ImpactEmitter& e) {
  return timed_emitter(ud, {.parent = e.stage, .file = "partical/par_pengzhuan.xml", .x = e.x, .y = e.y,
                            .attach = e.at, .layer = 4, .bind = e.at, .length = 0, .shoot = e.shoot});
}

}  // namespace bfx
