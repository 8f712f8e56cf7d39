/*
 * Numbers distinct texts from 0 in order of first arrival, through a hash table with linear
 * probing. A slot holds id + 1, so 0 marks it free. Lookup and insertion share one probe; only
 * insertion changes the table.
 */
#include "battlefx/refhost/texts.h"

#include <functional>
#include <utility>

namespace bfx::ref {

Texts::Texts() : slots_(64, 0) { intern({}); }

std::size_t Texts::slot_of(std::string_view text) const {
  // Works as a modulus because the size is a power of two.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = std::hash<std::string_view>{}(text) & mask;
  while (slots_[i] != 0 && texts_[slots_[i] - 1] != text) i = (i + 1) & mask;
  return i;
}

std::uint32_t Texts::intern(std::string_view text) {
  const std::size_t i = slot_of(text);
  if (slots_[i] != 0) return slots_[i] - 1;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  slots_[i] = id + 1;
  // Keeps half the slots free so that probes end: the 33rd text doubles 64.
  if (2 * texts_.size() > slots_.size()) grow();
  return id;
}

std::optional<std::uint32_t> Texts::find(std::string_view text) const {
  const std::size_t i = slot_of(text);
  if (slots_[i] == 0) return std::nullopt;
  return slots_[i] - 1;
}

void Texts::grow() {
  std::vector<std::uint32_t> slots(2 * slots_.size(), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t k = 0; k < texts_.size(); ++k) {
    std::size_t i = std::hash<std::string_view>{}(texts_[k]) & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<std::uint32_t>(k + 1);
  }
  slots_ = std::move(slots);
}

}  // namespace bfx::ref
