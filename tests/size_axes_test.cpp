// Widths make x anchors, heights make y anchors. Half the shipped images are
// square, where a script that reads a width for a height (or the reverse)
// looks right; so every script runs three times: on the shipped catalogue,
// with every width doubled, and with every height doubled. With the widths
// doubled no object's y placement may change, and with the heights doubled
// no object's x placement.
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battlefx/scripts/registration.h"
#include "tests/support.h"

namespace bfx::test {
namespace {

constexpr const char* x_params[] = {"posx", "gravityx", "centerx", "scalex", "length"};
constexpr const char* y_params[] = {"posy", "gravityy", "centery", "scaley"};
constexpr ref::Time moments[] = {0, 300, 1000};  // ms

enum class Axis { none, x, y };

// The shipped catalogue with one size of every image, animation and figure
// doubled ("w" for x, "h" for y).
nlohmann::json stretched(Axis axis) {
  if (axis == Axis::none) return {};
  const char* size = axis == Axis::x ? "w" : "h";
  nlohmann::json all = ref::Catalogue::builtin().to_json();
  nlohmann::json out;
  for (const char* section : {"images", "animations"}) {
    for (auto& [key, entry] : all[section].items()) out[section][key][size] = 2 * entry[size].get<double>();
  }
  for (auto& [name, set] : all["figure_sets"].items()) {
    out["figure_sets"][name]["figure"][size] = 2 * set["figure"][size].get<double>();
    for (auto& [key, anim] : set["animations"].items()) {
      out["figure_sets"][name]["animations"][key][size] = 2 * anim[size].get<double>();
    }
  }
  return out;
}

// What a script shows: for each moment, each object's x and y placement.
struct Placements {
  std::vector<std::string> x, y;
};

Placements run(const std::string& key, Axis axis) {
  WorldOptions o;
  o.catalogue = stretched(axis);
  o.skills[9] = ref::SkillData{.launch_action = 0, .bear_action = 0, .attack_x = 0, .attack_y = 0, .script = ""};
  World w(o);
  const ScriptEntry* e = builtin_scripts().find(key);
  if (e->kind == ScriptKind::skill) w.launch(key, 240, 300, 600, 250, 0.8);
  if (e->kind == ScriptKind::effect) w.effect(key, 400, 300, 0.8);
  if (e->kind == ScriptKind::actor) w.actor(0, "obj_new_skill", {9, 200, 400, 0.8}, "attack_1");
  Placements out;
  for (ref::Time t : moments) {
    w.at(t);
    for (ObjId obj : w.host().objects()) {
      for (const char* p : x_params) out.x.push_back(fmt::format("{} {} at {}: {}", ref_of(obj), p, t, w.p(obj, p)));
      for (const char* p : y_params) out.y.push_back(fmt::format("{} {} at {}: {}", ref_of(obj), p, t, w.p(obj, p)));
    }
  }
  return out;
}

// The entries of `got` that differ from `want`, at most a few.
std::vector<std::string> moved(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < got.size() && i < want.size() && out.size() < 5; ++i) {
    if (got[i] != want[i]) out.push_back(fmt::format("{} (shipped: {})", got[i], want[i]));
  }
  if (got.size() != want.size()) out.push_back(fmt::format("{} placements, not {}", got.size(), want.size()));
  return out;
}

class SizeAxes : public testing::TestWithParam<std::string> {};

TEST_P(SizeAxes, WidthsPlaceAlongXAndHeightsAlongY) {
  const std::string& key = GetParam();
  const Placements shipped = run(key, Axis::none);
  EXPECT_EQ(moved(run(key, Axis::x).y, shipped.y), std::vector<std::string>{}) << "doubled widths moved these";
  EXPECT_EQ(moved(run(key, Axis::y).x, shipped.x), std::vector<std::string>{}) << "doubled heights moved these";
}

INSTANTIATE_TEST_SUITE_P(EveryScript, SizeAxes, testing::ValuesIn(builtin_scripts().keys()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '/') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace bfx::test
