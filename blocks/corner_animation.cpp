/*
 * Creates an animation with zero anchor and pivot, so its size is never asked and a.x, a.y need no
 * correction for it.
 */
#include "blocks/corner_animation.h"

#include "blocks/track.h"

namespace bfx {

ObjId corner_animation(UserData ud, const CornerAnimation& a) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, a.key, a.plays, 1);
  set_params(ud, anim,
             {{"posx", a.x},
              {"posy", a.y},
              {"gravityx", 0},
              {"gravityy", 0},
              {"centerx", 0},
              {"centery", 0},
              {"scalex", a.scalex},
              {"scaley", a.scaley},
              {"life", a.life}});
  // Attached last, once position, scale and life are set; no track is bound here.
  api_obj_addto_obj(ud, a.at, anim, a.parent, a.layer);
  return anim;
}

}  // namespace bfx
