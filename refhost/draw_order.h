// The draw order among siblings, kept by the objects part of the reference
// host: each parent's children still in the scene, in attach order and in
// draw order, updated as attachments, removals and layer changes happen (a
// removal leaves a hole, taken out with the others later).
// `Scene` keeps the lists; refhost/draw_order.cpp holds what changes them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace bfx::ref {

inline constexpr std::uint32_t no_family = 0xffffffffu;
inline constexpr std::size_t first_children = 8;  // room a parent's lists take with their first child

// A sorted list in blocks of at most B items, so that no change copies
// or moves more than a block (and the short list of blocks): a list grows by
// a block, an item enters or leaves in the middle by moving the rest of its
// block, and a full block splits in two. The first block lies in the list
// itself, so that a short list (most are) is one vector, as it was.
// Rules:
// 1. No block is empty; the first is empty only when the list is.
// 2. Items are in order across the blocks: each block's after the one before.
// 3. An item that goes last goes into the last block, and a new block once
//    that is full (a list that grows at its end keeps its blocks full).
template <class T, std::size_t B = 512>
class Blocks {
 public:
  static constexpr std::size_t block_items = B;  // 2 KiB of indices, 4 KiB of children

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& back() const { return last().back(); }
  // Room for the first items, in the first block.
  void reserve(std::size_t n) { first_.reserve(n); }
  // The blocks, in order, for walks.
  std::size_t block_count() const { return 1 + more_.size(); }
  std::span<const T> block(std::size_t k) const { return k == 0 ? first_ : more_[k - 1]; }
  std::span<T> block(std::size_t k) { return k == 0 ? first_ : more_[k - 1]; }

  // rule 3
  void push_back(const T& item) {
    if (last().size() == block_items) {
      more_.emplace_back().reserve(block_items);
    }
    last().push_back(item);
    ++size_;
  }
  // Puts `item` after every item it does not go before.
  template <class Less>
  void insert_sorted(const T& item, Less less) {
    if (empty() || !less(item, back())) return push_back(item);
    // The first block whose last item goes after `item` holds its place (rule 2).
    std::size_t k = first_block([&](const T& b) { return less(item, b); });
    std::vector<T>* v = &vec(k);
    if (v->size() == block_items) {
      split(k);
      if (v = &vec(k); !less(item, v->back())) v = &vec(++k);
    }
    v->insert(std::upper_bound(v->begin(), v->end(), item, less), item);
    ++size_;
  }
  // The first item that does not go before `key`, or null past the end.
  template <class Key, class Less>
  T* find_sorted(const Key& key, Less less) {
    if (empty()) return nullptr;
    const std::size_t k = first_block([&](const T& b) { return !less(b, key); });
    if (k == block_count()) return nullptr;
    std::vector<T>& v = vec(k);
    return &*std::lower_bound(v.begin(), v.end(), key, less);
  }
  // Takes out the item that `find_sorted` finds for `item`, when it is that one.
  template <class Less, class Same>
  bool erase_sorted(const T& item, Less less, Same same) {
    if (empty()) return false;
    const std::size_t k = first_block([&](const T& b) { return !less(b, item); });
    if (k == block_count()) return false;
    std::vector<T>& v = vec(k);
    const auto at = std::lower_bound(v.begin(), v.end(), item, less);
    if (!same(*at, item)) return false;
    v.erase(at);
    --size_;
    if (v.empty()) drop_block(k);
    return true;
  }
  // Takes out of block k the items `gone` names, and then the block itself
  // when it is left empty (rule 1), or joins it to the block before when
  // the two fit in one, so that blocks swept again and again do not dwindle.
  // Returns how many items were taken out; `k` is then the next block.
  template <class Gone>
  std::size_t sweep(std::size_t& k, Gone gone) {
    std::vector<T>& v = vec(k);
    const std::size_t out = std::erase_if(v, gone);
    size_ -= out;
    if (v.empty()) {
      if (more_.empty()) k = 1;  // the list is empty, and the sweep done
      drop_block(k);
      return out;
    }
    if (k > 0 && block(k - 1).size() + v.size() <= B) {
      std::vector<T>& before = vec(k - 1);
      before.insert(before.end(), v.begin(), v.end());
      drop_block(k);
      return out;
    }
    ++k;
    return out;
  }
  // Gives the room back.
  void release() {
    std::vector<T>().swap(first_);
    std::vector<std::vector<T>>().swap(more_);
    size_ = 0;
  }

  // Calls `f` on each item in order; a loop a block.
  template <class F>
  void for_each(F f) const {
    for (const T& item : first_) f(item);
    for (const std::vector<T>& v : more_) {
      for (const T& item : v) f(item);
    }
  }
  // The blocks after the first, for walks that keep their place.
  std::span<const std::vector<T>> more() const { return more_; }

  // Walks the items block by block: a step is a bump, and a load of the
  // next block at a block's end.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    explicit const_iterator(const Blocks& list)
        : at_(list.first_.data()), end_(at_ + list.first_.size()), more_(list.more_.data()),
          more_end_(more_ + list.more_.size()) {
      if (at_ == end_) at_ = end_ = nullptr;
    }
    const T& operator*() const { return *at_; }
    const T* operator->() const { return at_; }
    const_iterator& operator++() {
      if (++at_ == end_) {
        if (more_ == more_end_) {
          at_ = end_ = nullptr;
        } else {
          at_ = more_->data();
          end_ = at_ + more_->size();
          ++more_;
        }
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator out = *this;
      ++*this;
      return out;
    }
    // Past the end, every walk is at null.
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

   private:
    const T* at_ = nullptr;  // the item, in the block under way
    const T* end_ = nullptr;
    const std::vector<T>* more_ = nullptr;  // the blocks after it
    const std::vector<T>* more_end_ = nullptr;
  };
  const_iterator begin() const { return const_iterator(*this); }
  const_iterator end() const { return const_iterator(); }

 private:
  std::vector<T>& vec(std::size_t k) { return k == 0 ? first_ : more_[k - 1]; }
  std::vector<T>& last() { return more_.empty() ? first_ : more_.back(); }
  const std::vector<T>& last() const { return more_.empty() ? first_ : more_.back(); }
  // The first block whose last item `after` accepts, or the count of blocks.
  template <class After>
  std::size_t first_block(After after) const {
    std::size_t lo = 0;
    std::size_t hi = block_count();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (after(block(mid).back())) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }
  // Moves the back half of a full block into a new one after it.
  void split(std::size_t k) {
    std::vector<T> half;
    half.reserve(block_items);
    std::vector<T>& v = vec(k);
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    half.assign(mid, v.end());
    v.erase(mid, v.end());
    more_.insert(more_.begin() + static_cast<std::ptrdiff_t>(k), std::move(half));
  }
  // rule 1
  void drop_block(std::size_t k) {
    if (more_.empty()) return;
    if (k == 0) {
      first_ = std::move(more_.front());
      k = 1;
    }
    more_.erase(more_.begin() + static_cast<std::ptrdiff_t>(k - 1));
  }

  std::vector<T> first_;
  std::vector<std::vector<T>> more_;
  std::size_t size_ = 0;
};

// A child in its parent's list in attach order, with its name (texts), so
// that a search by name reads the list alone.
struct Child {
  std::uint32_t index;
  std::uint32_t name;
};

inline constexpr std::size_t no_sweep = SIZE_MAX;

// The attached children of one object still in the scene, kept apart from
// the object records (most objects have none).
struct Family {
  Blocks<Child> attached;       // in attach order
  Blocks<std::uint32_t> drawn;  // from back to front: by layer, then attach order
  // Children that have left the scene and still lie in each list, taken out
  // by a sweep, a block of each list at a time.
  std::uint32_t holes = 0;        // in `attached`
  std::uint32_t drawn_holes = 0;  // in `drawn`
  // The next block of each list a sweep under way takes the holes out of.
  std::size_t sweep_attached = no_sweep;
  std::size_t sweep_drawn = no_sweep;
};

}  // namespace bfx::ref
