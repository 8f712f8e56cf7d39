// The demo battle `battlefx demo` plays: a scenario document built into the
// program.
#pragma once

#include <nlohmann/json.hpp>

namespace bfx::app {

nlohmann::ordered_json demo_scenario();

}  // namespace bfx::app
