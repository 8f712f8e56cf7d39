// The command line's values, read from their text by one set of rules, so
// that a bad one is named by its option with what was expected:
// 1. A whole number is decimal digits, '-' first for a negative one, read
//    whole: "1.5", "0x10", "+1" and "1e3" are not whole numbers.
// 2. A number is decimal (digits, a point, an exponent) and finite: "0x10",
//    "inf", "nan" and "1e400" are not numbers.
// 3. A whole number has a range, and its error gives both bounds
//    ("must be a whole number of ms from 0 to 1000000000000000, not \"-5\"").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace bfx::app {

// Rule 1 and 3: the value, or none.
std::optional<std::int64_t> whole_value(std::string_view text, std::int64_t low, std::int64_t high);
// Rule 1 for a 64-bit word from 0 up.
std::optional<std::uint64_t> word_value(std::string_view text);
// Rule 2.
std::optional<double> number_value(std::string_view text);

// Checks for CLI11, each returning the error after "--option: ".
// `unit`: " of ms", or "".
CLI::Validator whole_check(std::int64_t low, std::int64_t high, std::string_view unit);
CLI::Validator word_check();
// `expected`: what the option takes ("give the offset as X,Y, e.g. 80,-150").
CLI::Validator number_check(std::string_view expected);
// 1 or -1.
CLI::Validator side_check();
// A number above 0, one side of WxH.
CLI::Validator screen_check();

}  // namespace bfx::app
