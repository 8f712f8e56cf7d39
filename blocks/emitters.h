// Particle blocks: the timed emitter, the muzzle emitters at the launch point
// and the hurt emitters at the target.
#pragma once

#include <span>
#include <string_view>

#include "blocks/side.h"
#include "battlefx/host/api.h"
#include "blocks/track.h"

namespace bfx {

// Timed emitter: create "partical", load the file, set "posx", "posy",
// attach to the parent after `attach` ms on `layer`; then a "shoot" track
// with the mode-0 keys 0: 1.0 and length: 0, or the given "shoot" keys,
// bound at `bind`. It sprays from the later of its attachment and the bind
// until bind + length (while its "shoot" is 1, with the given keys).
struct TimedEmitter {
  ObjId parent{};
  std::string_view file{};
  double x = 0;
  double y = 0;
  int attach = 0;
  int layer = 4;
  int bind = 0;
  int length = 0;
  std::span<const Key> shoot{};  // "shoot" keys (t, 0, {1 or 0}) in place of 0: 1.0, length: 0
};
ObjId timed_emitter(UserData ud, const TimedEmitter& e);

// The files of one muzzle family. An empty name means the family has no
// emitter of that role.
struct MuzzleFamily {
  std::string_view forward{};         // S = 0
  std::string_view forward_right{};   // S = 1
  std::string_view vertical{};        // S = 0
  std::string_view vertical_right{};  // S = 1
  std::string_view ring{};
  std::string_view ring2{};
  std::string_view all_round{};
};

inline constexpr MuzzleFamily par_bo{
    .forward = "partical/par_bo_shoot.xml",
    .forward_right = "partical/par_bo_shoot_right.xml",
    .vertical = "partical/par_bo_shoot_shu.xml",
    .vertical_right = "partical/par_bo_shoot_shu_right.xml",
    .ring = "partical/par_bo_shoot_circle.xml",
};
inline constexpr MuzzleFamily par_bo_1{
    .forward = "partical/par_bo_shoot1.xml",
    .forward_right = "partical/par_bo_shoot_right1.xml",
    .vertical = "partical/par_bo_shoot_shu1.xml",
    .vertical_right = "partical/par_bo_shoot_shu_right1.xml",
};
inline constexpr MuzzleFamily par_bo1{
    .forward = "partical/par_bo1_shoot.xml",
    .forward_right = "partical/par_bo1_shoot_right.xml",
    .vertical = "partical/par_bo1_shoot_shu.xml",
    .vertical_right = "partical/par_bo1_shoot_shu_right.xml",
    .ring = "partical/par_bo1_shoot_circle.xml",
    .ring2 = "partical/par_bo1_shoot_circle1.xml",
};
inline constexpr MuzzleFamily par_bo2_zi{
    .forward = "partical/par_bo2_shoot.xml",
    .forward_right = "partical/par_bo2_shoot_right.xml",
    .vertical = "partical/par_bo2_shoot_shu.xml",
    .vertical_right = "partical/par_bo2_shoot_shu_right.xml",
    .ring = "partical/par_bo2_shoot_circle.xml",
    .ring2 = "partical/par_bo_shoot_circle1_zi.xml",
};
inline constexpr MuzzleFamily par_bo2{
    .forward = "partical/par_bo2_shoot.xml",
    .forward_right = "partical/par_bo2_shoot_right.xml",
    .vertical = "partical/par_bo2_shoot_shu.xml",
    .vertical_right = "partical/par_bo2_shoot_shu_right.xml",
    .ring = "partical/par_bo2_shoot_circle.xml",
    .ring2 = "partical/par_bo2_shoot_circle1.xml",
    .all_round = "partical/par_bo2_shoot360.xml",
};
inline constexpr MuzzleFamily par_bo2_green{
    .forward = "partical/par_bo2_shoot_green.xml",
    .forward_right = "partical/par_bo2_shoot_right_green.xml",
    .vertical = "partical/par_bo2_shoot_shu_green.xml",
    .vertical_right = "partical/par_bo2_shoot_shu_right_green.xml",
    .ring = "partical/par_bo2_shoot_circle_green.xml",
    .ring2 = "partical/par_bo2_shoot_circle1_green.xml",
    .all_round = "partical/par_bo2_shoot360_green.xml",
};

// Muzzle emitters on the stage root at the launch point, created in the
// order forward, vertical, ring, second ring, all-round; the side-picked
// forward and vertical files at src_x + 10 (S = 0) or src_x - 10 (S = 1;
// the forward one at src_x + right_forward_x),
// the rings at src_x, the all-round emitter at src_x + 10*D; all at src_y,
// attached at `attach` on layer 4, "shoot" tracks bound at `bind` (the
// all-round one at `all_round_bind`).
struct Muzzle {
  ObjId stage{};
  MuzzleFamily files{};
  double src_x = 0;
  double src_y = 0;
  Side side{};
  int attach = 0;
  int bind = 0;
  int forward_length = 0;
  int vertical_length = 0;
  int ring_length = 0;
  int ring2_length = 0;
  int all_round_length = 0;
  int all_round_bind = 0;
  double right_forward_x = -10;  // x of the S = 1 forward emitter from src_x
};
void muzzle_emitters(UserData ud, const Muzzle& m);

// Hurt emitters: the pair "partical/hurt_<colour>_circle.xml" and
// "partical/hurt_<colour>_circle1.xml" at (x, y), attached and bound at `at`.
enum class HurtColour { red, blue };
struct HurtEmitters {
  ObjId stage{};
  HurtColour colour = HurtColour::red;
  double x = 0;
  double y = 0;
  int at = 0;
  int length = 600;
  int layer = 4;
};
void hurt_emitters(UserData ud, const HurtEmitters& h);

}  // namespace bfx
