// A spinning emblem at the caster with a still after-image, and four
// one-shot impacts at the target: one, then a triangle of the side-picked
// impact.
#include <string_view>

#include "blocks/emblem.h"
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// The triangle of side-picked impacts: offsets from the hurt point, the same
// for both sides, and their attach times.
struct Corner {
  double dx, dy;
  int at;
};
constexpr Corner triangle[] = {{0, 0, 0}, {-50, -50, 100}, {50, -50, 200}};

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);

  const ObjId mark = emblem(ud, {.parent = root,
                                 .image = "renshu",
                                 .x = src_x,
                                 .y = src_y,
                                 .scale = 1.2,
                                 .side = {},
                                 .mirrored = false,
                                 .at = 0,
                                 .fade_at = -1});
  const double D = api_scene_hero_launch_get_side(ud);
  // Fifteen turns in 300 ms, at rest until 1000, then 135 turns more while
  // it fades out.
  bind_track(ud, 0, mark, {"alpha", "roll"},
             {{0, 1, {1.0, 0}}, {300, 1, {1.0, -5400 * D}}, {1000, 1, {1.0, -5400 * D}}, {1200, 1, {0, -54000 * D}}});
  emblem_afterimage(ud, {.emblem = mark, .parent = root, .at = 450});

  one_shot(ud, root, {.key = "skill_60", .x = dst_x, .y = dst_y, .scalex = 1.2, .scaley = 1.2, .at = 0,
                             .layer = 3});
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const std::string_view K = S == 1 ? "skill_60_2" : "skill_60_3";
  for (const Corner& c : triangle) {
    one_shot(ud, root, {.key = K, .x = dst_x + c.dx, .y = dst_y + c.dy, .scalex = 1.5, .scaley = 1.5,
                               .at = c.at, .layer = 3});
  }

  api_post_msg(ud, 400, msg::hit);
  for (int at : {300, 500, 700}) post_shake(ud, at, 1);
  api_post_msg(ud, 2000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_060, obj_launch);

}  // namespace bfx
