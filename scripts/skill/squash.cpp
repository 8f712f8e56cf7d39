// The squash family (skill_052, skill_036, skill_033): a drop animation lands
// on the target at its hurt point, and 400 ms later the target's figure pumps
// between scale 0.9 and 1.0 for 1800 ms and is left at 0.9; "hit" comes long
// after. skill_052 adds a flickering emitter and a hit animation above the
// hurt point, skill_033 speed lines on the caster. No launch point, no skill
// scale, no "effect" and no shake.
#include <array>
#include <string_view>

#include "blocks/figure.h"
#include "blocks/messages.h"
#include "blocks/placed_animation.h"
#include "blocks/squash.h"
#include "blocks/track.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// What a member adds to the drop and the squash.
enum class Extra { none, spark_above, speed_lines };

struct SquashSkill {
  std::string_view key{};
  std::string_view drop{};  // the drop animation, played once
  int drop_at = 0;          // d: its attach time; the squash tracks follow at d + 400 and d + 1200
  int hit = 0;
  int end = 0;
  Extra extra = Extra::none;
};

constexpr std::array<SquashSkill, 3> members{{
    {.key = "skill/skill_052", .drop = "skill_52", .drop_at = 500, .hit = 4000, .end = 5000, .extra = Extra::spark_above},
    {.key = "skill/skill_036", .drop = "skill_36", .drop_at = 800, .hit = 3500, .end = 4000, .extra = Extra::none},
    {.key = "skill/skill_033", .drop = "skill_36", .drop_at = 1000, .hit = 3500, .end = 5000, .extra = Extra::speed_lines},
}};

// The emitter above the hurt point sprays three times: for 200, 200 and
// 300 ms ("shoot", every key mode 0).
constexpr Key flicker_shoot[] = {{0, 0, {1.0}}, {200, 0, {0}}, {600, 0, {1}}, {800, 0, {0}}, {1000, 0, {1}}, {1300, 0, {0}}};

template <std::size_t I>
void obj_launch(UserData ud, double /*src_x*/, double /*src_y*/, double dst_x, double dst_y, double /*scale*/) {
  constexpr const SquashSkill& m = members[I];
  const ObjId root = open_at(ud, dst_x, dst_y);

  if (m.extra == Extra::speed_lines) {
    speed_lines(ud, {.parent = api_my_skill_launch_hero_root(ud), .x = 0, .y = -120, .start = 0, .life = 1000});
  }

  placed_animation(ud, {.parent = root, .key = m.drop, .scalex = 2, .scaley = 2, .layer = 2, .at = m.drop_at});

  const ObjId target = api_scene_obj_find_child(ud, api_my_skill_positive_hero_root(ud), "body");
  squash(ud, {.body = target, .drop = m.drop_at});

  if (m.extra == Extra::spark_above) {
    const ObjId stage = api_mgr_root(ud);
    const ObjId emitter = api_scene_obj_create(ud, kind::partical);
    api_scene_partical_init(ud, emitter, "partical/par_lan_shu.xml");
    set_params(ud, emitter, {{"posx", dst_x}, {"posy", dst_y - 100}});
    api_obj_addto_obj(ud, m.drop_at + 400, emitter, stage, 1);
    bind_track(ud, m.drop_at + 400, emitter, {"shoot"}, flicker_shoot);

    const ObjId spark = api_scene_obj_create(ud, kind::animation);
    api_scene_animation_init(ud, spark, "battle_1", 1, 1);
    set_params(ud, spark,
               {{"posx", dst_x}, {"posy", dst_y - 100}, {"abs", 1}, {"life", -1}, {"scalex", 2}, {"scaley", 2}});
    api_obj_addto_obj(ud, m.drop_at + 1200, spark, stage, 4);
  }

  api_post_msg(ud, m.hit, msg::hit);
  api_post_msg(ud, m.end, msg::end);
}

// obj_preload and obj_init do nothing.
template <std::size_t I>
constexpr SkillScript squash_script{.obj_preload = &skill_preload, .obj_init = skill_nothing, .obj_launch = &obj_launch<I>};

}  // namespace

BFX_SCRIPTS(squash) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return squash_script<I>; });
}

}  // namespace bfx
