// The scripts and the blocks see the host only through the host interface:
// no file under scripts/ or blocks/ includes a header of the reference host
// ("battlefx/refhost/..." or, from the source root, "refhost/..."). Within
// the reference host, its parts lie below the core: only the core's own
// files (refhost/ref_host*.cpp) include its header, refhost/core.h.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bfx::test {
namespace {

// Whether one source line includes a header of the reference host.
bool includes_refhost(const std::string& line) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"](battlefx/)?refhost/)");
  return std::regex_search(line, include);
}

struct Line {
  const char* name;
  const char* text;
  bool refhost;
};

void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }

const Line lines[] = {
    {"public_refhost_header", R"(#include "battlefx/refhost/ref_host.h")", true},
    {"angle_brackets", "#include <battlefx/refhost/trace.h>", true},
    {"source_root_path", R"(#include "refhost/internal.h")", true},
    {"spaced_directive", R"(  #  include "battlefx/refhost/clock.h")", true},
    {"host_interface", R"(#include "battlefx/host/api.h")", false},
    {"registration_seam", R"(#include "battlefx/scripts/registration.h")", false},
    {"a_block", R"(#include "blocks/beam.h")", false},
    {"a_comment_naming_it", R"(// the reference host ("battlefx/refhost/ref_host.h") replays this)", false},
};

class IncludesRefhost : public testing::TestWithParam<Line> {};

TEST_P(IncludesRefhost, TellsAnIncludeOfTheReferenceHost) {
  EXPECT_EQ(includes_refhost(GetParam().text), GetParam().refhost) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Lines, IncludesRefhost, testing::ValuesIn(lines),
                         [](const auto& info) { return std::string(info.param.name); });

// "file:line: text" for every include of the reference host under `folder`.
std::vector<std::string> refhost_includes(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      if (includes_refhost(text)) out.push_back(entry.path().string() + ":" + std::to_string(n) + ": " + text);
    }
  }
  return out;
}

class Layering : public testing::TestWithParam<const char*> {};

TEST_P(Layering, IncludesNoHeaderOfTheReferenceHost) {
  const std::filesystem::path folder = std::filesystem::path(BFX_SOURCE_DIR) / GetParam();
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_EQ(refhost_includes(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Folders, Layering, testing::Values("scripts", "blocks"),
                         [](const auto& info) { return std::string(info.param); });

// "file:line: text" for every include of the core's header by a file of
// refhost/ that is not one of the core's own.
std::vector<std::string> core_includes_by_parts() {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]refhost/core\.h[>"])");
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BFX_SOURCE_DIR) / "refhost")) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.starts_with("ref_host")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      if (std::regex_search(text, include)) out.push_back(name + ":" + std::to_string(n) + ": " + text);
    }
  }
  return out;
}

TEST(Layering, NoPartOfTheReferenceHostIncludesTheCore) {
  EXPECT_EQ(core_includes_by_parts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bfx::test
