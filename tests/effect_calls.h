// Reads the host calls one script instance made back from the reference
// host's trace, as lines "fn arg arg ...": objects by the labels a test
// gives, tracks as T1, T2 ... in order of first use, numbers as written.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battlefx/refhost/ref_host.h"
#include "tests/support.h"

namespace bfx::test {

using Labels = std::vector<std::pair<ObjId, std::string>>;

inline std::vector<std::string> host_calls(const ref::RefHost& host, InstanceId inst, const Labels& labels,
                                           const std::set<std::string>& only = {}) {
  std::map<std::string, std::string> names;
  for (const auto& [obj, label] : labels) names[fmt::format("obj{}", obj.index)] = label;
  int tracks = 0;
  auto render = [&](const nlohmann::json& v, auto& self) -> std::string {
    if (v.is_number()) return fmt::format("{}", v.get<double>());
    if (v.is_null()) return "none";
    if (v.is_array()) {
      std::string out;
      for (const auto& item : v) out += (out.empty() ? "" : ",") + self(item, self);
      return out;
    }
    if (!v.is_string()) return v.dump();
    const std::string s = v.get<std::string>();
    if (s.rfind("obj", 0) == 0) return names.count(s) != 0 ? names[s] : "?" + s;
    if (s.rfind("track", 0) == 0) {
      if (names.count(s) == 0) names[s] = fmt::format("T{}", ++tracks);
      return names[s];
    }
    return s;
  };
  std::vector<std::string> out;
  for (const nlohmann::json& line : calls_of(host, inst)) {
    const std::string fn = line["fn"].get<std::string>();
    if (!only.empty() && only.count(fn) == 0) continue;
    std::string call = fn;
    for (const auto& arg : line["args"]) {
      const std::string text = render(arg, render);
      if (!text.empty()) call += " " + text;
    }
    out.push_back(call);
  }
  return out;
}

// The host queries that tell the order of a launch: the skill root, the
// manager root and the caster's sides, with the given further ones (sizes,
// the screen).
inline std::set<std::string> launch_queries(std::initializer_list<std::string> more) {
  std::set<std::string> out = {"api_my_skill_root", "api_mgr_root", "api_scene_hero_launch_get_bool_side",
                               "api_scene_hero_launch_get_side"};
  out.insert(more.begin(), more.end());
  return out;
}

}  // namespace bfx::test
