// The program plays each hero-figure skill alone and through a fighter's
// wind-up (obj_skill, and obj_new_skill with an attack animation of the
// caster's figure set), on both sides, with every resource it names in the
// catalogue and every awaited "end" arriving.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"
#include "battlefx/scripts/registration.h"
#include "tests/support.h"

namespace bfx::app {
namespace {

// Keys of the built-in scripts that both tests below go through. A skill added here is played
// alone, through obj_skill and through obj_new_skill, on both sides.
const char* const keys[] = {"skill/skill_011", "skill/skill_024", "skill/skill_029",     "skill/skill_056",
                            "skill/skill_059", "skill/skill_071", "skill/skill_072",     "skill/skill_079",
                            "skill/skill_083", "skill/skill_085", "skill/skill_088",     "skill/skill_089",
                            "skill/skill_090", "skill/skill_sardovin"};

TEST(HeroFigureRoad, EachSkillPlaysAloneAndThroughAWindUp) {
  // The key is copied into a std::string because the labels and the searched text are put together
  // with +.
  for (const std::string key : keys) {
    for (const std::string side : {"1", "-1"}) {
      // The first run hands the launch numbers over directly; the second leaves them to the
      // wind-up. With 14 keys and two sides this makes 56 runs of the program.
      const std::vector<std::vector<std::string>> runs = {
          {"run", key, "--args", "240,320,600,260,0.8", "--caster-side", side},
          {"run", key, "--wind-up", "--launch-action", "3", "--bear-action", "1", "--attack", "50,-100",
           "--caster-side", side},
      };
      for (const auto& args : runs) {
        // Fresh streams for each run, so that text found below cannot come from an earlier one.
        std::ostringstream out;
        std::ostringstream err;
        // args[2] is "--args" or "--wind-up", which is enough to name the run in a failure.
        const std::string what = key + " side " + side + " " + args[2];
        // A run that fails stops the whole test here, with its error text, since the searches
        // below need a complete report.
        ASSERT_EQ(run_cli(args, out, err, builtin_scripts()), 0) << what << "\n" << err.str();
        const std::string text = out.str();
        // A clean exit does not prove that the skill was played: a wind-up could end without
        // launching it. The start line with the skill's key does.
        EXPECT_NE(text.find("start    " + key + "#"), std::string::npos) << what;
        EXPECT_NE(text.find("every awaited \"end\" came"), std::string::npos) << what << "\n" << text;
        EXPECT_NE(text.find("no diagnostics"), std::string::npos) << what << "\n" << text;
      }
    }
  }
}

TEST(HeroFigureRoad, EachSkillPlaysThroughANewSkillWindUp) {
  for (const std::string key : keys) {
    for (int side : {1, -1}) {
      test::WorldOptions o;
      o.caster_side = side;
      o.target_side = -side;
      // Index 1 matches the leading 1 in the action's arguments below; the two must change
      // together, or the wind-up would not lead to this script.
      o.skills[1] = {.launch_action = 2, .bear_action = 2, .attack_x = 50, .attack_y = -100, .script = key};
      test::World w(o);
      w.actor(0, "obj_new_skill", {1, 0, 0, 0.8}, "attack_1");
      // Running is bounded by 20000, so the quiet check below is what tells a world that has
      // settled from one that was still busy.
      w.host().run_until_quiet(20000);
      const auto& records = w.host().instances();
      // The records are searched, not compared as a list, because the skill's instance need not be
      // the one record there.
      EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.key == key; })) << key;
      EXPECT_EQ(w.host().open_actions(), 0) << key;
      EXPECT_TRUE(w.host().quiet()) << key;
      // One failure per diagnostic, with its call and text, says more than a count would.
      for (const auto& d : w.host().diagnostics()) ADD_FAILURE() << key << " " << d.call << ": " << d.text;
    }
  }
}

}  // namespace
}  // namespace bfx::app
