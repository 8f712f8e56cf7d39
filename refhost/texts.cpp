/*
 * Numbers each distinct text by its index in a deque that only grows, and finds it again through a
 * hash table of those numbers.
 */
#include "refhost/texts.h"

#include <functional>

namespace bfx::ref {

Texts::Texts() : slots_(64) { intern({}); }

std::size_t Texts::slot_of(std::string_view text) const {
  return slots_.probe(std::hash<std::string_view>{}(text), [&](std::uint32_t s) { return texts_[s - 1] == text; });
}

std::uint32_t Texts::intern(std::string_view text) {
  const std::size_t i = slot_of(text);
  if (!slots_.is_free(i)) return slots_[i] - 1;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  slots_.fill(i, id + 1);
  // Growing comes after the fill, since i is a place in the table at its present capacity; the new
  // text, already in texts_, is added again with the rest.
  if (slots_.crowded()) grow();
  return id;
}

// The texts are added again in the order they were kept, read one after
// another.
void Texts::grow() {
  slots_.clear(2 * slots_.capacity());
  for (std::size_t k = 0; k < texts_.size(); ++k) {
    // The kept texts all differ, so the hash is enough and none is compared.
    slots_.add(std::hash<std::string_view>{}(texts_[k]), static_cast<std::uint32_t>(k + 1));
  }
}

std::optional<std::uint32_t> Texts::find(std::string_view text) const {
  const std::size_t i = slot_of(text);
  if (slots_.is_free(i)) return std::nullopt;
  // A slot holding 1 gives number 0, the empty text.
  return slots_[i] - 1;
}

}  // namespace bfx::ref
