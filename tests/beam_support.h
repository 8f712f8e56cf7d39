// Small readers shared by the beam tests.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support.h"

namespace bfx::test {

// One launch of a skill under test: the caster's signed side, the launch
// point, the scale and, where a test gives one, the point aimed at.
struct Launch {
  std::string name;
  int side = 1;
  double src_x = 0, src_y = 0;
  double scale = 1;
  double dst_x = 0, dst_y = 0;
};

inline void PrintTo(const Launch& c, std::ostream* os) { *os << c.name; }

// The world with the caster facing `side` at caster_x and the target at
// target_x.
inline WorldOptions facing(int side, double caster_x, double target_x) {
  WorldOptions o;
  o.caster_side = side;
  o.caster_x = caster_x;
  o.target_side = -side;
  o.target_x = target_x;
  return o;
}

// The first content key of each object an instance created, in creation order.
inline std::vector<std::string> contents(World& w, InstanceId inst) {
  std::vector<std::string> out;
  for (ObjId id : w.created_by(inst)) {
    const auto info = w.host().info(id);
    out.push_back(info.content.empty() ? info.kind : info.content.front());
  }
  return out;
}

// The one object that `inst` created with `content`.
inline ObjId made(World& w, InstanceId inst, std::string_view content) {
  const auto found = w.created_by(inst, content);
  EXPECT_EQ(found.size(), 1u) << "objects loaded with \"" << content << "\"";
  return found.empty() ? ObjId{} : found.front();
}

// The host calls of an instance's obj_launch in call order, read from the
// records (traced_calls) and written short:
// objects by their first content key ("root", "stage", "target" for the
// skill root, the stage root and the target's root), tracks by their
// parameter names. Key adds are left out; key values are checked elsewhere.
inline std::vector<std::string> launch_calls(World& w, InstanceId inst) {
  std::map<std::uint32_t, std::string> names;
  for (ObjId id : w.created_by(inst)) {
    const auto info = w.host().info(id);
    names[id.index] = info.content.empty() ? info.kind : info.content.front();
  }
  names[w.host().instance(inst).root.index] = "root";
  names[w.host().stage_root().index] = "stage";
  names[w.host().fighter_root(1).index] = "target";
  auto name = [&](const TracedArg& a) { return names.contains(a.index) ? names[a.index] : fmt::format("obj{}", a.index); };
  auto num = [](const TracedArg& a) { return fmt::format("{}", a.number); };
  auto whole = [](const TracedArg& a) { return static_cast<int>(a.number); };
  std::map<std::uint32_t, std::string> track_names;
  std::vector<std::string> out;
  for (const TracedCall& c : traced_calls(w.host(), inst, "obj_launch")) {
    std::string fn = c.fn;
    if (fn.starts_with("api_")) fn = fn.substr(4);  // without "api_"; the script's own draws keep their name
    const auto& a = c.args;
    if (fn == "scene_obj_create") {
      out.push_back("create " + a[0].text);
    } else if (fn == "scene_change_image_init") {
      out.push_back("load " + a[1].text + " " + num(a[2]) + " " + a[3].text + " " + num(a[4]));
    } else if (fn.starts_with("scene_") && fn.ends_with("_init")) {
      std::string text = "load";
      for (std::size_t i = 1; i < a.size(); ++i) text += " " + (a[i].is_text() ? a[i].text : num(a[i]));
      out.push_back(text);
    } else if (fn == "scene_obj_set_param") {
      out.push_back(name(a[0]) + "." + a[1].text + " = " + num(a[2]));
    } else if (fn == "scene_obj_get_width" || fn == "scene_obj_get_height") {
      out.push_back(name(a[0]) + (fn == "scene_obj_get_width" ? " width?" : " height?"));
    } else if (fn == "obj_addto_obj") {
      out.push_back(fmt::format("attach {} to {} at {} layer {}", name(a[1]), name(a[2]), whole(a[0]), whole(a[3])));
    } else if (fn == "auto_param_begin") {
      track_names[a[0].index] = fmt::format("{}", fmt::join(a[1].texts(), ","));
    } else if (fn == "obj_bind_auto") {
      out.push_back(fmt::format("bind {} to {} at {}", track_names[a[2].index], name(a[1]), whole(a[0])));
    } else if (fn == "post_msg") {
      out.push_back(fmt::format("post {} at {}", a[1].text, whole(a[0])));
    } else if (fn != "auto_create" && fn != "auto_param_add" && fn != "auto_param_end") {
      out.push_back(fn);
    }
  }
  return out;
}

inline void expect_box(const ref::Box& b, double left, double top, double right, double bottom,
                       const std::string& what) {
  constexpr double eps = 1e-6;
  EXPECT_NEAR(b.left, left, eps) << what << " left";
  EXPECT_NEAR(b.top, top, eps) << what << " top";
  EXPECT_NEAR(b.right, right, eps) << what << " right";
  EXPECT_NEAR(b.bottom, bottom, eps) << what << " bottom";
}

}  // namespace bfx::test
