/*
 * Plays one skill launch from a row of settings: an opener at the caster, a flurry towards the
 * target, optional impact effects there, then the hit, shake and end messages. Everything is set
 * up in a single pass, with later moments passed along as times. The root opened first carries the
 * flurry and the emblem or caster opener, while the raised opener hangs on the stage root instead.
 */
#include "scripts/skill/flurry_skill.h"

#include "blocks/emblem.h"
#include "blocks/flurry.h"
#include "blocks/impact_emitter.h"
#include "blocks/messages.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {

namespace {

// The impact emitter's "shoot": on for 400 ms from its bind.
constexpr Key emitter_shoot[] = {{0, 0, {1}}, {400, 0, {0}}};

// "centerx", "centery", "gravityx", "gravityy" 0 and the rest of an opening
// animation's row, played once.
ObjId opening(UserData ud, const FlurrySkill& m, double x, double y) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, m.key, 1, 1);
  set_params(ud, anim,
             {{"centerx", 0},
              {"centery", 0},
              {"gravityx", 0},
              {"gravityy", 0},
              {"posx", x},
              {"posy", y},
              {"life", m.life},
              {"scalex", m.scale},
              {"scaley", m.scale},
              {"abs", 1}});
  // Still unattached here; the caller picks the parent, layer and attach time.
  return anim;
}

}  // namespace

void flurry_skill_launch(UserData ud, const FlurrySkill& m, double src_x, double src_y, double dst_x, double dst_y) {
  const ObjId root = open_at(ud, src_x, src_y);
  switch (m.opener) {
    case Opener::emblem: {
      // An unmirrored row doesn't ask the host for the side: S stays 0, and D is 1 either way.
      const int S = m.mirrored ? api_scene_hero_launch_get_bool_side(ud) : 0;
      const ObjId e = emblem(ud, {.parent = root,
                                  .image = m.key,
                                  .x = src_x,
                                  .y = src_y + m.dy,
                                  .scale = m.scale,
                                  .side = {.D = 1, .S = S},
                                  .mirrored = m.mirrored,
                                  .at = 2,
                                  .fade_at = 2});
      emblem_afterimage(ud, {.emblem = e, .parent = root, .at = 2});
      break;
    }
    case Opener::at_caster:
      api_obj_addto_obj(ud, 0, opening(ud, m, src_x, src_y + m.dy), root, 3);
      break;
    case Opener::raised: {
      const ObjId stage = api_mgr_root(ud);
      const int S = api_scene_hero_launch_get_bool_side(ud);
      post_effect(ud, 1, {.x = src_x, .y = src_y + m.dy, .scale = 0.6, .key = m.rings});
      // With src_x 300 and back 40, S = 1 gives x 260 and S = 0 leaves it at 300.
      const ObjId anim = opening(ud, m, src_x - m.back * S, src_y + m.dy);
      api_scene_obj_set_param(ud, anim, "mirror", S);
      api_obj_addto_obj(ud, 0, anim, stage, 0);
      break;
    }
  }

  flurry(ud, {.root = root, .dst_x = dst_x, .dst_y = dst_y, .start = m.start});

  // Zero is a valid time; only a negative value drops both the emitter and the halo.
  if (m.emitter_at >= 0) {
    impact_emitter(ud, {.stage = api_mgr_root(ud), .x = dst_x, .y = dst_y, .at = m.emitter_at, .shoot = emitter_shoot});
    post_effect(ud, m.emitter_at, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "halo2hit"});
  }
  api_post_msg(ud, m.hit, msg::hit);
  for (int at : m.shakes) {
    // Each slot is tested by itself, so {-1, 600} still gives one shake.
    if (at >= 0) post_shake(ud, at, 4);
  }
  // Fixed for every row, so a hit or shake set beyond 2000 would fall due after the end.
  api_post_msg(ud, 2000, msg::end);
}

}  // namespace bfx
