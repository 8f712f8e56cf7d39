// The chunks of 512 bytes a thread gives back, kept for the next it takes.
#include <cstddef>
#include <new>

#include "battlefx/refhost/chunks.h"

namespace bfx::ref {

namespace {

struct Spare {
  Spare* next;
};

// Trivially destroyed, so that it can still be read while the thread's other
// objects are destroyed (a host that outlives the closer below).
struct Kept {
  Spare* first = nullptr;
  std::size_t count = 0;
  bool closed = false;
};
thread_local Kept spare;

// Hands every chunk kept to the allocator when the thread ends; from then on,
// a chunk given back goes straight to it.
struct Closer {
  Closer() = default;
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  ~Closer() {
    spare.closed = true;
    while (spare.first != nullptr) {
      Spare* next = spare.first->next;
      ::operator delete(spare.first);
      spare.first = next;
    }
    spare.count = 0;
  }
};

}  // namespace

void* SpareRoom::take(std::size_t n) {
  if (n == bytes && spare.first != nullptr) {
    Spare* room = spare.first;
    spare.first = room->next;
    --spare.count;
    return room;
  }
  return ::operator new(n);
}

void SpareRoom::give(void* room, std::size_t n) noexcept {
  if (!keeps || n != bytes || spare.closed || spare.count == most_kept) {
    ::operator delete(room);
    return;
  }
  if (spare.count == 0) {
    static thread_local Closer closer;  // made once a thread keeps a chunk
  }
  spare.first = ::new (room) Spare{spare.first};
  ++spare.count;
}

std::size_t SpareRoom::kept() { return spare.count; }

}  // namespace bfx::ref
