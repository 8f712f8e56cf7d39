// The host calls and the actor callbacks, each named once: the call table
// names every host function a script calls (its name in the trace and the
// diagnostics, whether it answers, its arguments), and the callback table
// every actor callback (its arguments after user_data, whether it takes a
// skill id, whether the battle awaits its "end").
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "battlefx/host/script.h"

namespace bfx::ref {

// Two tables describe the traffic between scripts and host. A script's call to the host is
// identified by a Call value, which is also the index of its row in call_table, so info_of and
// name_of are plain array reads. In the other direction, actor_callback finds a row of
// actor_callbacks by name, and that row's function pointers test for and invoke the matching
// member of an ActorScript. The numbers for such an invocation travel in one ActorArgs, so
// callbacks with different parameter lists share one signature. A caller tests present before
// call, because call goes straight through the member.
enum class Call : std::uint8_t {
  my_root,
  my_skill_root,
  my_effect_root,
  mgr_root,
  my_skill_launch_hero_root,
  my_skill_positive_hero_root,
  scene_hero_launch_get_side,
  scene_hero_launch_get_bool_side,
  hero_get_side,
  hero_get_bool_side,
  scene_hero_get_mirror,
  scene_hero_get_attack,
  get_skill_data_launch_action,
  get_skill_data_bear_action,
  scene_obj_create,
  scene_image_init,
  scene_imageex_init,
  scene_change_image_init,
  scene_image_direct_init,
  scene_animation_init,
  scene_partical_init,
  scene_smart_obj_default_init,
  scene_smart_obj_init,
  scene_obj_set_param,
  scene_obj_get_width,
  scene_obj_get_height,
  scene_obj_set_name,
  scene_obj_find_child,
  scene_obj_clone,
  scene_obj_set_blend,
  obj_addto_obj,
  auto_create,
  auto_set_loop,
  auto_param_begin,
  auto_param_add,
  auto_param_end,
  obj_bind_auto,
  post_msg,
  get_scr_w,
  get_scr_h,
  get_random,
  get_ani_time,
  bind_animation_finish,
  // These last three have no "api_" prefix in the table, so a printed name must come from name_of
  // and cannot be built from the enumerator.
  script_random,
  script_clock,
  script_randomseed,
};

struct CallInfo {
  std::string_view name;  // as the trace and the diagnostics write it
  bool answers;           // it returns a value: its record is written when it returns
  // Display text only: nothing here parses it or checks a call against it.
  std::string_view args;  // its arguments after user_data
};

// Rows stand in the order of Call, since the enumerator's value is the index: post_msg is 37 and
// must be row 37. A new call needs its enumerator and its row at the same position, and the size
// raised. With too few rows the array still compiles and its tail is filled with empty names; with
// too many it does not compile.
inline constexpr std::array<CallInfo, 46> call_table{{
    {"api_my_root", true, ""},
    {"api_my_skill_root", true, ""},
    {"api_my_effect_root", true, ""},
    {"api_mgr_root", true, ""},
    {"api_my_skill_launch_hero_root", true, ""},
    {"api_my_skill_positive_hero_root", true, ""},
    {"api_scene_hero_launch_get_side", true, ""},
    {"api_scene_hero_launch_get_bool_side", true, ""},
    {"api_hero_get_side", true, ""},
    {"api_hero_get_bool_side", true, ""},
    {"api_scene_hero_get_mirror", true, ""},
    {"api_scene_hero_get_attack", true, "skillid, axis"},
    {"api_get_skill_data_launch_action", true, "skillid"},
    {"api_get_skill_data_bear_action", true, "skillid"},
    {"api_scene_obj_create", true, "kind"},
    {"api_scene_image_init", false, "obj, image, extra"},
    {"api_scene_imageex_init", false, "obj, image, a, b, c"},
    {"api_scene_change_image_init", false, "obj, first, a, second, b"},
    {"api_scene_image_direct_init", false, "obj, image, extra"},
    {"api_scene_animation_init", false, "obj, animation, plays, flag"},
    {"api_scene_partical_init", false, "obj, file"},
    {"api_scene_smart_obj_default_init", false, "obj"},
    {"api_scene_smart_obj_init", false, "obj, what, animation, plays, flag"},
    {"api_scene_obj_set_param", false, "obj, key, value"},
    {"api_scene_obj_get_width", true, "obj"},
    {"api_scene_obj_get_height", true, "obj"},
    {"api_scene_obj_set_name", false, "obj, name"},
    {"api_scene_obj_find_child", true, "parent, name"},
    {"api_scene_obj_clone", true, "obj"},
    {"api_scene_obj_set_blend", false, "obj, src, dst"},
    {"api_obj_addto_obj", false, "delay, child, parent, layer"},
    {"api_auto_create", true, "kind"},
    {"api_auto_set_loop", false, "track, loop"},
    {"api_auto_param_begin", false, "track, names"},
    {"api_auto_param_add", false, "track, time, mode, values"},
    {"api_auto_param_end", false, "track"},
    {"api_obj_bind_auto", false, "delay, obj, track"},
    {"api_post_msg", false, "delay, name, values"},
    {"api_get_scr_w", true, ""},
    {"api_get_scr_h", true, ""},
    {"api_get_random", true, "low, high"},
    {"api_get_ani_time", true, "obj"},
    {"api_bind_animation_finish", false, "animation, body"},
    {"script_random", true, "low, high"},
    {"script_clock", true, ""},
    {"script_randomseed", false, "seed"},
}};

// No bounds check, so `c` must be one of the enumerators and not an integer cast from elsewhere.
inline constexpr const CallInfo& info_of(Call c) { return call_table[static_cast<std::size_t>(c)]; }
inline constexpr std::string_view name_of(Call c) { return info_of(c).name; }

// The arguments of an actor callback after user_data: up to seven numbers
// (missing ones are 0) and, for obj_new_skill, its animation key.
struct ActorArgs {
  // Value-initialised, so a caller may fill only the leading places. A skill id sits in v[0] as a
  // double and is read back with whole(0).
  std::array<double, 7> v{};
  // A view, not a copy: the characters must stay alive until the callback has returned.
  std::string_view text;
  // Unchecked: `i` must be 0 to 6.
  double operator[](std::size_t i) const { return v[i]; }
  // Rounds to nearest, halves away from zero (2.5 gives 3, -2.5 gives -3), unlike int_from in
  // limits.h, which drops the fraction. Nothing is clamped here, so the value must be finite and
  // within int.
  int whole(std::size_t i) const { return static_cast<int>(std::lround(v[i])); }
};

struct ActorCallbackInfo {
  std::string_view name;
  std::string_view args;  // their names after user_data, in order
  // Counts the names in `args`, a leading animation key included: obj_new_skill has 5, of which 4
  // are numbers in v and one is `text`.
  int count;              // how many
  bool skill;             // takes a skill id first (obj_new_skill: after its animation key)
  bool timed;             // the battle awaits its "end"
  bool (*present)(const ActorScript&);  // the script has it (a callback left out does nothing)
  // Precondition: present(script) is true.
  void (*call)(const ActorScript&, UserData, const ActorArgs&);
};

namespace detail {
// Member is a template argument, so each callback gets a function of its own with the one
// signature that the table's `present` pointer needs.
template <auto Member>
constexpr bool has(const ActorScript& s) {
  return s.*Member != nullptr;
}
// The `call` entry for callbacks that take user_data alone; the arguments are accepted to fit the
// common signature and ignored.
template <auto Member>
void plain(const ActorScript& s, UserData ud, const ActorArgs&) {
  (s.*Member)(ud);
}
}  // namespace detail

// Each row names its callback several times (the string, `present`, `call`), and these must agree.
// The compiler does not compare the string, `args` or `count` with what `call` passes on. Lambdas
// without captures convert to the plain function pointers stored here.
inline constexpr std::array<ActorCallbackInfo, 15> actor_callbacks{{
    {"obj_preload", "", 0, false, false, detail::has<&ActorScript::obj_preload>,
     detail::plain<&ActorScript::obj_preload>},
    {"obj_init", "", 0, false, false, detail::has<&ActorScript::obj_init>, detail::plain<&ActorScript::obj_init>},
    {"obj_idle", "", 0, false, false, detail::has<&ActorScript::obj_idle>, detail::plain<&ActorScript::obj_idle>},
    {"obj_dodge", "", 0, false, false, detail::has<&ActorScript::obj_dodge>, detail::plain<&ActorScript::obj_dodge>},
    {"obj_enter", "begin_x, begin_y, end_x, end_y, scale, layer", 6, false, true,
     detail::has<&ActorScript::obj_enter>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) { s.obj_enter(ud, a[0], a[1], a[2], a[3], a[4], a[5]); }},
    {"obj_move", "src_x, src_y, dst_x, dst_y, src_scale, dst_scale", 6, false, true,
     detail::has<&ActorScript::obj_move>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) { s.obj_move(ud, a[0], a[1], a[2], a[3], a[4], a[5]); }},
    {"obj_aoe_out", "src_x, src_y, scale", 3, false, true, detail::has<&ActorScript::obj_aoe_out>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) { s.obj_aoe_out(ud, a[0], a[1], a[2]); }},
    {"obj_dead", "near_x, near_y, scale", 3, false, true, detail::has<&ActorScript::obj_dead>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) { s.obj_dead(ud, a[0], a[1], a[2]); }},
    {"obj_attack", "begin_x, begin_y, scale, hit_x, hit_y", 5, false, true, detail::has<&ActorScript::obj_attack>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) { s.obj_attack(ud, a[0], a[1], a[2], a[3], a[4]); }},
    {"obj_attack_win", "begin_x, begin_y, enter_x, enter_y, end_x, end_y, scale", 7, false, true,
     detail::has<&ActorScript::obj_attack_win>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) {
       s.obj_attack_win(ud, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
     }},
    {"obj_attack_lost", "hit_x, hit_y, begin_x, begin_y, out_x, out_y, scale", 7, false, true,
     detail::has<&ActorScript::obj_attack_lost>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) {
       // The hit point comes first here, while obj_attack_win starts with the begin point; values
       // must be filled in the order this row's `args` gives.
       s.obj_attack_lost(ud, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
     }},
    {"obj_attack_lost_to_near", "hit_x, hit_y, begin_x, begin_y, scale", 5, false, true,
     detail::has<&ActorScript::obj_attack_lost_to_near>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) {
       // Same five values as obj_attack in another order: scale is a[4] here but a[2] there.
       s.obj_attack_lost_to_near(ud, a[0], a[1], a[2], a[3], a[4]);
     }},
    {"obj_skill", "skillid, posx, posy, scale", 4, true, true, detail::has<&ActorScript::obj_skill>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) { s.obj_skill(ud, a.whole(0), a[1], a[2], a[3]); }},
    {"obj_new_skill", "attack_ani_name, skillid, posx, posy, scale", 5, true, true,
     detail::has<&ActorScript::obj_new_skill>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) {
       // The key comes from `text`, so the numbers still start at a[0] with the skill id, one
       // place earlier than their position in `args`.
       s.obj_new_skill(ud, a.text, a.whole(0), a[1], a[2], a[3]);
     }},
    {"obj_hurt", "skillid, posx, posy, scale", 4, true, true, detail::has<&ActorScript::obj_hurt>,
     [](const ActorScript& s, UserData ud, const ActorArgs& a) { s.obj_hurt(ud, a.whole(0), a[1], a[2], a[3]); }},
}};

// An exact, case-sensitive match by linear search over the 15 rows. The pointer refers to the
// constant table, so it stays valid for the whole run and is never freed.
inline const ActorCallbackInfo* actor_callback(std::string_view name) {
  for (const ActorCallbackInfo& c : actor_callbacks) {
    if (c.name == name) return &c;
  }
  // An unknown name gives null, which differs from a known callback the script lacks: that one
  // returns a row whose `present` is false.
  return nullptr;
}

}  // namespace bfx::ref
