// hero/hero_default: the fighter's own presentation. obj_init makes the
// figure "body" under the actor root; every other callback is one action on
// the root and the figure: entrance, idle, moves, clashes, skill wind-ups
// that hand over to the skill, hurt reactions, dodge and death.
//
// D is the running hero's signed side (+1 facing +x), S its bool side.
#include <string_view>

#include "blocks/emitters.h"
#include "blocks/figure.h"
#include "blocks/messages.h"
#include "blocks/track.h"
#include "battlefx/host/script.h"
#include "scripts/units.h"

namespace bfx {
namespace {

constexpr std::string_view body_name = "body";

ObjId find_body(UserData ud, ObjId root) { return api_scene_obj_find_child(ud, root, body_name); }

void post_begin(UserData ud) { api_post_msg(ud, 0, msg::begin); }
void post_end(UserData ud, int at) { api_post_msg(ud, at, msg::end); }

// ---------------------------------------------------------------------------
// Figure and stance

// The figure lands with a short dip: squashed to 0.9 and 25 px down at 100.
constexpr Key landing_dip[] = {{0, 1, {1.0, 0}}, {100, 1, {0.9, 25}}, {200, 1, {1.0, 0}}};

// Shown for one millisecond, then hidden.
constexpr Key dead_blink[] = {{0, 0, {1}}, {1, 0, {0}}};

void obj_preload(UserData) {}

void obj_init(UserData ud) {
  const ObjId body = api_scene_obj_create(ud, kind::smart_obj);
  api_scene_obj_set_name(ud, body, body_name);
  api_scene_smart_obj_default_init(ud, body);
  set_params(ud, body,
             {{"posx", 0}, {"posy", 0}, {"scalex", 1.0}, {"scaley", 1.0}, {"roll", 0}, {"life", -1}, {"visible", 0}});
  api_obj_addto_obj(ud, -1, body, api_my_root(ud), 2);
}

// The rest pose: a fixed stage point, shown at once.
void obj_idle(UserData ud) {
  const ObjId root = api_my_root(ud);
  set_params(ud, root, {{"posx", 320}, {"posy", 480}, {"roll", 0}});
  api_scene_obj_set_param(ud, find_body(ud, root), "visible", 1);
}

// The fighter pops in at the end point behind a flash; the begin point is
// not used.
void obj_enter(UserData ud, double, double, double end_x, double end_y, double scale, double layer) {
  const ObjId root = api_my_root(ud);
  const ObjId body = find_body(ud, root);
  post_begin(ud);
  bind_track(ud, 0, root, {"posx", "posy", "roll"}, {{0, 0, {end_x, end_y, 0}}});
  bind_track(ud, 0, root, {"scalex", "scaley", "layer", "visible"}, {{0, 0, {scale, scale, layer, 1}}});
  bind_track(ud, 0, body, {"visible"}, {{0, 0, {0}}});
  bind_track(ud, 0, body, {"roll", "scalex", "scaley"}, {{0, 0, {0, 1, 1}}});

  const ObjId flash = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, flash, "attack_man_1", 2);
  set_params(ud, flash,
             {{"posx", end_x}, {"posy", end_y}, {"gravityx", 68}, {"gravityy", 200}, {"centerx", 68},
              {"centery", 115}, {"life", 100}});
  api_obj_addto_obj(ud, 1000, flash, api_mgr_root(ud), 2);

  bind_track(ud, 1100, body, {"visible"}, {{0, 0, {1.0}}});
  bind_track(ud, 1100, body, {"scaley", "posy"}, landing_dip);
  post_end(ud, 1200);
}

// The root stays put until 250, then runs from the source to the destination.
void obj_move(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double src_scale,
              double dst_scale) {
  const ObjId root = api_my_root(ud);
  post_begin(ud);
  bind_track(ud, 250, root, {"posx", "posy"}, {{0, 1, {src_x, src_y}}, {250, 1, {dst_x, dst_y}}});
  bind_track(ud, 250, root, {"scalex", "scaley"},
             {{0, 1, {src_scale, src_scale}}, {250, 1, {dst_scale, dst_scale}}});
  post_end(ud, 500);
}

// Slides 500 px against the facing in 200 ms and vanishes; "posy" is kept.
void obj_aoe_out(UserData ud, double src_x, double, double scale) {
  post_begin(ud);
  post_end(ud, 500);
  const ObjId root = api_my_root(ud);
  const int D = api_hero_get_side(ud);
  bind_track(ud, 200, root, {"scalex", "scaley", "roll"}, {{0, 1, {scale, scale, 0}}});
  bind_track(ud, 0, root, {"posx"}, {{0, 1, {src_x}}, {200, 1, {src_x - 500.0 * D}}});
  bind_track(ud, 200, root, {"visible"}, {{0, 0, {0}}});
}

// The root is shown at the near point while the figure is gone from 3 on.
void obj_dead(UserData ud, double near_x, double near_y, double scale) {
  const ObjId root = api_my_root(ud);
  const ObjId body = find_body(ud, root);
  bind_track(ud, 2, root, {"posx", "posy", "roll"}, {{0, 0, {near_x, near_y, 0}}});
  bind_track(ud, 2, root, {"scalex", "scaley", "visible"}, {{0, 0, {scale, scale, 1}}});
  bind_track(ud, 2, body, {"visible"}, dead_blink);
  post_end(ud, 2);
}

// ---------------------------------------------------------------------------
// Clashes

// Dash to the clash point and recoil. The first scale keys are given out of
// time order on purpose; the back-step offsets are fixed -x offsets.
void obj_attack(UserData ud, double begin_x, double begin_y, double scale, double hit_x, double hit_y) {
  const ObjId root = api_my_root(ud);
  const int D = api_hero_get_side(ud);
  post_begin(ud);
  bind_track(ud, 0, root, {"scalex", "scaley"},
             {{0, 1, {scale, scale}}, {100, 1, {scale - 0.1, scale}}, {50, 1, {scale + 0.1, scale}},
              {0, 1, {scale, scale}}});
  bind_track(ud, 100, root, {"posx", "posy"},
             {{0, 1, {begin_x - 40, begin_y + 10}},
              {100, 1, {begin_x - 100, begin_y + 10}},
              {200, 1, {hit_x, hit_y}},
              {300, 1, {hit_x - 200.0 * D, hit_y + 100.0 * D}},
              {400, 1, {hit_x, hit_y}}});
  bind_track(ud, 150, root, {"scalex", "scaley"},
             {{0, 1, {scale, scale}}, {100, 1, {scale - 0.1, scale}}, {150, 1, {scale, scale}}});
  post_end(ud, 500);

  const int r = api_get_random(ud, 1, 100);
  const ObjId spark = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, spark, "hit4", 1, 1);
  set_params(ud, spark, {{"posx", hit_x}, {"posy", hit_y - 150}, {"scalex", 1.2}, {"scaley", 1.2}, {"life", -1}});
  api_obj_addto_obj(ud, 150 + r, spark, api_mgr_root(ud), 4);
}

// Run-up, then the second strike from the far end point back to the begin
// point and out to the end point, with a spark at the screen centre and speed
// lines 200 ms after it.
void obj_attack_win(UserData ud, double begin_x, double begin_y, double enter_x, double enter_y, double end_x,
                    double end_y, double scale) {
  const ObjId root = api_my_root(ud);
  const int D = api_hero_get_side(ud);
  post_begin(ud);
  bind_track(ud, 0, root, {"scalex", "scaley"},
             {{0, 1, {scale, scale}}, {100, 1, {scale - 0.1, scale}}, {50, 1, {scale + 0.2, scale}},
              {0, 1, {scale, scale}}});
  bind_track(ud, 0, root, {"posx", "posy"},
             {{0, 1, {begin_x, begin_y}},
              {100, 1, {begin_x, begin_y}},
              {300, 1, {begin_x - 400.0 * D, begin_y + 10}},
              {400, 1, {begin_x, begin_y}}});
  bind_track(ud, 400, root, {"posx", "posy", "scalex"},
             {{0, 1, {end_x - 60, end_y + 10, scale - 0.1}},
              {150, 1, {begin_x + 40, begin_y, scale + 0.1}},
              {200, 1, {begin_x - 20, begin_y, scale - 0.1}},
              {250, 1, {begin_x + 10, begin_y, scale + 0.1}},
              {300, 1, {begin_x, begin_y, scale}},
              {400, 1, {begin_x, begin_y, scale}},
              {500, 1, {begin_x, begin_y, scale}},
              {700, 1, {begin_x, begin_y, scale}},
              {800, 1, {enter_x, enter_y, scale}},
              {900, 1, {end_x - 60, end_y + 10, scale - 0.1}},
              {1000, 1, {end_x, end_y, scale}}});

  const int r = api_get_random(ud, 1, 100);
  const ObjId stage = api_mgr_root(ud);
  const ObjId spark = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, spark, "hit5", 1, 1);
  set_params(ud, spark,
             {{"posx", api_get_scr_w(ud) / 2}, {"posy", api_get_scr_h(ud) / 2}, {"abs", 1}, {"scalex", 2},
              {"scaley", 2}, {"life", -1}});
  api_obj_addto_obj(ud, 250 + r, spark, stage, 4);
  speed_lines(ud, {.parent = stage, .x = begin_x, .y = begin_y - 200, .start = 450 + r, .life = 250});
  post_end(ud, 2000);
}

// The figure spins out three turns while shrinking to a tenth.
constexpr Key spin_out[] = {{0, 1, {0, 1.0, 1.0}}, {500, 1, {1080, 0.1, 0.1}}};

// Thrown back past the clash point and out, spinning, with the clash halo
// and a burst of the collision emitter at the screen centre.
void obj_attack_lost(UserData ud, double hit_x, double hit_y, double begin_x, double begin_y, double out_x,
                     double out_y, double scale) {
  const ObjId root = api_my_root(ud);
  const ObjId body = find_body(ud, root);
  const int D = api_hero_get_side(ud);
  const int S = api_hero_get_bool_side(ud);
  post_begin(ud);
  bind_track(ud, 0, root, {"posx", "posy"},
             {{0, 1, {hit_x, hit_y}},
              {100, 1, {begin_x, begin_y}},
              {300, 1, {begin_x - 200.0 * D, begin_y - 10}},
              {400, 1, {hit_x, hit_y}}});
  bind_track(ud, 400, root, {"posx", "posy", "scalex"},
             {{0, 1, {hit_x + 30, hit_y, scale - 0.1}}, {50, 1, {hit_x, hit_y, scale}}, {400, 1, {out_x, out_y, scale}}});
  bind_track(ud, 500, body, {"roll", "scalex", "scaley"}, spin_out);
  post_effect(ud, 350,
              {.x = hit_x, .y = hit_y, .scale = scale, .key = "test_effect", .mirror = static_cast<double>(S),
               .r = 1.0, .g = 1.0, .b = 1.0});
  post_end(ud, 2000);
  timed_emitter(ud, {.parent = api_mgr_root(ud), .file = "partical/par_pengzhuan.xml", .x = api_get_scr_w(ud) / 2,
                     .y = api_get_scr_h(ud) / 2, .attach = 300, .layer = 4, .bind = 300, .length = 100});
}

// Knocked back to the near field; the whole fighter shrinks and turns once.
// The two keys at 300 make the root jump; the offsets are fixed +x offsets.
void obj_attack_lost_to_near(UserData ud, double hit_x, double hit_y, double begin_x, double begin_y,
                             double scale) {
  const ObjId root = api_my_root(ud);
  post_begin(ud);
  bind_track(ud, 0, root, {"posx", "posy"},
             {{0, 1, {hit_x, hit_y}},
              {100, 1, {begin_x, begin_y}},
              {300, 1, {begin_x, begin_y}},
              {300, 1, {begin_x + 30, begin_y - 60}},
              {450, 1, {hit_x, hit_y}}});
  bind_track(ud, 500, root, {"posx", "posy", "scalex"},
             {{0, 1, {hit_x, hit_y, 0.5}},
              {50, 1, {hit_x, hit_y, 0.7}},
              {200, 1, {begin_x + 300, begin_y - 20, 0.5}},
              {300, 1, {begin_x + 150, begin_y - 20, scale}},
              {400, 1, {begin_x, begin_y, scale}}});
  bind_track(ud, 400, root, {"roll", "scalex", "scaley"},
             {{0, 1, {0, 1, 1.0}}, {200, 1, {0, 0.5, 0.5}}, {250, 1, {360, scale, scale}}});
  post_end(ud, 2000);
}

// ---------------------------------------------------------------------------
// Skill wind-ups

// Back to (0, 0) at scale 1; the roll is kept.
constexpr Key body_reset[] = {{0, 1, {0, 0, 1.0, 1.0}}};

// ("posx" x D, "posy"): leans 40 px back, springs 20 px forward, settles.
constexpr Key body_jolt[] = {{0, 1, {0, 0}}, {100, 1, {-40, 0}}, {200, 1, {20, 0}}, {500, 1, {0, 0}}};

// ("posx" x D, "posy", "scalex"); the two keys at 1200 end it at rest.
constexpr Key recoil_shake[] = {
    {0, 1, {-60, 10, 0.5}},  {150, 1, {-40, 0, 1.2}}, {200, 1, {20, 0, 0.8}},  {250, 1, {-10, 0, 1.1}},
    {300, 1, {5, 0, 1.0}},   {400, 1, {-5, 0, 1.0}},  {500, 1, {3, 0, 1.0}},   {600, 1, {3, 0, 1.0}},
    {700, 1, {-5, 0, 1.0}},  {800, 1, {3, 0, 1.0}},   {900, 1, {-5, 0, 1.0}},  {1000, 1, {5, 0, 1.0}},
    {1100, 1, {-3, 0, 1.0}}, {1200, 1, {3, 0, 1.0}},  {1200, 1, {0, 0, 1.0}},
};

// What every wind-up starts with: "begin", then "skill" with the attack
// point at the skill's scale.
struct WindUp {
  ObjId root{};
  ObjId body{};
};

WindUp open_wind_up(UserData ud, int skillid, double scale, int skill_at) {
  WindUp w;
  w.root = api_my_root(ud);
  w.body = find_body(ud, w.root);
  post_begin(ud);
  const double ax = api_scene_hero_get_attack(ud, skillid, 0);
  const double ay = api_scene_hero_get_attack(ud, skillid, 1);
  api_post_msg(ud, skill_at, msg::skill, {ax * scale, ay * scale, scale});
  return w;
}

void skill_action_0(UserData ud, int skillid, double, double, double scale) {
  const WindUp w = open_wind_up(ud, skillid, scale, 0);
  bind_track(ud, 400, w.body, {"posx", "posy", "scalex", "scaley"}, body_reset);
  post_end(ud, 2100);
}

void skill_action_1(UserData ud, int skillid, double, double, double scale) {
  const WindUp w = open_wind_up(ud, skillid, scale, 500);
  const int D = api_hero_get_side(ud);
  body_afterimage(ud, {.figure = w.body, .parent = w.root, .start = 1300});
  bind_track(ud, 1700, w.body, {"posx", "posy"}, scaled(body_jolt, {static_cast<double>(D)}));
  post_end(ud, 2300);
}

void skill_action_2(UserData ud, int skillid, double, double, double scale) {
  const WindUp w = open_wind_up(ud, skillid, scale, 0);
  const int D = api_hero_get_side(ud);
  post_end(ud, 2000);
  bind_track(ud, 1000, w.body, {"posx", "posy", "scalex"}, scaled(recoil_shake, {static_cast<double>(D)}));
}

void skill_action_3(UserData ud, int skillid, double, double, double scale) {
  const WindUp w = open_wind_up(ud, skillid, scale, 0);
  const int D = api_hero_get_side(ud);
  body_afterimage(ud, {.figure = w.body, .parent = w.root, .start = 200});
  bind_track(ud, 400, w.body, {"posx", "posy"}, scaled(body_jolt, {static_cast<double>(D)}));
  post_end(ud, 950);
}

void skill_action_11(UserData ud, int skillid, double, double, double scale) {
  const WindUp w = open_wind_up(ud, skillid, scale, 0);
  const int D = api_hero_get_side(ud);
  bind_track(ud, 400, w.body, {"posx", "posy", "scalex", "scaley"}, body_reset);
  clone_trio(ud, {.figure = w.body, .parent = w.root, .bx = 0, .by = 0, .side = {.D = D, .S = D < 0}, .setup = {}});
  post_end(ud, 3200);
}

using Action = void (*)(UserData, int skillid, double posx, double posy, double scale);

struct ActionRow {
  int number = 0;
  Action run = nullptr;
};

// Launch action -> wind-up; any other number runs skill_action_0.
constexpr ActionRow wind_ups[] = {
    {1, skill_action_1},
    {2, skill_action_2},
    {3, skill_action_3},
    {11, skill_action_11},
};

template <std::size_t N>
Action pick(const ActionRow (&rows)[N], int number, Action fallback) {
  for (const ActionRow& row : rows) {
    if (row.number == number) return row.run;
  }
  return fallback;
}

void obj_skill(UserData ud, int skillid, double posx, double posy, double scale) {
  const int launch_action = api_get_skill_data_launch_action(ud, skillid);
  pick(wind_ups, launch_action, skill_action_0)(ud, skillid, posx, posy, scale);
}

// Attack animations at least this wide are anchored at the figure's edge
// instead of their bottom centre.
constexpr double wide_attack = 600;

// The named attack animation of the figure set plays once in place of the
// hidden body; the host shows the body again when it has played.
void obj_new_skill(UserData ud, std::string_view attack_ani_name, int skillid, double, double, double scale) {
  const int launch_action = api_get_skill_data_launch_action(ud, skillid);
  const ObjId root = api_my_root(ud);
  const ObjId body = find_body(ud, root);
  post_begin(ud);
  const double ax = api_scene_hero_get_attack(ud, skillid, 0);
  const double ay = api_scene_hero_get_attack(ud, skillid, 1);
  const int S = api_hero_get_bool_side(ud);
  const int D = api_hero_get_side(ud);
  const double body_w = api_scene_obj_get_width(ud, body);
  api_post_msg(ud, 0, msg::skill, {ax * scale, ay * scale, scale});

  bind_track(ud, 400, body, {"posx", "posy", "scalex", "scaley"}, body_reset);
  bind_track(ud, 0, body, {"visible"}, {{0, 1, {0}}});

  const ObjId attack = api_scene_obj_create(ud, kind::smart_obj);
  api_scene_smart_obj_init(ud, attack, "animation", attack_ani_name, 1, 1);
  const double w = api_scene_obj_get_width(ud, attack);
  const double h = api_scene_obj_get_height(ud, attack);
  const int mirror = api_scene_hero_get_mirror(ud);
  api_scene_obj_set_param(ud, attack, "gravityy", h);
  if (w < wide_attack) {
    api_scene_obj_set_param(ud, attack, "gravityx", w / 2);
  } else if (S == 0) {
    api_scene_obj_set_param(ud, attack, "gravityx", body_w);
  }
  set_params(ud, attack, {{"scalex", 1.0}, {"scaley", 1.0}, {"roll", 0}, {"life", -1}, {"mirror", mirror}});
  api_obj_addto_obj(ud, 0, attack, root, 2);

  if (launch_action == 11) {
    clone_trio(ud, {.figure = attack, .parent = root, .bx = 0, .by = 0, .side = {D, S}, .setup = {}});
    post_end(ud, 3200);
  } else {
    post_end(ud, static_cast<int>(api_get_ani_time(ud, attack)) + 500);
  }
  api_bind_animation_finish(ud, attack, body);
}

// ---------------------------------------------------------------------------
// Hurt reactions

// ("posx", "posy", "scalex") in screen offsets, the same for both facings.
constexpr Key hurt_shake[] = {
    {0, 1, {50, 100, 0.3}},    {80, 1, {60, 150, 2}},     {150, 1, {-30, 0, 1.2}},   {200, 1, {-20, 0, 0.8}},
    {250, 1, {70, -40, 1.2}},  {300, 1, {-10, -10, 1.0}}, {400, 1, {30, 30, 1.0}},   {500, 1, {-5, -5, 1.0}},
    {600, 1, {20, 30, 1.0}},   {700, 1, {-5, -5, 1.0}},   {800, 1, {10, 20, 1.0}},   {900, 1, {-5, -5, 1.0}},
    {1000, 1, {5, 10, 1.0}},   {1100, 1, {-3, -3, 1.0}},  {1200, 1, {3, 5, 1.0}},    {1300, 1, {-2, -2, 1.0}},
    {1400, 1, {2, 3, 1.0}},    {1500, 1, {0, 0, 1.0}},
};

// ("color_r", "color_g", "color_b"): purple, red, then four more red pulses.
constexpr Key red_flash[] = {
    {0, 1, {1, 0.2, 1}},    {200, 1, {1, 0.2, 0}}, {300, 1, {1, 1, 1}},  {400, 1, {1, 0.2, 0}},
    {500, 1, {1, 1, 1}},    {600, 1, {1, 0.2, 0}}, {700, 1, {1, 1, 1}},  {800, 1, {1, 0.2, 0}},
    {900, 1, {1, 1, 1}},    {1000, 1, {1, 0.2, 0}}, {1100, 1, {1, 1, 1}},
};

// ("posx" x -D): thrown back, shaken there and brought back.
constexpr Key knock_back[] = {
    {0, 1, {0}},      {80, 1, {70}},    {150, 1, {70}},   {200, 1, {35}},   {220, 1, {35}},   {400, 1, {220}},
    {450, 1, {220}},  {600, 1, {210}},  {700, 1, {185}},  {800, 1, {200}},  {900, 1, {185}},  {1000, 1, {195}},
    {1100, 1, {187}}, {1200, 1, {193}}, {1600, 1, {0}},   {1700, 1, {0}},
};

// ("posx" x -D, "posy").
constexpr Key hurt_jolt[] = {
    {0, 1, {0, 0}},    {20, 1, {50, 0}},  {40, 1, {50, 0}},   {60, 1, {50, 0}},  {80, 1, {50, 0}},  {100, 1, {-30, 0}},
    {120, 1, {-20, 0}}, {140, 1, {10, 0}}, {160, 1, {-10, 0}}, {180, 1, {5, 0}},  {200, 1, {0, 0}},
};

constexpr Key red_tint[] = {{0, 1, {1, 0, 0}}, {200, 1, {1, 1, 1}}};

ObjId my_body(UserData ud) { return find_body(ud, api_my_root(ud)); }

void hurt_action_0(UserData ud, int, double, double, double) {
  post_begin(ud);
  post_end(ud, 0);
}

void hurt_action_1(UserData ud, int, double, double, double) {
  post_begin(ud);
  post_end(ud, 1500);
  const ObjId body = my_body(ud);
  bind_track(ud, 0, body, {"posx", "posy", "scalex"}, hurt_shake);
  bind_track(ud, 0, body, {"color_r", "color_g", "color_b"}, red_flash);
}

void hurt_action_2(UserData ud, int, double, double, double) {
  post_begin(ud);
  post_end(ud, 1500);
  const ObjId body = my_body(ud);
  const int D = api_hero_get_side(ud);
  bind_track(ud, 0, body, {"posx"}, scaled(knock_back, {-static_cast<double>(D)}));
  bind_track(ud, 0, body, {"color_r", "color_g", "color_b"}, red_flash);
}

void hurt_action_3(UserData ud, int skillid, double posx, double posy, double scale) {
  hurt_action_0(ud, skillid, posx, posy, scale);
}

void hurt_action_4(UserData ud, int skillid, double posx, double posy, double scale) {
  hurt_action_0(ud, skillid, posx, posy, scale);
}

void hurt_action_5(UserData ud, int, double, double, double) {
  post_begin(ud);
  post_end(ud, 200);
  const ObjId body = my_body(ud);
  const int D = api_hero_get_side(ud);
  bind_track(ud, 0, body, {"posx", "posy"}, scaled(hurt_jolt, {-static_cast<double>(D)}));
  bind_track(ud, 0, body, {"color_r", "color_g", "color_b"}, red_tint);
}

// Bear action -> reaction; any other number runs hurt_action_0.
constexpr ActionRow reactions[] = {
    {1, hurt_action_1}, {2, hurt_action_2}, {3, hurt_action_3}, {4, hurt_action_4}, {5, hurt_action_5},
};

void obj_hurt(UserData ud, int skillid, double posx, double posy, double scale) {
  const int bear_action = api_get_skill_data_bear_action(ud, skillid);
  pick(reactions, bear_action, hurt_action_0)(ud, skillid, posx, posy, scale);
}

void obj_dodge(UserData) {}

const ActorScript hero_default{
    .obj_preload = obj_preload,
    .obj_init = obj_init,
    .obj_idle = obj_idle,
    .obj_enter = obj_enter,
    .obj_move = obj_move,
    .obj_aoe_out = obj_aoe_out,
    .obj_dead = obj_dead,
    .obj_attack = obj_attack,
    .obj_attack_win = obj_attack_win,
    .obj_attack_lost = obj_attack_lost,
    .obj_attack_lost_to_near = obj_attack_lost_to_near,
    .obj_skill = obj_skill,
    .obj_new_skill = obj_new_skill,
    .obj_hurt = obj_hurt,
    .obj_dodge = obj_dodge,
};

}  // namespace

BFX_SCRIPTS(hero_default) { registry.add("hero/hero_default", hero_default); }

}  // namespace bfx
