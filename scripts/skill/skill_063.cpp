// The absorb: the wide gather closes in on the caster from 200 to 1000 while
// an absorb animation plays there; the motes meet at the moment of "hit".
#include "blocks/gather.h"
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

void obj_launch(UserData ud, double src_x, double src_y, double /*dst_x*/, double /*dst_y*/, double /*scale*/) {
  const int S = api_scene_hero_launch_get_bool_side(ud);
  if (S == 1) src_x -= 80;
  const ObjId root = open_at(ud, src_x, src_y);
  wide_gather(ud, {.root = root, .image = "dibao", .count = 51});

  // The absorb animation keeps its default pivot.
  placed_animation(ud, {.parent = root, .key = "skill_63", .scalex = 3, .scaley = 3, .layer = 3, .pin = Pin::anchor});

  api_post_msg(ud, 1000, msg::hit);
  post_shake(ud, 700, 1);
  post_shake(ud, 700, 2);
  api_post_msg(ud, 1500, msg::end);
}

// obj_init does nothing here.
constexpr SkillScript script{.obj_preload = &skill_preload, .obj_init = skill_nothing, .obj_launch = &obj_launch};
}  // namespace

BFX_SCRIPTS(skill_063) { registry.add("skill/skill_063", script); }

}  // namespace bfx
