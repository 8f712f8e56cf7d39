#include "battlefx/refhost/document.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

namespace bfx::ref {

namespace {

// What ends a word of JSON text.
constexpr const char* separators = "{}[],: \t\r\n\"";

// What a syntax error of nlohmann's parser means, in this program's words.
// Its message reads "... syntax error while parsing CONTEXT - PROBLEM[; last
// read: 'TOKEN'][; expected EXPECTED]".
// `read`: the parser's last read text; `word`: the whole word of the text
// where the parser stopped (a literal such as fb_001, read to its end).
std::string syntax_error(std::string_view message, std::string_view read, std::string_view word) {
  // The last read text can hold more than the token at fault: the last
  // character when it is one of JSON's own, otherwise its last word.
  std::string_view token = read;
  if (!read.empty() && std::string_view(separators).find(read.back()) != std::string_view::npos) {
    token = token.substr(token.size() - 1);
  } else if (const std::size_t cut = token.find_last_of(separators); cut != std::string_view::npos) {
    token = token.substr(cut + 1);
  }
  std::string_view rest = message.substr(std::min(message.size(), message.find(" - ") + 3));
  std::string_view problem = rest.substr(0, rest.find("; "));
  std::string_view expected;
  if (const std::size_t e = rest.find("; expected "); e != std::string_view::npos) expected = rest.substr(e + 11);
  // The parser's names of what it expected.
  constexpr std::pair<std::string_view, std::string_view> expectations[] = {
      {"'[', '{', or a literal", "a value"},
      {"string literal", "a key in double quotes"},
      {"end of input", "the end of the document"},
  };
  for (const auto& [theirs, ours] : expectations) {
    if (expected == theirs) expected = ours;
  }
  if (problem == "unexpected end of input") return "the document ends before it is complete";
  if (problem.starts_with("invalid string")) {
    return "a string is not closed, or holds a control character or a bad escape";
  }
  if (problem.starts_with("invalid number")) return fmt::format("{} is not a number", quote(read));
  if (problem.starts_with("invalid literal")) {
    return fmt::format("{} is no JSON value (text takes double quotes; the words are true, false and null)",
                       quote(word));
  }
  if (!expected.empty()) return fmt::format("expected {}, not {}", expected, quote(token));
  if (problem.starts_with("unexpected")) return fmt::format("{} is out of place", quote(token));
  return fmt::format("{} at {}", problem, quote(token));
}

// Builds the document from the parser's events. nlohmann's parser keeps its
// own nesting on a heap stack, so nothing here recurses either; members go
// straight onto the end of their object (its own insert would search every
// key), with a hash set per open object to find a key given twice.
class Builder final : public nlohmann::json_sax<Doc> {
 public:
  // The text is only viewed, so it must outlive the builder; where() reads it again to find the
  // line of an error.
  explicit Builder(std::string_view text) : text_(text) {}

  Doc root;
  std::optional<std::string> error;  // why the parse stopped

  bool null() override { return add(Doc(nullptr)); }
  bool boolean(bool v) override { return add(Doc(v)); }
  bool number_integer(number_integer_t v) override { return add(Doc(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add(Doc(v)); }
  bool number_float(number_float_t v, const string_t&) override { return add(Doc(v)); }
  bool string(string_t& v) override { return add(Doc(std::move(v))); }
  bool binary(binary_t& v) override { return add(Doc::binary(std::move(v))); }

  bool start_object(std::size_t) override { return open(Doc::object()); }
  bool start_array(std::size_t) override { return open(Doc::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    Frame& f = frames_.back();
    // The set decides, not the tree, so a repeat is found before its value is read. Returning
    // false stops the parser and leaves root half built.
    if (!f.keys.insert(k).second) {
      error = fmt::format("{}: the key is given twice in one object", path_to(k));
      return false;
    }
    // Held until the value arrives: place() names the new member with it, and path_to() reads it
    // while containers further in are open.
    f.key = k;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& ex) override {
    if (ex.id == 406) {  // a number beyond the range of a double
      error = fmt::format("not a JSON document: at {}: the number {} is beyond the range of a double", where(position),
                          last_token);
    } else {
      // A word that is no literal is placed at its first character.
      const std::string_view word = word_at(position);
      const bool literal = std::string_view(ex.what()).find("invalid literal") != std::string_view::npos;
      const std::size_t at = literal ? static_cast<std::size_t>(word.data() - text_.data()) + 1 : position;
      error = fmt::format("not a JSON document: at {}: {}", where(at), syntax_error(ex.what(), last_token, word));
    }
    return false;
  }

 private:
  struct Frame {
    // Points into the parent's own storage. It stays valid because a parent gets no new element
    // while a child container is open; the append that could move things comes after the child's
    // frame is popped.
    Doc* value;
    std::unordered_set<std::string> keys;  // an object's keys so far
    std::string key;                       // an object's current key
    std::size_t count = 0;                 // an array's items so far
  };

  // Places v in the open container (or as the root) and returns it.
  Doc* place(Doc v) {
    if (frames_.empty()) {
      root = std::move(v);
      return &root;
    }
    Frame& f = frames_.back();
    if (f.value->is_array()) {
      auto& arr = f.value->get_ref<Doc::array_t&>();
      arr.push_back(std::move(v));
      // One more than the index of the item just placed, hence the count - 1 in path_to().
      ++f.count;
      return &arr.back();
    }
    auto& obj = f.value->get_ref<Doc::object_t&>();
    // This append does not look for an equal key; keys stay unique because key() has already
    // turned a repeat away.
    obj.Doc::object_t::Container::emplace_back(f.key, std::move(v));
    return &obj.back().second;
  }

  bool add(Doc v) {
    place(std::move(v));
    return true;
  }

  bool open(Doc v) {
    // Counts the containers already open, so max_document_nesting of them may be open at once and
    // the next one is refused before it is placed.
    if (frames_.size() >= static_cast<std::size_t>(max_document_nesting)) {
      error = fmt::format("nested deeper than {} levels", max_document_nesting);
      return false;
    }
    Doc* at = place(std::move(v));
    frames_.push_back(Frame{at, {}, {}, 0});
    return true;
  }

  bool close() {
    frames_.pop_back();
    return true;
  }

  // The path of key `k` in the innermost open object.
  std::string path_to(std::string_view k) const {
    // The outer frames give the steps and the innermost gives only k. For {"a":[{"b":1,"b":2}]}
    // the root frame yields "a", the array with one item so far "a[0]", and the repeated key
    // "a[0].b".
    std::string p;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      p = f.value->is_array() ? item(p, f.count - 1) : field(p, f.key);
    }
    return field(p, k);
  }

  // The word of the text around the byte before `position`.
  std::string_view word_at(std::size_t position) const {
    std::size_t begin = std::min(position, text_.size());
    if (begin > 0) --begin;
    std::size_t end = begin;
    while (begin > 0 && std::string_view(separators).find(text_[begin - 1]) == std::string_view::npos) --begin;
    while (end < text_.size() && std::string_view(separators).find(text_[end]) == std::string_view::npos) ++end;
    return text_.substr(begin, end - begin);
  }

  // "line L, column C" of a byte offset in the text.
  std::string where(std::size_t position) const {
    const std::size_t end = std::min(position, text_.size());
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < end; ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 0;
      } else {
        ++column;
      }
    }
    return fmt::format("line {}, column {}", line, column);
  }

  std::string_view text_;
  std::vector<Frame> frames_;
};

}  // namespace

Doc parse_document(std::string_view text, std::string_view source) {
  Builder b(text);
  // sax_parse is strict by default: anything but white space after the document's value is an
  // error too.
  const bool ok = Doc::sax_parse(text.begin(), text.end(), &b);
  if (!ok || b.error) {
    throw DocumentError(fmt::format("{}: {}", source, b.error.value_or("not a JSON document")));
  }
  return std::move(b.root);
}

std::string field(const std::string& path, std::string_view name) {
  return path.empty() ? excerpt(name) : fmt::format("{}.{}", path, excerpt(name));
}

std::string item(const std::string& path, std::size_t i) { return fmt::format("{}[{}]", path, i); }

namespace {

// The length of `text` cut to at most `limit` bytes, not within a character.
std::size_t cut_at(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // inside a UTF-8 character
  return end;
}

}  // namespace

std::string excerpt(std::string_view text) {
  const std::size_t end = cut_at(text, max_excerpt);
  std::string out;
  for (const char ch : text.substr(0, end)) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += fmt::format("\\u{:04x}", c);
        } else {
          out += ch;
        }
    }
  }
  if (end < text.size()) out += "...";
  return out;
}

std::string quote(std::string_view text) { return fmt::format("\"{}\"", excerpt(text)); }

std::string excerpt_quoted(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('"', at);
    out += text.substr(at, open - at);  // rule 2
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('"', open + 1);
    const std::string_view inner = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    out += '"';
    out += excerpt(inner);  // rule 1
    if (close == std::string_view::npos) break;
    out += '"';
    at = close + 1;
  }
  if (out.size() > max_diagnostic_text) {  // rule 3
    out.resize(cut_at(out, max_diagnostic_text));
    out += "...";
  }
  return out;
}

std::string shown(const Doc& j) {
  // A dump of a huge value is cut after it is made: dump only what shows.
  if (j.is_string()) return quote(j.get_ref<const std::string&>());
  return excerpt(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void fail(const std::string& path, const std::string& text) { throw DocumentError(path, text); }

void require_object(const Doc& j, const std::string& path) {
  if (!j.is_object()) fail(path, fmt::format("must be an object, not {}", shown(j)));
}

void require_array(const Doc& j, const std::string& path) {
  if (!j.is_array()) fail(path, fmt::format("must be a list, not {}", shown(j)));
}

void known_fields(const Doc& j, const std::string& path, std::initializer_list<std::string_view> names) {
  for (const auto& [key, value] : j.items()) {
    // Only surplus names are refused; a listed name that j lacks passes here.
    if (std::find(names.begin(), names.end(), key) == names.end()) {
      std::string known;
      for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
      fail(field(path, key), fmt::format("unknown field (known: {})", known));
    }
  }
}

double number(const Doc& j, const std::string& path) {
  if (!j.is_number()) fail(path, fmt::format("must be a number, not {}", shown(j)));
  const double v = j.get<double>();
  // JSON text cannot spell an infinity or NaN, but a Doc can hold one. Refusing them here also
  // keeps NaN out of the comparisons in number_at_least() and whole().
  if (!std::isfinite(v)) fail(path, "must be a finite number");
  return v;
}

double number_at_least(const Doc& j, const std::string& path, double low) {
  const double v = number(j, path);
  if (v < low) fail(path, fmt::format("must be at least {}, not {}", low, shown(j)));
  return v;
}

std::int64_t whole(const Doc& j, const std::string& path, std::int64_t low, std::int64_t high) {
  // Whole numbers come as such from the parser; a whole-valued float (2.0,
  // 1e3) is one too. Both bounds are exact as doubles (within 2^53).
  if (j.is_number_integer()) {
    // Checked while still unsigned: 18446744073709551615 read as a signed number would be -1 and
    // could pass both bounds. The cast expects a high of 0 or more.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
      fail(path, fmt::format("must be at most {}, not {}", high, shown(j)));
    }
    const std::int64_t v = j.get<std::int64_t>();
    if (v < low) fail(path, fmt::format("must be at least {}, not {}", low, v));
    if (v > high) fail(path, fmt::format("must be at most {}, not {}", high, v));
    return v;
  }
  const double v = number(j, path);
  // 2.0 passes and 2.5, whose floor is 2, does not. The bounds must follow before the cast below,
  // which is undefined for a double outside the integer's range.
  if (std::floor(v) != v) fail(path, fmt::format("must be a whole number, not {}", shown(j)));
  if (v < static_cast<double>(low)) fail(path, fmt::format("must be at least {}, not {}", low, shown(j)));
  if (v > static_cast<double>(high)) fail(path, fmt::format("must be at most {}, not {}", high, shown(j)));
  return static_cast<std::int64_t>(v);
}

int whole_int(const Doc& j, const std::string& path) {
  // The bounds are those of int, so the cast loses nothing.
  return static_cast<int>(whole(j, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int whole_int_from_0(const Doc& j, const std::string& path) {
  return static_cast<int>(whole(j, path, 0, std::numeric_limits<int>::max()));
}

std::string text(const Doc& j, const std::string& path) {
  if (!j.is_string()) fail(path, fmt::format("must be a string, not {}", shown(j)));
  return j.get<std::string>();
}

std::string nonempty_text(const Doc& j, const std::string& path) {
  std::string s = text(j, path);
  if (s.empty()) fail(path, "must not be empty");
  return s;
}

}  // namespace bfx::ref
