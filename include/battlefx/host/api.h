// The host functions as the scripts call them: free functions taking
// user_data first. This header and types.h are all a script sees of the host.
//
// A host function given more arguments than it takes ignores the surplus
// (values beyond a track's named parameters, a second string to
// api_auto_create). A null user_data answers 0 / none and does nothing.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

#include "battlefx/host/types.h"

namespace bfx {

// Roots.
ObjId api_my_root(UserData ud);
ObjId api_my_skill_root(UserData ud);
ObjId api_my_effect_root(UserData ud);
ObjId api_mgr_root(UserData ud);
ObjId api_my_skill_launch_hero_root(UserData ud);
ObjId api_my_skill_positive_hero_root(UserData ud);

// Sides and hero data.
int api_scene_hero_launch_get_side(UserData ud);
int api_scene_hero_launch_get_bool_side(UserData ud);
int api_hero_get_side(UserData ud);
int api_hero_get_bool_side(UserData ud);
int api_scene_hero_get_mirror(UserData ud);
double api_scene_hero_get_attack(UserData ud, int skillid, int axis);
int api_get_skill_data_launch_action(UserData ud, int skillid);
int api_get_skill_data_bear_action(UserData ud, int skillid);

// Objects and loaders.
ObjId api_scene_obj_create(UserData ud, std::string_view kind);
void api_scene_image_init(UserData ud, ObjId obj, std::string_view image, double extra);
void api_scene_imageex_init(UserData ud, ObjId obj, std::string_view image, double a, double b, double c);
void api_scene_change_image_init(UserData ud, ObjId obj, std::string_view first, double a, std::string_view second,
                                 double b);
void api_scene_image_direct_init(UserData ud, ObjId obj, std::string_view image, double extra);
void api_scene_animation_init(UserData ud, ObjId obj, std::string_view animation, int plays, int flag);
void api_scene_partical_init(UserData ud, ObjId obj, std::string_view file);
void api_scene_smart_obj_default_init(UserData ud, ObjId obj);
void api_scene_smart_obj_init(UserData ud, ObjId obj, std::string_view what, std::string_view animation, int plays,
                              int flag);

// Object access and the tree.
void api_scene_obj_set_param(UserData ud, ObjId obj, std::string_view key, double value);
double api_scene_obj_get_width(UserData ud, ObjId obj);
double api_scene_obj_get_height(UserData ud, ObjId obj);
void api_scene_obj_set_name(UserData ud, ObjId obj, std::string_view name);
ObjId api_scene_obj_find_child(UserData ud, ObjId parent, std::string_view name);
ObjId api_scene_obj_clone(UserData ud, ObjId obj);
void api_scene_obj_set_blend(UserData ud, ObjId obj, std::string_view src, std::string_view dst);
void api_obj_addto_obj(UserData ud, int delay, ObjId child, ObjId parent, int layer);

// Tracks.
TrackId api_auto_create(UserData ud, std::string_view kind);
template <class... Surplus>
TrackId api_auto_create(UserData ud, std::string_view kind, const Surplus&...) {
  return api_auto_create(ud, kind);
}
void api_auto_set_loop(UserData ud, TrackId track, int loop);
void api_auto_param_begin(UserData ud, TrackId track, std::span<const std::string_view> names);
inline void api_auto_param_begin(UserData ud, TrackId track, std::initializer_list<std::string_view> names) {
  api_auto_param_begin(ud, track, std::span<const std::string_view>(names.begin(), names.size()));
}
template <class... Name>
requires(std::is_convertible_v<Name, std::string_view>&&...) void api_auto_param_begin(UserData ud, TrackId track,
                                                                                       Name... names) {
  const std::array<std::string_view, sizeof...(Name)> list{std::string_view(names)...};
  api_auto_param_begin(ud, track, std::span<const std::string_view>(list));
}
void api_auto_param_add(UserData ud, TrackId track, double time, int mode, std::span<const double> values);
template <class... V>
requires(std::is_arithmetic_v<V>&&...) void api_auto_param_add(UserData ud, TrackId track, double time, int mode,
                                                               V... values) {
  const std::array<double, sizeof...(V)> list{static_cast<double>(values)...};
  api_auto_param_add(ud, track, time, mode, std::span<const double>(list));
}
void api_auto_param_end(UserData ud, TrackId track);
void api_obj_bind_auto(UserData ud, int delay, ObjId obj, TrackId track);

// Messages.
void api_post_msg(UserData ud, int delay, std::string_view name, std::span<const MsgValue> values);
inline void api_post_msg(UserData ud, int delay, std::string_view name, std::initializer_list<MsgValue> values = {}) {
  api_post_msg(ud, delay, name, std::span<const MsgValue>(values.begin(), values.size()));
}

// Screen, chance, animation timing.
double api_get_scr_w(UserData ud);
double api_get_scr_h(UserData ud);
int api_get_random(UserData ud, int low, int high);
double api_get_ani_time(UserData ud, ObjId obj);
void api_bind_animation_finish(UserData ud, ObjId animation, ObjId body);

// The script's own uniform draw between two bounds (see Host::script_random).
double script_random(UserData ud, double low, double high);

// The wall clock in whole seconds, and reseeding the generator behind the
// script's own draws (see Host::script_clock).
double script_clock(UserData ud);
void script_randomseed(UserData ud, double seed);

}  // namespace bfx
