/*
 * Sends a figure across the stage by sizing it, placing it just at one end and binding a linear
 * pair of position keys to the other.
 */
#include "blocks/crossing_figure.h"

#include "blocks/track.h"

namespace bfx {

ObjId crossing_figure(UserData ud, const CrossingFigure& c) {
  const ObjId figure = api_scene_obj_create(ud, kind::smart_obj);
  api_scene_smart_obj_init(ud, figure, "animation", c.key, c.plays, 1);
  const double w = api_scene_obj_get_width(ud, figure);
  const double h = api_scene_obj_get_height(ud, figure);
  // With w 150, S 1 runs from 800 to -150 and any other S from -150 to 800.
  const double start = c.side.S == 1 ? 800 : -w;
  const double end = c.side.S == 1 ? -w : 800;
  // Uses the height as asked, before scaling: y 400, h 200 and share 0.5 give 300.
  const double y = c.y - h * c.h_share;
  set_params(ud, figure,
             {{"abs", 1}, {"gravityx", 0}, {"gravityy", 0}, {"centerx", 0}, {"centery", 0}, {"scalex", c.scale},
              {"scaley", c.scale}, {"posx", start}, {"posy", y}, {"life", -1},
              {"mirror", static_cast<double>(c.side.S)}});
  api_obj_addto_obj(ud, c.at, figure, c.stage, c.layer);
  const double T = c.duration + (c.extra ? c.extra() : 0);
  if (c.with_posy) {
    bind_track(ud, c.at, figure, {"posx", "posy"}, {{0, 1, {start, y}}, {T, 1, {end, y}}});
  } else {
    bind_track(ud, c.at, figure, {"posx"}, {{0, 1, {start}}, {T, 1, {end}}});
  }
  return figure;
}

}  // namespace bfx
