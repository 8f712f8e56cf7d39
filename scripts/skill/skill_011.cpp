// Teleport: the caster vanishes in an animation, its hero root stays hidden
// from 50 to 3000, it reappears ahead of the launch point in a second
// animation and lands with a short squash of its figure.
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// ("scaley", "posy"): the figure squashed and 25 px lower at 100.
constexpr Key landing[] = {{0, 1, {1.0, 0}}, {100, 1, {0.9, 25}}, {200, 1, {1.0, 0}}};

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  const ObjId root = open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  const ObjId body = api_scene_obj_find_child(ud, hero, "body");
  const int S = api_scene_hero_launch_get_bool_side(ud);

  // On the skill root, so hiding the hero root does not hide it; it does not
  // follow the side.
  placed_animation(ud, {.parent = root, .key = "skill_11_1", .x = 20, .y = 90, .scalex = 2, .scaley = 2, .layer = 0});
  bind_track(ud, 50, hero, {"visible"}, {{0, 1, {0}}});

  const ObjId stage = api_mgr_root(ud);
  placed_animation(ud, {.parent = stage,
                        .key = "skill_11_2",
                        .x = S == 1 ? src_x - 20 : src_x + 20,
                        .y = src_y + 120,
                        .scalex = 2,
                        .scaley = 2,
                        .layer = 0,
                        .at = 2950});
  bind_track(ud, 3000, hero, {"visible"}, {{0, 1, {1}}});
  bind_track(ud, 3000, body, {"scaley", "posy"}, landing);

  api_post_msg(ud, 3000, msg::hit);
  api_post_msg(ud, 4500, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_011, obj_launch);

}  // namespace bfx
