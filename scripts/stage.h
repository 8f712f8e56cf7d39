// The two templates every stage script is built on: a backdrop stretched over
// the screen and a particle layer that never stops. Each puts one unnamed
// object on the stage root, with no life limit and no track, and posts
// "begin" only. A stage script is one row of a table; it reads none of the
// values of obj_creat.
#pragma once

#include <string_view>

#include "battlefx/host/api.h"
#include "battlefx/host/script.h"

namespace bfx {

enum class StageForm { backdrop, particle_layer };

struct StageScript {
  std::string_view key;
  StageForm form = StageForm::backdrop;
  std::string_view resource;  // image key or emitter file
  int layer = 2;
};

// Fits the image to the screen, each axis by itself; an axis whose image
// size is 0 (no content) keeps the factor 1. Layer 2 of the stage root.
void stage_backdrop(UserData ud, std::string_view image_key);
// An emitter at the stage origin, on the layer given.
void stage_particle_layer(UserData ud, std::string_view file, int layer);

template <const auto& table, std::size_t I>
void stage_obj_creat(UserData ud, double, double, double, double, double, double, double, double) {
  constexpr const StageScript& s = table[I];
  if constexpr (s.form == StageForm::backdrop) {
    stage_backdrop(ud, s.resource);
  } else {
    stage_particle_layer(ud, s.resource, s.layer);
  }
}

// The host calls both for every script; a stage script has nothing to load or
// set up.
inline void stage_obj_preload(UserData) {}
inline void stage_obj_init(UserData) {}

template <const auto& table, std::size_t I>
inline constexpr EffectScript stage_script{.obj_preload = &stage_obj_preload, .obj_init = &stage_obj_init,
                                           .obj_creat = &stage_obj_creat<table, I>};

}  // namespace bfx
