// A table of texts, each kept once and known by its number: the names,
// roles, blend names and resource keys objects carry, and the names, keys
// and callbacks of messages. A text stays where it is as the table grows, so
// a reference to it stays valid as long as the table.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "battlefx/refhost/flat_table.h"

namespace bfx::ref {

class Texts {
 public:
  Texts();
  // The number of a text, kept from now on if it was not. Number 0 is the
  // empty text.
  std::uint32_t intern(std::string_view text);
  // The number of a text kept already, or none.
  std::optional<std::uint32_t> find(std::string_view text) const;
  const std::string& text(std::uint32_t id) const { return texts_[id]; }

 private:
  // A text's number + 1; 0 is a free slot.
  struct Slots {
    static constexpr std::uint32_t free_slot() { return 0; }
    static constexpr bool is_free(std::uint32_t s) { return s == 0; }
  };
  std::size_t slot_of(std::string_view text) const;  // its slot, or the free one it would take
  void grow();

  std::deque<std::string> texts_;
  FlatTable<std::uint32_t, Slots> slots_;
};

}  // namespace bfx::ref
