// Ghosts over the whole stage: three play at the caster, two near ghosts at
// the stage's left edge, two far ghosts at the edges of a 640 px stage, and
// three meet on the target; then an explosion, a ring emitter at the target,
// the stone emitter from the bottom-left corner, halos, tinted bursts and
// three heavy shakes. Everything hangs on the stage root, which the skill
// puts back at (0, 0).
#include "blocks/messages.h"
#include "blocks/ring_emitter.h"
#include "blocks/stone_emitter.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// Where a ghost stands: x from the launch point (plus side_dx for S = 1),
// from the hurt point, or fixed; y from the launch or the hurt point.
enum class From { src, dst, fixed };

struct Ghost {
  int at;
  std::string_view animation;
  From x_from;
  double dx;
  double side_dx;  // added to dx for S = 1
  From y_from;
  double dy;
  double scale;
  int layer;
};

// In attach order; the three at 1600 go on in this order, so "skill_53_4"
// draws in front of the other two. The far ghosts stand at x 640 and x 0
// whatever the screen width.
constexpr Ghost ghosts[] = {
    {0, "skill_53_1", From::src, 30, -60, From::src, 0, 1.3, 3},
    {100, "skill_53_2", From::src, -30, 0, From::src, 0, 1.3, 3},
    {200, "skill_53_3", From::src, 0, 0, From::src, 30, 1.4, 3},
    {1000, "skill_53_4", From::fixed, 0, 0, From::src, 0, 1.2, 3},
    {1100, "skill_53_5", From::fixed, 0, 0, From::src, 100, 1.1, 3},
    {1300, "skill_53_6", From::fixed, 640, 0, From::dst, 300, 1, 1},
    {1300, "skill_53_7", From::fixed, 0, 0, From::dst, 0, 1, 0},
    {1600, "skill_53_6", From::dst, 0, 0, From::dst, 0, 1, 2},
    {1600, "skill_53_7", From::dst, 0, 0, From::dst, 0, 1, 2},
    {1600, "skill_53_4", From::dst, -200, 0, From::dst, 0, 1, 2},
};
// The explosion has a ghost's parameters.
constexpr Ghost explosion{2000, "skill_29", From::dst, 0, 0, From::dst, 0, 1.7, 2};

struct Points {
  double src_x, src_y, dst_x, dst_y;
  int S;
};

double place(From from, double d, double src, double dst) {
  switch (from) {
    case From::src:
      return src + d;
    case From::dst:
      return dst + d;
    case From::fixed:
      break;
  }
  return d;
}

// An animation played once, in stage coordinates, anchor and pivot (0, 0),
// never mirrored, attached to the stage root.
void ghost(UserData ud, ObjId stage, const Ghost& g, const Points& p) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, g.animation, 1, 1);
  set_params(ud, anim,
             {{"posx", place(g.x_from, g.dx + g.side_dx * p.S, p.src_x, p.dst_x)},
              {"posy", place(g.y_from, g.dy, p.src_y, p.dst_y)},
              {"abs", 1},
              {"gravityx", 0},
              {"gravityy", 0},
              {"centerx", 0},
              {"centery", 0},
              {"scalex", g.scale},
              {"scaley", g.scale},
              {"life", -1}});
  api_obj_addto_obj(ud, g.at, anim, stage, g.layer);
}

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);
  api_scene_obj_set_param(ud, stage, "posx", 0);
  api_scene_obj_set_param(ud, stage, "posy", 0);
  const int S = api_scene_hero_launch_get_bool_side(ud);
  const Points p{src_x, src_y, dst_x, dst_y, S};

  for (const Ghost& g : ghosts) ghost(ud, stage, g, p);

  // At 2000, in this order: the halo, the explosion, the burst, the ring
  // emitter, the shake.
  post_effect(ud, 2000, {.x = dst_x - 40, .y = dst_y - 50, .scale = 1.0, .key = "halo2"});
  ghost(ud, stage, explosion, p);
  post_effect(ud, 2000, {.x = dst_x - 40, .y = dst_y - 130, .scale = 1.5, .key = "effect/eff_bo_01", .b = 0.5});
  ring_emitter(ud, {.parent = stage, .file = "partical/par_yellow_quan.xml", .x = dst_x, .y = dst_y, .at = 2000,
                    .layer = 0});
  stone_emitter(ud, {.parent = stage, .abs = false, .at = 1900});
  post_shake(ud, 2000, 3);

  post_effect(ud, 2200, {.x = dst_x, .y = dst_y - 50, .scale = 1.0, .key = "halo2"});
  post_effect(ud, 2200, {.x = dst_x + 40, .y = dst_y - 150, .scale = 1.6, .key = "effect/eff_bo_01", .b = 0.5});
  api_post_msg(ud, 2200, msg::hit);
  post_shake(ud, 2200, 3);
  post_shake(ud, 2400, 3);
  post_effect(ud, 2500, {.x = dst_x, .y = dst_y - 110, .scale = 1.8, .key = "effect/eff_bo_01", .b = 0.5});
  api_post_msg(ud, 3000, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_053, obj_launch);

}  // namespace bfx
