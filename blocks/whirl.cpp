#include "blocks/whirl.h"

#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"

namespace bfx {

namespace {

// The caster's figure, shown at 50, fades out from 2550 to 2750 ("alpha").
constexpr Key caster_fade[] = {{0, 1, {1}}, {2500, 1, {1}}, {2700, 1, {0}}};

// ("roll", "alpha", "scalex", "scaley"); the first key turns it by one degree.
constexpr Key vortex_spin[] = {{0, 1, {1, 1, 6, 6}},
                               {400, 1, {-500, 1, 4.5, 4.5}},
                               {1750, 1, {-1560, 1, 4.5, 4.5}},
                               {1800, 1, {-2160, 1, 5, 5}},
                               {2100, 0, {-3576, 0, 0.1, 0.1}}};

// ("roll", "alpha", "scalex", "scaley"); the scales are factors of the skill
// scale.
constexpr Key target_spin[] = {{0, 1, {0, 1, 1, 1}}, {1000, 1, {-2160, 1, 0.4, 0.4}}, {1500, 1, {-3376, 0, 0, 0}}};

// The zigzag as steps from the centre (cx, cy): (dx, dy, visible).
struct PathPoint {
  double t;
  double dx, dy;
  double visible;
};
constexpr PathPoint zigzag[] = {{400, 0, -300, 1},  {600, -300, -30, 1}, {800, 0, 300, 1},   {950, 250, 0, 1},
                                {1050, 100, -200, 1}, {1150, 0, 40, 1},   {1850, 0, 40, 0}};

// The figure back at rest: ("roll", "alpha", "scalex", "scaley") and
// ("visible"), held.
constexpr Key target_restore[] = {{0, 0, {0, 1, 1, 1}}, {2, 0, {0, 1, 1, 1}}};
constexpr Key target_show[] = {{0, 0, {1}}, {2, 0, {1}}};

constexpr int start = 50;

// The path keys: from the figure's place through the zigzag about the centre
// and back, hidden, to (0, 0). As offsets, the centre is (ox, oy) from the
// hurt point; as stage points it is (cx, cy) and "abs" runs from 1 to 0.
Keys target_path(const Whirl& w, double cx, double cy) {
  Keys keys;
  if (w.stage_path) {
    keys.push_back({0, 1, {w.dst_x, w.dst_y, 1, 1}});
    for (const PathPoint& p : zigzag) keys.push_back({p.t, 1, {cx + p.dx, cy + p.dy, 1, p.visible}});
    keys.push_back({2680, 0, {0, 0, 0, 0}});
  } else {
    const double ox = cx - w.dst_x;
    const double oy = cy - w.dst_y;
    keys.push_back({0, 1, {0, 0, 1}});
    for (const PathPoint& p : zigzag) keys.push_back({p.t, 1, {ox + p.dx, oy + p.dy, p.visible}});
    keys.push_back({2680, 0, {0, 0, 0}});
  }
  return keys;
}

}  // namespace

void whirl(UserData ud, const Whirl& w) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);
  const ObjId caster_root = api_my_skill_launch_hero_root(ud);
  const ObjId caster_body = api_scene_obj_find_child(ud, caster_root, "body");
  bind_track(ud, start, caster_body, {"alpha"}, caster_fade);

  const double cx = api_get_scr_w(ud) / 2;
  const double cy = api_get_scr_h(ud) / 2;

  const ObjId vortex = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, vortex, "skill_21_1", -1);
  const double vw = api_scene_obj_get_width(ud, vortex);
  const double vh = api_scene_obj_get_height(ud, vortex);
  set_params(ud, vortex,
             {{"posx", cx},
              {"posy", cy},
              {"gravityx", vw / 2},
              {"gravityy", vh / 2},
              {"centerx", vw / 2},
              {"centery", vh / 2},
              {"scalex", 4.5},
              {"scaley", 4.5},
              {"visible", 1},
              {"life", 2200}});
  api_obj_addto_obj(ud, start, vortex, stage, 0);
  bind_track(ud, start, vortex, {"roll", "alpha", "scalex", "scaley"}, vortex_spin);

  for (std::string_view key : w.effects) post_effect(ud, 1150, {.x = cx, .y = cy - 50, .scale = 1, .key = key});

  placed_animation(ud, {.parent = stage,
                        .key = "skill_21",
                        .x = cx,
                        .y = cy + 40,
                        .scalex = 2,
                        .scaley = 2,
                        .layer = 4,
                        .at = start});

  const ObjId target_root = api_my_skill_positive_hero_root(ud);
  const ObjId target_body = api_scene_obj_find_child(ud, target_root, "body");
  bind_track(ud, 200, target_body, {"roll", "alpha", "scalex", "scaley"}, scaled(target_spin, {1, 1, w.scale, w.scale}));
  if (w.stage_path) {
    bind_track(ud, start, target_body, {"posx", "posy", "abs", "visible"}, target_path(w, cx, cy));
  } else {
    bind_track(ud, start, target_body, {"posx", "posy", "visible"}, target_path(w, cx, cy));
  }
  bind_track(ud, 3000, target_body, {"roll", "alpha", "scalex", "scaley"}, target_restore);
  bind_track(ud, 3000, target_body, {"visible"}, target_show);

  api_post_msg(ud, 2500, msg::hit);
  if (w.shake != 0) post_shake(ud, 1300, w.shake);
  api_post_msg(ud, 3700, msg::end);
}

}  // namespace bfx
