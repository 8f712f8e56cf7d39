// The blue power-up of skill_056 with its charge burst at src_x + 10 on
// both sides.
#include "blocks/messages.h"
#include "scripts/skill/aura_keys.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

const aura_keys::Member& m = aura_keys::skill_088;

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  const ObjId root = open_at(ud, src_x, src_y);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  aura_figures(ud, {.skill_root = root, .hero_root = hero, .animations = m.animations});
  const ObjId stage = api_mgr_root(ud);
  aura_emitters(ud, aura_keys::emitters(m, stage, root, src_x, src_y, {.D = S == 1 ? -1 : 1, .S = S}));
  api_post_msg(ud, 1500, msg::hit);
  api_post_msg(ud, 2500, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_088, obj_launch);

}  // namespace bfx
