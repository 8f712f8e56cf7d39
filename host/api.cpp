// Forwarding of the api_ free functions to the abstract host.
#include "battlefx/host/api.h"

#include "battlefx/host/host.h"

namespace bfx {

// The guard tests only the host pointer; the instance number goes through unchecked, so judging it
// is left to the host. The fallback ObjId{} has generation 0 and therefore tests false, which lets
// a script check the result with a plain if. The other forwarders keep this same shape.
ObjId api_my_root(UserData ud) {
  return ud.host != nullptr ? ud.host->my_root(ud.instance) : ObjId{};
}

ObjId api_my_skill_root(UserData ud) {
  return ud.host != nullptr ? ud.host->my_skill_root(ud.instance) : ObjId{};
}

ObjId api_my_effect_root(UserData ud) {
  return ud.host != nullptr ? ud.host->my_effect_root(ud.instance) : ObjId{};
}

ObjId api_mgr_root(UserData ud) {
  return ud.host != nullptr ? ud.host->mgr_root(ud.instance) : ObjId{};
}

ObjId api_my_skill_launch_hero_root(UserData ud) {
  return ud.host != nullptr ? ud.host->my_skill_launch_hero_root(ud.instance) : ObjId{};
}

ObjId api_my_skill_positive_hero_root(UserData ud) {
  return ud.host != nullptr ? ud.host->my_skill_positive_hero_root(ud.instance) : ObjId{};
}

int api_scene_hero_launch_get_side(UserData ud) {
  return ud.host != nullptr ? ud.host->scene_hero_launch_get_side(ud.instance) : 0;
}

// The bool side is 0 or 1, so the fallback 0 can't be told apart from a real side 0.
int api_scene_hero_launch_get_bool_side(UserData ud) {
  return ud.host != nullptr ? ud.host->scene_hero_launch_get_bool_side(ud.instance) : 0;
}

// A fighter's signed side is +1 or -1, so a caller that multiplies an offset by a fallback 0 loses
// the offset instead of mirroring it.
int api_hero_get_side(UserData ud) {
  return ud.host != nullptr ? ud.host->hero_get_side(ud.instance) : 0;
}

int api_hero_get_bool_side(UserData ud) {
  return ud.host != nullptr ? ud.host->hero_get_bool_side(ud.instance) : 0;
}

int api_scene_hero_get_mirror(UserData ud) {
  return ud.host != nullptr ? ud.host->scene_hero_get_mirror(ud.instance) : 0;
}

// skillid and axis are passed on without a range check. The fallback is written 0.0 to match the
// double result.
double api_scene_hero_get_attack(UserData ud, int skillid, int axis) {
  return ud.host != nullptr ? ud.host->scene_hero_get_attack(ud.instance, skillid, axis) : 0.0;
}

int api_get_skill_data_launch_action(UserData ud, int skillid) {
  return ud.host != nullptr ? ud.host->get_skill_data_launch_action(ud.instance, skillid) : 0;
}

int api_get_skill_data_bear_action(UserData ud, int skillid) {
  return ud.host != nullptr ? ud.host->get_skill_data_bear_action(ud.instance, skillid) : 0;
}

// kind is a view of the caller's text, so a host that keeps it past the call must copy it. With a
// null host the none handle returned here can go on into the init, parameter and tree calls below,
// which then do nothing for the same ud.
ObjId api_scene_obj_create(UserData ud, std::string_view kind) {
  return ud.host != nullptr ? ud.host->scene_obj_create(ud.instance, kind) : ObjId{};
}

void api_scene_image_init(UserData ud, ObjId obj, std::string_view image, double extra) {
  if (ud.host != nullptr) ud.host->scene_image_init(ud.instance, obj, image, extra);
}

void api_scene_imageex_init(UserData ud, ObjId obj, std::string_view image, double a, double b, double c) {
  if (ud.host != nullptr) ud.host->scene_imageex_init(ud.instance, obj, image, a, b, c);
}

// Each image name is followed by its own number: first with a, second with b. Both pairs have the
// same types, so swapping them still compiles.
void api_scene_change_image_init(UserData ud, ObjId obj, std::string_view first, double a, std::string_view second, double b) {
  if (ud.host != nullptr) ud.host->scene_change_image_init(ud.instance, obj, first, a, second, b);
}

void api_scene_image_direct_init(UserData ud, ObjId obj, std::string_view image, double extra) {
  if (ud.host != nullptr) ud.host->scene_image_direct_init(ud.instance, obj, image, extra);
}

void api_scene_animation_init(UserData ud, ObjId obj, std::string_view animation, int plays, int flag) {
  if (ud.host != nullptr) ud.host->scene_animation_init(ud.instance, obj, animation, plays, flag);
}

void api_scene_partical_init(UserData ud, ObjId obj, std::string_view file) {
  if (ud.host != nullptr) ud.host->scene_partical_init(ud.instance, obj, file);
}

void api_scene_smart_obj_default_init(UserData ud, ObjId obj) {
  if (ud.host != nullptr) ud.host->scene_smart_obj_default_init(ud.instance, obj);
}

void api_scene_smart_obj_init(UserData ud, ObjId obj, std::string_view what, std::string_view animation, int plays, int flag) {
  if (ud.host != nullptr) ud.host->scene_smart_obj_init(ud.instance, obj, what, animation, plays, flag);
}

void api_scene_obj_set_param(UserData ud, ObjId obj, std::string_view key, double value) {
  if (ud.host != nullptr) ud.host->scene_obj_set_param(ud.instance, obj, key, value);
}

// A null host gives width 0.0, so a script that divides by the width has to allow for zero.
double api_scene_obj_get_width(UserData ud, ObjId obj) {
  return ud.host != nullptr ? ud.host->scene_obj_get_width(ud.instance, obj) : 0.0;
}

double api_scene_obj_get_height(UserData ud, ObjId obj) {
  return ud.host != nullptr ? ud.host->scene_obj_get_height(ud.instance, obj) : 0.0;
}

void api_scene_obj_set_name(UserData ud, ObjId obj, std::string_view name) {
  if (ud.host != nullptr) ud.host->scene_obj_set_name(ud.instance, obj, name);
}

ObjId api_scene_obj_find_child(UserData ud, ObjId parent, std::string_view name) {
  return ud.host != nullptr ? ud.host->scene_obj_find_child(ud.instance, parent, name) : ObjId{};
}

ObjId api_scene_obj_clone(UserData ud, ObjId obj) {
  return ud.host != nullptr ? ud.host->scene_obj_clone(ud.instance, obj) : ObjId{};
}

void api_scene_obj_set_blend(UserData ud, ObjId obj, std::string_view src, std::string_view dst) {
  if (ud.host != nullptr) ud.host->scene_obj_set_blend(ud.instance, obj, src, dst);
}

// The child comes before the parent, while api_scene_obj_find_child takes the parent first. Both
// are ObjId, so the compiler accepts them in the wrong order.
void api_obj_addto_obj(UserData ud, int delay, ObjId child, ObjId parent, int layer) {
  if (ud.host != nullptr) ud.host->obj_addto_obj(ud.instance, delay, child, parent, layer);
}

// Calls with extra arguments reach this function through the template in api.h. For exactly two
// arguments overload resolution prefers this non-template, which is why the template's inner call
// doesn't recurse into itself.
TrackId api_auto_create(UserData ud, std::string_view kind) {
  return ud.host != nullptr ? ud.host->auto_create(ud.instance, kind) : TrackId{};
}

void api_auto_set_loop(UserData ud, TrackId track, int loop) {
  if (ud.host != nullptr) ud.host->auto_set_loop(ud.instance, track, loop);
}

// The list overloads in api.h pass a span over an array that lives only until this call returns,
// so the host must copy any names it keeps.
void api_auto_param_begin(UserData ud, TrackId track, std::span<const std::string_view> names) {
  if (ud.host != nullptr) ud.host->auto_param_begin(ud.instance, track, names);
}

// The variadic overload turns each number into a double first: trailing values 1 and 2.5 arrive as
// the span {1.0, 2.5}. Their count isn't compared with the names given to api_auto_param_begin,
// and the begin, add, end order isn't checked here either.
void api_auto_param_add(UserData ud, TrackId track, double time, int mode, std::span<const double> values) {
  if (ud.host != nullptr) ud.host->auto_param_add(ud.instance, track, time, mode, values);
}

void api_auto_param_end(UserData ud, TrackId track) {
  if (ud.host != nullptr) ud.host->auto_param_end(ud.instance, track);
}

void api_obj_bind_auto(UserData ud, int delay, ObjId obj, TrackId track) {
  if (ud.host != nullptr) ud.host->obj_bind_auto(ud.instance, delay, obj, track);
}

// The span is empty when a script posts a name alone. A host that delivers after the delay must
// copy both name and values before returning, since neither view outlives the call; a copied
// MsgValue owns its string.
void api_post_msg(UserData ud, int delay, std::string_view name, std::span<const MsgValue> values) {
  if (ud.host != nullptr) ud.host->post_msg(ud.instance, delay, name, values);
}

double api_get_scr_w(UserData ud) {
  return ud.host != nullptr ? ud.host->get_scr_w(ud.instance) : 0.0;
}

double api_get_scr_h(UserData ud) {
  return ud.host != nullptr ? ud.host->get_scr_h(ud.instance) : 0.0;
}

// The bounds go through as given, neither swapped nor checked. The null-host result can lie
// outside them: low 5 and high 10 still give 0.
int api_get_random(UserData ud, int low, int high) {
  return ud.host != nullptr ? ud.host->get_random(ud.instance, low, high) : 0;
}

double api_get_ani_time(UserData ud, ObjId obj) {
  return ud.host != nullptr ? ud.host->get_ani_time(ud.instance, obj) : 0.0;
}

void api_bind_animation_finish(UserData ud, ObjId animation, ObjId body) {
  if (ud.host != nullptr) ud.host->bind_animation_finish(ud.instance, animation, body);
}

// Integer arguments widen to double here, so 1 and 1.0 look the same to the host, and whole bounds
// can be recognised only by value, not by type.
double script_random(UserData ud, double low, double high) {
  return ud.host != nullptr ? ud.host->script_random(ud.instance, low, high) : 0.0;
}

double script_clock(UserData ud) { return ud.host != nullptr ? ud.host->script_clock(ud.instance) : 0.0; }

// A script that seeds from script_clock gets 0.0 from a null host, and the seed is then dropped
// here.
void script_randomseed(UserData ud, double seed) {
  if (ud.host != nullptr) ud.host->script_randomseed(ud.instance, seed);
}

}  // namespace bfx
