// The demo battle on the built-in scripts: each wind-up's "skill" starts its
// skill, whose "hit" makes the other fighter react and whose "effect"s start
// the halo and burst scripts; one caster-anchored and one stage-anchored beam
// among them.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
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

// The gathered-ball, single-wave and emblem skills through a launch action 1
// wind-up ("skill" at 500), and alone: each hits the target on time, every
// awaited "end" comes, and only skill_084's "halo_zi" post is reported.
TEST(ProjectileRoad, SkillsPlayAloneAndThroughTheWindUp) {
  struct Row {
    const char* key;
    int hit;  // on the wind-up's clock
  };
  const Row rows[] = {{"skill/skill_002", 2500}, {"skill/skill_086", 2500}, {"skill/skill_048", 2500},
                      {"skill/skill_057", 2300}, {"skill/skill_062", 1100}, {"skill/skill_084", 1100},
                      {"skill/skill_067", 1100}, {"skill/skill_055", 800},  {"skill/skill_017", 1300},
                      {"skill/skill_060", 900}};
  for (const Row& row : rows) {
    const std::string key = row.key;
    const std::string report = key == "skill/skill_084" ? "\"halo_zi\", which is no effect script" : "no diagnostics";
    for (bool wind_up : {true, false}) {
      std::vector<std::string> args{"run", key};
      if (wind_up) args.insert(args.end(), {"--wind-up", "--launch-action", "1", "--bear-action", "1"});
      std::ostringstream out;
      std::ostringstream err;
      ASSERT_EQ(run_cli(args, out, err, builtin_scripts()), 0) << key << ": " << err.str();
      const std::string text = out.str();
      const std::string what = key + (wind_up ? " through the wind-up" : " alone");
      const int hit = wind_up ? row.hit : row.hit - 500;
      EXPECT_NE(text.find(fmt::format("{:>7}  hit      {}#", hit, key)), std::string::npos) << what << "\n" << text;
      EXPECT_NE(text.find(fmt::format("{:>7}  call     target obj_hurt(", hit)), std::string::npos) << what;
      EXPECT_NE(text.find("every awaited \"end\" came"), std::string::npos) << what;
      EXPECT_NE(text.find(report), std::string::npos) << what << "\n" << text;
    }
  }
}

}  // namespace
}  // namespace bfx::app

namespace bfx::app {
namespace {

// The hero-figure skills play through `battlefx run`, alone and through the
// caster's wind-up, on either side, with every resource in the catalogue.
TEST(CliRun, HeroFigureSkillsAloneAndThroughAWindUp) {
  const char* keys[] = {"018", "030", "064", "033", "036", "052", "021", "100",
                        "008", "034", "042", "044", "058", "073", "075", "076"};
  for (const char* n : keys) {
    const std::string key = std::string("skill/skill_") + n;
    for (const char* side : {"1", "-1"}) {
      for (bool wind_up : {false, true}) {
        std::vector<std::string> args = {"run", key, "--caster-side", side, "--target-side", side[0] == '-' ? "1" : "-1"};
        if (wind_up) {
          args.insert(args.end(), {"--wind-up", "--launch-action", "1", "--bear-action", "1", "--attack", "50,-100"});
        } else {
          args.insert(args.end(), {"--args", "240,320,600,260,0.8"});
        }
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(run_cli(args, out, err, builtin_scripts()), 0) << key << ": " << err.str();
        const std::string what = key + " side " + side + (wind_up ? " through the wind-up" : " alone");
        EXPECT_NE(out.str().find("every awaited \"end\" came"), std::string::npos) << what << "\n" << out.str();
        EXPECT_NE(out.str().find("no diagnostics"), std::string::npos) << what << "\n" << out.str();
        if (wind_up) {
          EXPECT_NE(out.str().find("start    " + key + "#"), std::string::npos) << what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bfx::app
