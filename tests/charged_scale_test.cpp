// The charged beams do not scale with the skill: at skill scales 0.5 and 0.8
// their head, body and impact end reach the same sizes at the same moments,
// and their bursts at the target keep one scale.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace bfx {
namespace {

using test::World;

constexpr double eps = 1e-9;

enum Part { head, body, end };

// One parameter of one part at one moment.
struct Sample {
  ref::Time t;  // ms after the launch
  Part part;
  const char* param;
  double value;
};

struct Beam {
  const char* name;
  const char* key;
  const char* parts[3];  // the content of the head, the body and the impact end
  std::vector<Sample> samples;  // in time order
  const char* burst;  // the effect posted at the target
  double burst_scale;
  int bursts;  // how many of it are posted
};

void PrintTo(const Beam& b, std::ostream* os) { *os << b.name; }

const Beam beams[] = {
    {"skill_006",
     "skill/skill_006",
     {"chaojibo_1", "bo2", "bo1"},
     {{600, head, "scaley", 5.46},
      {600, head, "scalex", 1.96},
      {600, body, "scaley", 5.04},
      {600, end, "scaley", 2.52},
      {2000, head, "alpha", 0},
      {2000, head, "scalex", 0.28},
      {2300, body, "scaley", 0}},
     "effect/eff_bo_05",
     1.4,
     1},
    {"skill_010",
     "skill/skill_010",
     {"fenrak_1", "fenrak_3", "fenrak_4"},
     {{550, head, "scaley", 3.9},
      {550, head, "scalex", 1.4},
      {550, body, "scaley", 1.8},
      {550, end, "scalex", 1.8},
      {1450, body, "scaley", 0},
      {1550, head, "alpha", 0},
      {1550, head, "scalex", 0.1},
      {1550, end, "scalex", 0}},
     "effect/eff_bo_01",
     1,
     2},
};

class ChargedBeams : public testing::TestWithParam<Beam> {};

TEST_P(ChargedBeams, LookTheSameAtAnySkillScale) {
  const Beam& b = GetParam();
  for (double scale : {0.5, 0.8}) {
    World w;
    const InstanceId inst = w.launch(b.key, 260, 240, 600, 250, scale);
    const ObjId parts[3] = {w.one(inst, b.parts[head]), w.one(inst, b.parts[body]), w.one(inst, b.parts[end])};
    for (const Sample& s : b.samples) {
      w.at(s.t);
      EXPECT_NEAR(w.p(parts[s.part], s.param), s.value, eps)
          << b.parts[s.part] << " " << s.param << " at " << s.t << ", scale " << scale;
    }
    int bursts = 0;
    for (const auto& m : w.posted_by(inst)) {
      if (m.name == "effect" && m.values[3].text() == b.burst) {
        EXPECT_EQ(m.values[2].number(), b.burst_scale) << b.burst << ", scale " << scale;
        ++bursts;
      }
    }
    EXPECT_EQ(bursts, b.bursts) << b.burst << ", scale " << scale;
  }
}

INSTANTIATE_TEST_SUITE_P(Charged, ChargedBeams, testing::ValuesIn(beams),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bfx
