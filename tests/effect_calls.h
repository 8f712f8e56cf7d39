// The host calls one script instance made, read from the reference host's
// records (traced_calls), as lines "fn arg arg ...": objects by the labels a
// test gives, tracks as T1, T2 ... in order of first use, numbers as written.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battlefx/refhost/ref_host.h"
#include "tests/support.h"

namespace bfx::test {

using Labels = std::vector<std::pair<ObjId, std::string>>;

inline std::vector<std::string> host_calls(const ref::RefHost& host, InstanceId inst, const Labels& labels,
                                           const std::set<std::string>& only = {}) {
  std::map<std::uint32_t, std::string> objects;
  for (const auto& [obj, label] : labels) objects[obj.index] = label;
  std::map<std::uint32_t, std::string> tracks;  // T1, T2 ... in order of first use
  auto render = [&](const TracedArg& v, auto& self) -> std::string {
    switch (v.kind) {
      case ref::Arg::Kind::whole:
      case ref::Arg::Kind::real: return fmt::format("{}", v.number);
      case ref::Arg::Kind::none: return "none";
      case ref::Arg::Kind::text: return v.text;
      case ref::Arg::Kind::obj: return objects.contains(v.index) ? objects[v.index] : fmt::format("?obj{}", v.index);
      case ref::Arg::Kind::track:
        if (!tracks.contains(v.index)) tracks[v.index] = fmt::format("T{}", tracks.size() + 1);
        return tracks[v.index];
      case ref::Arg::Kind::list: {
        std::string out;
        for (const TracedArg& item : v.items) out += (out.empty() ? "" : ",") + self(item, self);
        return out;
      }
    }
    return {};
  };
  std::vector<std::string> out;
  for (const TracedCall& c : traced_calls(host, inst)) {
    if (!only.empty() && only.count(c.fn) == 0) continue;
    std::string call = c.fn;
    for (const TracedArg& arg : c.args) {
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
