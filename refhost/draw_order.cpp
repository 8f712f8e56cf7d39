// The draw order among siblings: where a child enters and leaves its
// parent's lists, and how a layer change moves it (see draw_order.h).
#include "refhost/draw_order.h"

#include <algorithm>

#include "refhost/objects.h"

namespace bfx::ref {

bool Scene::drawn_before(std::uint32_t x, std::uint32_t y) const {
  const double lx = params_[x][Param::layer];
  const double ly = params_[y][Param::layer];
  return lx != ly ? lx < ly : objects_[x].attach_order < objects_[y].attach_order;
}

Family& Scene::family_of(std::uint32_t index) {
  std::uint32_t& f = nodes_[index].family;
  if (f == no_family) {
    if (free_families_.empty()) {
      f = static_cast<std::uint32_t>(families_.size());
      families_.emplace_back();
    } else {
      f = free_families_.back();
      free_families_.pop_back();
    }
  }
  return families_[f];
}

void Scene::drop_family(std::uint32_t index) {
  std::uint32_t& f = nodes_[index].family;
  if (f == no_family) return;
  Family& fam = families_[f];
  objects_[index].lost_children = objects_[index].lost_children || !fam.attached.empty();
  fam = Family{};
  free_families_.push_back(f);
  f = no_family;
}

// A child enters its parent's draw order with the layer it has: after all
// it is drawn in front of. (Stored layers are finite, the host refusing any
// other value, so any two of them compare.)
void Scene::draw_in(Family& fam, std::uint32_t child) {
  // Mostly the last: a child attached now draws in front of those on its layer.
  fam.drawn.insert_sorted(child, [this](auto x, auto y) { return drawn_before(x, y); });
}

// A child leaves its parent's draw order, with the layer it has (if it is
// still there: a hole may have been swept out).
bool Scene::erase_drawn(Family& fam, std::uint32_t child) {
  return fam.drawn.erase_sorted(
      child, [this](auto x, auto y) { return drawn_before(x, y); }, [](auto x, auto y) { return x == y; });
}

// A sweep under way takes the holes out of the next block of each list (at
// most a block's worth of children read), and ends past the last block.
void Scene::sweep_step(Family& fam) {
  if (fam.sweep_attached == no_sweep && fam.sweep_drawn == no_sweep) return;
  const auto gone = [this](std::uint32_t x) { return objects_[x].removed_at >= 0; };
  if (fam.sweep_attached < fam.attached.block_count()) {
    fam.holes -= static_cast<std::uint32_t>(
        fam.attached.sweep(fam.sweep_attached, [&gone](const Child& c) { return gone(c.index); }));
  }
  if (fam.sweep_attached >= fam.attached.block_count()) fam.sweep_attached = no_sweep;
  if (fam.sweep_drawn < fam.drawn.block_count()) {
    fam.drawn_holes -= static_cast<std::uint32_t>(fam.drawn.sweep(fam.sweep_drawn, gone));
  }
  if (fam.sweep_drawn >= fam.drawn.block_count()) fam.sweep_drawn = no_sweep;
}

// A new child goes last in attach order (its attachment is the latest).
void Scene::place(std::uint32_t child) {
  Family& fam = family_of(objects_[child].parent);
  if (fam.attached.empty()) {  // a parent has mostly several: the first few without a growth
    fam.attached.reserve(first_children);
    fam.drawn.reserve(first_children);
  }
  fam.attached.push_back(Child{child, objects_[child].name});
  draw_in(fam, child);
  sweep_step(fam);
}

Child* Scene::entry_of(std::uint32_t child) {
  const std::uint32_t parent = objects_[child].parent;
  if (parent == no_object || nodes_[parent].family == no_family) return nullptr;
  Family& fam = families_[nodes_[parent].family];
  Child* at =
      fam.attached.find_sorted(child, [this](const Child& x, std::uint32_t y) { return by_attach(x.index, y); });
  return at == nullptr || at->index != child ? nullptr : at;
}

// A child that has left stays in its parent's lists as a hole (its layer
// and attach order kept, so the lists stay sorted). Once the holes outnumber
// the children still there, a sweep takes them out, a block of each list at
// each child that enters or leaves after, so that no one change walks a
// whole list: N siblings leaving at one moment cost N, not N squared.
void Scene::unplace(std::uint32_t child) {
  if (entry_of(child) == nullptr) return;
  const std::uint32_t parent = objects_[child].parent;
  Family& fam = families_[nodes_[parent].family];
  ++fam.holes;
  ++fam.drawn_holes;
  if (fam.holes == fam.attached.size()) return drop_family(parent);
  if (2 * fam.holes > fam.attached.size() && fam.sweep_attached == no_sweep && fam.sweep_drawn == no_sweep) {
    fam.sweep_attached = 0;
    fam.sweep_drawn = 0;
  }
  sweep_step(fam);
}

void Scene::set_layer(std::uint32_t index, double value) {
  double& layer = params_[index][Param::layer];
  const Object& obj = objects_[index];
  if (obj.parent == no_object || obj.removed_at >= 0) {
    // A hole keeps its place by the layer it had: it leaves the draw order first.
    if (const std::uint32_t f = obj.parent == no_object ? no_family : nodes_[obj.parent].family; f != no_family) {
      Family& fam = families_[f];
      if (erase_drawn(fam, index)) --fam.drawn_holes;
    }
    layer = value;
    return;
  }
  // Only the draw order changes: the child moves there. The same layer keeps
  // its place (a clone's copy attached with its source's whole layer).
  if (value == layer) {
    layer = value;
    return;
  }
  Family& fam = families_[nodes_[obj.parent].family];
  erase_drawn(fam, index);
  layer = value;
  draw_in(fam, index);
}

std::vector<std::uint32_t> Scene::in_attach_order(std::uint32_t index) const {
  std::vector<std::uint32_t> out;
  const std::uint32_t f = nodes_[index].family;
  if (f == no_family) return out;
  const Blocks<Child>& attached = families_[f].attached;
  out.reserve(attached.size() - families_[f].holes);
  attached.for_each([&](const Child& c) {
    if (families_[f].holes == 0 || objects_[c.index].removed_at < 0) out.push_back(c.index);
  });
  return out;
}

void Scene::draw_order(std::vector<ObjId>& out) const {
  // A walk through one parent's children from back to front (nothing
  // changes the lists while it walks): the one under way, and those of the
  // parents above it, to go on with once it is done.
  struct Walk {
    const std::uint32_t* next = nullptr;  // in the block under way
    const std::uint32_t* end = nullptr;
    const std::vector<std::uint32_t>* more = nullptr;  // the blocks after it
    std::uint32_t more_left = 0;                        // and how many
    bool holes = false;  // children that have left lie in the list, and are skipped
  };
  const auto walk_of = [this](std::uint32_t f) {
    const Family& fam = families_[f];
    const std::span<const std::uint32_t> first = fam.drawn.block(0);
    const std::span<const std::vector<std::uint32_t>> more = fam.drawn.more();
    return Walk{first.data(), first.data() + first.size(), more.data(), static_cast<std::uint32_t>(more.size()),
                fam.drawn_holes != 0};
  };
  // A fractional "visible" shows; 0 (or less) hides the object and its subtree.
  const auto hidden = [this](std::uint32_t i) { return !(params_[i][Param::visible] > 0); };
  if (hidden(0)) return;
  out.push_back(handle(0));
  if (nodes_[0].family == no_family) return;
  std::vector<Walk> above;
  Walk w = walk_of(nodes_[0].family);
  while (true) {
    if (w.next == w.end) {
      if (w.more_left != 0) {
        w.next = w.more->data();
        w.end = w.next + w.more->size();
        ++w.more;
        --w.more_left;
        continue;
      }
      if (above.empty()) return;
      w = above.back();
      above.pop_back();
      continue;
    }
    const std::uint32_t k = *w.next++;
    if (w.holes && objects_[k].removed_at >= 0) continue;
    if (hidden(k)) continue;
    const Node node = nodes_[k];
    out.push_back(ObjId{k, node.generation});
    if (node.family != no_family) {
      above.push_back(w);
      w = walk_of(node.family);
    }
  }
}

}  // namespace bfx::ref
