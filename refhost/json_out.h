// The JSON the reference host writes (traces and state documents), written
// straight out as it is made: no document tree, compact, in the bytes
// nlohmann's dump() gives for the same values, so that the trace and the
// state document read as they always have. The rules, in order:
//  1. structure: objects and arrays with no space; a comma before every
//     item but the first; a key is a text followed by ':';
//  2. a whole number: its decimal digits, '-' first when negative;
//  3. a real (double): not finite (NaN, infinity) is null; otherwise the
//     digits nlohmann's number writer makes (Grisu2: digits that read back
//     to the same double, the shortest in nearly every case, so no other
//     shortest-digits writer gives the same bytes): plain from 10^-4 up to
//     below 10^15, with ".0" when whole ("250.0", "0.0001"), and with an
//     exponent of at least two digits otherwise ("1e-05", "1e+15"). A whole
//     number below 10^15 is its integer's digits and ".0", which is what
//     Grisu2 gives for it, made without it ("-0.0" for minus zero);
//  4. a text: '"' and '\' escaped, \b \f \n \r \t for those controls, other
//     controls below 0x20 as \u00xx (lowercase hex); other bytes as they
//     are, when they form valid UTF-8; a byte that does not is written as
//     U+FFFD, the replacement character (dump() would throw there);
//  5. true, false and null as themselves.
// Written to a stream, the text is handed on whenever it outgrows a few
// kilobytes at the end of an item: memory stays that of one item.
// A writer may be given a RealMemo: a real it has written before is then
// copied from it instead of made again (the same bytes, as rule 3 made
// them).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace bfx::ref {

// The reals written before, by their bits: the bytes rule 3's number writer
// made for each, copied when the value comes again. A trace writes the same
// few hundred reals over and over (its tracks' keys, its objects' values).
// 256 entries of 32 bytes; a value takes the entry its bits hash to.
class RealMemo {
 public:
  // Writes v (finite, and not a whole number below 10^15) at p, which has
  // room for 32 bytes; returns the end.
  char* write(char* p, double v);

 private:
  struct Entry {
    std::uint64_t bits = 0;  // 0 (plus zero, which is whole) marks an empty entry
    char text[23];           // the bytes, when 23 or fewer (a real takes 24 at most)
    std::uint8_t size = 0;
  };
  static constexpr std::size_t entries = 256;
  Entry table_[entries]{};
};

class JsonOut {
 public:
  // Appends to `text`, which holds the whole once the writer is finished
  // (or destroyed).
  explicit JsonOut(std::string& text) : text_(text), next_(text.data() + text.size()), limit_(next_) {}
  // Writes to `out`, through a buffer of its own; the rest when finished.
  explicit JsonOut(std::ostream& out) : text_(own_), next_(own_.data()), limit_(next_), out_(&out) {}
  // The same through `buffer`, whose room is kept for the next writer.
  JsonOut(std::ostream& out, std::string& buffer)
      : text_(buffer), next_(buffer.data()), limit_(next_ + buffer.size()), out_(&out) {}
  ~JsonOut() { finish(); }
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  // Reals written again are copied from `memo` (null: none), which outlives
  // the writer.
  JsonOut& remember(RealMemo* memo) {
    memo_ = memo;
    return *this;
  }

  // Rule 1.
  JsonOut& begin_object() { return open('{'); }
  JsonOut& end_object() { return close('}'); }
  JsonOut& begin_array() { return open('['); }
  JsonOut& end_array() { return close(']'); }
  // A key: one of the writer's own names, plain ASCII, written as it is.
  JsonOut& key(std::string_view name) {
    char* p = room(name.size() + 4);
    if (!first_) *p++ = ',';
    *p++ = '"';
    p = copy(p, name);
    *p++ = '"';
    *p++ = ':';
    next_ = p;
    first_ = true;  // the value takes no comma
    return *this;
  }

  // Rule 2.
  JsonOut& value(std::int64_t v) {
    next_ = digits(item(24), v);
    return *this;
  }
  JsonOut& value(std::uint64_t v) {
    next_ = digits(item(24), v);
    return *this;
  }
  JsonOut& value(int v) { return value(static_cast<std::int64_t>(v)); }
  JsonOut& value(unsigned v) { return value(static_cast<std::uint64_t>(v)); }
  // Rule 3.
  JsonOut& value(double v) {
    if (!std::isfinite(v)) return null();
    char* p = item(32);
    next_ = whole(v) ? whole_digits(p, v) : real(p, v);
    return *this;
  }
  // Rule 4.
  JsonOut& value(std::string_view v);
  JsonOut& value(const char* v) { return value(std::string_view(v)); }
  JsonOut& value(const std::string& v) { return value(std::string_view(v)); }
  // Rule 5.
  JsonOut& value(bool v) { return word(v ? std::string_view("true") : std::string_view("false")); }
  JsonOut& null() { return word("null"); }
  // Text of the caller's own, written as it is: a run of punctuation and
  // keys known when the program is built (`,"inst":`), which ends where a
  // value follows. The next item takes no comma.
  JsonOut& raw(std::string_view text) {
    next_ = copy(room(text.size()), text);
    first_ = true;
    return *this;
  }
  // A newline after a document: a stream of documents, one a line.
  JsonOut& newline() {
    *room(1) = '\n';
    ++next_;
    first_ = true;
    return *this;
  }
  // A text made of a prefix and a number: "obj12", "track3".
  JsonOut& named(std::string_view prefix, std::uint32_t index) {
    char* p = item(prefix.size() + 14);
    *p++ = '"';
    p = digits(copy(p, prefix), index);
    *p++ = '"';
    next_ = p;
    return *this;
  }

  // A key and its value.
  template <class V>
  JsonOut& field(std::string_view name, const V& v) {
    key(name);
    return value(v);
  }
  // An array of values.
  template <class V>
  JsonOut& array(std::span<const V> values) {
    begin_array();
    for (const V& v : values) value(v);
    return end_array();
  }

  // The text is complete: a string gets its final size, a stream the rest.
  void finish();

 private:
  // Room for n more bytes at next_, where the writing goes on; next_ is then
  // moved past what was written. The string is kept larger than the text
  // while writing.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(limit_ - next_) < n) [[unlikely]]
      grow(n);
    return next_;
  }
  void grow(std::size_t n);
  template <class I>
  static char* digits(char* p, I v) {
    return std::to_chars(p, p + 24, v).ptr;
  }
  // Rule 3's whole numbers, finite v: below 10^15 (so that the cast is exact).
  static bool whole(double v) { return std::fabs(v) < 1e15 && static_cast<double>(static_cast<std::int64_t>(v)) == v; }
  static char* whole_digits(char* p, double v) {
    if (std::signbit(v)) *p++ = '-';
    p = digits(p, static_cast<std::int64_t>(std::fabs(v)));
    *p++ = '.';
    *p++ = '0';
    return p;
  }
  // Rule 3's other reals, through the memo when there is one.
  char* real(char* p, double v) const;
  // Short runs (most keys, names, numbers and a line's runs) without a call
  // to memcpy: two copies of a fixed size that overlap.
  [[gnu::always_inline]] static char* copy(char* p, std::string_view v) {
    const std::size_t n = v.size();
    const char* s = v.data();
    if (n > 16 && n <= 128) {
      if (n <= 32) {
        std::memcpy(p, s, 16);
        std::memcpy(p + n - 16, s + n - 16, 16);
      } else if (n <= 64) {
        std::memcpy(p, s, 32);
        std::memcpy(p + n - 32, s + n - 32, 32);
      } else {
        std::memcpy(p, s, 64);
        std::memcpy(p + n - 64, s + n - 64, 64);
      }
    } else if (n >= 8 && n <= 16) {
      std::memcpy(p, s, 8);
      std::memcpy(p + n - 8, s + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(p, s, 4);
      std::memcpy(p + n - 4, s + n - 4, 4);
    } else if (n < 4) {
      for (std::size_t i = 0; i < n; ++i) p[i] = s[i];
    } else {
      std::memcpy(p, s, n);
    }
    return p + n;
  }
  // The comma before each item but the first of its object or array (or
  // the value of a key). An item that closes leaves its parent with an item,
  // so one flag serves every depth.
  char* item(std::size_t n) {
    char* p = room(n + 1);
    if (!first_) *p++ = ',';
    first_ = false;
    return p;
  }
  JsonOut& word(std::string_view w) {
    next_ = copy(item(w.size()), w);
    return *this;
  }
  JsonOut& open(char c) {
    char* p = item(1);
    *p++ = c;
    next_ = p;
    first_ = true;
    return *this;
  }
  JsonOut& close(char c) {
    *room(1) = c;
    ++next_;
    first_ = false;
    if (out_ != nullptr && static_cast<std::size_t>(next_ - text_.data()) >= flush_at) flush();
    return *this;
  }
  void flush();

  static constexpr std::size_t flush_at = 16 * 1024;  // bytes held before a stream gets them
  std::string own_;
  std::string& text_;
  char* next_;   // where the text goes on, in text_
  char* limit_;  // the end of text_'s room
  std::ostream* out_ = nullptr;
  RealMemo* memo_ = nullptr;
  bool first_ = true;
};

}  // namespace bfx::ref
