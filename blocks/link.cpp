#include "blocks/link.h"

namespace bfx {

LinkKeys standard_link_keys(double k, double scale, double alpha_at_100, double alpha_wide) {
  const double a = alpha_at_100;
  const double b = alpha_wide;
  LinkKeys keys;
  // The caster end grows in from 100 to 200, then jumps every 100 ms between
  // 1.2 x k at full alpha and 1.4 x k, each time to a new angle, and shrinks
  // away from 1400 to 1500.
  keys.caster_end = {
      {0, 0, {0, 0, 0, 0}},
      {100, 1, {0.1 * k, 0.1 * k, a, 0}},
      {200, 0, {1.2 * k, 1.2 * k, 1.0, 70}},
      {300, 0, {1.4 * k, 1.4 * k, b, 210}},
      {400, 0, {1.2 * k, 1.2 * k, 1.0, 20}},
      {500, 0, {1.4 * k, 1.4 * k, b, 160}},
      {600, 0, {1.2 * k, 1.2 * k, 1.0, 330}},
      {700, 0, {1.4 * k, 1.4 * k, b, 60}},
      {800, 0, {1.2 * k, 1.2 * k, 1.0, 190}},
      {900, 0, {1.4 * k, 1.4 * k, b, 210}},
      {1000, 0, {1.2 * k, 1.2 * k, 1.0, 290}},
      {1100, 0, {1.4 * k, 1.4 * k, b, 100}},
      {1200, 0, {1.2 * k, 1.2 * k, 1.0, 10}},
      {1300, 0, {1.4 * k, 1.4 * k, b, 240}},
      {1400, 1, {1.2 * k, 1.2 * k, 1.0, 0}},
      {1500, 0, {0, 0, 0, 0}},
  };
  // The target end flashes on at 800 and jumps through growing sizes.
  const double s = scale;
  keys.target_end = {
      {0, 0, {0, 0, 0, 0}},
      {800, 0, {1.0 * s, 1.0 * s, 1.0, 0}},
      {900, 0, {3.0 * s, 3.0 * s, 1.0, 290}},
      {1000, 0, {4.6 * s, 4.6 * s, 1.0, 110}},
      {1100, 0, {4.8 * s, 4.8 * s, 1.0, 60}},
      {1200, 0, {4.8 * s, 4.8 * s, 1.0, 230}},
      {1300, 0, {4.7 * s, 4.7 * s, 1.0, 340}},
      {1400, 1, {3.3 * s, 3.3 * s, 1.0, 0}},
      {1500, 0, {0, 0, 0, 0}},
  };
  // The strip is drawn at "scaley" 0 until 800, then pulses.
  keys.strip_pulse = {
      {0, 0, {0.0, 1.0}},    {800, 1, {2.9, 0.8}},  {900, 1, {3.0, 1.0}},
      {1000, 1, {2.9, 0.8}}, {1100, 1, {3.1, 1.0}}, {1200, 1, {2.9, 0.8}},
      {1300, 1, {3.1, 1.0}}, {1400, 1, {2.9, 0.8}}, {1500, 1, {2.5, 0.0}},
  };
  keys.strip_texture = {
      {0, 0, {0}},    {900, 0, {0}},  {1000, 0, {4}}, {1100, 0, {0}},
      {1200, 0, {4}}, {1300, 0, {2}}, {1400, 0, {0}},
  };
  keys.strip_close = {{0, 0, {1.0}}, {1400, 1, {1.0}}, {1500, 1, {0.0}}};
  return keys;
}

namespace {

constexpr Key shown_at_once[] = {{0, 0, {1}}};

// An end image: hidden, in stage coordinates, centred on its point and
// turning and scaling about its middle.
ObjId end_image(UserData ud, std::string_view image, double x, double y) {
  const ObjId end = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, end, image, -1);
  set_params(ud, end, {{"visible", 0}, {"abs", 1}});
  const double w = api_scene_obj_get_width(ud, end);
  const double h = api_scene_obj_get_height(ud, end);
  set_params(ud, end, {{"centerx", w / 2}, {"gravityx", w / 2}, {"centery", h / 2}, {"gravityy", h / 2},
                       {"posx", x}, {"posy", y}});
  return end;
}

}  // namespace

LinkParts link(UserData ud, const Link& l) {
  const LinkKeys& keys = *l.keys;
  LinkParts parts;

  parts.caster_end = end_image(ud, l.end_image, l.src_x, l.src_y);
  api_obj_addto_obj(ud, 0, parts.caster_end, l.root, 2);
  bind_track(ud, 0, parts.caster_end, {"visible"}, shown_at_once);
  bind_track(ud, 0, parts.caster_end, {"scalex", "scaley", "alpha", "roll"}, keys.caster_end);

  parts.target_end = end_image(ud, l.end_image, l.dst_x, l.dst_y);
  api_obj_addto_obj(ud, 0, parts.target_end, l.root, 2);
  bind_track(ud, 0, parts.target_end, {"scalex", "scaley", "alpha", "roll"}, keys.target_end);
  bind_track(ud, 0, parts.target_end, {"visible"}, shown_at_once);

  // The strip runs from its start point (gravity) through its midpoint
  // (center) to its end point (position), all in stage coordinates.
  parts.strip = api_scene_obj_create(ud, kind::image_direct);
  api_scene_image_direct_init(ud, parts.strip, l.strip_image, -1);
  set_params(ud, parts.strip,
             {{"visible", 1},
              {"abs", 1},
              {"gravityx", l.src_x},
              {"gravityy", l.src_y},
              {"centerx", (l.src_x + l.dst_x) / 2},
              {"centery", (l.src_y + l.dst_y) / 2},
              {"posx", l.dst_x},
              {"posy", l.dst_y},
              {"scalex", 1.0},
              {"scaley", 0.0}});
  api_obj_addto_obj(ud, 0, parts.strip, l.root, 1);
  bind_track(ud, 0, parts.strip, {"scaley", "alpha"}, keys.strip_pulse);
  bind_track(ud, 0, parts.strip, {"tex_trans"}, keys.strip_texture);
  bind_track(ud, 0, parts.strip, {"scalex"}, keys.strip_close);
  return parts;
}

ObjId target_swap(UserData ud, const TargetSwap& s) {
  const ObjId target_root = api_my_skill_positive_hero_root(ud);
  const ObjId body = api_scene_obj_find_child(ud, target_root, "body");
  bind_track(ud, s.hide_at, body, {"visible"}, {{0, 1, {0}}});

  // The swap animation plays once at the target root's origin, four times
  // its size, in front of the figure.
  const ObjId swap = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, swap, s.animation, 1, 1);
  set_params(ud, swap,
             {{"visible", 1},
              {"posx", 0},
              {"posy", 0},
              {"gravityx", 0},
              {"gravityy", 0},
              {"centerx", 0},
              {"centery", 0},
              {"scalex", 4},
              {"scaley", 4},
              {"life", -1}});
  api_obj_addto_obj(ud, s.hide_at, swap, target_root, 3);

  bind_track(ud, s.show_at, body, {"visible"}, {{0, 1, {1}}});
  return swap;
}

}  // namespace bfx
