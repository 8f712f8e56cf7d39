// Which awaited action an "end" closes when a fighter has two open at once:
// the one of the callback call that posted it, whichever opened first and
// whichever ends first.
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support.h"

namespace bfx::test {
namespace {

// Skill data of the fighters' skills: the wind-up and the reaction each
// picks, and when its "end" comes.
constexpr int long_windup = 1;  // launch action 0: "end" at 2100
constexpr int short_hurt = 2;   // bear action 5: "end" at 200
constexpr int long_hurt = 3;    // bear action 1: "end" at 1500

WorldOptions with_skills() {
  WorldOptions o;
  // A script that names no skill: the wind-up starts nothing (a diagnostic),
  // so only fighter 0's own actions run.
  const auto data = [](int launch, int bear) {
    return ref::SkillData{.launch_action = launch, .bear_action = bear, .attack_x = 0, .attack_y = 0,
                          .script = "skill/none"};
  };
  o.skills[long_windup] = data(0, 0);
  o.skills[short_hurt] = data(0, 5);
  o.skills[long_hurt] = data(0, 1);
  return o;
}

// One actor callback on fighter 0 at a moment.
struct Call {
  ref::Time at;
  const char* callback;
  int skillid;
};

struct Case {
  const char* name;
  std::vector<Call> calls;          // in time order
  ref::Time both_open_at;           // a moment both actions are open
  std::vector<std::string> actions;  // "callback@called-end", in call order
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case cases[] = {
    // The hurt ends first although it opened last.
    {"hurt_during_its_wind_up",
     {{0, "obj_skill", long_windup}, {100, "obj_hurt", short_hurt}},
     200,
     {"obj_skill@0-2100", "obj_hurt@100-300"}},
    // The hurt ends first and opened first.
    {"wind_up_during_its_hurt",
     {{0, "obj_hurt", short_hurt}, {100, "obj_skill", long_windup}},
     150,
     {"obj_hurt@0-200", "obj_skill@100-2200"}},
    // One callback twice: each call's "end" closes that call.
    {"hurt_during_its_hurt",
     {{0, "obj_hurt", long_hurt}, {100, "obj_hurt", short_hurt}},
     200,
     {"obj_hurt@0-1500", "obj_hurt@100-300"}},
    {"hurt_during_its_hurt_ending_in_call_order",
     {{0, "obj_hurt", short_hurt}, {100, "obj_hurt", long_hurt}},
     150,
     {"obj_hurt@0-200", "obj_hurt@100-1600"}},
};

class ActionEnd : public testing::TestWithParam<Case> {};

TEST_P(ActionEnd, EachEndClosesTheActionOfTheCallThatPostedIt) {
  const Case& c = GetParam();
  World w(with_skills());
  for (const Call& call : c.calls) {
    w.at(call.at);
    w.actor(0, call.callback, {static_cast<double>(call.skillid), 200, 400, 1});
  }
  w.at(c.both_open_at);
  EXPECT_EQ(w.host().open_actions(), 2);
  w.at(5000);
  EXPECT_EQ(w.host().open_actions(), 0);
  std::vector<std::string> actions;
  for (const ref::ActionRecord& a : w.host().actions()) {
    if (a.inst == w.host().fighter_instance(0)) actions.push_back(fmt::format("{}@{}-{}", a.callback, a.called_at, a.end_at));
  }
  EXPECT_EQ(actions, c.actions);
}

INSTANTIATE_TEST_SUITE_P(Fighter, ActionEnd, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bfx::test
