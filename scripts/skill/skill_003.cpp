// A disc: it grows at the caster, waits, swings back, flies to the target,
// lingers there and flies on past it, hidden half-way along its last leg; two
// hurt animations mark its arrival.
//
// The skill root stands at the stage origin, so positions are stage
// positions. The disc has no position of its own: until its path starts at
// 100 it stands at (0, 0), the stage's top-left corner. It plays once, and
// may leave before it arrives.
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// ("scalex", "scaley"), bound at 0.
constexpr Key growth[] = {{0, 1, {0.1, 0.1}}, {400, 1, {1.2, 1.2}}, {450, 1, {1.0, 1.0}}, {500, 1, {1.2, 1.2}}};

constexpr int hold = 1200;       // at the caster
constexpr int back_swing = 100;  // swings back 80 px
constexpr int flight = 300;      // from the end of the hold to the target
constexpr int path_bind = 100;
constexpr int arrival = hold + flight + path_bind;  // 1600

// ("posx", "posy"), bound at 100: hold, swing back, fly to the target, linger,
// fly on 600 px along D.
Keys path(double src_x, double src_y, double dst_x, double dst_y, int D) {
  return {{0, 1, {src_x - 50.0 * D, src_y}},
          {hold, 1, {src_x - 50.0 * D, src_y}},
          {hold + back_swing, 1, {src_x - 130.0 * D, src_y}},
          {hold + flight, 1, {dst_x - 100.0 * D, dst_y + 50}},
          {hold + flight + 100, 1, {dst_x - 100.0 * D, dst_y + 50}},
          {hold + flight + 300, 1, {dst_x + 500.0 * D, dst_y + 50}}};
}

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, 0, 0);
  const int D = api_scene_hero_launch_get_side(ud);

  const ObjId disc = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, disc, "skill_2", 1, 1);
  set_params(ud, disc, {{"life", -1}, {"scalex", 0.1}, {"scaley", 0.1}});
  api_obj_addto_obj(ud, 0, disc, root, 2);
  bind_track(ud, 0, disc, {"scalex", "scaley"}, growth);
  bind_track(ud, path_bind, disc, {"posx", "posy"}, path(src_x, src_y, dst_x, dst_y, D));
  bind_track(ud, 1800, disc, {"visible"}, {{0, 1, {0}}});  // half-way along the last leg

  // The hurt animations: mirrored, and further left, for a caster facing -x.
  const double o = D > 0 ? -60 : -130;
  const int mirror = D > 0 ? -1 : 1;
  one_shot(ud, root,
           {.key = "hit3",
            .x = dst_x + o,
            .y = dst_y + 50,
            .scalex = 3,
            .scaley = 3,
            .at = arrival,
            .layer = 2,
            .abs = false,
            .mirror = mirror});
  one_shot(ud, root,
           {.key = "hit3",
            .x = dst_x + o + 100.0 * D,
            .y = dst_y + 60,
            .scalex = 3,
            .scaley = 3,
            .at = arrival,
            .layer = 2,
            .abs = false,
            .mirror = mirror});

  api_post_msg(ud, arrival, msg::hit);
  api_post_msg(ud, 3200, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_003, obj_launch);

}  // namespace bfx
