// The demo battle on the built-in scripts: each wind-up's "skill" starts its
// skill, whose "hit" makes the other fighter react and whose "effect"s start
// the halo and burst scripts; one caster-anchored and one stage-anchored beam
// among them.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"
#include "battlefx/scripts/registration.h"

namespace bfx::app {
namespace {

TEST(DemoRoad, BeamsPlayFromWindUpToHurtReactionAndEffects) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(run_cli({"demo"}, out, err, builtin_scripts()), 0) << err.str();
  const std::string text = out.str();
  // Lines of the timeline, in the order they must come.
  const std::vector<std::string> road = {
      // skill_001 through launch action 1: "skill" 500 ms after the wind-up.
      "   4900  step 8   red obj_skill(1, 200, 400, 1)",
      "   5400  start    skill/skill_001#",
      "   6000  hit      skill/skill_001#",
      "   6000  call     blue obj_hurt(1, ",
      "   6100  start    halo2hit#",
      "   6200  start    effect/eff_bo_01#",
      // skill_022 from blue, facing -x: launched at once, hit at 800.
      "   7500  start    skill/skill_022#",
      "   8250  zhendong skill/skill_022#",
      "   8300  hit      skill/skill_022#",
      "   8300  call     red obj_hurt(22, 200, 250, 1)",
      "   8300  start    effect/eff_bo_03#",
  };
  std::size_t at = 0;
  for (const std::string& line : road) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: \"" << line << "\"\n" << text;
    at = found + line.size();
  }
  EXPECT_NE(text.find("every awaited \"end\" came"), std::string::npos);
  EXPECT_NE(text.find("no diagnostics"), std::string::npos);
}

// Every scenario under examples/ runs to its end on the built-in scripts
// with nothing to report; the demo is the one `battlefx demo` plays.
TEST(ExampleScenarios, RunCleanAndTheDemoIsBuiltIn) {
  const std::filesystem::path folder = std::filesystem::path(BFX_SOURCE_DIR) / "examples" / "scenarios";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"clash.json", "demo.json", "skill_001_wind_up.json", "stage_beam.json"}));
  for (const std::string& name : names) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_cli({"run", "--scenario", (folder / name).string()}, out, err, builtin_scripts()), 0)
        << name << ": " << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("every awaited \"end\" came; nothing is left to run\n\nno diagnostics\n"), std::string::npos)
        << name << "\n" << text;
    if (name == "demo.json") {
      std::ostringstream demo;
      ASSERT_EQ(run_cli({"demo"}, demo, err, builtin_scripts()), 0) << err.str();
      EXPECT_EQ(text, demo.str());
    }
  }
}

}  // namespace
}  // namespace bfx::app
