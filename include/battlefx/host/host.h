// The host contract as an abstract class. A real engine implements it; the
// reference host (refhost/) is the deterministic implementation the scripts
// run, are tested and are benchmarked on. Scripts never see this class: they
// call the api_ free functions of api.h, which forward here with the calling
// instance taken from user_data.
//
// Every method takes the calling script instance first. Delays and key times
// are milliseconds; a delay counts from the start of the running callback,
// and -1 acts within the call.
#pragma once

#include <span>
#include <string_view>

#include "battlefx/host/types.h"

namespace bfx {

using InstanceId = std::uint32_t;

class Host {
 public:
  virtual ~Host() = default;

  // Roots.
  virtual ObjId my_root(InstanceId) = 0;
  virtual ObjId my_skill_root(InstanceId) = 0;
  virtual ObjId my_effect_root(InstanceId) = 0;
  virtual ObjId mgr_root(InstanceId) = 0;
  virtual ObjId my_skill_launch_hero_root(InstanceId) = 0;
  virtual ObjId my_skill_positive_hero_root(InstanceId) = 0;

  // Sides and hero data.
  virtual int scene_hero_launch_get_side(InstanceId) = 0;
  virtual int scene_hero_launch_get_bool_side(InstanceId) = 0;
  virtual int hero_get_side(InstanceId) = 0;
  virtual int hero_get_bool_side(InstanceId) = 0;
  virtual int scene_hero_get_mirror(InstanceId) = 0;
  virtual double scene_hero_get_attack(InstanceId, int skillid, int axis) = 0;
  virtual int get_skill_data_launch_action(InstanceId, int skillid) = 0;
  virtual int get_skill_data_bear_action(InstanceId, int skillid) = 0;

  // Objects and loaders.
  virtual ObjId scene_obj_create(InstanceId, std::string_view kind) = 0;
  virtual void scene_image_init(InstanceId, ObjId, std::string_view image, double extra) = 0;
  virtual void scene_imageex_init(InstanceId, ObjId, std::string_view image, double a, double b,
                                  double c) = 0;
  virtual void scene_change_image_init(InstanceId, ObjId, std::string_view first, double a,
                                       std::string_view second, double b) = 0;
  virtual void scene_image_direct_init(InstanceId, ObjId, std::string_view image,
                                       double extra) = 0;
  virtual void scene_animation_init(InstanceId, ObjId, std::string_view animation, int plays,
                                    int flag) = 0;
  virtual void scene_partical_init(InstanceId, ObjId, std::string_view file) = 0;
  virtual void scene_smart_obj_default_init(InstanceId, ObjId) = 0;
  virtual void scene_smart_obj_init(InstanceId, ObjId, std::string_view what,
                                    std::string_view animation, int plays, int flag) = 0;

  // Object access and the tree.
  virtual void scene_obj_set_param(InstanceId, ObjId, std::string_view key, double value) = 0;
  virtual double scene_obj_get_width(InstanceId, ObjId) = 0;
  virtual double scene_obj_get_height(InstanceId, ObjId) = 0;
  virtual void scene_obj_set_name(InstanceId, ObjId, std::string_view name) = 0;
  virtual ObjId scene_obj_find_child(InstanceId, ObjId parent, std::string_view name) = 0;
  virtual ObjId scene_obj_clone(InstanceId, ObjId) = 0;
  virtual void scene_obj_set_blend(InstanceId, ObjId, std::string_view src,
                                   std::string_view dst) = 0;
  virtual void obj_addto_obj(InstanceId, int delay, ObjId child, ObjId parent, int layer) = 0;

  // Tracks.
  virtual TrackId auto_create(InstanceId, std::string_view kind) = 0;
  virtual void auto_set_loop(InstanceId, TrackId, int loop) = 0;
  virtual void auto_param_begin(InstanceId, TrackId, std::span<const std::string_view> names) = 0;
  virtual void auto_param_add(InstanceId, TrackId, double time, int mode,
                              std::span<const double> values) = 0;
  virtual void auto_param_end(InstanceId, TrackId) = 0;
  virtual void obj_bind_auto(InstanceId, int delay, ObjId, TrackId) = 0;

  // Messages, screen, chance, animation timing.
  virtual void post_msg(InstanceId, int delay, std::string_view name,
                        std::span<const MsgValue> values) = 0;
  virtual double get_scr_w(InstanceId) = 0;
  virtual double get_scr_h(InstanceId) = 0;
  virtual int get_random(InstanceId, int low, int high) = 0;
  virtual double get_ani_time(InstanceId, ObjId) = 0;
  virtual void bind_animation_finish(InstanceId, ObjId animation, ObjId body) = 0;

  // The script runtime's own uniform draw (not an api_ function): whole-number
  // bounds give a whole number with both ends included, a fractional bound a
  // real number in the range. Backed by the host's one generator.
  virtual double script_random(InstanceId, double low, double high) = 0;
  // The script runtime's wall clock in whole seconds, and the reseeding of
  // the generator behind its draws (a script reseeds from the clock).
  virtual double script_clock(InstanceId) = 0;
  virtual void script_randomseed(InstanceId, double seed) = 0;
};

}  // namespace bfx
