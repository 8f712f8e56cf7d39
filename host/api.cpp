// Forwarding of the api_ free functions to the abstract host.
#include "battlefx/host/api.h"

#include "battlefx/host/host.h"

namespace bfx {

namespace {

// Hands a call to the Host function `Fn` with the calling instance. With no
// host it does nothing and answers its type's none: ObjId{}, TrackId{}, 0.
template <auto Fn, class... A>
auto hand_over(UserData ud, const A&... args) {
  using Answer = decltype((ud.host->*Fn)(ud.instance, args...));
  // Answer() is a value-initialised result: a null handle, 0 or 0.0. For a call that returns void
  // it is a void expression, which a return may carry, so one template serves both kinds. The
  // decltype above never evaluates ud.host, so a null host is harmless there.
  if (ud.host == nullptr) return Answer();
  // Calling through a member pointer still dispatches virtually, so the implementing host's
  // override runs. Views and spans go through as they came and may point into arrays that live
  // only as long as the wrapper in api.h, so a host that keeps their contents must copy them
  // before returning.
  return (ud.host->*Fn)(ud.instance, args...);
}

}  // namespace

// The template argument is deduced from the member's name alone, which works only while Host
// declares a single function of that name; an overload would make this line, and the others like
// it, ambiguous.
ObjId api_my_root(UserData ud) { return hand_over<&Host::my_root>(ud); }

ObjId api_my_skill_root(UserData ud) { return hand_over<&Host::my_skill_root>(ud); }

ObjId api_my_effect_root(UserData ud) { return hand_over<&Host::my_effect_root>(ud); }

ObjId api_mgr_root(UserData ud) { return hand_over<&Host::mgr_root>(ud); }

ObjId api_my_skill_launch_hero_root(UserData ud) { return hand_over<&Host::my_skill_launch_hero_root>(ud); }

ObjId api_my_skill_positive_hero_root(UserData ud) { return hand_over<&Host::my_skill_positive_hero_root>(ud); }

// With no host this is 0, which is neither signed side: an offset multiplied by it collapses to 0
// instead of mirroring.
int api_scene_hero_launch_get_side(UserData ud) { return hand_over<&Host::scene_hero_launch_get_side>(ud); }

// Here the 0 given without a host is a valid answer, the same as for a hero facing +x.
int api_scene_hero_launch_get_bool_side(UserData ud) { return hand_over<&Host::scene_hero_launch_get_bool_side>(ud); }

int api_hero_get_side(UserData ud) { return hand_over<&Host::hero_get_side>(ud); }

int api_hero_get_bool_side(UserData ud) { return hand_over<&Host::hero_get_bool_side>(ud); }

int api_scene_hero_get_mirror(UserData ud) { return hand_over<&Host::scene_hero_get_mirror>(ud); }

double api_scene_hero_get_attack(UserData ud, int skillid, int axis) {
  return hand_over<&Host::scene_hero_get_attack>(ud, skillid, axis);
}

// Without a host the 0 matches what an unknown skill gets, and as it is none of 1, 2, 3 or 11 it
// leads to the default wind-up.
int api_get_skill_data_launch_action(UserData ud, int skillid) {
  return hand_over<&Host::get_skill_data_launch_action>(ud, skillid);
}

int api_get_skill_data_bear_action(UserData ud, int skillid) {
  return hand_over<&Host::get_skill_data_bear_action>(ud, skillid);
}

// The null handle given without a host can go straight into later calls: with the same user_data
// they stop at the same check.
ObjId api_scene_obj_create(UserData ud, std::string_view kind) { return hand_over<&Host::scene_obj_create>(ud, kind); }

void api_scene_image_init(UserData ud, ObjId obj, std::string_view image, double extra) {
  hand_over<&Host::scene_image_init>(ud, obj, image, extra);
}

void api_scene_imageex_init(UserData ud, ObjId obj, std::string_view image, double a, double b, double c) {
  hand_over<&Host::scene_imageex_init>(ud, obj, image, a, b, c);
}

// Each number follows its own image, so the order is first, a, second, b; the two strings are not
// adjacent.
void api_scene_change_image_init(UserData ud, ObjId obj, std::string_view first, double a, std::string_view second,
                                 double b) {
  hand_over<&Host::scene_change_image_init>(ud, obj, first, a, second, b);
}

void api_scene_image_direct_init(UserData ud, ObjId obj, std::string_view image, double extra) {
  hand_over<&Host::scene_image_direct_init>(ud, obj, image, extra);
}

void api_scene_animation_init(UserData ud, ObjId obj, std::string_view animation, int plays, int flag) {
  hand_over<&Host::scene_animation_init>(ud, obj, animation, plays, flag);
}

void api_scene_partical_init(UserData ud, ObjId obj, std::string_view file) {
  hand_over<&Host::scene_partical_init>(ud, obj, file);
}

void api_scene_smart_obj_default_init(UserData ud, ObjId obj) {
  hand_over<&Host::scene_smart_obj_default_init>(ud, obj);
}

void api_scene_smart_obj_init(UserData ud, ObjId obj, std::string_view what, std::string_view animation, int plays,
                              int flag) {
  hand_over<&Host::scene_smart_obj_init>(ud, obj, what, animation, plays, flag);
}

void api_scene_obj_set_param(UserData ud, ObjId obj, std::string_view key, double value) {
  hand_over<&Host::scene_obj_set_param>(ud, obj, key, value);
}

// A 0 may mean no host, no content or a root, so a script that divides by a size has to test it
// first.
double api_scene_obj_get_width(UserData ud, ObjId obj) { return hand_over<&Host::scene_obj_get_width>(ud, obj); }

double api_scene_obj_get_height(UserData ud, ObjId obj) { return hand_over<&Host::scene_obj_get_height>(ud, obj); }

void api_scene_obj_set_name(UserData ud, ObjId obj, std::string_view name) {
  hand_over<&Host::scene_obj_set_name>(ud, obj, name);
}

ObjId api_scene_obj_find_child(UserData ud, ObjId parent, std::string_view name) {
  return hand_over<&Host::scene_obj_find_child>(ud, parent, name);
}

ObjId api_scene_obj_clone(UserData ud, ObjId obj) { return hand_over<&Host::scene_obj_clone>(ud, obj); }

void api_scene_obj_set_blend(UserData ud, ObjId obj, std::string_view src, std::string_view dst) {
  hand_over<&Host::scene_obj_set_blend>(ud, obj, src, dst);
}

// The delay is passed on unconverted, -1 included; the host alone knows when the running callback
// started.
void api_obj_addto_obj(UserData ud, int delay, ObjId child, ObjId parent, int layer) {
  hand_over<&Host::obj_addto_obj>(ud, delay, child, parent, layer);
}

// The surplus-taking template in api.h ends here. For exactly two arguments overload resolution
// prefers this plain function, which keeps that template from calling itself.
TrackId api_auto_create(UserData ud, std::string_view kind) { return hand_over<&Host::auto_create>(ud, kind); }

void api_auto_set_loop(UserData ud, TrackId track, int loop) { hand_over<&Host::auto_set_loop>(ud, track, loop); }

// The list and separate-name forms in api.h both arrive here as one span, in the order written,
// which is the order each key's values must follow.
void api_auto_param_begin(UserData ud, TrackId track, std::span<const std::string_view> names) {
  hand_over<&Host::auto_param_begin>(ud, track, names);
}

// Separate numbers have become doubles by now: a call ending in 0, 1, 100, 0.5 arrives as time 0,
// mode 1 and values {100.0, 0.5}.
void api_auto_param_add(UserData ud, TrackId track, double time, int mode, std::span<const double> values) {
  hand_over<&Host::auto_param_add>(ud, track, time, mode, values);
}

void api_auto_param_end(UserData ud, TrackId track) { hand_over<&Host::auto_param_end>(ud, track); }

void api_obj_bind_auto(UserData ud, int delay, ObjId obj, TrackId track) {
  hand_over<&Host::obj_bind_auto>(ud, delay, obj, track);
}

// A message posted without values arrives with an empty span.
void api_post_msg(UserData ud, int delay, std::string_view name, std::span<const MsgValue> values) {
  hand_over<&Host::post_msg>(ud, delay, name, values);
}

double api_get_scr_w(UserData ud) { return hand_over<&Host::get_scr_w>(ud); }

double api_get_scr_h(UserData ud) { return hand_over<&Host::get_scr_h>(ud); }

// Without a host the answer is 0 even when that lies outside the bounds: asking for 1 to 3 gives
// 0.
int api_get_random(UserData ud, int low, int high) { return hand_over<&Host::get_random>(ud, low, high); }

double api_get_ani_time(UserData ud, ObjId obj) { return hand_over<&Host::get_ani_time>(ud, obj); }

void api_bind_animation_finish(UserData ud, ObjId animation, ObjId body) {
  hand_over<&Host::bind_animation_finish>(ud, animation, body);
}

double script_random(UserData ud, double low, double high) { return hand_over<&Host::script_random>(ud, low, high); }

double script_clock(UserData ud) { return hand_over<&Host::script_clock>(ud); }

void script_randomseed(UserData ud, double seed) { hand_over<&Host::script_randomseed>(ud, seed); }

}  // namespace bfx
