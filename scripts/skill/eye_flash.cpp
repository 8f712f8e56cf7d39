// The eye-flash family (skill_034, skill_042, skill_008): a pair of eyes
// flares at the launch point while short particle bursts mark the moment; the
// target reacts at "hit" with nothing placed on it. skill_008 adds the body
// after-image over the caster. No side is read: nothing is mirrored.
#include <array>
#include <span>
#include <string_view>

#include "blocks/emitters.h"
#include "blocks/eye_flash.h"
#include "blocks/figure.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// A burst at the launch point on the stage root, layer 4.
struct Burst {
  std::string_view file{};
  int attach = 0;
  int bind = 0;    // its "shoot" track
  int length = 0;  // ms of spraying after the bind
};

struct EyeSkill {
  std::string_view key{};
  std::string_view eyes{};  // the eye image
  double left_x = 0;        // px from the launch point: the left eyes (the right ones stand at 20)
  bool afterimage = false;  // the caster's body after-image at 0
  std::array<Burst, 2> bursts{};
  std::size_t burst_count = 0;
  int hit = 0;
  int end = 0;
};

constexpr std::array<EyeSkill, 3> members{{
    {.key = "skill/skill_034",
     .eyes = "shijian",
     .left_x = -25,
     .afterimage = false,
     .bursts = {{{"partical/par_lan_shu.xml", 0, 0, 200}, {"partical/par_bo1_shoot_circle.xml", 100, 100, 200}}},
     .burst_count = 2,
     .hit = 800,
     .end = 3000},
    {.key = "skill/skill_042",
     .eyes = "dingshen1",
     .left_x = -20,
     .afterimage = false,
     .bursts = {{{"partical/par_red_shu.xml", 0, 0, 200}, {"partical/par_bo_shoot_circle.xml", 100, 100, 200}}},
     .burst_count = 2,
     .hit = 1500,
     .end = 3000},
    // Its "shoot" track is bound at 1, before the emitter is attached at 20.
    {.key = "skill/skill_008",
     .eyes = "dingshen1",
     .left_x = -20,
     .afterimage = true,
     .bursts = {{{"partical/par_skill_008.xml", 20, 1, 500}}},
     .burst_count = 1,
     .hit = 800,
     .end = 2300},
}};

template <std::size_t I>
void obj_launch(UserData ud, double src_x, double src_y, double /*dst_x*/, double /*dst_y*/, double /*scale*/) {
  constexpr const EyeSkill& m = members[I];
  const ObjId root = open_at(ud, src_x, src_y);

  if (m.afterimage) {
    const ObjId hero = api_my_skill_launch_hero_root(ud);
    body_afterimage(ud, {.figure = api_scene_obj_find_child(ud, hero, "body"), .parent = hero, .start = 0});
  }

  eye_flash(ud, {.root = root, .image = m.eyes, .left_x = m.left_x, .right_x = 20});

  const ObjId stage = api_mgr_root(ud);
  for (const Burst& b : std::span(m.bursts.data(), m.burst_count)) {
    timed_emitter(ud, {.parent = stage, .file = b.file, .x = src_x, .y = src_y, .attach = b.attach, .layer = 4,
                       .bind = b.bind, .length = b.length});
  }

  api_post_msg(ud, m.hit, msg::hit);
  api_post_msg(ud, m.end, msg::end);
}

}  // namespace

BFX_SCRIPTS(eye_flash) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return skill_table<&obj_launch<I>>; });
}

}  // namespace bfx
