// The draw order among siblings, kept by the objects part of the reference
// host: each parent's children still in the scene, in attach order and in
// draw order, updated as attachments, removals and layer changes happen (a
// removal leaves a hole, taken out with the others later).
// `Scene` keeps the lists; refhost/draw_order.cpp holds what changes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bfx::ref {

inline constexpr std::uint32_t no_family = 0xffffffffu;
inline constexpr std::size_t first_children = 8;  // room a parent's lists take with their first child

// A child in its parent's list in attach order, with its name (texts), so
// that a search by name reads the list alone.
struct Child {
  std::uint32_t index;
  std::uint32_t name;
};

// The attached children of one object still in the scene, kept apart from
// the object records (most objects have none).
struct Family {
  std::vector<Child> attached;       // in attach order
  std::vector<std::uint32_t> drawn;  // from back to front: by layer, then attach order
  // Children that have left the scene and still lie in `attached` (and in
  // `drawn`, when it is kept), taken out together later.
  std::uint32_t holes = 0;
};

}  // namespace bfx::ref
