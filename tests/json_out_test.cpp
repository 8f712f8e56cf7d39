// The writer of the trace and the state document writes the bytes that
// nlohmann's dump() gives for the same values: the traces and documents
// read as they did when they were dumped from a document tree.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "refhost/json_out.h"

namespace bfx {
namespace {

template <class V>
std::string written(const V& v) {
  std::string text;
  {
    ref::JsonOut out(text);
    out.value(v);
  }
  return text;
}

std::string dumped(double v) { return nlohmann::json(v).dump(); }

struct RealCase {
  const char* name;
  double value;
};
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class JsonOutReal : public testing::TestWithParam<RealCase> {};

TEST_P(JsonOutReal, IsWrittenAsDumped) { EXPECT_EQ(written(GetParam().value), dumped(GetParam().value)); }

INSTANTIATE_TEST_SUITE_P(
    Reals, JsonOutReal,
    testing::Values(RealCase{"zero", 0.0}, RealCase{"minus_zero", -0.0}, RealCase{"whole", 250.0},
                    RealCase{"minus_whole", -616.0}, RealCase{"a_third", 616.6666666666666},
                    RealCase{"tenth", 0.1}, RealCase{"ten_to_the_minus_4", 1e-4}, RealCase{"ten_to_the_minus_5", 1e-5},
                    RealCase{"just_below_ten_to_the_15", 999999999999999.0}, RealCase{"ten_to_the_15", 1e15},
                    RealCase{"ten_to_the_16", 1e16}, RealCase{"two_to_the_53_and_one", 9007199254740993.0},
                    RealCase{"largest", std::numeric_limits<double>::max()},
                    RealCase{"smallest_normal", std::numeric_limits<double>::min()},
                    RealCase{"smallest", std::numeric_limits<double>::denorm_min()},
                    // Grisu2 is not the shortest here; a shortest-digits writer gives 8.48162069870304e+18.
                    RealCase{"grisu_longer", -8.4816206987030405e+18}, RealCase{"nan", std::nan("")},
                    RealCase{"infinity", std::numeric_limits<double>::infinity()}),
    [](const testing::TestParamInfo<RealCase>& i) { return std::string(i.param.name); });

// Any bit pattern, and whole numbers (written without the number writer).
TEST(JsonOut, RealsOfEveryRangeAreWrittenAsDumped) {
  std::mt19937_64 bits(5);
  for (int i = 0; i < 200000; ++i) {
    const double v = std::bit_cast<double>(bits());
    ASSERT_EQ(written(v), dumped(v)) << std::hexfloat << v;
    const double whole = static_cast<double>(static_cast<std::int64_t>(bits() % 2000000000000000) - 1000000000000000);
    ASSERT_EQ(written(whole), dumped(whole)) << whole;
    const double small = static_cast<double>(static_cast<std::int64_t>(bits() % 2000001) - 1000000) / 64;
    ASSERT_EQ(written(small), dumped(small)) << small;
  }
}

// A writer given a memo copies the reals it has written before: values
// written again, values that take the same entry as another (256 entries
// for 4,000 values) and values too long to be kept (24 bytes) read as dumped.
TEST(JsonOut, RealsWrittenAgainFromAMemoAreWrittenAsDumped) {
  std::mt19937_64 bits(11);
  std::vector<double> pool = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                              -1.7976931348623157e+307, std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::min(), 1e-5, 0.1, -8.4816206987030405e+18, 1e15,
                              0.35741057000197224};
  while (pool.size() < 4000) {
    const double v = std::bit_cast<double>(bits());
    if (std::isfinite(v)) pool.push_back(pool.size() % 2 == 0 ? v : static_cast<double>(bits() % 100000) / 1000);
  }
  ref::RealMemo memo;
  for (int i = 0; i < 200000; ++i) {
    const double v = pool[i < 4000 ? static_cast<std::size_t>(i) : bits() % pool.size()];
    std::string text;
    {
      ref::JsonOut out(text);
      out.remember(&memo).value(v);
    }
    ASSERT_EQ(text, dumped(v)) << std::hexfloat << v << " at " << i;
  }
}

TEST(JsonOut, WholeNumbersAreWrittenAsDumped) {
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{42}, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_EQ(written(v), nlohmann::json(v).dump());
  }
  EXPECT_EQ(written(std::numeric_limits<std::uint64_t>::max()),
            nlohmann::json(std::numeric_limits<std::uint64_t>::max()).dump());
}

struct TextCase {
  const char* name;
  std::string text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class JsonOutText : public testing::TestWithParam<TextCase> {};

TEST_P(JsonOutText, IsWrittenAsDumped) { EXPECT_EQ(written(GetParam().text), nlohmann::json(GetParam().text).dump()); }

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonOutText,
    testing::Values(TextCase{"empty", ""}, TextCase{"plain", "skill/skill_020"}, TextCase{"quote", "a \"b\""},
                    TextCase{"backslash", "a\\b"}, TextCase{"named_controls", "\b\f\n\r\t"},
                    TextCase{"other_controls", std::string("\x01\x1f\x00z", 4)}, TextCase{"delete", "\x7f"},
                    TextCase{"two_bytes", "caf\xc3\xa9"}, TextCase{"three_bytes", "\xe6\x8c\xaf\xe5\x8a\xa8"},
                    TextCase{"four_bytes", "\xf0\x9f\x92\xa5!"},
                    // Long texts are scanned 8 bytes at a time.
                    TextCase{"long_with_quote", "skill/skill_020 \"obj_launch\" 12345678"},
                    TextCase{"long_with_control", "0123456789abcdef\x1f"},
                    TextCase{"long_with_backslash", "0123456789abcdefgh\\"},
                    TextCase{"long_with_two_bytes", "0123456789abcdefgh caf\xc3\xa9"}),
    [](const testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

// dump() throws on bytes that are not UTF-8; the writer replaces each.
TEST(JsonOut, BytesThatAreNotUtf8AreReplaced) {
  EXPECT_EQ(written(std::string("a\xff" "b")), "\"a\xEF\xBF\xBD" "b\"");
  EXPECT_EQ(written(std::string("\xc3")), "\"\xEF\xBF\xBD\"") << "cut short";
  EXPECT_EQ(written(std::string("\xed\xa0\x80")), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"") << "a surrogate";
}

TEST(JsonOut, ItemsAreSeparatedAsDumped) {
  std::string text;
  {
    ref::JsonOut out(text);
    out.begin_object().field("t", 5).key("a").begin_array().value(1.5).begin_array().end_array().null().end_array();
    out.key("o").begin_object().end_object().field("s", "x").field("b", true).key("n").named("obj", 12);
    out.end_object();
  }
  EXPECT_EQ(text, R"({"t":5,"a":[1.5,[],null],"o":{},"s":"x","b":true,"n":"obj12"})");
}

// A long document reaches its stream in pieces, and whole.
TEST(JsonOut, AStreamGetsTheWholeDocument) {
  std::ostringstream stream;
  std::string expected = "[";
  {
    ref::JsonOut out(stream);
    out.begin_array();
    for (int i = 0; i < 20000; ++i) {
      out.begin_array().value(i).end_array();
      expected += (i == 0 ? "[" : ",[") + std::to_string(i) + "]";
    }
    out.end_array();
  }
  EXPECT_EQ(stream.str(), expected + "]");
}

}  // namespace
}  // namespace bfx
