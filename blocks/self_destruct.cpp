/*
 * Stages the blast from objects hung on the skill root, with delays counted on one launch clock.
 * The body is looked up first because its height places the rings, is handed to the after_rings
 * hook, and its id is used again for the hide track.
 */
#include "blocks/self_destruct.h"

#include "blocks/messages.h"

namespace bfx {

void self_destruct(UserData ud, const SelfDestruct& s) {
  const ObjId body = api_scene_obj_find_child(ud, s.hero_root, "body");
  const double hb = api_scene_obj_get_height(ud, body);
  // With src_y 600 and a body 200 high, the chest point is at 500.
  const double chest_y = s.src_y - hb / 2;

  // Kept outside the loop so that a ring with reads_size false reuses the last size read; a first
  // ring that skips the reading is anchored at 0.
  double w = 0;
  double h = 0;
  for (const Ring& r : s.rings) {
    const ObjId ring = api_scene_obj_create(ud, kind::image);
    api_scene_image_init(ud, ring, r.image, -1);
    if (r.reads_size) {
      w = api_scene_obj_get_width(ud, ring);
      h = api_scene_obj_get_height(ud, ring);
    }
    set_params(ud, ring,
               {{"gravityx", w / 2}, {"centerx", w / 2}, {"gravityy", h / 2}, {"centery", h / 2}, {"posx", s.src_x},
                {"posy", chest_y - r.lift}, {"abs", 1}, {"scalex", 1.2}, {"scaley", 1.2}, {"life", 1000}});
    api_obj_addto_obj(ud, 200, ring, s.root, 4);
    bind_track(ud, 200, ring, {"scalex", "scaley", "visible"}, r.keys);
  }
  // Runs between the rings and the explosion, so whatever the hook creates keeps that place in the
  // call order.
  if (s.after_rings) s.after_rings(hb);

  const ObjId explosion = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, explosion, "skill_29", 1, 1);
  const double ew = api_scene_obj_get_width(ud, explosion);
  const double eh = api_scene_obj_get_height(ud, explosion);
  set_params(ud, explosion,
             {{"posx", 0}, {"posy", s.explosion_y}, {"gravityx", ew / 2}, {"gravityy", eh}, {"scalex", 5},
              {"scaley", 5}, {"life", -1}});
  api_obj_addto_obj(ud, s.explosion_at, explosion, s.root, 3);

  const ObjId flash = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, flash, "skill_71_1", 1, 1);
  set_params(ud, flash,
             {{"posx", s.src_x}, {"posy", s.src_y + s.flash_y}, {"abs", 1}, {"scalex", 1.6}, {"scaley", 1.6},
              {"life", -1}});
  api_obj_addto_obj(ud, 0, flash, s.root, 4);

  if (s.hide_body) bind_track(ud, 800, body, {"visible"}, {{0, 1, {0}}});
  api_post_msg(ud, 1000, msg::hit);
  api_post_msg(ud, 2000, msg::end);
}

}  // namespace bfx
