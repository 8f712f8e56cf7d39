// The charged caster-anchored beams (skill_006, skill_082): a tight gather on
// the caster for 500 ms, then the beam reaches the target in 500 ms, holds,
// overshoots by 300 px and fades while charge rings burst and emitters spray.
// The launch x moves 50 px towards -x for a caster facing -x, and the key
// scale is 1.4 whatever the skill's scale.
#pragma once

#include <span>
#include <string_view>

#include "blocks/beam.h"
#include "blocks/emitters.h"

namespace bfx {

struct ChargedBeam {
  std::string_view motes;             // the gather's image
  std::string_view charge_animation;  // played once at the launch point; empty: none
  std::string_view head_first;
  std::string_view head_second;
  std::string_view body;
  std::string_view end;
  double head_back = 0;  // the head stands this far behind the launch point
  std::span<const RingPost> rings{};
  std::string_view burst;  // the explosion burst at 1300
  MuzzleFamily muzzle{};
  bool target_emitters = false;  // target and hurt emitters at 900
};

void charged_beam_launch(UserData ud, const ChargedBeam& m, double src_x, double src_y, double dst_x,
                         double dst_y);

}  // namespace bfx
