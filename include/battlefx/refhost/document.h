// Reading the JSON documents that come from outside the program (scenarios,
// catalogue overrides): a parser with limits, and the checks every reader of
// such a document uses, each naming the field at fault by its path
// ("fighters[1].side", "images.redcircle.w").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace bfx::ref {

using Doc = nlohmann::ordered_json;

// A document that cannot be used; the message names the field first
// ("fighters[1].side: must be 1 or -1, not 2"), or the source for a
// document that is not JSON at all.
class DocumentError : public std::runtime_error {
 public:
  // An error that names no field.
  explicit DocumentError(const std::string& text) : std::runtime_error(text), reason_(text) {}
  // An error at the field `path`: "path: reason".
  DocumentError(std::string path, std::string reason)
      : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

  // The field at fault, as fail() named it; "" when the error names none.
  const std::string& path() const { return path_; }
  // What is wrong with it (the whole text when it names no field).
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// How deeply arrays and objects may nest in a document.
inline constexpr int max_document_nesting = 256;

// Parses JSON text without recursion and in time n log n for n members.
// Refuses, naming `source`: text that is not JSON, a number beyond the range
// of a double, nesting deeper than max_document_nesting levels, and a key given twice
// in one object (with its path). Keys keep the order of the text.
Doc parse_document(std::string_view text, std::string_view source);

// Path helpers: field("a", "b") is "a.b" (just "b" at the top; the name as
// an excerpt), item("a", 2) is "a[2]".
std::string field(const std::string& path, std::string_view name);
std::string item(const std::string& path, std::size_t i);

// How many bytes of a text from outside an error shows; a longer one is cut.
inline constexpr std::size_t max_excerpt = 60;

// Text from a document or a command line (a key, a name, a value) as every
// error shows it: at most max_excerpt bytes, cut at a character boundary
// with "..." after it, and control characters escaped as in JSON ("\\n"),
// so that an error stays one readable line however long its input.
std::string excerpt(std::string_view text);
// The same in double quotes ("\"fb_01\"").
std::string quote(std::string_view text);

// How many bytes a diagnostic's text keeps at most, however much of its
// input it quotes.
inline constexpr std::size_t max_diagnostic_text = 1000;

// A diagnostic's text as it is recorded, its quoted input cut as every error
// cuts it:
// 1. each part in double quotes, from a quote to the next (or to the end), is
//    an excerpt of itself, in its quotes;
// 2. the words between are the host's own and kept as they are;
// 3. a text still longer than max_diagnostic_text (input holding quotes of
//    its own, or quoted without them) is cut there, at a character boundary,
//    with "..." after it.
// A short text without control characters in its quotes comes back as given.
std::string excerpt_quoted(std::string_view text);

// A short rendering of a value for error messages (its JSON, as an excerpt).
std::string shown(const Doc& j);

[[noreturn]] void fail(const std::string& path, const std::string& text);

void require_object(const Doc& j, const std::string& path);
void require_array(const Doc& j, const std::string& path);
// Refuses fields the document does not know (a misspelt field would
// otherwise be silently left out).
void known_fields(const Doc& j, const std::string& path, std::initializer_list<std::string_view> names);

// A finite number.
double number(const Doc& j, const std::string& path);
// A finite number from `low` up.
double number_at_least(const Doc& j, const std::string& path, double low);
// A whole number within [low, high].
std::int64_t whole(const Doc& j, const std::string& path, std::int64_t low, std::int64_t high);
// A whole number within the range of int, and from 0 up.
int whole_int(const Doc& j, const std::string& path);
int whole_int_from_0(const Doc& j, const std::string& path);
std::string text(const Doc& j, const std::string& path);
std::string nonempty_text(const Doc& j, const std::string& path);

}  // namespace bfx::ref
