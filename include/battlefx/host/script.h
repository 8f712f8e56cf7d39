// The callback interfaces of the three script kinds. A script is a table of
// plain functions; a callback left null does nothing. Scripts keep no state
// between callbacks, so one table serves every instance made from its key.
#pragma once

#include <string_view>

#include "battlefx/host/types.h"

namespace bfx {

using Callback = void (*)(UserData);

// The per-fighter presentation script (hero/...).
struct ActorScript {
  Callback obj_preload = nullptr;
  Callback obj_init = nullptr;
  Callback obj_idle = nullptr;
  void (*obj_enter)(UserData, double begin_x, double begin_y, double end_x, double end_y, double scale,
                    double layer) = nullptr;
  void (*obj_move)(UserData, double src_x, double src_y, double dst_x, double dst_y, double src_scale,
                   double dst_scale) = nullptr;
  void (*obj_aoe_out)(UserData, double src_x, double src_y, double scale) = nullptr;
  void (*obj_dead)(UserData, double near_x, double near_y, double scale) = nullptr;
  void (*obj_attack)(UserData, double begin_x, double begin_y, double scale, double hit_x, double hit_y) = nullptr;
  void (*obj_attack_win)(UserData, double begin_x, double begin_y, double enter_x, double enter_y, double end_x,
                         double end_y, double scale) = nullptr;
  void (*obj_attack_lost)(UserData, double hit_x, double hit_y, double begin_x, double begin_y, double out_x,
                          double out_y, double scale) = nullptr;
  void (*obj_attack_lost_to_near)(UserData, double hit_x, double hit_y, double begin_x, double begin_y,
                                  double scale) = nullptr;
  void (*obj_skill)(UserData, int skillid, double posx, double posy, double scale) = nullptr;
  void (*obj_new_skill)(UserData, std::string_view attack_ani_name, int skillid, double posx, double posy,
                        double scale) = nullptr;
  void (*obj_hurt)(UserData, int skillid, double posx, double posy, double scale) = nullptr;
  Callback obj_dodge = nullptr;
};

// One use of a skill (skill/...).
struct SkillScript {
  Callback obj_preload = nullptr;
  Callback obj_init = nullptr;
  void (*obj_launch)(UserData, double src_x, double src_y, double dst_x, double dst_y, double scale) = nullptr;
};

// An effect started by an "effect" message, or a stage element.
struct EffectScript {
  Callback obj_preload = nullptr;
  Callback obj_init = nullptr;
  void (*obj_creat)(UserData, double posx, double posy, double scale, double time, double ismirror, double color_r,
                    double color_g, double color_b) = nullptr;
};

}  // namespace bfx
