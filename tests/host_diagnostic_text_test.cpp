// A diagnostic quotes what a script gave as every error quotes its input: at
// most 60 bytes of it, then "...", control characters escaped, the host's own
// words around it kept; however the input is made, the text stays short.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

const std::string megabyte(1 << 20, 'x');
const std::string sixty(60, 'x');

struct Case {
  const char* name;
  std::function<void(UserData)> call;  // one refused call
  std::string text;                    // the diagnostic's text, as recorded
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void image_init(UserData ud, const std::string& image) {
  api_scene_image_init(ud, api_scene_obj_create(ud, "image"), image, -1);
}

const Case cases[] = {
    {"a_short_name_stays_as_it_is", [](UserData ud) { image_init(ud, "nope"); },
     "unknown image \"nope\"; nothing loaded"},
    {"sixty_bytes_stay_whole", [](UserData ud) { image_init(ud, sixty); },
     "unknown image \"" + sixty + "\"; nothing loaded"},
    {"a_megabyte_image_name", [](UserData ud) { image_init(ud, megabyte); },
     "unknown image \"" + sixty + "...\"; nothing loaded"},
    {"a_megabyte_parameter_name", [](UserData ud) { api_scene_obj_set_param(ud, api_mgr_root(ud), megabyte, 1); },
     "unknown parameter \"" + sixty + "...\"; ignored"},
    {"a_megabyte_object_kind", [](UserData ud) { api_scene_obj_create(ud, megabyte); },
     "unknown object kind \"" + sixty + "...\""},
    {"a_name_across_lines", [](UserData ud) { image_init(ud, "a\nb\tc"); },
     "unknown image \"a\\nb\\tc\"; nothing loaded"},
    {"a_cut_inside_a_character_cuts_before_it",
     [](UserData ud) { image_init(ud, std::string(59, 'x') + "\xc3\xa9" + "tail"); },
     "unknown image \"" + std::string(59, 'x') + "...\"; nothing loaded"},
};

class DiagnosticText : public testing::TestWithParam<Case> {};

TEST_P(DiagnosticText, QuotesTheInputCut) {
  const Case& c = GetParam();
  Probe probe;
  probe.launch("skill/p", [&](UserData ud) { c.call(ud); });
  ASSERT_EQ(probe.host().diagnostics().size(), 1u);
  EXPECT_EQ(probe.host().diagnostics()[0].text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Host, DiagnosticText, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Input holding quotes of its own cannot make the text long: past 1,000
// bytes it is cut.
TEST(DiagnosticTextBound, InputFullOfQuotesIsCutAtAThousandBytes) {
  Probe probe;
  const std::string quotes(1 << 20, '"');
  const std::string mixed = "a\"" + megabyte + "\"b";
  probe.launch("skill/p", [&](UserData ud) {
    image_init(ud, quotes);
    image_init(ud, mixed);
  });
  ASSERT_EQ(probe.host().diagnostics().size(), 2u);
  for (const ref::Diagnostic& d : probe.host().diagnostics()) {
    EXPECT_EQ(d.text.size(), 1003u);
    EXPECT_TRUE(d.text.starts_with("unknown image \"")) << d.text.substr(0, 80);
    EXPECT_TRUE(d.text.ends_with("...")) << d.text.substr(d.text.size() - 80);
  }
}

}  // namespace
}  // namespace bfx
