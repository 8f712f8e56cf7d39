// What the flurry skills (skill_026, 039, 040, 047, 061, 078) share: an
// opener at the caster, the flurry of fifteen impact animations around the
// hurt point from `start`, and the member's hit, shakes and "end" at 2000.
// Four members open with the emblem and its after-image and add the impact
// emitter and a halo2hit at the target; skill_039 opens with an animation at
// the caster; skill_026 with an animation 180 px above the launch point on
// the stage root's layer 0, behind the backdrop, that follows the caster's
// side, and a halo_r posted at 1 above the caster.
#pragma once

#include <array>
#include <string_view>

#include "battlefx/host/api.h"

namespace bfx {

enum class Opener {
  emblem,     // the emblem and its after-image on the skill root, both at 2
  at_caster,  // an opening animation at the caster on the skill root, layer 3
  raised,     // an opening animation on the stage root, layer 0, after rings posted at 1; turned by S
};

struct FlurrySkill {
  Opener opener = Opener::emblem;
  std::string_view key{};             // the emblem image or the opening animation
  double dy = 0;                      // the opener's y from src_y
  double scale = 1;                   // the opener's "scalex" and "scaley"
  bool mirrored = false;              // emblem: S asked right after placing the root, "mirror" S
  double life = 0;                    // ms; the opening animation's "life"
  double back = 0;                    // raised: the opening animation stands back*S px further to -x
  std::string_view rings{};           // raised: effect posted at 1 at (src_x, src_y + dy), scale 0.6
  int start = 200;                    // ms; the flurry's first salvo
  int emitter_at = -1;                // ms; the impact emitter (on 400 ms) and the halo2hit; -1: neither
  int hit = 400;                      // ms
  std::array<int, 2> shakes{-1, -1};  // ms of each "zhendong" 4; -1: none
};

void flurry_skill_launch(UserData ud, const FlurrySkill& m, double src_x, double src_y, double dst_x, double dst_y);

}  // namespace bfx
