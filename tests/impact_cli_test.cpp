// battlefx run plays each flurry, burst, scatter, flight and the combo on the
// built-in scripts, alone and through a fighter's wind-up, on either side,
// with every resource in the catalogue.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "battlefx/scripts/registration.h"

namespace bfx::app {
namespace {

// Each key goes through four in-process run_cli calls, two sides times two argument lists, and the
// captured report must show a hit under that key, the awaited end and no diagnostics.
const char* const keys[] = {"skill/skill_026", "skill/skill_039", "skill/skill_040", "skill/skill_047",
                            "skill/skill_061", "skill/skill_078", "skill/skill_031", "skill/skill_038",
                            "skill/skill_050", "skill/skill_054", "skill/skill_077", "skill/skill_003",
                            "skill/skill_035", "skill/skill_069", "skill/skill_041"};

TEST(ImpactSkillsRun, AloneAndThroughAWindUpOnEitherSide) {
  for (const std::string key : keys) {
    for (const char* side : {"1", "-1"}) {
      // Only the first character of side picks the numbers: "-1" starts with a minus, so it takes
      // the second set, whose first and third values mirror the first set's about 400 (800 - 240 =
      // 560, 800 - 600 = 200).
      const std::vector<std::vector<std::string>> runs = {
          {"run", key, "--args", side[0] == '1' ? "240,320,600,260,0.8" : "560,320,200,260,0.5", "--caster-side", side},
          {"run", key, "--wind-up", "--launch-action", "3", "--bear-action", "1", "--attack", "50,-100",
           "--caster-side", side},
      };
      for (const auto& args : runs) {
        std::ostringstream out;
        std::ostringstream err;
        // Relies on the third argument telling the two lists apart, so keep "--wind-up" directly
        // after the key.
        const std::string what = key + " side " + side + (args[2] == "--wind-up" ? " wind-up" : " alone");
        // A nonzero result ends the whole test, leaving later keys unrun.
        ASSERT_EQ(run_cli(args, out, err, builtin_scripts()), 0) << what << ": " << err.str();
        const std::string text = out.str();
        // The spacing must match the report exactly; the "#" stops a longer key from matching.
        EXPECT_NE(text.find("  hit      " + key + "#"), std::string::npos) << what << "\n" << text;
        EXPECT_NE(text.find("every awaited \"end\" came"), std::string::npos) << what << "\n" << text;
        EXPECT_NE(text.find("no diagnostics"), std::string::npos) << what << "\n" << text;
      }
    }
  }
}

}  // namespace
}  // namespace bfx::app
