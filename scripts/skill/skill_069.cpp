// A heart drop: three heart animations play at the caster; a heart image
// 500 px above the target drops onto it, flattens, blows up and vanishes;
// an impact and a dizziness animation follow.
//
// The heart image is placed by its centre but scales about (0, 0); the
// impact's anchor of 1.4 is in content pixels.
#include <string_view>

#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

constexpr std::string_view hearts[] = {"bettle_8_1", "bettle_8_2", "bettle_8_3"};

// ("posx", "posy", "scalex", "scaley"), bound at 800.
Keys drop(double dst_x, double dst_y) {
  return {{0, 1, {dst_x, dst_y - 500, 0, 0}},   {100, 1, {dst_x, dst_y - 400, 6, 6}},
          {300, 1, {dst_x, dst_y - 200, 4, 4}}, {500, 1, {dst_x, dst_y, 1, 1}},
          {600, 1, {dst_x, dst_y, 1, 0.5}},     {700, 1, {dst_x, dst_y, 6, 6}},
          {800, 1, {dst_x, dst_y, 0, 0}}};
}

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);

  for (std::string_view key : hearts) {
    one_shot(
        ud, root,
        {.key = key, .x = 0, .y = 0, .scalex = 1.5, .scaley = 1.5, .at = 50, .layer = 2, .abs = false, .mirror = S});
  }

  const ObjId heart = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, heart, "meirenji1", -1);
  const double w = api_scene_obj_get_width(ud, heart);
  const double h = api_scene_obj_get_height(ud, heart);
  set_params(ud, heart,
             {{"abs", 1},
              {"posx", dst_x},
              {"posy", dst_y - 500},
              {"gravityx", w / 2},
              {"gravityy", h / 2},
              {"scalex", 1},
              {"scaley", 1},
              {"life", -1}});
  api_obj_addto_obj(ud, 500, heart, root, 3);
  bind_track(ud, 800, heart, {"posx", "posy", "scalex", "scaley"}, drop(dst_x, dst_y));

  const ObjId impact = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, impact, "battle_1", 1, 1);
  set_params(ud, impact,
             {{"abs", 1},
              {"posx", dst_x},
              {"posy", dst_y},
              {"scalex", 3},
              {"scaley", 3},
              {"gravityx", 1.4},
              {"gravityy", 1.4},
              {"life", -1}});
  api_obj_addto_obj(ud, 1500, impact, root, 4);

  const ObjId dizzy = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, dizzy, "bettle_9", 1, 1);
  const double hd = api_scene_obj_get_height(ud, dizzy);
  set_params(ud, dizzy,
             {{"abs", 1},
              {"posx", dst_x},
              {"posy", dst_y - 200},
              {"gravityx", 0},
              {"gravityy", hd / 2},
              {"scalex", 2},
              {"scaley", 2},
              {"life", -1}});
  api_obj_addto_obj(ud, 1800, dizzy, root, 4);

  api_post_msg(ud, 1400, msg::hit);  // with the flattening
  post_shake(ud, 1400, 3);
  api_post_msg(ud, 4500, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_069, obj_launch);

}  // namespace bfx
