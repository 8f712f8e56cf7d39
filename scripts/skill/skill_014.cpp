// A beam body and a travelling animation laid straight on the stage root,
// without a head or an impact end image; the skill's scale is not used.
#include "blocks/beam.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// Thickness ("scaley"), already at twice the key values; each key carries its
// value twice and the host ignores the second.
constexpr Key thickness[] = {
    {0, 1, {1.0, 1.0}},   {100, 1, {3.6, 3.6}}, {150, 1, {3.0, 3.0}}, {200, 1, {3.0, 3.0}},
    {400, 1, {1.8, 1.8}}, {500, 1, {2.2, 2.2}}, {600, 1, {2.2, 2.2}}, {700, 1, {1.8, 1.8}},
    {800, 1, {2.0, 2.0}}, {900, 1, {0.4, 0.4}}, {1000, 1, {0, 0}},    {1200, 1, {0, 0}},
};

ObjId animation_14(UserData ud) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, "skill_14", -1, 1);
  return anim;
}

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  open_at(ud, src_x, src_y);  // nothing hangs on the skill root
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const int D = api_scene_hero_launch_get_side(ud);
  const double L = (dst_x - src_x + 15) * D;
  const ObjId stage = api_mgr_root(ud);

  // Cast animation, 110 px below the launch point.
  const ObjId cast = animation_14(ud);
  set_params(ud, cast,
             {{"posx", src_x}, {"posy", src_y + 110}, {"scalex", 2}, {"scaley", 2}, {"life", 1200}, {"abs", 1}});
  api_obj_addto_obj(ud, 0, cast, stage, 0);

  // Beam body, from 105 px ahead of the launch point and 30 px above it.
  const ObjId body = beam_body(ud, {.image = "shenti", .x = src_x + 105.0 * D, .y = src_y - 30, .side = {D, S}});
  api_obj_addto_obj(ud, -1, body, stage, 1);
  bind_track(ud, 0, body, {"length"}, {{0, 1, {0}}, {500, 1, {L}}});
  bind_track(ud, 0, body, {"scaley"}, thickness);

  // Travelling animation: runs from the caster's x to the target's x in
  // 500 ms in place of an impact end, hidden from 1200.
  const ObjId travel = animation_14(ud);
  set_params(ud, travel, {{"posx", src_x}, {"posy", src_y + 110}, {"scalex", 2}, {"scaley", 2}, {"visible", 0}});
  api_obj_addto_obj(ud, -1, travel, stage, 1);
  bind_track(ud, 0, travel, {"visible"}, {{0, 0, {1}}, {1200, 0, {0}}});
  bind_track(ud, 0, travel, {"posx"}, {{0, 1, {src_x}}, {500, 1, {dst_x}}});

  post_effect(ud, 500, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "effect/eff_bo_03"});
  post_effect(ud, 500, {.x = src_x, .y = src_y, .scale = 0.6, .key = "effect/eff_bo_03"});
  api_post_msg(ud, 600, msg::hit);
  post_shake(ud, 650, 1);
  api_post_msg(ud, 2000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_014, obj_launch);

}  // namespace bfx
