// The flurry skills (skill_026, 039, 040, 047, 061, 078): an opener at the
// caster, the flurry of fifteen impact animations around the hurt point from
// `start`, and the member's hit, shakes and "end" at 2000. Four members open
// with the emblem and its after-image and add the impact emitter and a
// halo2hit at the target; skill_039 opens with an animation at the caster;
// skill_026 with an animation 180 px above the launch point on the stage
// root's layer 0, behind the backdrop, that follows the caster's side, and a
// halo_r posted at 1 above the caster. One row per skill.
#include <array>
#include <cstddef>
#include <string_view>

#include "blocks/emblem.h"
#include "blocks/flurry.h"
#include "blocks/impact_emitter.h"
#include "blocks/messages.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

enum class Opener {
  emblem,     // the emblem and its after-image on the skill root, both at 2
  at_caster,  // an opening animation at the caster on the skill root, layer 3
  raised,     // an opening animation on the stage root, layer 0, after rings posted at 1; turned by S
};

struct FlurrySkill {
  std::string_view key;
  Opener opener = Opener::emblem;
  std::string_view art{};             // the emblem image or the opening animation
  double dy = 0;                      // the opener's y from src_y
  double scale = 1;                   // the opener's "scalex" and "scaley"
  bool mirrored = false;              // emblem: S asked right after placing the root, "mirror" S
  double life = 0;                    // ms; the opening animation's "life"
  double back = 0;                    // raised: the opening animation stands back*S px further to -x
  std::string_view rings{};           // raised: effect posted at 1 at (src_x, src_y + dy), scale 0.6
  int start = 200;                    // ms; the flurry's first salvo
  int emitter_at = -1;                // ms; the impact emitter (on 400 ms) and the halo2hit; -1: neither
  int hit = 400;                      // ms
  std::array<int, 2> shakes{-1, -1};  // ms of each "zhendong" 4; -1: none
};

constexpr std::array<FlurrySkill, 6> members{{
    // "skill_26" 180 px above the launch point, on the stage root behind the
    // backdrop, turned by the caster's side, with red rings there at 1; the
    // first salvo lands at the launch.
    {.key = "skill/skill_026",
     .opener = Opener::raised,
     .art = "skill_26",
     .dy = -180,
     .scale = 2.7,
     .life = 1000,
     .back = 350,
     .rings = "halo_r",
     .start = 0,
     .hit = 200,
     .shakes = {150, -1}},
    // "skill_39" plays once at the caster.
    {.key = "skill/skill_039",
     .opener = Opener::at_caster,
     .art = "skill_39",
     .scale = 2.5,
     .life = 1200,
     .shakes = {400, 700}},
    // The emblem "skill_40" 30 px above the caster.
    {.key = "skill/skill_040", .art = "skill_40", .dy = -30, .scale = 1.2, .emitter_at = 400, .shakes = {300, 700}},
    // The emblem "skill_47" 30 px above the caster, mirrored by its side; the
    // first salvo lands at the launch, the hit comes at 200.
    {.key = "skill/skill_047",
     .art = "skill_47",
     .dy = -30,
     .mirrored = true,
     .start = 0,
     .emitter_at = 200,
     .hit = 200,
     .shakes = {200, 400}},
    // The emblem "xiequan" 50 px above the caster.
    {.key = "skill/skill_061", .art = "xiequan", .dy = -50, .emitter_at = 400, .shakes = {400, 700}},
    // The emblem "skill_78" on the caster.
    {.key = "skill/skill_078", .art = "skill_78", .emitter_at = 400, .shakes = {400, 700}},
}};


// The impact emitter's "shoot": on for 400 ms from its bind.
constexpr Key emitter_shoot[] = {{0, 0, {1}}, {400, 0, {0}}};

// "centerx", "centery", "gravityx", "gravityy" 0 and the rest of an opening
// animation's row, played once.
ObjId opening(UserData ud, const FlurrySkill& m, double x, double y) {
  const ObjId anim = api_scene_obj_create(ud, kind::animation);
  api_scene_animation_init(ud, anim, m.art, 1, 1);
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
  return anim;
}

void flurry_skill_launch(UserData ud, const FlurrySkill& m, double src_x, double src_y, double dst_x, double dst_y) {
  const ObjId root = open_at(ud, src_x, src_y);
  switch (m.opener) {
    case Opener::emblem: {
      const int S = m.mirrored ? api_scene_hero_launch_get_bool_side(ud) : 0;
      const ObjId e = emblem(ud, {.parent = root,
                                  .image = m.art,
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
      const ObjId anim = opening(ud, m, src_x - m.back * S, src_y + m.dy);
      api_scene_obj_set_param(ud, anim, "mirror", S);
      api_obj_addto_obj(ud, 0, anim, stage, 0);
      break;
    }
  }

  flurry(ud, {.root = root, .dst_x = dst_x, .dst_y = dst_y, .start = m.start});

  if (m.emitter_at >= 0) {
    impact_emitter(ud, {.stage = api_mgr_root(ud), .x = dst_x, .y = dst_y, .at = m.emitter_at, .shoot = emitter_shoot});
    post_effect(ud, m.emitter_at, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "halo2hit"});
  }
  api_post_msg(ud, m.hit, msg::hit);
  for (int at : m.shakes) {
    if (at >= 0) post_shake(ud, at, 4);
  }
  api_post_msg(ud, 2000, msg::end);
}

template <std::size_t I>
void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double /*scale*/) {
  flurry_skill_launch(ud, members[I], src_x, src_y, dst_x, dst_y);
}

template <std::size_t I>
constexpr SkillScript flurry_script = skill_script(&obj_launch<I>);

}  // namespace

BFX_SCRIPTS(skill_flurry) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return flurry_script<I>; });
}

}  // namespace bfx
