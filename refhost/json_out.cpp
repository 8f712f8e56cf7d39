// The rules are listed in json_out.h.
#include "refhost/json_out.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace bfx::ref {

namespace {

// Whether a byte of a text is written as it is, when it is below 0x80.
constexpr bool plain_ascii(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\' && c < 0x80; }

// Whether any of 8 bytes may not be plain_ascii: a control, '"', '\\' or a
// byte from 0x80 (it may say so of a plain byte after one that is not).
bool any_special(const char* s) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highs = 0x8080808080808080;
  std::uint64_t w;
  std::memcpy(&w, s, 8);
  const auto zero_byte = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
  return ((w | zero_byte(w ^ (ones * '"')) | zero_byte(w ^ (ones * '\\')) | ((w - ones * 0x20) & ~w)) & highs) != 0;
}

// The length of the UTF-8 sequence that starts `v`, 0 when none does
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF
// or cut short).
std::size_t utf8_length(std::string_view v) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(v[i]); };
  const auto cont = [&](std::size_t i) { return i < v.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned c = b(0);
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

char* RealMemo::write(char* p, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  Entry& e = table_[(bits * 0x9E3779B97F4A7C15u) >> 56];
  if (e.bits == bits) {
    std::memcpy(p, e.text, sizeof e.text);
    return p + e.size;
  }
  char* end = nlohmann::detail::to_chars(p, p + 32, v);
  const auto n = static_cast<std::size_t>(end - p);
  if (n <= sizeof e.text) {
    e.bits = bits;
    e.size = static_cast<std::uint8_t>(n);
    std::memcpy(e.text, p, n);
  }
  return end;
}
static_assert(sizeof(RealMemo) == 256 * 32);

char* JsonOut::real(char* p, double v) const {
  return memo_ != nullptr ? memo_->write(p, v) : nlohmann::detail::to_chars(p, p + 32, v);
}

JsonOut& JsonOut::value(std::string_view v) {
  std::size_t i = 0;
  while (i + 8 <= v.size() && !any_special(v.data() + i)) i += 8;
  while (i < v.size() && plain_ascii(static_cast<unsigned char>(v[i]))) ++i;
  if (i == v.size()) {  // nearly every text: written as it is
    char* p = item(v.size() + 2);
    *p++ = '"';
    p = copy(p, v);
    *p++ = '"';
    next_ = p;
    return *this;
  }
  // At most 6 bytes for each byte given (\u00xx), 3 for U+FFFD.
  char* p = item(v.size() * 6 + 2);
  *p++ = '"';
  p = copy(p, v.substr(0, i));
  while (i < v.size()) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (plain_ascii(c)) {
      *p++ = v[i++];
      continue;
    }
    if (c >= 0x80) {
      if (const std::size_t n = utf8_length(v.substr(i)); n > 0) {
        p = copy(p, v.substr(i, n));
        i += n;
        continue;
      }
    }
    ++i;
    const auto two = [&](char e) {
      *p++ = '\\';
      *p++ = e;
    };
    switch (c) {
      case '"': two('"'); break;
      case '\\': two('\\'); break;
      case '\b': two('b'); break;
      case '\f': two('f'); break;
      case '\n': two('n'); break;
      case '\r': two('r'); break;
      case '\t': two('t'); break;
      default:
        if (c < 0x20) {
          constexpr char hex[] = "0123456789abcdef";
          p = copy(p, "\\u00");
          *p++ = hex[c >> 4];
          *p++ = hex[c & 0xF];
        } else {
          p = copy(p, "\xEF\xBF\xBD");  // not UTF-8
        }
    }
  }
  *p++ = '"';
  next_ = p;
  return *this;
}

void JsonOut::grow(std::size_t n) {
  const auto len = static_cast<std::size_t>(next_ - text_.data());
  text_.resize(std::max(text_.size() * 2, len + n + 256));
  next_ = text_.data() + len;
  limit_ = text_.data() + text_.size();
}

void JsonOut::flush() {
  const auto len = static_cast<std::size_t>(next_ - text_.data());
  if (out_ == nullptr || len == 0) return;
  out_->write(text_.data(), static_cast<std::streamsize>(len));
  next_ = text_.data();
}

void JsonOut::finish() {
  if (out_ != nullptr) {
    // A stream's buffer keeps its size as room for the next writer.
    flush();
  } else {
    text_.resize(static_cast<std::size_t>(next_ - text_.data()));
    next_ = limit_ = text_.data() + text_.size();
  }
}

}  // namespace bfx::ref
