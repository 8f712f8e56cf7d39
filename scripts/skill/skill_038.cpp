// A burst with an impact at the target's mid-height: a charge animation at
// the caster, a side-mirrored cloud before the target at 600 and an impact
// half the target figure's height above the hurt point, in front of it.
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);

  // The charge stands on the skill root, its own width to the left for S = 1.
  const ObjId charge = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, charge, "skill_38_1", 1, 1);
  const double w1 = api_scene_obj_get_width(ud, charge);
  set_params(ud, charge, {{"posx", -w1 * S}, {"posy", 0}, {"life", -1}, {"scalex", 2}, {"scaley", 2}, {"mirror", S}});
  api_obj_addto_obj(ud, 0, charge, root, 3);

  // The cloud's anchor: on the hurt point for S = 0, w2 + 300 px left of it
  // for S = 1.
  const ObjId cloud = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, cloud, "skill_38_2", 1, 1);
  const double w2 = api_scene_obj_get_width(ud, cloud);
  set_params(ud, cloud,
             {{"posx", dst_x - (w2 + 300) * S},
              {"posy", dst_y},
              {"life", -1},
              {"scalex", 4},
              {"scaley", 4},
              {"abs", 1},
              {"mirror", S}});
  api_obj_addto_obj(ud, 600, cloud, root, 3);

  const ObjId target_body = api_scene_obj_find_child(ud, api_my_skill_positive_hero_root(ud), "body");
  const double hb = api_scene_obj_get_height(ud, target_body);
  one_shot(ud, root, {.key = "battle_1", .x = dst_x, .y = dst_y - hb / 2, .scalex = 2, .scaley = 2, .at = 600});

  api_post_msg(ud, 1000, msg::hit);
  api_post_msg(ud, 2800, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_038, obj_launch);

}  // namespace bfx
