// A vocabulary of the host: an enum whose last enumerator, end_of_list,
// counts the others, and a table of one row for each, in the order of the
// enum, each row naming its enumerator. rows_in_place() is the check beside
// each such table, so that a value without its row, or a row out of its
// place, does not compile.
#pragma once

#include <array>
#include <cstddef>

namespace bfx {

template <class Enum, class Row, std::size_t N>
consteval bool rows_in_place(const std::array<Row, N>& table, Enum Row::*key) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].*key != static_cast<Enum>(i)) return false;
  }
  return N == static_cast<std::size_t>(Enum::end_of_list);
}

}  // namespace bfx
