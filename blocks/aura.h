// The aura: speed lines flash at the launch point, aura animations settle on
// the caster's hero root (where they stay for as long as that root), and
// three spark emitters and one charge emitter burst at the launch point.
// The script makes its own host queries (skill root, side, hero root, stage
// root) in its own order and hands the results in: the figures first, then
// the emitters.
#pragma once

#include <span>
#include <string_view>

#include "blocks/side.h"
#include "battlefx/host/api.h"

namespace bfx {

// One aura animation at the hero root's origin, anchored and scaled about
// the animation's own origin.
struct AuraAnimation {
  std::string_view key{};  // animation resource
  double scale = 1;        // "scalex" and "scaley"
  int layer = 0;           // on the hero root: 0, 1 behind the figure, 3 in front
  int plays = -1;          // -1 loops without end; a count leaves after its plays
};

// The aura's figures. Made in this order:
// 1. the speed lines ("bettle_14" looped, scale 1.5, "life" 1000) at (0, 0),
//    attached at 0 to the skill root on layer 4;
// 2. each aura animation in order: create "animation", load (key, plays,
//    1), "posx", "posy", "gravityx", "gravityy", "centerx", "centery" 0,
//    "scalex", "scaley", "life" -1, attached at 0 to the hero root.
struct AuraFigures {
  ObjId skill_root{};                           // placed at the launch point
  ObjId hero_root{};                            // the launching hero root
  std::span<const AuraAnimation> animations{};  // made in this order
};
void aura_figures(UserData ud, const AuraFigures& a);

// The particle file of one emitter and whether its x follows the side:
// src_x + 10 for S = 0 and src_x - 10 for S = 1, else src_x + 10 for both.
struct AuraEmitter {
  std::string_view file{};  // particle file
  bool by_side = false;     // x follows the side (S = 1: src_x - 10)
};

// Four timed emitters, each attached at 20 ms with its "shoot" track bound
// at 1 ms. Made in this order:
// 1. spark 1 on the stage root, layer 0, at (x, src_y + 50), for 1000 ms;
// 2. spark 2 on the skill root, layer 0, at (10, 50), for 1000 ms;
// 3. spark 3 on the stage root, layer 1, at (x, src_y), for 1000 ms;
// 4. the charge emitter on the stage root, layer 1, at (x, src_y), for
//    2000 ms.
struct AuraEmitters {
  ObjId stage{};               // parent of sparks 1 and 3 and of the charge emitter
  ObjId skill_root{};          // parent of spark 2, placed at the launch point
  double src_x = 0;            // the launch point, stage
  double src_y = 0;            // sparks' and charge's "posy" from it
  Side side{};                 // only S is read, and only by the emitters that follow it
  AuraEmitter spark_1{};       // at (x, src_y + 50), stage layer 0
  std::string_view spark_2{};  // at the fixed (10, 50) on the skill root, layer 0
  AuraEmitter spark_3{};       // at (x, src_y), stage layer 1
  AuraEmitter charge{};        // at (x, src_y), stage layer 1, for 2000 ms
};
void aura_emitters(UserData ud, const AuraEmitters& e);

}  // namespace bfx
