/*
 * Reads option text into numbers with std::from_chars and wraps the same readers as CLI11
 * validators. A reader returns nullopt for text it refuses; a check calls its reader, drops the
 * value and returns an empty string to accept or the error text to refuse. side_check compares the
 * text itself instead.
 */
#include "app/values.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "battlefx/refhost/document.h"

namespace bfx::app {

namespace {

template <class Int>
std::optional<Int> read_whole(std::string_view text) {
  Int v{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // Both tests are needed: "1.5" parses as 1 without an error but stops at the point, short of
  // end, while empty text or a value too large for Int sets ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::int64_t> whole_value(std::string_view text, std::int64_t low, std::int64_t high) {
  const auto v = read_whole<std::int64_t>(text);
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

// For an unsigned type from_chars takes no minus sign, so "-1" is refused, not wrapped round.
std::optional<std::uint64_t> word_value(std::string_view text) { return read_whole<std::uint64_t>(text); }

std::optional<double> number_value(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  // from_chars itself accepts "inf" and "nan", so isfinite has to turn them away.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

CLI::Validator whole_check(std::int64_t low, std::int64_t high, std::string_view unit) {
  const std::string expected = fmt::format("must be a whole number{} from {} to {}", unit, low, high);
  // Captured by copy, as the validator runs after this call has returned.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        if (whole_value(text, low, high)) return {};
        return fmt::format("{}, not {}", expected, ref::quote(text));
      },
      "", "WHOLE");
}

CLI::Validator word_check() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (word_value(text)) return {};
        return fmt::format("must be a whole number from 0 to {}, not {}", std::numeric_limits<std::uint64_t>::max(),
                           ref::quote(text));
      },
      "", "WHOLE");
}

CLI::Validator number_check(std::string_view expected) {
  return CLI::Validator(
      [expected = std::string(expected)](std::string& text) -> std::string {
        if (number_value(text)) return {};
        return fmt::format("{}, not {}", expected, ref::quote(text));
      },
      "", "NUMBER");
}

CLI::Validator side_check() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // An exact match of the text: "1.0" and "01" are refused.
        if (text == "1" || text == "-1") return {};
        return fmt::format("must be 1 (facing +x) or -1 (facing -x), not {}", ref::quote(text));
      },
      "", "SIDE");
}

CLI::Validator screen_check() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto v = number_value(text);
        if (v && *v > 0) return {};
        return fmt::format("give the screen as WxH, both above 0, e.g. 800x480; {} is no size", ref::quote(text));
      },
      "", "SIZE");
}

}  // namespace bfx::app
