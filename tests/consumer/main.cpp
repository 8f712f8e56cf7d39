// Runs skill/skill_001 on the reference host, as a tool built on the
// installed package would, and checks that its "hit" came at 600 ms; built
// against an install, also that the installed version header gives the
// package's version.
#include <cstdio>
#include <string_view>

#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"
#include "battlefx/version.h"

int main() {
#ifdef BFX_PACKAGE_VERSION
  if (bfx::version.text != std::string_view(BFX_PACKAGE_VERSION)) {
    std::printf("version.h says %s, the package %s\n", BFX_VERSION_STRING, BFX_PACKAGE_VERSION);
    return 1;
  }
#endif
  bfx::Registry scripts;
  bfx::register_builtin_scripts(scripts);
  const auto doc = nlohmann::ordered_json::parse(
      R"({"call": {"key": "skill/skill_001", "args": [240, 320, 600, 260, 0.8]}})");
  auto battle = bfx::ref::make_battle(bfx::ref::parse_scenario(doc, scripts), scripts);
  battle->finish();
  int hits = 0;
  for (const bfx::ref::MessageRecord& m : battle->host().messages()) {
    if (m.name != "hit") continue;
    ++hits;
    std::printf("\"hit\" from %s delivered at %lld ms\n", m.sender_key.c_str(),
                static_cast<long long>(m.delivered_at));
    if (m.delivered_at != 600) return 1;
  }
  if (hits != 1 || !battle->host().diagnostics().empty()) {
    std::printf("%d hits, %zu diagnostics\n", hits, battle->host().diagnostics().size());
    return 1;
  }
  return 0;
}
