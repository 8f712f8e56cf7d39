// The kinds of scene object the reference host makes, and their names as
// api_scene_obj_create, the trace and the state document spell them (the
// kinds a script creates are spelt once, by host/types.h (kind::), and the
// host's own root here); and the kinds of script as the trace, the state
// document, the timeline and `battlefx list --kinds` name them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "battlefx/host/registry.h"
#include "battlefx/host/types.h"
#include "battlefx/host/vocabulary.h"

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
  end_of_list,  // not a kind: the number of them
};

inline constexpr std::size_t obj_kind_count = static_cast<std::size_t>(ObjKind::end_of_list);

struct ObjKindInfo {
  ObjKind kind;
  std::string_view name;
};

// Every kind with its name, in the order of the enum: a kind without its
// row, or out of its place, does not compile.
inline constexpr auto obj_kind_table = std::to_array<ObjKindInfo>({
    {ObjKind::root, "root"},
    {ObjKind::image, kind::image},
    {ObjKind::imageex, kind::imageex},
    {ObjKind::changeimage, kind::changeimage},
    {ObjKind::image_direct, kind::image_direct},
    {ObjKind::animation, kind::animation},
    {ObjKind::partical, kind::partical},
    {ObjKind::smart_obj, kind::smart_obj},
});

static_assert(rows_in_place(obj_kind_table, &ObjKindInfo::kind),
              "obj_kind_table holds each kind once, in the order of the enum");

inline constexpr std::string_view name_of(ObjKind k) { return obj_kind_table[static_cast<std::size_t>(k)].name; }

// A kind a script may create by name; "root" is the host's own and none.
inline std::optional<ObjKind> obj_kind_from_name(std::string_view name) {
  for (const ObjKindInfo& k : obj_kind_table) {
    if (k.kind != ObjKind::root && k.name == name) return k.kind;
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
