// The parameters the reference host knows, their names and defaults.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "battlefx/refhost/flat_table.h"

namespace bfx::ref {

enum class Param : std::uint8_t {
  posx,
  posy,
  gravityx,
  gravityy,
  centerx,
  centery,
  scalex,
  scaley,
  roll,
  mirror,
  abs,
  alpha,
  visible,
  color_r,
  color_g,
  color_b,
  shoot,
  length,
  tex_trans,
  life,
  layer,
};

inline constexpr std::size_t param_count = 21;

// Every parameter, in the order of the enum.
inline constexpr std::array<Param, param_count> all_params{
    Param::posx,   Param::posy,    Param::gravityx, Param::gravityy, Param::centerx, Param::centery, Param::scalex,
    Param::scaley, Param::roll,    Param::mirror,   Param::abs,      Param::alpha,   Param::visible, Param::color_r,
    Param::color_g, Param::color_b, Param::shoot,   Param::length,   Param::tex_trans, Param::life,  Param::layer};

inline constexpr std::array<std::string_view, param_count> param_names{
    "posx",  "posy",    "gravityx", "gravityy", "centerx", "centery", "scalex",
    "scaley", "roll",   "mirror",   "abs",      "alpha",   "visible", "color_r",
    "color_g", "color_b", "shoot",  "length",   "tex_trans", "life",  "layer"};

// One value per parameter, indexed by the parameter.
struct ParamValues {
  std::array<double, param_count> values{};

  constexpr double& operator[](Param p) { return values[static_cast<std::size_t>(p)]; }
  constexpr double operator[](Param p) const { return values[static_cast<std::size_t>(p)]; }
  friend bool operator==(const ParamValues&, const ParamValues&) = default;
};

// Position (0, 0), scale 1, anchor and pivot (0, 0), roll 0, alpha 1,
// visible 1, mirror 0, abs 0, colour (1, 1, 1), an emitter emits (shoot 1),
// "length" 0, life without limit (-1), layer 0 until attached.
inline constexpr ParamValues param_defaults{{0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, -1, 0}};

inline constexpr std::string_view name_of(Param p) {
  return param_names[static_cast<std::size_t>(p)];
}

namespace detail {

// The names in a small table of the host's kind (flat_table.h), so that a
// name is found by one or two comparisons rather than by walking the list.
// A slot holds a parameter's number; 0xff is free.
struct ParamSlots {
  static constexpr std::uint8_t free_slot() { return 0xff; }
  static constexpr bool is_free(std::uint8_t s) { return s == 0xff; }
};
inline constexpr std::size_t name_slots = 64;
using ParamTable = FlatTable<std::uint8_t, ParamSlots, std::array<std::uint8_t, name_slots>>;

constexpr std::size_t name_hash(std::string_view name) {
  return name.size() * 31u + static_cast<unsigned char>(name.front()) * 7u +
         static_cast<unsigned char>(name.back()) * 3u + static_cast<unsigned char>(name[name.size() / 2]);
}

constexpr ParamTable name_table() {
  ParamTable table;
  for (std::size_t i = 0; i < param_count; ++i) table.add(name_hash(param_names[i]), static_cast<std::uint8_t>(i));
  return table;
}

inline constexpr ParamTable param_slots = name_table();

// The names are short: compared here rather than by a library call.
constexpr bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t c = 0;
  while (c < a.size() && a[c] == b[c]) ++c;
  return c == a.size();
}

}  // namespace detail

inline std::optional<Param> param_from_name(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::uint8_t* slot = detail::param_slots.find(
      detail::name_hash(name), [&](std::uint8_t i) { return detail::same_name(param_names[i], name); });
  if (slot == nullptr) return std::nullopt;
  return static_cast<Param>(*slot);
}

}  // namespace bfx::ref
