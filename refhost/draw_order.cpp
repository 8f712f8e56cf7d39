// The draw order among siblings: where a child enters and leaves its
// parent's lists, and how a layer change moves it (see draw_order.h).
#include "refhost/draw_order.h"

#include <algorithm>
#include <cmath>

#include "refhost/objects.h"

namespace bfx::ref {

bool Scene::drawn_before(std::uint32_t x, std::uint32_t y) const {
  const double lx = params_[x][Param::layer];
  const double ly = params_[y][Param::layer];
  return lx != ly ? lx < ly : objects_[x].attach_order < objects_[y].attach_order;
}

Family& Scene::family_of(std::uint32_t index) {
  std::uint32_t& f = objects_[index].family;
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
  std::uint32_t& f = objects_[index].family;
  if (f == no_family) return;
  Family& fam = families_[f];
  objects_[index].lost_children = objects_[index].lost_children || !fam.attached.empty();
  std::vector<std::uint32_t>().swap(fam.attached);
  std::vector<std::uint32_t>().swap(fam.drawn);
  fam.nan_layers = 0;
  fam.holes = 0;
  free_families_.push_back(f);
  f = no_family;
}

// A child enters its parent's draw order with the layer it has: after all
// it is drawn in front of. A NaN layer orders nothing: while a child has one,
// the draw order is not kept.
void Scene::draw_in(Family& fam, std::uint32_t child) {
  if (std::isnan(params_[child][Param::layer])) {
    ++fam.nan_layers;
    std::vector<std::uint32_t>().swap(fam.drawn);
  } else if (fam.nan_layers == 0) {
    fam.drawn.insert(std::upper_bound(fam.drawn.begin(), fam.drawn.end(), child,
                                      [this](auto x, auto y) { return drawn_before(x, y); }),
                     child);
  }
}

// A child leaves its parent's draw order, with the layer it has; true when
// it was the last with a NaN layer, so that the order is to be made again.
bool Scene::draw_out(Family& fam, std::uint32_t child) {
  if (std::isnan(params_[child][Param::layer])) return --fam.nan_layers == 0;
  if (fam.nan_layers == 0) {
    fam.drawn.erase(std::lower_bound(fam.drawn.begin(), fam.drawn.end(), child,
                                     [this](auto x, auto y) { return drawn_before(x, y); }));
  }
  return false;
}

// Takes out the children that have left.
void Scene::compact(Family& fam) {
  const auto gone = [this](std::uint32_t x) { return objects_[x].removed_at >= 0; };
  std::erase_if(fam.attached, gone);
  std::erase_if(fam.drawn, gone);
  fam.holes = 0;
}

void Scene::redraw(Family& fam) {
  compact(fam);
  fam.drawn = fam.attached;
  std::sort(fam.drawn.begin(), fam.drawn.end(), [this](auto x, auto y) { return drawn_before(x, y); });
}

// A new child goes last in attach order.
void Scene::place(std::uint32_t child) {
  Family& fam = family_of(objects_[child].parent);
  fam.attached.insert(std::upper_bound(fam.attached.begin(), fam.attached.end(), child,
                                       [this](auto x, auto y) { return by_attach(x, y); }),
                      child);
  draw_in(fam, child);
}

// A child that has left stays in its parent's lists as a hole (its layer
// and attach order kept, so the lists stay sorted), and the holes are taken
// out together once they outnumber the children still there: N siblings
// leaving at one moment cost N, not N squared.
void Scene::unplace(std::uint32_t child) {
  const std::uint32_t parent = objects_[child].parent;
  Family& fam = families_[objects_[parent].family];
  const auto at = std::lower_bound(fam.attached.begin(), fam.attached.end(), child,
                                   [this](auto x, auto y) { return by_attach(x, y); });
  if (at == fam.attached.end() || *at != child) return;
  ++fam.holes;
  const bool again = std::isnan(params_[child][Param::layer]) && --fam.nan_layers == 0;
  if (fam.holes == fam.attached.size()) return drop_family(parent);
  if (again) return redraw(fam);
  if (2 * fam.holes > fam.attached.size()) compact(fam);
}

void Scene::set_layer(std::uint32_t index, double value) {
  double& layer = params_[index][Param::layer];
  const Object& obj = objects_[index];
  if (obj.parent == no_object || obj.removed_at >= 0) {
    // A hole keeps its place by the layer it had.
    if (const std::uint32_t f = obj.parent == no_object ? no_family : objects_[obj.parent].family; f != no_family) {
      compact(families_[f]);
    }
    layer = value;
    return;
  }
  // Only the draw order changes: the child moves there, or the order is made
  // again once no NaN layer is left among the siblings.
  Family& fam = families_[objects_[obj.parent].family];
  const bool again = draw_out(fam, index);
  layer = value;
  if (again && !std::isnan(value)) {
    redraw(fam);
  } else {
    draw_in(fam, index);
  }
}

std::vector<std::uint32_t> Scene::in_attach_order(std::uint32_t index) const {
  std::vector<std::uint32_t> out;
  const std::uint32_t f = objects_[index].family;
  if (f == no_family) return out;
  const std::vector<std::uint32_t>& attached = families_[f].attached;
  if (families_[f].holes == 0) return attached;
  out.reserve(attached.size() - families_[f].holes);
  for (std::uint32_t k : attached) {
    if (objects_[k].removed_at < 0) out.push_back(k);
  }
  return out;
}

void Scene::append_front_to_back(std::uint32_t index, std::vector<std::uint32_t>& out) const {
  const std::uint32_t f = objects_[index].family;
  if (f == no_family) return;
  const Family& fam = families_[f];
  if (fam.nan_layers == 0 && fam.holes == 0) {
    out.insert(out.end(), fam.drawn.rbegin(), fam.drawn.rend());
    return;
  }
  // Children that have left are skipped; a NaN layer orders nothing: the
  // children in attach order, sorted as they always were.
  std::vector<std::uint32_t> kids;
  if (fam.nan_layers == 0) {
    for (std::uint32_t k : fam.drawn) {
      if (objects_[k].removed_at < 0) kids.push_back(k);
    }
  } else {
    kids = in_attach_order(index);
    std::stable_sort(kids.begin(), kids.end(), [this](std::uint32_t x, std::uint32_t y) { return drawn_before(x, y); });
  }
  out.insert(out.end(), kids.rbegin(), kids.rend());
}

}  // namespace bfx::ref
