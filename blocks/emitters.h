// Particle blocks: the timed emitter, the muzzle emitters at the launch point
// and the hurt emitters at the target.
#pragma once

#include <span>
#include <string_view>

#include "blocks/side.h"
#include "battlefx/host/api.h"
#include "blocks/track.h"

namespace bfx {

// Timed emitter. It sprays from the later of its attachment and its bind
// until bind + length (with `shoot` keys: while its "shoot" is 1).
// Made in this order:
// 1. emitter: create "partical", load `file`; "posx" x, "posy" y; "abs" 1
//    (when asked); attached to its parent at `attach` on `layer`.
// 2. "shoot" track, every key mode 0: 0: 1, length: 0 (or the given
//    `shoot` keys); bound to the emitter at `bind`.
struct TimedEmitter {
  ObjId parent{};                // skill root (x, y relative to it) or stage root
  std::string_view file{};       // particle file, "partical/....xml"
  double x = 0;                  // "posx"
  double y = 0;                  // "posy"
  int attach = 0;                // ms from the call; attached to the parent then
  int layer = 4;                 // the parent's layer
  int bind = 0;                  // ms from the call; the "shoot" track bound then
  int length = 0;                // ms from the bind; "shoot" 0 (without `shoot` keys)
  std::span<const Key> shoot{};  // "shoot" keys (t, 0, {1 or 0}) in place of 0: 1, length: 0
  bool abs = false;              // "abs" 1 after "posy": (x, y) is a stage point on any parent
};
ObjId timed_emitter(UserData ud, const TimedEmitter& e);

// The files of one muzzle family. An empty name means the family has no
// emitter of that role.
struct MuzzleFamily {
  std::string_view forward{};         // the forward emitter, S = 0
  std::string_view forward_right{};   // the forward emitter, S = 1
  std::string_view vertical{};        // the vertical emitter, S = 0
  std::string_view vertical_right{};  // the vertical emitter, S = 1
  std::string_view ring{};            // the ring, either side
  std::string_view ring2{};           // the second ring, either side
  std::string_view all_round{};       // the all-round emitter, either side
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

// Muzzle emitters: up to five timed emitters on the stage root at the launch
// height, each attached at `attach` on layer 4 and sprayed by a "shoot"
// track of keys 0: 1, length: 0. A role whose file is empty in the family
// is skipped.
// Made in this order:
// 1. forward: the family's `forward` (S = 0) or `forward_right` (S = 1);
//    "posx" src_x + 10 (S = 0) or src_x + right_forward_x (S = 1); "shoot"
//    bound at `bind` for forward_length.
// 2. vertical: `vertical` (S = 0) or `vertical_right` (S = 1); "posx"
//    src_x + 10 (S = 0) or src_x - 10 (S = 1); bound at `bind` for
//    vertical_length.
// 3. ring: "posx" src_x; bound at `bind` for ring_length.
// 4. second ring: "posx" src_x; bound at `bind` for ring2_length.
// 5. all-round: "posx" src_x + 10*D; bound at `all_round_bind` for
//    all_round_length.
// Every one has "posy" src_y.
struct Muzzle {
  ObjId stage{};                 // the stage root: (src_x, src_y) is a stage point
  MuzzleFamily files{};          // the files of each role
  double src_x = 0;              // the launch point, stage
  double src_y = 0;              // every emitter's "posy"
  Side side{};                   // S picks the forward and vertical files and x; D turns the all-round x
  int attach = 0;                // ms from the call; every emitter attached then
  int bind = 0;                  // ms from the call; the "shoot" tracks bound (all but the all-round)
  int forward_length = 0;        // ms from the bind; the forward emitter's "shoot" 0
  int vertical_length = 0;       // ms from the bind; the vertical emitter's "shoot" 0
  int ring_length = 0;           // ms from the bind; the ring's "shoot" 0
  int ring2_length = 0;          // ms from the bind; the second ring's "shoot" 0
  int all_round_length = 0;      // ms from all_round_bind; the all-round emitter's "shoot" 0
  int all_round_bind = 0;        // ms from the call; the all-round "shoot" track bound
  double right_forward_x = -10;  // px; x of the S = 1 forward emitter from src_x
};
void muzzle_emitters(UserData ud, const Muzzle& m);

// Hurt emitters: two timed emitters on the stage root at the hurt point.
// Made in this order:
// 1. "partical/hurt_<colour>_circle.xml",
// 2. "partical/hurt_<colour>_circle1.xml",
// each "posx" x, "posy" y, attached at `at` on `layer` and sprayed by a
// "shoot" track of keys 0: 1, length: 0 bound at `at`.
enum class HurtColour { red, blue };
struct HurtEmitters {
  ObjId stage{};                        // the stage root: (x, y) is a stage point
  HurtColour colour = HurtColour::red;  // <colour> of both file names
  double x = 0;                         // "posx"
  double y = 0;                         // "posy"
  int at = 0;                           // ms from the call; both attached and bound then
  int length = 600;                     // ms from `at`; "shoot" 0
  int layer = 4;                        // the stage root's layer
};
void hurt_emitters(UserData ud, const HurtEmitters& h);

}  // namespace bfx
