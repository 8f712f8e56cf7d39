/*
 * Walks the host's object tree through its public queries and aborts on the first broken rule. One
 * pass goes down from objects to their children and fills parent_of to catch a child listed twice;
 * the next climbs from each object through its parents. last_now_ carries the clock from one check
 * to the next.
 */
#include "fuzz/invariants.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include <fmt/format.h>

namespace bfx::fuzz {

namespace {

// Packs both halves, so index 3 with generation 2 becomes 0x300000002 and a reused slot counts as
// another object.
std::uint64_t key_of(ObjId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

}  // namespace

void Invariants::broken(const std::string& what) const {
  std::fprintf(stderr, "host invariant broken at %lld ms: %s\n", static_cast<long long>(host_.now()), what.c_str());
  std::abort();
}

void Invariants::check(bool with_state) {
  const ref::Time now = host_.now();
  if (now < last_now_) broken(fmt::format("the clock went back from {} to {}", last_now_, now));
  last_now_ = now;

  const std::vector<ObjId> all = host_.objects();
  std::unordered_map<std::uint64_t, ObjId> parent_of;  // child -> the parent listing it
  for (ObjId o : all) {
    for (ObjId c : host_.children(o)) {
      const auto [it, fresh] = parent_of.emplace(key_of(c), o);
      if (!fresh) {
        broken(fmt::format("object {} is a child of both {} and {}", c.index, it->second.index, o.index));
      }
      if (!(host_.info(c).parent == o)) {
        broken(fmt::format("object {} lists {} as a child, which names {} as its parent", o.index, c.index,
                           host_.info(c).parent.index));
      }
    }
  }
  for (ObjId o : all) {
    const bool present = host_.present(o);
    ObjId p = host_.info(o).parent;
    for (std::size_t steps = 0; p; ++steps) {
      // A chain without a loop cannot have more links than there are objects, so passing that
      // number proves one.
      if (steps > all.size()) broken(fmt::format("the parents of object {} form a loop", o.index));
      if (present && host_.info(p).removed_at >= 0) {
        broken(fmt::format("object {} is present under the removed object {}", o.index, p.index));
      }
      p = host_.info(p).parent;
    }
  }
  if (with_state) (void)host_.state_json().dump();
}

}  // namespace bfx::fuzz
