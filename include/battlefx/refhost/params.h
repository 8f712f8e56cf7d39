// The parameters the reference host knows, their names and defaults.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "battlefx/host/vocabulary.h"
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
  end_of_list,  // not a parameter: the number of them
};

inline constexpr std::size_t param_count = static_cast<std::size_t>(Param::end_of_list);

struct ParamInfo {
  Param param;
  std::string_view name;  // as the scripts, the trace and the state document spell it
  double initial;         // its value on a new object
};

// Every parameter with its name and its value on a new object, in the order
// of the enum: a parameter without its row, or out of its place, does not
// compile.
inline constexpr auto param_table = std::to_array<ParamInfo>({
    {Param::posx, "posx", 0},         {Param::posy, "posy", 0},
    {Param::gravityx, "gravityx", 0},                                  // the anchor, in content pixels
    {Param::gravityy, "gravityy", 0}, {Param::centerx, "centerx", 0},  // the pivot
    {Param::centery, "centery", 0},   {Param::scalex, "scalex", 1},
    {Param::scaley, "scaley", 1},     {Param::roll, "roll", 0},
    {Param::mirror, "mirror", 0},     {Param::abs, "abs", 0},
    {Param::alpha, "alpha", 1},       {Param::visible, "visible", 1},
    {Param::color_r, "color_r", 1},   {Param::color_g, "color_g", 1},
    {Param::color_b, "color_b", 1},   {Param::shoot, "shoot", 1},  // an emitter emits
    {Param::length, "length", 0},     {Param::tex_trans, "tex_trans", 0},
    {Param::life, "life", -1},   // ms; no limit
    {Param::layer, "layer", 0},  // the attachment's layer until set
});

static_assert(rows_in_place(param_table, &ParamInfo::param),
              "param_table holds each parameter once, in the order of the enum");

namespace detail {
template <class T, class F>
consteval std::array<T, param_count> each_param(F f) {
  std::array<T, param_count> out{};
  for (std::size_t i = 0; i < param_count; ++i) out[i] = f(param_table[i]);
  return out;
}
}  // namespace detail

// Every parameter, in the order of the enum.
inline constexpr std::array<Param, param_count> all_params =
    detail::each_param<Param>([](const ParamInfo& p) { return p.param; });

inline constexpr std::array<std::string_view, param_count> param_names =
    detail::each_param<std::string_view>([](const ParamInfo& p) { return p.name; });

// One value per parameter, indexed by the parameter.
struct ParamValues {
  std::array<double, param_count> values{};

  constexpr double& operator[](Param p) { return values[static_cast<std::size_t>(p)]; }
  constexpr double operator[](Param p) const { return values[static_cast<std::size_t>(p)]; }
  friend bool operator==(const ParamValues&, const ParamValues&) = default;
};

// The values of a new object.
inline constexpr ParamValues param_defaults{detail::each_param<double>([](const ParamInfo& p) { return p.initial; })};

inline constexpr std::string_view name_of(Param p) { return param_names[static_cast<std::size_t>(p)]; }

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
