/*
 * Supplies a small registry of simplified hero, skill, effect and scene scripts with short, fixed
 * timings. A callback does its work through the api_ functions at the moment it is called: it
 * posts messages with a delay and, in a few scripts, creates objects and attaches them, leaving
 * the host to play them out. The hero's skill callbacks post a "skill" message with the attack
 * point, and its lost attack names an effect that is registered here too. The tables are filled
 * into one registry on the first request, and later requests return the same one.
 */
#include "tests/standins.h"

#include "battlefx/host/api.h"

namespace bfx::test {

namespace {

// Both messages are posted at once and differ in their delay. An end of 0, as test_effect uses,
// puts both at time 0, with "begin" posted first.
void begin_end(UserData ud, int end) {
  api_post_msg(ud, 0, "begin");
  api_post_msg(ud, end, "end");
}

void actor_init(UserData ud) {
  const ObjId body = api_scene_obj_create(ud, "smart_obj");
  api_scene_obj_set_name(ud, body, "body");
  api_scene_smart_obj_default_init(ud, body);
  api_obj_addto_obj(ud, -1, body, api_my_root(ud), 2);
}

// Shared by obj_skill and obj_new_skill. The attack point is read one axis at a time and scaled
// before it is sent: (50, -100) at 0.8 becomes (40, -80), followed by the scale itself. The
// message goes out at 0, not at the end of the 500 ms wind-up.
void wind_up(UserData ud, int skillid, double scale) {
  api_post_msg(ud, 0, "begin");
  const double ax = api_scene_hero_get_attack(ud, skillid, 0);
  const double ay = api_scene_hero_get_attack(ud, skillid, 1);
  api_post_msg(ud, 0, "skill", {ax * scale, ay * scale, scale});
  api_post_msg(ud, 500, "end");
}

// Not all callbacks post the usual pair: obj_move posts "begin" without an "end", obj_dead an
// "end" without a "begin", and an empty slot has no function to call.
const ActorScript actor{
    .obj_preload = nullptr,
    .obj_init = actor_init,
    .obj_idle = nullptr,
    .obj_enter = [](UserData ud, double, double, double, double, double, double) { begin_end(ud, 1200); },
    .obj_move = [](UserData ud, double, double, double, double, double, double) { api_post_msg(ud, 0, "begin"); },
    .obj_aoe_out = [](UserData ud, double, double, double) { begin_end(ud, 500); },
    .obj_dead = [](UserData ud, double, double, double) { api_post_msg(ud, 2, "end"); },
    .obj_attack = [](UserData ud, double, double, double, double, double) { begin_end(ud, 500); },
    .obj_attack_win = [](UserData ud, double, double, double, double, double, double, double) { begin_end(ud, 2000); },
    .obj_attack_lost =
        [](UserData ud, double hit_x, double hit_y, double, double, double, double, double scale) {
          begin_end(ud, 2000);
          // The effect is asked for by its registry key, so this name has to match the one added
          // in make().
          api_post_msg(ud, 350, "effect", {hit_x, hit_y, scale, "test_effect", 0, 1, 1, 1});
        },
    .obj_attack_lost_to_near = [](UserData ud, double, double, double, double, double) { begin_end(ud, 2000); },
    .obj_skill = [](UserData ud, int skillid, double, double, double scale) { wind_up(ud, skillid, scale); },
    .obj_new_skill = [](UserData ud, std::string_view, int skillid, double, double, double scale) {
      wind_up(ud, skillid, scale);
    },
    .obj_hurt = [](UserData ud, int, double, double, double) { begin_end(ud, 300); },
    .obj_dodge = nullptr,
};

const SkillScript skill{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_launch =
        [](UserData ud, double, double, double, double, double) {
          api_post_msg(ud, 0, "begin");
          api_post_msg(ud, 600, "hit");
          api_post_msg(ud, 1000, "end");
        },
};

// Here "hit" comes 200 ms after "end", the reverse of the skill above, for cases where an instance
// still has a message due after its "end".
const SkillScript late_hit{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_launch =
        [](UserData ud, double, double, double, double, double) {
          api_post_msg(ud, 0, "begin");
          api_post_msg(ud, 400, "end");
          api_post_msg(ud, 600, "hit");
        },
};

template <const char* Image>
void backdrop(UserData ud, double, double, double, double, double, double, double, double) {
  api_post_msg(ud, 0, "begin");
  const ObjId img = api_scene_obj_create(ud, "image");
  api_scene_image_init(ud, img, Image, -1);
  api_obj_addto_obj(ud, 0, img, api_mgr_root(ud), 2);
}

// A string literal cannot be a template argument, but the address of a named array with static
// storage can, so the image names are arrays. Each one yields its own plain function for the
// obj_creat slot.
constexpr char bg_01[] = "UI_bg_battle_01";
constexpr char bg_02[] = "UI_bg_battle_02";

const EffectScript fb_001{.obj_preload = nullptr, .obj_init = nullptr, .obj_creat = backdrop<bg_01>};
const EffectScript fb_002{.obj_preload = nullptr, .obj_init = nullptr, .obj_creat = backdrop<bg_02>};

const EffectScript fb_001_bg{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_creat =
        [](UserData ud, double, double, double, double, double, double, double, double) {
          api_post_msg(ud, 0, "begin");
          const ObjId p = api_scene_obj_create(ud, "partical");
          api_scene_partical_init(ud, p, "partical/fb1_bg.xml");
          api_obj_addto_obj(ud, 0, p, api_mgr_root(ud), 4);
        },
};

const EffectScript test_effect{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_creat = [](UserData ud, double, double, double, double, double, double, double,
                    double) { begin_end(ud, 0); },
};

// Covers both places an effect can attach to: the image goes on the effect's own root at the given
// point after 100 ms, the particles on the stage root at once and without a position. "end" at 200
// comes before the image's life of 300 is over.
const EffectScript test_burst{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_creat =
        [](UserData ud, double x, double y, double, double, double, double, double, double) {
          api_post_msg(ud, 0, "begin");
          const ObjId img = api_scene_obj_create(ud, "image");
          api_scene_image_init(ud, img, "redcircle", -1);
          api_scene_obj_set_param(ud, img, "posx", x);
          api_scene_obj_set_param(ud, img, "posy", y);
          api_scene_obj_set_param(ud, img, "life", 300);
          api_obj_addto_obj(ud, 100, img, api_my_effect_root(ud), 2);
          const ObjId p = api_scene_obj_create(ud, "partical");
          api_scene_partical_init(ud, p, "partical/par_baozha.xml");
          api_obj_addto_obj(ud, 0, p, api_mgr_root(ud), 4);
          api_post_msg(ud, 200, "end");
        },
};

Registry make() {
  Registry r;
  r.add("hero/hero_default", actor);
  r.add("hero/test_actor", actor);
  // These keys share one script, so they behave alike; a test that needs other timings uses
  // skill/late_hit.
  for (const char* key : {"skill/skill_001", "skill/skill_022", "skill/skill_051", "skill/skill_006",
                          "skill/skill_010", "skill/test_beam"}) {
    r.add(key, skill);
  }
  r.add("skill/late_hit", late_hit);
  r.add("scene/fb_001", fb_001);
  r.add("scene/fb_001_bg", fb_001_bg);
  r.add("scene/fb_002", fb_002);
  r.add("test_effect", test_effect);
  r.add("effect/test_burst", test_burst);
  return r;
}

}  // namespace

const Registry& standin_scripts() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const Registry registry = make();
  return registry;
}

}  // namespace bfx::test
