/*
 * Creates two sets of motes through one shared routine, where each mote gets random start values
 * and tracks that carry it to the root's origin. The start values feed both the parameters and the
 * first keys, so a mote does not jump when its tracks begin. The wide variant only fills in the
 * parameter row and goes through the same path.
 */
#include "blocks/gather.h"

#include "blocks/track.h"

namespace bfx {

namespace {

// Puts the mote's own start scale into the keys marked from_start. With s = 1.5, the wide fade
// becomes (1.5, 1.5, 1.0) at 0 and (4.0, 4.0, 0.0) at 800.
Keys fade_keys(std::span<const MoteKey> fade, double s) {
  Keys keys;
  keys.reserve(fade.size());
  for (const MoteKey& k : fade) {
    keys.push_back(k.from_start ? Key{k.t, 1, {s, s, k.alpha}} : Key{k.t, 1, {k.sx, k.sy, k.alpha}});
  }
  return keys;
}

void mote_set(UserData ud, const Gather& g, const MoteSet& set) {
  for (int i = 0; i < set.count; ++i) {
    const double bound = set.offset_bound;
    const double x = script_random(ud, -bound, bound);
    const double y = script_random(ud, -bound, bound);
    const double s = script_random(ud, set.scale_lo, set.scale_hi);
    const double t = script_random(ud, 0, set.attach_bound);

    const ObjId mote = api_scene_obj_create(ud, g.animation ? kind::animation : kind::image);
    if (g.animation) {
      api_scene_animation_init(ud, mote, g.content, -1, 1);
    } else {
      api_scene_image_init(ud, mote, g.content, -1);
    }
    const double w = api_scene_obj_get_width(ud, mote);
    const double h = api_scene_obj_get_height(ud, mote);
    set_params(ud, mote,
               {{"centerx", w / 2},
                {"centery", h / 2},
                {"gravityx", w / 2},
                {"gravityy", h / 2},
                {"scalex", s},
                {"scaley", s},
                {"posx", x},
                {"posy", y}});

    // Positions are relative to g.root, the mote's parent, so (0, 0) is the root's origin.
    const Key converge[] = {{0, 1, {x, y}}, {static_cast<double>(set.converge_length), 1, {0, 0}}};
    bind_track(ud, set.bind, mote, {"posx", "posy"}, converge);
    bind_track(ud, set.bind, mote, {"scalex", "scaley", "alpha"}, fade_keys(set.fade, s));
    // A late_bind of 0 is a real time; only a negative value means no late track. It drives the
    // same three parameters as the fade above.
    if (set.late_bind >= 0) {
      bind_track(ud, set.late_bind, mote, {"scalex", "scaley", "alpha"}, fade_keys(set.late_fade, s));
    }
    // The cast drops any fraction of a ms.
    api_obj_addto_obj(ud, static_cast<int>(t), mote, g.root, set.layer);
  }
}

}  // namespace

void gather(UserData ud, const Gather& g) {
  mote_set(ud, g, g.near);
  mote_set(ud, g, g.far);
}

// The default count of 51 makes 102 motes. Near ones starting above 4.0 shrink and the rest grow,
// as do all the far ones.
void wide_gather(UserData ud, const WideGather& g) {
  gather(ud, {.root = g.root,
              .content = g.image,
              .animation = false,
              .near = {.count = g.count, .offset_bound = 1000, .scale_lo = 1.1, .scale_hi = 20.0,
                       .attach_bound = 200, .layer = 3, .bind = 200, .converge_length = 800,
                       .fade = wide_mote_fade, .late_bind = -1, .late_fade = {}},
              .far = {.count = g.count, .offset_bound = 1000, .scale_lo = 0.3, .scale_hi = 0.9,
                      .attach_bound = 200, .layer = 1, .bind = 200, .converge_length = 800,
                      .fade = wide_mote_fade, .late_bind = -1, .late_fade = {}}});
}

}  // namespace bfx
