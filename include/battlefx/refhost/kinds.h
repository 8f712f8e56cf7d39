// The kinds of scene object the reference host makes, and their names as
// api_scene_obj_create, the trace and the state document spell them; and the
// kinds of script as the trace, the state document, the timeline and
// `battlefx list --kinds` name them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "battlefx/host/registry.h"

namespace bfx::ref {

enum class ObjKind : std::uint8_t {
  root,  // a host-made root (the stage, a fighter, a skill or an effect root)
  image,
  imageex,
  changeimage,
  image_direct,
  animation,
  partical,
  smart_obj,
};

inline constexpr std::array<std::string_view, 8> obj_kind_names{
    "root", "image", "imageex", "changeimage", "image_direct", "animation", "partical", "smart_obj"};

inline constexpr std::string_view name_of(ObjKind k) { return obj_kind_names[static_cast<std::size_t>(k)]; }

// A kind a script may create by name; "root" is the host's own and none.
inline std::optional<ObjKind> obj_kind_from_name(std::string_view name) {
  for (std::size_t i = 1; i < obj_kind_names.size(); ++i) {
    if (obj_kind_names[i] == name) return static_cast<ObjKind>(i);
  }
  return std::nullopt;
}

// A script's kind as it is shown: the registry's kind, except that a stage
// script (an effect under a stage key, started by start_stage) is a kind of
// its own, "stage".
inline constexpr std::string_view stage_kind_name = "stage";
inline constexpr std::string_view shown_kind(ScriptKind kind, bool stage) {
  return stage ? stage_kind_name : name_of(kind);
}

}  // namespace bfx::ref
