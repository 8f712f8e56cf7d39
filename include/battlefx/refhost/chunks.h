// A sequence that grows in chunks that never move: the trace's records and
// arguments, the scene's object records, parameters and nodes. A
// growth adds a chunk; nothing already there is copied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace bfx::ref {

// Where a sequence's chunks come from: the allocator.
struct NewRoom {
  static void* take(std::size_t bytes) { return ::operator new(bytes); }
  static void give(void* room, std::size_t) noexcept { ::operator delete(room); }
};

// The same for chunks of 512 bytes, with the ones a thread gives back kept
// for the next it takes, up to 4 MiB (8,192 of them; past that they go back
// to the allocator, and all of them when the thread ends). A program that
// makes traced hosts one after another (a battle after a battle, the tests,
// the benchmarks) takes the last host's chunks back at once, where the
// allocator would first sort everything that host gave back. Under a
// sanitizer every chunk goes to the allocator, so that a chunk read after
// its sequence is gone is reported.
struct SpareRoom {
  static constexpr std::size_t bytes = 512;
  static constexpr std::size_t most_kept = 8192;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool keeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
  static constexpr bool keeps = false;
#else
  static constexpr bool keeps = true;
#endif
#else
  static constexpr bool keeps = true;
#endif
  static void* take(std::size_t n);
  static void give(void* room, std::size_t n) noexcept;
  // The number of chunks the calling thread keeps now.
  static std::size_t kept();
};

// A sequence that grows in chunks of N items made in place: an item never
// moves, a push is a store and a bump, and no chunk is copied as it grows.
// Clearing keeps the first chunk for what comes next. Items that need it are
// destroyed with the sequence (or when it is cleared), in the order made.
// Room says where the chunks come from and go back to.
template <class T, std::size_t N, class Room = NewRoom>
class Chunks {
 public:
  Chunks() = default;
  Chunks(const Chunks&) = delete;
  Chunks& operator=(const Chunks&) = delete;
  Chunks(Chunks&& other) noexcept
      : chunks_(std::move(other.chunks_)),
        next_(std::exchange(other.next_, nullptr)),
        end_(std::exchange(other.end_, nullptr)),
        size_(std::exchange(other.size_, 0)) {
    other.chunks_.clear();
  }
  Chunks& operator=(Chunks&& other) noexcept {
    if (this != &other) {
      release();
      chunks_ = std::move(other.chunks_);
      other.chunks_.clear();
      next_ = std::exchange(other.next_, nullptr);
      end_ = std::exchange(other.end_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~Chunks() { release(); }

  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }
  // Makes the item where it stays, from its fields (no copy of a whole item
  // just written field by field).
  template <class... A>
  T& emplace_back(A&&... fields) {
    if (next_ == end_) [[unlikely]]
      grow();
    T* item = ::new (static_cast<void*>(next_)) T{std::forward<A>(fields)...};
    ++next_;
    ++size_;
    return *item;
  }
  // Puts `item` at i, moving the items from i on one place up (few: the
  // records a call made while it ran).
  void insert(std::size_t i, const T& item) {
    push_back(item);
    for (std::size_t k = size() - 1; k > i; --k) std::swap((*this)[k], (*this)[k - 1]);
  }
  T& operator[](std::size_t i) { return chunk(i / N)[i % N]; }
  const T& operator[](std::size_t i) const { return chunk(i / N)[i % N]; }
  const T& at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("Chunks::at");
    return (*this)[i];
  }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    destroy();
    size_ = 0;
    if (chunks_.empty()) return;
    for (std::size_t k = 1; k < chunks_.size(); ++k) free_chunk(chunks_[k]);
    chunks_.resize(1);
    next_ = chunks_[0];
    end_ = next_ + N;
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const Chunks* c, std::size_t i) : c_(c), i_(i) {}
    const T& operator*() const { return (*c_)[i_]; }
    const T* operator->() const { return &(*c_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator out = *this;
      ++i_;
      return out;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

   private:
    const Chunks* c_ = nullptr;
    std::size_t i_ = 0;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

 private:
  // Raw room for N items, not zeroed: each item is made as it is pushed.
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  static T* new_chunk() { return static_cast<T*>(Room::take(sizeof(T) * N)); }
  static void free_chunk(T* room) noexcept { Room::give(room, sizeof(T) * N); }
  [[gnu::noinline]] void grow() {
    // Room in the table first, so that the push cannot throw with the chunk unowned.
    if (chunks_.size() == chunks_.capacity()) chunks_.reserve(std::max<std::size_t>(8, 2 * chunks_.size()));
    chunks_.push_back(new_chunk());
    next_ = chunks_.back();
    end_ = next_ + N;
  }
  void destroy() noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (std::size_t i = 0; i < size_; ++i) (*this)[i].~T();
    }
  }
  void release() noexcept {
    destroy();
    for (T* room : chunks_) free_chunk(room);
    chunks_.clear();
  }
  T* chunk(std::size_t k) const { return chunks_[k]; }
  // The chunks' own addresses, so that an item is one load from its chunk's
  // entry here.
  std::vector<T*> chunks_;
  T* next_ = nullptr;  // where the next item goes, in the last chunk
  T* end_ = nullptr;   // the end of the last chunk
  std::size_t size_ = 0;
};

}  // namespace bfx::ref
