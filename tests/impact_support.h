// Readers shared by the tests of the impact skills (flurries, bursts and
// scatters, scripted flights, the combo): one placed object checked against
// its row, the bounds of the script's own random draws, and the sides the
// script asked for, in order.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/beam_support.h"

namespace bfx::test {

// The caster facing D at x 200 (D = +1) or 600 (D = -1), the target at the
// other place facing it; skill 1 has bear action 1, so each "hit" plays the
// target's hurt reaction; `random` scripts the draws.
inline World impact_world(int D, std::vector<double> random = {}) {
  WorldOptions o = facing(D, D > 0 ? 200 : 600, D > 0 ? 600 : 200);
  o.skills[1] = {.launch_action = 0, .bear_action = 1, .attack_x = 0, .attack_y = 0, .script = ""};
  o.random = std::move(random);
  return World(o);
}

// Where an object was attached and how it stands once attached.
struct Placed {
  std::string key;
  double x = 0, y = 0;    // "posx", "posy"
  double sx = 1, sy = 1;  // "scalex", "scaley"
  ref::Time at = 0;       // attached at
  int layer = 3;
  bool on_stage = false;  // parent: the stage root, else the skill root
  double mirror = 0;      // "mirror"
  double abs = 1;         // "abs"
};

inline void expect_placed(World& w, InstanceId inst, ObjId obj, const Placed& e, const std::string& what) {
  const ref::ObjectInfo info = w.host().info(obj);
  ASSERT_FALSE(info.content.empty()) << what;
  EXPECT_EQ(info.content.front(), e.key) << what;
  EXPECT_EQ(info.attached_at, e.at) << what << " attached";
  EXPECT_EQ(info.parent, e.on_stage ? w.host().stage_root() : w.host().instance(inst).root) << what << " parent";
  constexpr double eps = 1e-9;
  EXPECT_NEAR(w.p(obj, "posx"), e.x, eps) << what << " posx";
  EXPECT_NEAR(w.p(obj, "posy"), e.y, eps) << what << " posy";
  EXPECT_NEAR(w.p(obj, "scalex"), e.sx, eps) << what << " scalex";
  EXPECT_NEAR(w.p(obj, "scaley"), e.sy, eps) << what << " scaley";
  EXPECT_EQ(w.p(obj, "layer"), e.layer) << what << " layer";
  EXPECT_EQ(w.p(obj, "mirror"), e.mirror) << what << " mirror";
  EXPECT_EQ(w.p(obj, "abs"), e.abs) << what << " abs";
}

// The objects an instance created, in creation order, checked against their
// rows once every attachment has fallen due (at `settled`).
inline void expect_all_placed(World& w, InstanceId inst, const std::vector<Placed>& rows, ref::Time settled,
                              const std::string& what) {
  w.at(settled);
  const std::vector<ObjId> made = w.created_by(inst);
  ASSERT_EQ(made.size(), rows.size()) << what << ": objects made";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    expect_placed(w, inst, made[i], rows[i], fmt::format("{}: object {} ({})", what, i, rows[i].key));
  }
}

// The calls of an instance's obj_launch named `fns`, in call order, each
// with its arguments, e.g. "script_random(1.5,1.8)".
inline std::vector<std::string> calls_named(World& w, InstanceId inst, const std::vector<std::string>& fns) {
  std::vector<std::string> out;
  for (const nlohmann::json& j : calls_of(w.host(), inst, "obj_launch")) {
    const std::string fn = j["fn"].get<std::string>();
    if (std::find(fns.begin(), fns.end(), fn) == fns.end()) continue;
    std::vector<std::string> args;
    for (const auto& a : j["args"]) args.push_back(a.is_number() ? fmt::format("{}", a.get<double>()) : a.dump());
    out.push_back(fmt::format("{}({})", fn, fmt::join(args, ",")));
  }
  return out;
}

// The host queries for sides and roots an obj_launch made, in order.
inline std::vector<std::string> queries(World& w, InstanceId inst) {
  return calls_named(w, inst,
                     {"api_my_skill_root", "api_mgr_root", "api_my_skill_positive_hero_root",
                      "api_scene_hero_launch_get_side", "api_scene_hero_launch_get_bool_side"});
}

}  // namespace bfx::test
