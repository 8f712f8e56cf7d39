// "life": an object is present from its attachment up to, not including,
// attachment + life, and its end takes the object's subtree with it; a life
// of 0 is never present, and a negative one is no limit.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/host_probe.h"

namespace bfx {
namespace {

constexpr ref::Time attach_at = 100;  // ms

struct LifeCase {
  const char* name;
  double life;             // ms
  ref::Time set_at;        // -1: set while the object is made, before its attachment
  ref::Time removed_at;    // -1: stays
};

void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

const LifeCase cases[] = {
    {"no_limit", -1, -1, -1},
    {"any_negative_is_no_limit", -0.5, -1, -1},
    {"zero_is_gone_at_its_attachment", 0, -1, attach_at},
    {"one_ms", 1, -1, attach_at + 1},
    {"a_fraction_lasts_to_the_next_whole_ms", 0.25, -1, attach_at + 1},
    {"zero_set_later_removes_at_once", 0, 300, 300},
    {"run_out_when_set_removes_at_once", 150, 300, 300},
};

class Life : public testing::TestWithParam<LifeCase> {};

TEST_P(Life, PresentFromTheAttachmentUntilTheLifeEnds) {
  const LifeCase& c = GetParam();
  test::Probe probe;
  ObjId obj, child;
  probe.launch("skill/p", [&](UserData ud) {
    obj = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, obj, "box", -1);
    child = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, child, "bar", -1);
    api_obj_addto_obj(ud, -1, child, obj, 0);
    if (c.set_at < 0) api_scene_obj_set_param(ud, obj, "life", c.life);
    api_obj_addto_obj(ud, static_cast<int>(attach_at), obj, api_my_skill_root(ud), 0);
  });
  probe.at(attach_at - 1);
  EXPECT_FALSE(probe.host().present(obj)) << "not attached yet";
  if (c.set_at >= 0) {
    probe.at(c.set_at);
    probe.launch("skill/q", [&](UserData ud) { api_scene_obj_set_param(ud, obj, "life", c.life); });
  }
  const ref::Time last = c.removed_at < 0 ? 10000 : c.removed_at;
  if (last > attach_at) {
    probe.at(last - 1);
    EXPECT_TRUE(probe.host().present(obj)) << "at " << last - 1;
  }
  probe.at(last);
  EXPECT_EQ(probe.host().present(obj), c.removed_at < 0) << "at " << last;
  EXPECT_EQ(probe.host().present(child), c.removed_at < 0) << "the child at " << last;
  EXPECT_EQ(probe.host().info(obj).attached_at, attach_at);
  EXPECT_EQ(probe.host().info(obj).removed_at, c.removed_at);
  EXPECT_EQ(probe.host().info(child).removed_at, c.removed_at);
  EXPECT_TRUE(probe.host().diagnostics().empty());
}

INSTANTIATE_TEST_SUITE_P(HostObjects, Life, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bfx
