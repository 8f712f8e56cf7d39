// The host calls and the actor callbacks, each named once: the call table
// names every host function a script calls (its name in the trace and the
// diagnostics, whether it answers, its arguments), one row per Host function
// keyed by its member pointer, so that a row missing, doubled, bound to the
// wrong api_ function or naming too few arguments does not compile; and the
// callback table
// every actor callback (its arguments after user_data, whether it takes a
// skill id, whether the battle awaits its "end").
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "battlefx/host/api.h"
#include "battlefx/host/host.h"
#include "battlefx/host/script.h"
#include "battlefx/refhost/limits.h"

namespace bfx::ref {

// A host call: its row in call_table.
enum class Call : std::uint8_t {};

struct CallInfo {
  std::string_view name;         // as the trace and the diagnostics write it
  bool answers;                  // it returns a value: its record is written when it returns
  std::string_view args;         // its arguments after user_data
  std::string_view fn;           // which Host function it is (detail::fn_key)
  void (*call_empty)(UserData);  // calls its api_ function with none, 0 and empty values
};

namespace detail {

// What a Host function's type says of it: its answer, its arguments after
// the instance, and the type of the api_ function that forwards to it.
template <auto Fn>
struct HostFn;
template <class R, class... A, R (Host::*Fn)(InstanceId, A...)>
struct HostFn<Fn> {
  using Api = R (*)(UserData, A...);
  static constexpr bool answers = !std::is_void_v<R>;
  static constexpr std::size_t arity = sizeof...(A);
  template <Api F>
  static void call_empty(UserData ud) {
    (void)F(ud, A{}...);
  }
};

// One text per Host function or member, the compiler's name of this
// function, which names it: comparable at compile time in every build (the
// addresses of two objects are not, under AddressSanitizer).
template <auto Fn>
consteval std::string_view fn_key() {
  return __PRETTY_FUNCTION__;
}

consteval std::size_t count_names(std::string_view list) {
  if (list.empty()) return 0;
  std::size_t n = 1;
  for (char c : list) n += c == ',' ? 1 : 0;
  return n;
}

}  // namespace detail

// A row of call_table: the Host function, the api_ function a script calls
// it through (its type must be the Host function's with user_data for the
// instance), its name and its arguments' names (one per argument).
template <auto Fn, typename detail::HostFn<Fn>::Api Api>
consteval CallInfo call(std::string_view name, std::string_view args) {
  using F = detail::HostFn<Fn>;
  if (detail::count_names(args) != F::arity) throw "a call's argument names do not match its arguments";
  return {name, F::answers, args, detail::fn_key<Fn>(), &F::template call_empty<Api>};
}

// Every host function a script calls, in the order host.h declares them: one
// row each. A RefHost method finds its row by its Host function (call_of), so
// a function without a row, or with two, does not compile.
inline constexpr auto call_table = std::to_array<CallInfo>({
    call<&Host::my_root, api_my_root>("api_my_root", ""),
    call<&Host::my_skill_root, api_my_skill_root>("api_my_skill_root", ""),
    call<&Host::my_effect_root, api_my_effect_root>("api_my_effect_root", ""),
    call<&Host::mgr_root, api_mgr_root>("api_mgr_root", ""),
    call<&Host::my_skill_launch_hero_root, api_my_skill_launch_hero_root>("api_my_skill_launch_hero_root", ""),
    call<&Host::my_skill_positive_hero_root, api_my_skill_positive_hero_root>("api_my_skill_positive_hero_root", ""),
    call<&Host::scene_hero_launch_get_side, api_scene_hero_launch_get_side>("api_scene_hero_launch_get_side", ""),
    call<&Host::scene_hero_launch_get_bool_side, api_scene_hero_launch_get_bool_side>(
        "api_scene_hero_launch_get_bool_side", ""),
    call<&Host::hero_get_side, api_hero_get_side>("api_hero_get_side", ""),
    call<&Host::hero_get_bool_side, api_hero_get_bool_side>("api_hero_get_bool_side", ""),
    call<&Host::scene_hero_get_mirror, api_scene_hero_get_mirror>("api_scene_hero_get_mirror", ""),
    call<&Host::scene_hero_get_attack, api_scene_hero_get_attack>("api_scene_hero_get_attack", "skillid, axis"),
    call<&Host::get_skill_data_launch_action, api_get_skill_data_launch_action>("api_get_skill_data_launch_action",
                                                                                "skillid"),
    call<&Host::get_skill_data_bear_action, api_get_skill_data_bear_action>("api_get_skill_data_bear_action",
                                                                            "skillid"),
    call<&Host::scene_obj_create, api_scene_obj_create>("api_scene_obj_create", "kind"),
    call<&Host::scene_image_init, api_scene_image_init>("api_scene_image_init", "obj, image, extra"),
    call<&Host::scene_imageex_init, api_scene_imageex_init>("api_scene_imageex_init", "obj, image, a, b, c"),
    call<&Host::scene_change_image_init, api_scene_change_image_init>("api_scene_change_image_init",
                                                                      "obj, first, a, second, b"),
    call<&Host::scene_image_direct_init, api_scene_image_direct_init>("api_scene_image_direct_init",
                                                                      "obj, image, extra"),
    call<&Host::scene_animation_init, api_scene_animation_init>("api_scene_animation_init",
                                                                "obj, animation, plays, flag"),
    call<&Host::scene_partical_init, api_scene_partical_init>("api_scene_partical_init", "obj, file"),
    call<&Host::scene_smart_obj_default_init, api_scene_smart_obj_default_init>("api_scene_smart_obj_default_init",
                                                                                "obj"),
    call<&Host::scene_smart_obj_init, api_scene_smart_obj_init>("api_scene_smart_obj_init",
                                                                "obj, what, animation, plays, flag"),
    call<&Host::scene_obj_set_param, api_scene_obj_set_param>("api_scene_obj_set_param", "obj, key, value"),
    call<&Host::scene_obj_get_width, api_scene_obj_get_width>("api_scene_obj_get_width", "obj"),
    call<&Host::scene_obj_get_height, api_scene_obj_get_height>("api_scene_obj_get_height", "obj"),
    call<&Host::scene_obj_set_name, api_scene_obj_set_name>("api_scene_obj_set_name", "obj, name"),
    call<&Host::scene_obj_find_child, api_scene_obj_find_child>("api_scene_obj_find_child", "parent, name"),
    call<&Host::scene_obj_clone, api_scene_obj_clone>("api_scene_obj_clone", "obj"),
    call<&Host::scene_obj_set_blend, api_scene_obj_set_blend>("api_scene_obj_set_blend", "obj, src, dst"),
    call<&Host::obj_addto_obj, api_obj_addto_obj>("api_obj_addto_obj", "delay, child, parent, layer"),
    call<&Host::auto_create, api_auto_create>("api_auto_create", "kind"),
    call<&Host::auto_set_loop, api_auto_set_loop>("api_auto_set_loop", "track, loop"),
    call<&Host::auto_param_begin, api_auto_param_begin>("api_auto_param_begin", "track, names"),
    call<&Host::auto_param_add, api_auto_param_add>("api_auto_param_add", "track, time, mode, values"),
    call<&Host::auto_param_end, api_auto_param_end>("api_auto_param_end", "track"),
    call<&Host::obj_bind_auto, api_obj_bind_auto>("api_obj_bind_auto", "delay, obj, track"),
    call<&Host::post_msg, api_post_msg>("api_post_msg", "delay, name, values"),
    call<&Host::get_scr_w, api_get_scr_w>("api_get_scr_w", ""),
    call<&Host::get_scr_h, api_get_scr_h>("api_get_scr_h", ""),
    call<&Host::get_random, api_get_random>("api_get_random", "low, high"),
    call<&Host::get_ani_time, api_get_ani_time>("api_get_ani_time", "obj"),
    call<&Host::bind_animation_finish, api_bind_animation_finish>("api_bind_animation_finish", "animation, body"),
    call<&Host::script_random, script_random>("script_random", "low, high"),
    call<&Host::script_clock, script_clock>("script_clock", ""),
    call<&Host::script_randomseed, script_randomseed>("script_randomseed", "seed"),
});

namespace detail {
consteval bool one_row_each() {
  for (std::size_t i = 0; i < call_table.size(); ++i) {
    for (std::size_t j = i + 1; j < call_table.size(); ++j) {
      if (call_table[i].fn == call_table[j].fn || call_table[i].name == call_table[j].name) return false;
    }
  }
  return true;
}
static_assert(one_row_each(), "a host function has two rows in call_table");

template <auto Fn>
consteval Call find_call() {
  for (std::size_t i = 0; i < call_table.size(); ++i) {
    if (call_table[i].fn == fn_key<Fn>()) return static_cast<Call>(i);
  }
  throw "a host function without a row in call_table";
}
}  // namespace detail

// The row of a Host function: call_of<&Host::post_msg>.
template <auto Fn>
inline constexpr Call call_of = detail::find_call<Fn>();

// No bounds check, so `c` must be one of the enumerators and not an integer cast from elsewhere.
inline constexpr const CallInfo& info_of(Call c) { return call_table[static_cast<std::size_t>(c)]; }
inline constexpr std::string_view name_of(Call c) { return info_of(c).name; }

// The arguments of an actor callback after user_data: up to seven numbers
// (missing ones are 0; callback() checks that none takes more) and, for
// obj_new_skill, its animation key.
struct ActorArgs {
  std::array<double, 7> v{};
  std::string_view text;
  double operator[](std::size_t i) const { return v[i]; }
  int whole(std::size_t i) const { return int_from(std::round(v[i])); }
};

struct ActorCallbackInfo {
  std::string_view name;
  std::string_view args;                // their names after user_data, in order
  int count;                            // how many (from its type)
  bool skill;                           // takes a skill id first, obj_new_skill after its animation key (from its type)
  bool timed;                           // the battle awaits its "end"
  bool (*present)(const ActorScript&);  // the script has it (a callback left out does nothing)
  void (*call)(const ActorScript&, UserData, const ActorArgs&);
  std::string_view member;  // which member of ActorScript it is (detail::fn_key)
};

namespace detail {

template <class C, class T>
T member_type(T C::*);

// What a callback's type says of it: its arguments after user_data,
// which of them is the skill id, and how each is taken from ActorArgs (the
// text for the animation key, the numbers in order, an int rounded).
template <class F>
struct CallbackType;
template <class... A>
struct CallbackType<void (*)(UserData, A...)> {
  static constexpr int count = sizeof...(A);
  static constexpr bool skill = (std::is_same_v<A, int> || ...);
  static constexpr std::size_t numbers = ((std::is_arithmetic_v<A> ? 1u : 0u) + ... + 0u);

  // The place among the numbers of argument J (the animation key is no number).
  template <std::size_t J>
  static constexpr std::size_t number_at() {
    constexpr bool number[] = {false, std::is_arithmetic_v<A>...};
    std::size_t k = 0;
    for (std::size_t i = 1; i <= J; ++i) k += number[i] ? 1 : 0;
    return k;
  }
  template <class T, std::size_t K>
  static T take(const ActorArgs& a) {
    if constexpr (std::is_same_v<T, std::string_view>) {
      return a.text;
    } else if constexpr (std::is_same_v<T, int>) {
      return a.whole(K);
    } else {
      return a[K];
    }
  }
  template <auto Member, std::size_t... J>
  static void call_with(const ActorScript& s, UserData ud, const ActorArgs& a, std::index_sequence<J...>) {
    (s.*Member)(ud, take<A, number_at<J>()>(a)...);
  }
  template <auto Member>
  static void call(const ActorScript& s, UserData ud, const ActorArgs& a) {
    call_with<Member>(s, ud, a, std::index_sequence_for<A...>{});
  }
};

template <auto Member>
using CallbackOf = CallbackType<decltype(member_type(Member))>;

template <auto Member>
constexpr bool has(const ActorScript& s) {
  return s.*Member != nullptr;
}

}  // namespace detail

// A row of actor_callbacks: the ActorScript member, its name, its
// arguments' names (one per argument) and whether the battle awaits it.
template <auto Member>
consteval ActorCallbackInfo callback(std::string_view name, std::string_view args, bool timed) {
  using F = detail::CallbackOf<Member>;
  if (detail::count_names(args) != static_cast<std::size_t>(F::count)) {
    throw "a callback's argument names do not match its arguments";
  }
  if (F::numbers > ActorArgs{}.v.size()) throw "a callback takes more numbers than ActorArgs holds";
  return {
      name, args, F::count, F::skill, timed, detail::has<Member>, &F::template call<Member>, detail::fn_key<Member>()};
}

// Every actor callback: one row per member of ActorScript.
inline constexpr auto actor_callbacks = std::to_array<ActorCallbackInfo>({
    callback<&ActorScript::obj_preload>("obj_preload", "", false),
    callback<&ActorScript::obj_init>("obj_init", "", false),
    callback<&ActorScript::obj_idle>("obj_idle", "", false),
    callback<&ActorScript::obj_dodge>("obj_dodge", "", false),
    callback<&ActorScript::obj_enter>("obj_enter", "begin_x, begin_y, end_x, end_y, scale, layer", true),
    callback<&ActorScript::obj_move>("obj_move", "src_x, src_y, dst_x, dst_y, src_scale, dst_scale", true),
    callback<&ActorScript::obj_aoe_out>("obj_aoe_out", "src_x, src_y, scale", true),
    callback<&ActorScript::obj_dead>("obj_dead", "near_x, near_y, scale", true),
    callback<&ActorScript::obj_attack>("obj_attack", "begin_x, begin_y, scale, hit_x, hit_y", true),
    callback<&ActorScript::obj_attack_win>("obj_attack_win", "begin_x, begin_y, enter_x, enter_y, end_x, end_y, scale",
                                           true),
    callback<&ActorScript::obj_attack_lost>("obj_attack_lost", "hit_x, hit_y, begin_x, begin_y, out_x, out_y, scale",
                                            true),
    callback<&ActorScript::obj_attack_lost_to_near>("obj_attack_lost_to_near", "hit_x, hit_y, begin_x, begin_y, scale",
                                                    true),
    callback<&ActorScript::obj_skill>("obj_skill", "skillid, posx, posy, scale", true),
    callback<&ActorScript::obj_new_skill>("obj_new_skill", "attack_ani_name, skillid, posx, posy, scale", true),
    callback<&ActorScript::obj_hurt>("obj_hurt", "skillid, posx, posy, scale", true),
});

namespace detail {
consteval bool one_row_per_callback() {
  for (std::size_t i = 0; i < actor_callbacks.size(); ++i) {
    for (std::size_t j = i + 1; j < actor_callbacks.size(); ++j) {
      if (actor_callbacks[i].member == actor_callbacks[j].member) return false;
      if (actor_callbacks[i].name == actor_callbacks[j].name) return false;
    }
  }
  return true;
}
// ActorScript holds nothing but its callbacks: as many rows as members, each once.
static_assert(sizeof(ActorScript) == actor_callbacks.size() * sizeof(Callback) && one_row_per_callback(),
              "actor_callbacks holds each member of ActorScript once");
}  // namespace detail

// The values of an effect's or a stage script's obj_creat after user_data
// (posx, posy, scale, time, ismirror, color_r, color_g, color_b), and the
// host's own for a stage script.
using CreatValues = std::array<double, detail::CallbackType<decltype(EffectScript::obj_creat)>::count>;
inline constexpr CreatValues stage_creat_values{0, 0, 1, 0, 0, 1, 1, 1};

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
