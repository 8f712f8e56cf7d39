/*
 * Builds one image and the track that drives it, then hands both ids back so the caller can go on
 * working with them. The image is loaded, given its pivot and scale 0, attached, and only then
 * bound to its track.
 */
#include "blocks/flicker.h"

namespace bfx {

Flicker flicker_image(UserData ud, const FlickerImage& f) {
  Flicker out;
  out.image = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, out.image, f.image, -1);
  double w = 0;
  double h = 0;
  // Called at most once per image: sizes_first only moves the query before or after "visible", and
  // without centred no size is asked.
  const auto ask_sizes = [&] {
    w = api_scene_obj_get_width(ud, out.image);
    h = api_scene_obj_get_height(ud, out.image);
  };
  if (f.centred && f.sizes_first) ask_sizes();
  api_scene_obj_set_param(ud, out.image, "visible", 1);
  if (f.centred) {
    if (!f.sizes_first) ask_sizes();
    set_params(ud, out.image, {{"centerx", w / 2}, {"centery", h / 2}, {"gravityx", w / 2}, {"gravityy", h / 2}});
  } else {
    set_params(ud, out.image,
               {{"centerx", f.centerx}, {"centery", f.centery}, {"gravityx", f.gravityx}, {"gravityy", f.gravityy}});
  }
  // Scale 0 until the track starts: nothing shows between attachment and bind.
  set_params(ud, out.image, {{"scalex", 0}, {"scaley", 0}});
  api_obj_addto_obj(ud, f.attach, out.image, f.root, f.layer);
  static constexpr std::string_view flicker_names[] = {"scalex", "scaley", "alpha", "roll"};
  // The explicit span gives both branches one type. Key values must follow whichever name list is
  // chosen.
  out.track = make_track_of(ud, f.names.empty() ? std::span<const std::string_view>(flicker_names) : f.names,
                            f.keys, f.loop);
  api_obj_bind_auto(ud, f.bind, out.image, out.track);
  return out;
}

}  // namespace bfx
