// Scenes and hosts the benchmarks share: a catalogue of one small image, the
// animated scene of 300 images with 8 looping tracks each, and a duel of two
// fighters on the built-in scripts.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"

namespace bfx::bench {

inline nlohmann::json dot_catalogue() { return nlohmann::json::parse(R"({"images": {"dot": {"w": 32, "h": 32}}})"); }

inline ref::HostConfig untraced() {
  ref::HostConfig config;
  config.trace = false;
  return config;
}

// 300 images on the stage root, each with 8 looping tracks on 8 different
// parameters, 4 keys each, periods from 400 to 1100 ms.
inline constexpr int animated_objects = 300;
inline constexpr std::array<std::string_view, 8> animated_params{"posx", "posy",  "scalex",  "scaley",
                                                                 "roll", "alpha", "color_r", "color_g"};

inline void animated_launch(UserData ud, double, double, double, double, double) {
  const ObjId stage = api_mgr_root(ud);
  for (int i = 0; i < animated_objects; ++i) {
    const ObjId obj = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, obj, "dot", -1);
    api_obj_addto_obj(ud, -1, obj, stage, i % 5);
    for (std::size_t p = 0; p < animated_params.size(); ++p) {
      const double period = 400 + 100 * static_cast<double>(p);
      const TrackId t = api_auto_create(ud, "param");
      api_auto_set_loop(ud, t, 1);
      api_auto_param_begin(ud, t, animated_params[p]);
      api_auto_param_add(ud, t, 0, 1, 0.0);
      api_auto_param_add(ud, t, period / 3, 1, 1.0);
      api_auto_param_add(ud, t, 2 * period / 3, 0, 0.5);
      api_auto_param_add(ud, t, period, 1, 0.0);
      api_auto_param_end(ud, t);
      api_obj_bind_auto(ud, i % 7, obj, t);
    }
  }
}

// A fresh host on the built-in scripts and catalogue with two fighters: the
// caster at (200, 400) facing +x, the target at (600, 400) facing -x. With
// `keep` off, records handed on are not kept (as the program's runs).
inline std::unique_ptr<ref::RefHost> duel(bool trace, bool keep = true) {
  ref::HostConfig config;
  config.trace = trace;
  config.keep_trace = keep;
  auto host = std::make_unique<ref::RefHost>(builtin_scripts(), ref::Catalogue::builtin(), config);
  ref::FighterSetup caster;
  caster.x = 200;
  caster.y = 400;
  caster.side = 1;
  ref::FighterSetup target = caster;
  target.x = 600;
  target.side = -1;
  target.figure_set = "hero_b";
  host->add_fighter(caster);
  host->add_fighter(target);
  return host;
}

}  // namespace bfx::bench
