/*
 * Turns the two aura descriptions into calls on the shared speed line, placed animation and timed
 * emitter blocks. It keeps no state and returns no ids, so callers get no handle on what was
 * created.
 */
#include "blocks/aura.h"

#include "blocks/emitters.h"
#include "blocks/figure.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"

namespace bfx {

void aura_figures(UserData ud, const AuraFigures& a) {
  speed_lines(ud, {.parent = a.skill_root, .x = 0, .y = 0, .start = 0, .life = 1000});
  // Animations are created in span order; an empty span leaves the speed lines alone.
  for (const AuraAnimation& aura : a.animations) {
    placed_animation(ud, {.parent = a.hero_root,
                          .key = aura.key,
                          .scalex = aura.scale,
                          .scaley = aura.scale,
                          .plays = aura.plays,
                          .layer = aura.layer});
  }
}

void aura_emitters(UserData ud, const AuraEmitters& e) {
  constexpr int attach = 20;
  constexpr int bind = 1;
  // With src_x 200, an emitter that follows the side gets 190 when S is 1; otherwise the result is
  // 210.
  auto x_of = [&](const AuraEmitter& m) { return m.by_side && e.side.S == 1 ? e.src_x - 10 : e.src_x + 10; };
  timed_emitter(ud, {.parent = e.stage, .file = e.spark_1.file, .x = x_of(e.spark_1), .y = e.src_y + 50,
                     .attach = attach, .layer = 0, .bind = bind, .length = 1000});
  // These coordinates are relative to the skill root, so adding src_x and src_y would count the
  // launch point twice.
  timed_emitter(ud, {.parent = e.skill_root, .file = e.spark_2, .x = 10, .y = 50, .attach = attach, .layer = 0,
                     .bind = bind, .length = 1000});
  timed_emitter(ud, {.parent = e.stage, .file = e.spark_3.file, .x = x_of(e.spark_3), .y = e.src_y,
                     .attach = attach, .layer = 1, .bind = bind, .length = 1000});
  timed_emitter(ud, {.parent = e.stage, .file = e.charge.file, .x = x_of(e.charge), .y = e.src_y,
                     .attach = attach, .layer = 1, .bind = bind, .length = 2000});
}

}  // namespace bfx
