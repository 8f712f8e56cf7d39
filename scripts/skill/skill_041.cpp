// The combo: three hand images, one after another, pop up beside and above
// the target, wind up, lunge through the hurt point and shrink away; each
// strike has its shake 200 ms before its "hit", a hit animation 50 ms before
// it and a burst of the impact emitter from it, the last one also a
// halo2hit. It all plays over two looped backdrop animations on layer 0 of
// the stage root, behind the stage backdrop, that fade in and out.
//
// The skill root stands on the hurt point: the hands and hit animations are
// placed by offsets from it. Their anchors are content pixels, 1.4 included.
#include <span>
#include <string_view>

#include "blocks/impact_emitter.h"
#include "blocks/messages.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// A key of a hand's ("posx", "posy", "scalex", "scaley") track: the x offset
// is turned by D, every key mode 1.
struct HandKey {
  double t, x, y, sx, sy;
};

constexpr HandKey first_hand[] = {
    {0, -200, -200, 0, 0},   {100, -200, -200, 1.5, 1.5}, {200, -200, -200, 1, 1}, {300, -250, -250, 1.5, 1.5},
    {400, 20, 20, 0.5, 0.7}, {500, 0, 0, 0.7, 0.7},       {600, 10, 10, 0.6, 0.6}, {700, 0, 0, 0, 0},
};
constexpr HandKey second_hand[] = {
    {0, -200, -100, 0, 0},   {100, -200, -50, 1.5, 1.5}, {200, -200, -50, 1, 1},  {300, -250, -50, 1.1, 1.1},
    {400, 10, 20, 0.4, 0.7}, {500, 0, 0, 0.7, 0.7},      {600, 10, 10, 0.6, 0.6}, {700, 0, 0, 0, 0},
};
constexpr HandKey third_hand[] = {
    {0, -200, 0, 0, 0},        {100, -200, 0, 1.6, 1.6}, {200, -200, 0, 1.2, 1.2}, {400, -200, 0, 1.2, 1.2},
    {500, -300, 50, 1.6, 1.6}, {600, 20, -10, 0.6, 0.6}, {700, -10, 5, 0.9, 0.9},  {800, 5, -3, 0.6, 0.6},
    {900, -10, 5, 0.9, 0.9},   {1000, 0, 0, 0, 0},
};

struct Hand {
  std::string_view image;
  int attach;  // ms
  int bind;    // ms; the first hand's track starts 50 ms before it shows
  std::span<const HandKey> keys;
};
constexpr Hand hands[] = {
    {"shitoujianzi2", 1050, 1000, first_hand},
    {"shitoujianzi3", 1300, 1300, second_hand},
    {"shitoujianzi1", 1800, 1800, third_hand},
};

struct HitAnimation {
  std::string_view key;
  double sx, sy;
  int attach;  // ms
};
constexpr HitAnimation hit_animations[] = {
    {"battle_1", 2, 2, 1450}, {"battle_1", 3, 2.5, 1700}, {"hit5", 1.5, 1.5, 2400}};

// Scale factors, not sizes: "skill_41_2" is drawn 640 times as wide and 1024
// times as tall as its content.
struct Backdrop {
  std::string_view key;
  double sx, sy;
};
constexpr Backdrop backdrops[] = {{"skill_41_2", 640, 1024}, {"skill_41", 1.5, 1.5}};
constexpr Key backdrop_fade[] = {{0, 1, {0}}, {200, 1, {1.0}}, {2900, 1, {1.0}}, {3000, 1, {0}}};

// On at each strike's "hit": 1500-1600, 1750-1850, 2450-2650.
constexpr Key emitter_shoot[] = {{0, 0, {1.0}}, {100, 0, {0}}, {250, 0, {1}},
                                 {350, 0, {0}}, {950, 0, {1}}, {1150, 0, {0}}};

constexpr int hits[] = {1500, 1750, 2450};
constexpr int shakes[] = {1300, 1550, 2250};

Keys hand_track(std::span<const HandKey> keys, int D) {
  Keys out;
  for (const HandKey& k : keys) out.push_back({k.t, 1, {k.x * D, k.y, k.sx, k.sy}});
  return out;
}

void obj_launch(UserData ud, double /*src_x*/, double /*src_y*/, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, dst_x, dst_y);
  const int D = api_scene_hero_launch_get_side(ud);

  for (const Hand& hand : hands) {
    const ObjId image = api_scene_obj_create(ud, kind::image);
    api_scene_image_init(ud, image, hand.image, -1);
    set_params(ud, image,
               {{"posx", 0},
                {"posy", 0},
                {"gravityx", 128},
                {"gravityy", 128},
                {"centerx", 128},
                {"centery", 128},
                {"life", -1}});
    if (D < 0) api_scene_obj_set_param(ud, image, "mirror", 1);
    api_obj_addto_obj(ud, hand.attach, image, root, 2);
    bind_track(ud, hand.bind, image, {"posx", "posy", "scalex", "scaley"}, hand_track(hand.keys, D));
  }

  for (const HitAnimation& h : hit_animations) {
    const ObjId anim = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, anim, h.key, 1, 1);
    set_params(ud, anim,
               {{"posx", 0},
                {"posy", 0},
                {"gravityx", 1.4},
                {"gravityy", 1.4},
                {"centerx", 0},
                {"centery", 0},
                {"scalex", h.sx},
                {"scaley", h.sy},
                {"life", -1}});
    api_obj_addto_obj(ud, h.attach, anim, root, 4);
  }

  const ObjId stage = api_mgr_root(ud);
  for (const Backdrop& b : backdrops) {
    const ObjId anim = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, anim, b.key, -1, 1);
    set_params(ud, anim,
               {{"abs", 1},
                {"posx", 0},
                {"posy", 0},
                {"gravityx", 0},
                {"gravityy", 0},
                {"alpha", 0},
                {"life", 3100},
                {"scalex", b.sx},
                {"scaley", b.sy}});
    api_obj_addto_obj(ud, 0, anim, stage, 0);
    bind_track(ud, 0, anim, {"alpha"}, backdrop_fade);
  }

  impact_emitter(ud, {.stage = stage, .x = dst_x, .y = dst_y, .at = 1500, .shoot = emitter_shoot});

  // "end" is posted first and still comes last.
  post_effect(ud, 2450, {.x = dst_x, .y = dst_y, .scale = 0.8, .key = "halo2hit"});
  api_post_msg(ud, 3200, msg::end);
  for (int at : hits) api_post_msg(ud, at, msg::hit);
  for (int at : shakes) post_shake(ud, at, 1);
}

}  // namespace

BFX_REGISTER_SKILL(skill_041, obj_launch);

}  // namespace bfx
