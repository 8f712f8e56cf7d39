// The table of host calls against what it names: host.h's declarations, in
// order and in number, and each row's api_ function, which must reach the
// host call of its own row.
#include <cstddef>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/refhost/host_calls.h"
#include "host_probe.h"

namespace bfx::ref {
namespace {

// The Host functions as host.h declares them, in order.
std::vector<std::string> declared_host_functions() {
  std::ifstream in(std::string(BFX_SOURCE_DIR) + "/include/battlefx/host/host.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  const std::regex declaration(R"(virtual\s+[\w:<>]+\s+(\w+)\s*\()");
  std::vector<std::string> out;
  for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

TEST(HostCalls, TheTableNamesHostsFunctionsInTheOrderHostHDeclaresThem) {
  std::vector<std::string> listed;
  for (const CallInfo& c : call_table) {
    std::string_view name = c.name;
    if (name.starts_with("api_")) name.remove_prefix(4);
    listed.emplace_back(name);
  }
  const std::vector<std::string> declared = declared_host_functions();
  ASSERT_FALSE(declared.empty());
  EXPECT_EQ(listed, declared);
}

struct RowCase {
  std::size_t row;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << call_table[c.row].name; }

class EachHostCall : public ::testing::TestWithParam<RowCase> {};

TEST_P(EachHostCall, ItsApiFunctionRecordsItsOwnRowOnce) {
  const CallInfo& row = call_table[GetParam().row];
  test::Probe p;
  const InstanceId inst = p.launch("skill/probe", [&](UserData ud) { row.call_empty(ud); });
  std::vector<std::string_view> made;
  for (const Record& r : p.host().records()) {
    const auto* call = std::get_if<rec::HostCall>(&r.body);
    if (call != nullptr && call->inst == inst) made.push_back(name_of(call->fn));
  }
  EXPECT_EQ(made, std::vector<std::string_view>{row.name});
}

std::vector<RowCase> all_rows() {
  std::vector<RowCase> out;
  for (std::size_t i = 0; i < call_table.size(); ++i) out.push_back({i});
  return out;
}

INSTANTIATE_TEST_SUITE_P(HostCalls, EachHostCall, ::testing::ValuesIn(all_rows()),
                         [](const auto& info) { return std::string(call_table[info.param.row].name); });

}  // namespace
}  // namespace bfx::ref
