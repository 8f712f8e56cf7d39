// The host's one hash table: open addressing with linear probing over a
// power of two of slots, each slot a small value (a number into storage kept
// elsewhere, or the key itself). What a slot matches and how it is hashed
// are its user's; so is when the table grows. The rules:
//  1. a probe starts at the hash modulo the number of slots and walks on one
//     slot at a time, wrapping, up to the slot it matches or the first free
//     one, so the table must always keep a free slot (its users keep it at
//     most half full: `crowded`);
//  2. nothing is erased one by one: a table is made anew (`rebuild`),
//     keeping the slots still wanted, so no probe ever stops at a hole;
//  3. with a fixed array for storage the table can be built at compile time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bfx::ref {

// Traits: `static constexpr Slot free_slot()` and
// `static constexpr bool is_free(const Slot&)`. Storage: std::vector<Slot>,
// or a std::array<Slot, N> with N a power of two.
template <class Slot, class Traits, class Storage = std::vector<Slot>>
class FlatTable {
 public:
  // No slots with a vector (rebuild before the first probe); every slot
  // free with an array.
  constexpr FlatTable() { std::fill(slots_.begin(), slots_.end(), Traits::free_slot()); }
  // `slots` free slots, a power of two.
  explicit FlatTable(std::size_t slots) : slots_(slots, Traits::free_slot()) {}

  constexpr std::size_t capacity() const { return slots_.size(); }
  constexpr std::size_t size() const { return count_; }
  // More than half full once `more` slots are filled.
  constexpr bool crowded(std::size_t more = 0) const { return 2 * (count_ + more) > slots_.size(); }

  // The slot that `same` matches, probing from `hash`, or the free slot the
  // probe reaches first (rule 1). Inlined into its caller, so that `same`
  // is too: a probe is a few instructions a slot.
  template <class Same>
  [[gnu::always_inline]] constexpr std::size_t probe(std::size_t hash, Same&& same) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (!Traits::is_free(slots_[i]) && !same(slots_[i])) i = (i + 1) & mask;
    return i;
  }
  // The slot that `same` matches, or null.
  template <class Same>
  [[gnu::always_inline]] constexpr const Slot* find(std::size_t hash, Same&& same) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; !Traits::is_free(slots_[i]); i = (i + 1) & mask) {
      if (same(slots_[i])) return &slots_[i];
    }
    return nullptr;
  }
  constexpr bool is_free(std::size_t i) const { return Traits::is_free(slots_[i]); }
  constexpr const Slot& operator[](std::size_t i) const { return slots_[i]; }

  // Fills slot `i`, a free one a probe answered.
  constexpr void fill(std::size_t i, const Slot& slot) {
    slots_[i] = slot;
    ++count_;
  }
  // Adds a slot that matches none held.
  constexpr void add(std::size_t hash, const Slot& slot) {
    fill(probe(hash, [](const Slot&) { return false; }), slot);
  }

  // Empties the table into `slots` free slots (a power of two), for its
  // user to add again what it keeps, in its own order (rule 2).
  void clear(std::size_t slots) {
    Storage(slots, Traits::free_slot()).swap(slots_);
    count_ = 0;
  }

  // Makes the table anew with `slots` slots (a power of two), keeping the
  // slots `keep` accepts, each placed by `hash` (rule 2).
  template <class Hash, class Keep>
  void rebuild(std::size_t slots, Hash&& hash, Keep&& keep) {
    Storage old(slots, Traits::free_slot());
    old.swap(slots_);
    count_ = 0;
    for (const Slot& s : old) {
      if (!Traits::is_free(s) && keep(s)) add(hash(s), s);
    }
  }

 private:
  Storage slots_{};
  std::size_t count_ = 0;
};

}  // namespace bfx::ref
