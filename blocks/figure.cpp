#include "blocks/figure.h"

#include "blocks/placed_animation.h"
#include "blocks/track.h"

namespace bfx {

ObjId speed_lines(UserData ud, const SpeedLines& s) {
  return placed_animation(ud, {.parent = s.parent,
                               .key = "bettle_14",
                               .x = s.x,
                               .y = s.y,
                               .scalex = 1.5,
                               .scaley = 1.5,
                               .life = s.life,
                               .plays = -1,
                               .layer = 4,
                               .at = s.start,
                               .pin = Pin::none});
}

namespace {

// The after-image fades from 0.4 while it grows by 40 %, both in 300 ms.
constexpr Key afterimage_fade[] = {{0, 1, {0.4}}, {300, 1, {0.0}}};
constexpr Key afterimage_growth[] = {{0, 1, {1.0, 1.0}}, {300, 1, {1.4, 1.4}}};

}  // namespace

ObjId body_afterimage(UserData ud, const AfterImage& a) {
  const ObjId copy = api_scene_obj_clone(ud, a.figure);
  api_scene_obj_set_param(ud, copy, "visible", 1.0);
  api_obj_addto_obj(ud, a.start, copy, a.parent, a.layer);
  bind_track(ud, a.start, copy, {"alpha"}, a.fade.empty() ? std::span<const Key>(afterimage_fade) : a.fade);
  bind_track(ud, a.start, copy, {"scalex", "scaley"},
             a.growth.empty() ? std::span<const Key>(afterimage_growth) : a.growth);
  return copy;
}

namespace {

// One clone of the trio: its layer and its keys as offsets from the base
// point, (dx along the side, dy, visible); every key mode 1.
struct TrioClone {
  int layer = 0;
  std::array<Key, 7> offsets{};
};

constexpr TrioClone trio[] = {
    // A darts 120 px forward, rests 104 px forward, behind the figure.
    {0,
     {{{0, 1, {0, 0, 1}},
       {295, 1, {120, 17, 1}},
       {300, 1, {104, 15, 1}},
       {800, 1, {104, 15, 1}},
       {2500, 1, {104, 15, 1}},
       {2550, 1, {120, 17, 1}},
       {3000, 1, {0, 0, 0}}}}},
    // B darts 80 px forward, rests 64 px forward, behind the figure.
    {0,
     {{{0, 1, {0, 0, 1}},
       {150, 1, {80, 0, 1}},
       {170, 1, {64, 0, 1}},
       {800, 1, {64, 0, 1}},
       {2300, 1, {64, 0, 1}},
       {2350, 1, {80, 0, 1}},
       {2800, 1, {0, 0, 0}}}}},
    // C darts 100 px back, rests 66 px back, in front of the figure; it steps
    // out only 90 px the second time.
    {4,
     {{{0, 1, {0, 0, 1}},
       {195, 1, {-100, 17, 1}},
       {200, 1, {-66, 15, 1}},
       {800, 1, {-66, 15, 1}},
       {2400, 1, {-66, 15, 1}},
       {2450, 1, {-90, 17, 1}},
       {2800, 1, {0, 0, 0}}}}},
};

constexpr int trio_start = 2;

}  // namespace

std::array<ObjId, 3> clone_trio(UserData ud, const CloneTrio& c) {
  std::array<ObjId, 3> clones{};
  for (std::size_t i = 0; i < clones.size(); ++i) {
    Keys keys(trio[i].offsets.begin(), trio[i].offsets.end());
    for (Key& k : keys) {
      k.v[0] = c.bx + k.v[0] * c.side.D;
      k.v[1] = c.by + k.v[1];
    }
    const ObjId clone = api_scene_obj_clone(ud, c.figure);
    api_scene_obj_set_param(ud, clone, "visible", 1.0);
    if (c.setup) c.setup(ud, clone);
    api_obj_addto_obj(ud, trio_start, clone, c.parent, trio[i].layer);
    bind_track(ud, trio_start, clone, {"posx", "posy", "visible"}, keys);
    clones[i] = clone;
  }
  return clones;
}

}  // namespace bfx
