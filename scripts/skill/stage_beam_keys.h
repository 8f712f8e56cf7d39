// What the stage-anchored beams (skill_022, 027, 045, 049, 066, 087) share:
// the key tables of their beam parts, the pieces placed around the beam and
// the muzzle timings. Each skill file holds only its own differences.
//
// The skill root stands at (0, 0), so every position here is a stage
// position. The beam parts are attached at 550; the length, jitter and end
// pulse tracks start with them, while the head pulse and thickness tracks
// run from 0, so the head first shows 550 ms into its pulse.
#pragma once

#include <span>
#include <string_view>

#include "blocks/beam.h"
#include "blocks/emitters.h"
#include "blocks/track.h"

namespace bfx::stage_keys {

inline constexpr int attach = 550;

// The opening every stage-anchored beam shares: "begin", the skill root set
// to the stage origin, and the launching hero's sides.
struct Opening {
  ObjId root;
  int S = 0;
  int D = 1;
};
inline Opening open(UserData ud) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId root = api_my_skill_root(ud);
  set_params(ud, root, {{"posx", 0}, {"posy", 0}});
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const int D = api_scene_hero_launch_get_side(ud);
  return {root, S, D};
}

// Head pulse ("scaley", "scalex", "alpha"); the scales are multiplied by k.
inline constexpr Key head_pulse[] = {
    {0, 1, {3.9, 3.9, 1}},    {100, 1, {3.9, 3.9, 1}},  {200, 1, {1.5, 1.5, 1}},  {300, 1, {1.5, 1.6, 1}},
    {400, 1, {0.9, 0.9, 1}},  {500, 1, {1.1, 1.2, 1}},  {600, 1, {1.3, 1.5, 1}},  {700, 1, {0.9, 0.9, 1}},
    {800, 1, {1.0, 1.0, 1}},  {900, 1, {1.3, 1.3, 1}},  {1000, 1, {1.3, 1.5, 1}}, {1100, 1, {0.9, 0.9, 1}},
    {1200, 1, {1.3, 1.3, 1}}, {1300, 1, {1.0, 1.0, 1}}, {1400, 1, {0.5, 1.0, 1}}, {1500, 1, {0.2, 1.0, 0}},
};

// Thickness ("scaley"), multiplied by the member's thickness factor.
inline constexpr Key thickness[] = {
    {0, 1, {0.8}},    {100, 1, {1.8}},  {150, 1, {1.3}}, {200, 1, {1.3}}, {400, 1, {0.8}},  {500, 1, {1.0}},
    {600, 1, {0.9}},  {700, 1, {0.8}},  {800, 1, {0.8}}, {900, 1, {0.9}}, {1000, 1, {1.0}}, {1100, 1, {0.8}},
    {1200, 1, {0.8}}, {1300, 1, {0.2}}, {1400, 1, {0}},  {1500, 1, {0}},
};

// End pulse ("scaley", "scalex"), multiplied by k. The last key, (0, 0) with
// a third value the host ignores, stands at end_pulse_last unless the member
// moves it.
inline constexpr double end_pulse_last = 950;
inline constexpr Key end_pulse[] = {
    {0, 1, {0.3, 0.3}},   {200, 1, {0.8, 0.8}}, {250, 1, {0.6, 0.6}}, {350, 1, {1.2, 1.4}},
    {450, 1, {0.6, 0.7}}, {500, 1, {0.9, 1.2}}, {550, 1, {0.9, 1.2}}, {650, 1, {0.6, 0.7}},
    {700, 1, {0.8, 1.0}}, {750, 1, {0.1, 1.0}}, {800, 1, {0.1, 3.1}}, {end_pulse_last, 1, {0, 0, 0}},
};

// The span: from the body's start 25 px ahead of the launch point to dst_x,
// counted in the facing direction. Not clamped.
inline double span(double src_x, double dst_x, int D) { return (dst_x - src_x - 25.0 * D) * D; }

// Length ("length"): the body reaches L in 200 ms.
inline Keys reach(double L) { return {{0, 1, {0}}, {200, 1, {L}}}; }

// Jitter ("posx", stage x): the impact end runs from the launch point to
// dst_x in 200 ms, then swings between dst_x + 10 and dst_x - 6 whichever
// way the beam faces. The key at 250 is given twice, with one value.
inline Keys jitter(double src_x, double dst_x) {
  return {{0, 1, {src_x}},       {200, 1, {dst_x}},      {250, 1, {dst_x + 10}}, {250, 1, {dst_x + 10}},
          {350, 1, {dst_x - 6}}, {450, 1, {dst_x + 10}}, {500, 1, {dst_x - 6}},  {550, 1, {dst_x + 10}},
          {650, 1, {dst_x - 6}}, {700, 1, {dst_x + 10}}, {750, 1, {dst_x - 6}},  {800, 1, {dst_x + 10}},
          {950, 1, {dst_x - 6}}};
}

struct Images {
  std::string_view head_first{};
  std::string_view head_second{};
  std::string_view body{};
  std::string_view end{};
};
inline constexpr Images pohuaiguangxian{.head_first = "pohuaiguangxian3",
                                        .head_second = "pohuaiguangxian5",
                                        .body = "pohuaiguangxian4",
                                        .end = "pohuaiguangxian1"};
inline constexpr Images green{.head_first = "green3", .head_second = "green4", .body = "green6", .end = "green5"};

// One member's beam: its images, key scale k, thickness factor, length keys
// and the time of the end pulse's last key.
struct Member {
  Images images{};
  double k = 1;
  double thick = 1;
  std::span<const Key> length{};
  double end_last = end_pulse_last;
};

inline BeamParts beam(UserData ud, ObjId root, int S, int D, double src_x, double src_y, double dst_x,
                      const Member& m) {
  Keys end_keys = scaled(end_pulse, {m.k, m.k});
  end_keys.back().t = m.end_last;
  return stage_beam(ud, {.root = root,
                         .side = {D, S},
                         .src_x = src_x,
                         .src_y = src_y,
                         .head_first = m.images.head_first,
                         .head_second = m.images.head_second,
                         .body = m.images.body,
                         .end = m.images.end,
                         .attach = attach,
                         .head_pulse = scaled(head_pulse, {m.k, m.k}),
                         .length = m.length,
                         .thickness = scaled(thickness, {m.thick}),
                         .jitter = jitter(src_x, dst_x),
                         .end_pulse = end_keys});
}

// The charge animation, 10 px ahead of the launch point: looped, 1.5 times
// its size at any skill scale, gone at 600.
inline ObjId charge_animation(UserData ud, ObjId root, std::string_view key, double src_x, double src_y, int D) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, key, -1, 1);
  set_params(ud, anim, {{"posx", src_x + 10.0 * D}, {"posy", src_y}, {"scalex", 1.5}, {"scaley", 1.5}, {"life", 600}});
  api_obj_addto_obj(ud, 0, anim, root, 2);
  return anim;
}

// The explosion animation at the target, played once with "hit" at 800,
// twice its size at any skill scale.
inline ObjId explosion(UserData ud, ObjId root, double dst_x, double y) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, "skill_29", 1, 1);
  set_params(ud, anim, {{"posx", dst_x}, {"posy", y}, {"scalex", 2}, {"scaley", 2}, {"life", -1}});
  api_obj_addto_obj(ud, 800, anim, root, 2);
  return anim;
}

// The muzzle emitters on the stage root at 520, 30 ms before the beam.
inline void muzzle(UserData ud, const MuzzleFamily& files, double src_x, double src_y, int S, int D) {
  muzzle_emitters(ud, {.stage = api_mgr_root(ud),
                       .files = files,
                       .src_x = src_x,
                       .src_y = src_y,
                       .side = {D, S},
                       .attach = 520,
                       .bind = 501,
                       .forward_length = 500,
                       .vertical_length = 400,
                       .ring_length = 500,
                       .ring2_length = 500,
                       .all_round_length = 200,
                       .all_round_bind = 401});
}

}  // namespace bfx::stage_keys
