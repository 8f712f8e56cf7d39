// A dart: a looped dart climbs 1000 px above the launch point, crosses high
// above the stage to 600 px beyond the target and dives onto the hurt point,
// where it is hidden on arrival at 1300 as an impact plays and the impact
// emitter bursts.
#include "blocks/impact_emitter.h"
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr int arrival = 1300;

// ("scalex", "scaley", "posx", "posy"), bound at 0; the first key is at 100,
// so until then the dart stands where it was placed. The crossing's height
// follows the launch point, whatever dst_y.
Keys path(double src_x, double src_y, double dst_x, double dst_y, int D) {
  return {{100, 1, {2, 2, src_x, src_y}},
          {600, 1, {2, 2, src_x + 500.0 * D, src_y - 1000}},
          {800, 1, {2, 2, dst_x + 600.0 * D, src_y - 1000}},
          {arrival, 1, {2, 2, dst_x, dst_y}}};
}

constexpr Key emitter_shoot[] = {{0, 0, {1.0}}, {100, 0, {0}}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int D = api_scene_hero_launch_get_side(ud);

  const ObjId dart =
      one_shot(ud, root,
               {.key = "skill_35", .x = src_x, .y = src_y, .scalex = 2, .scaley = 2, .at = 0, .layer = 4, .plays = -1});
  bind_track(ud, 0, dart, {"scalex", "scaley", "posx", "posy"}, path(src_x, src_y, dst_x, dst_y, D));
  bind_track(ud, arrival, dart, {"visible"}, {{0, 1, {0}}});

  one_shot(ud, root, {.key = "battle_1", .x = dst_x, .y = dst_y, .scalex = 2, .scaley = 2, .at = arrival});
  impact_emitter(ud, {.stage = api_mgr_root(ud), .x = dst_x, .y = dst_y, .at = arrival, .shoot = emitter_shoot});

  api_post_msg(ud, arrival, msg::hit);
  api_post_msg(ud, 3000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_035, obj_launch);

}  // namespace bfx
