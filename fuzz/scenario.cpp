// Fuzz target: bytes read as a scenario document with the game's scripts,
// and, when the reader takes it, the battle it describes played to its end.
// A refused document must be refused with a ScenarioError, never a crash or
// another exception, and with a message of readable length; a battle must keep the host's invariants
// (fuzz/invariants.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"
#include "fuzz/invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bfx;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ref::Scenario scenario;
  try {
    scenario = ref::parse_scenario(text, "fuzz", builtin_scripts());
  } catch (const ref::ScenarioError& e) {
    // An error quotes its input cut short (ref::excerpt): at most a path
    // through every level of nesting, each key cut, and the reason.
    constexpr std::size_t longest_error = 20000;
    if (std::strlen(e.what()) > longest_error || std::strchr(e.what(), '\n') != nullptr) {
      std::fprintf(stderr, "an error of %zu bytes, or of more than one line\n", std::strlen(e.what()));
      std::abort();
    }
    return 0;
  }
  // Keep a run short whatever the document asks for; the host-call target
  // covers the trace.
  scenario.plan.limit = std::min<ref::Time>(scenario.plan.limit, 30000);
  scenario.config.trace = false;
  auto battle = ref::make_battle(scenario, builtin_scripts());
  fuzz::Invariants inv(battle->host());
  inv.check();
  for (ref::Time t = 1000; t <= scenario.plan.limit; t += 1000) {
    battle->advance_to(t);
    inv.check();
  }
  battle->finish();
  inv.check(true);
  return 0;
}
