// docs/engine.md's example output, held against the reference host: the
// fighters of examples/engine_host/ (200, 400 facing +x and 600, 400 facing
// -x), the caster winding up skill 1 (launch action 1, bear action 1, attack
// point (80, -150)). Every line the guide shows must be a message the
// reference host delivers, in the guide's order, so that the guide cannot
// drift from the scripts. And every host function has its row in the
// guide's table.
#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/refhost/host_calls.h"
#include "tests/support.h"

namespace bfx::test {
namespace {

struct Line {
  ref::Time t;
  std::string name;
  std::string sender;  // the sender's script key
  friend bool operator==(const Line&, const Line&) = default;
};

void PrintTo(const Line& l, std::ostream* os) { *os << l.t << " " << l.name << " from " << l.sender; }

std::string guide_text() {
  std::ifstream in(std::string(BFX_SOURCE_DIR) + "/docs/engine.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the example block under "## A minimal engine" in
// docs/engine.md ("  1100  hit      from skill/skill_001"), in order.
std::vector<Line> guide_lines() {
  const std::string doc = guide_text();
  const std::size_t section = doc.find("## A minimal engine");
  const std::size_t open = doc.find("```\n", section);
  const std::size_t close = doc.find("```", open + 4);
  if (section == std::string::npos || open == std::string::npos || close == std::string::npos) return {};
  std::istringstream block(doc.substr(open + 4, close - open - 4));
  static const std::regex pattern(R"(^\s*(\d+)\s+(\S+)\s+from\s+(\S+)\s*$)");
  std::vector<Line> out;
  for (std::string line; std::getline(block, line);) {
    std::smatch m;
    if (std::regex_match(line, m, pattern)) out.push_back({std::stoll(m[1]), m[2], m[3]});
  }
  return out;
}

// The messages the reference host delivers for the guide's example, in the
// order it delivers them.
std::vector<Line> reference_run(World& w) {
  w.actor(0, "obj_skill", {1, 200, 400, 1});
  w.host().run_until_quiet(10000);
  std::vector<const ref::MessageRecord*> delivered;
  for (const ref::MessageRecord& m : w.host().messages()) {
    if (m.delivered_at >= 0) delivered.push_back(&m);
  }
  std::sort(delivered.begin(), delivered.end(), [](auto* a, auto* b) { return a->order < b->order; });
  std::vector<Line> out;
  for (const ref::MessageRecord* m : delivered) out.push_back({m->delivered_at, m->name.str(), m->sender_key.str()});
  return out;
}

WorldOptions guide_world() {
  WorldOptions o;  // the fighters as the example host places them
  o.skills[1] = ref::SkillData{.launch_action = 1, .bear_action = 1, .attack_x = 80, .attack_y = -150, .script = ""};
  return o;
}

// The times the guide's example is there to show: the wind-up's "begin" at
// 0 and "skill" at 500, skill 1's "hit" 600 ms after its launch, and the
// target's reaction (bear action 1) ending 1500 ms after the hit.
const Line shown[] = {
    {0, "begin", "hero/hero_default"},
    {500, "skill", "hero/hero_default"},
    {1100, "hit", "skill/skill_001"},
    {2600, "end", "hero/hero_default"},
};

class GuideShows : public ::testing::TestWithParam<Line> {};

TEST_P(GuideShows, TheLineAndTheReferenceHostDeliversIt) {
  const std::vector<Line> guide = guide_lines();
  EXPECT_NE(std::find(guide.begin(), guide.end(), GetParam()), guide.end()) << "docs/engine.md lacks the line";
  World w(guide_world());
  const std::vector<Line> run = reference_run(w);
  EXPECT_NE(std::find(run.begin(), run.end(), GetParam()), run.end()) << "the reference host delivers no such message";
}

INSTANTIATE_TEST_SUITE_P(EngineGuide, GuideShows, ::testing::ValuesIn(shown),
                         [](const ::testing::TestParamInfo<Line>& info) {
                           return info.param.name + "_at_" + std::to_string(info.param.t);
                         });

TEST(EngineGuide, EveryExampleLineIsDeliveredInItsOrder) {
  const std::vector<Line> guide = guide_lines();
  ASSERT_GE(guide.size(), std::size(shown)) << "no example block found in docs/engine.md";
  World w(guide_world());
  const std::vector<Line> run = reference_run(w);
  // The guide elides lines ("..."), so its lines are a subsequence of the run.
  auto at = run.begin();
  for (const Line& line : guide) {
    at = std::find(at, run.end(), line);
    ASSERT_NE(at, run.end()) << "not delivered, or out of order: " << ::testing::PrintToString(line);
    ++at;
  }
  // "1 hit, 0 actions still open"
  EXPECT_EQ(std::count_if(run.begin(), run.end(), [](const Line& l) { return l.name == "hit"; }), 1);
  EXPECT_EQ(w.host().open_actions(), 0);
}

// A row starts with the function's name as Host spells it (no "api_"),
// alone or before its arguments: "| `obj_addto_obj (delay, ...)` |".
TEST(EngineGuide, EveryHostFunctionHasARow) {
  const std::string doc = guide_text();
  for (const ref::CallInfo& call : ref::call_table) {
    std::string_view name = call.name;
    if (name.starts_with("api_")) name.remove_prefix(4);
    const std::string row = "| `" + std::string(name);
    const bool found = doc.find(row + "`") != std::string::npos || doc.find(row + " (") != std::string::npos;
    EXPECT_TRUE(found) << "docs/engine.md has no row for " << name;
  }
}

}  // namespace
}  // namespace bfx::test
