/*
 * Three independent helpers for a heal effect, each attaching its objects to a parent the caller
 * supplies. They share no state, so the caller decides the order of the calls and the times. The
 * prelude is built by hand, while the other two fill in shared blocks.
 */
#include "blocks/heal.h"

#include "blocks/emitters.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"

namespace bfx {

ObjId heal_prelude(UserData ud, const Prelude& p) {
  const ObjId prelude = api_scene_obj_create(ud, kind::animation);
  // These stay 0 unless sized_first is set, which puts the anchor at (0, 0).
  double w = 0;
  double h = 0;
  if (p.sized_first) {
    w = api_scene_obj_get_width(ud, prelude);
    h = api_scene_obj_get_height(ud, prelude);
  }
  api_scene_animation_init(ud, prelude, p.animation, 1, 1);
  set_params(ud, prelude,
             {{"posx", p.x},
              {"posy", p.y},
              {"gravityx", w / 2},
              {"gravityy", h / 2},
              {"centerx", 0},
              {"centery", 0},
              {"scalex", p.scale},
              {"scaley", p.scale},
              {"life", -1}});
  // An abs of 0 makes no host call at all, rather than storing 0.
  if (p.abs != 0) api_scene_obj_set_param(ud, prelude, "abs", p.abs);
  api_obj_addto_obj(ud, p.attach, prelude, p.parent, p.layer);
  return prelude;
}

// Plays is -1, so the animation has no end of its own and life is the only limit set here.
ObjId heal_animation(UserData ud, const HealAnimation& a) {
  return placed_animation(ud, {.parent = a.parent,
                               .key = "skill_73",
                               .x = a.x,
                               .y = a.y,
                               .scalex = a.scalex,
                               .scaley = a.scaley,
                               .life = a.life,
                               .plays = -1,
                               .layer = 3,
                               .at = a.attach});
}

// Both emitters start together and differ in length: with at = 1000, the first sprays until 1500
// and the second until 2200.
void heal_emitters(UserData ud, const HealEmitters& e) {
  timed_emitter(ud, {.parent = e.stage, .file = "partical/par_huixue1.xml", .x = e.first_x, .y = e.y, .attach = e.at,
                     .layer = 4, .bind = e.at, .length = 500});
  timed_emitter(ud, {.parent = e.stage, .file = "partical/par_huixue2.xml", .x = e.x, .y = e.y, .attach = e.at,
                     .layer = 4, .bind = e.at, .length = 1200});
}

}  // namespace bfx
