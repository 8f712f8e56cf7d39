#include "refhost/objects.h"

#include <algorithm>

#include <fmt/format.h>

#include "battlefx/refhost/limits.h"

namespace bfx::ref {

std::vector<std::string> Scene::keys(std::uint32_t index) const {
  const Content& c = objects_[index].content;
  std::vector<std::string> out;
  out.reserve(c.key_count);
  for (std::uint8_t k = 0; k < c.key_count; ++k) out.emplace_back(text(c.keys[k]));
  return out;
}

ObjId Scene::create(ObjKind kind, InstanceId creator) {
  Object& obj = objects_.emplace_back();
  params_.push_back(param_defaults);
  nodes_.emplace_back();
  obj.kind = kind;
  obj.created_at = clock_.now();
  obj.creator = creator;
  return ObjId{static_cast<std::uint32_t>(objects_.size() - 1), 1};
}

void Scene::set_name(std::uint32_t index, std::string_view name) {
  const std::uint32_t id = texts_.intern(name);
  objects_[index].name = id;
  if (Child* entry = entry_of(index)) entry->name = id;
}

const Object* Scene::any(ObjId id) const {
  if (!id || id.index >= objects_.size()) return nullptr;
  return &objects_[id.index];
}

std::string Scene::refusal(ObjId id) const {
  if (!id) return "no object (a null handle)";
  if (id.index >= objects_.size()) return fmt::format("unknown object handle {}", id.index);
  return fmt::format("stale object handle obj{} (the object has left the scene)", id.index);
}

// "life" and "layer" come last: one comparison tells the parameters a store
// does more for.
static_assert(static_cast<std::size_t>(Param::layer) == param_count - 1 &&
              static_cast<std::size_t>(Param::life) == param_count - 2);

void Scene::store_timed_or_layer(std::uint32_t index, Param p, double value) {
  if (p == Param::layer) return set_layer(index, value);
  params_[index][p] = value;
  update_deadline(index);
}

namespace {

// An animation leaves when its counted plays are done; so does a figure
// animation that a finish binding takes away.
bool leaves_after_plays(const Object& obj) { return (obj.content.leaves || obj.finish_show) && obj.content.plays >= 0; }

}  // namespace

void Scene::bind_finish(std::uint32_t index, ObjId body) {
  objects_[index].finish_show = body;
  update_deadline(index);
}

void Scene::update_deadline(std::uint32_t index) {
  Object& obj = objects_[index];
  if (obj.attached_at < 0 || obj.removed_at >= 0) return;
  Time deadline = never;
  const double life = params_[index][Param::life];
  if (life >= 0) deadline = time_add(obj.attached_at, time_ceil(life));
  if (leaves_after_plays(obj)) {
    deadline = std::min(deadline, time_add(obj.attached_at, plays_time(obj.content.plays, obj.content.play_ms)));
  }
  if (deadline >= max_time) deadline = never;  // a time that far is never reached
  if (deadline != never) deadline = std::max(deadline, clock_.now());
  if (deadline == obj.deadline) return;
  obj.deadline = deadline;
  if (deadline != never) clock_.schedule(deadline, Remove{handle(index)});
}

void Scene::expire(ObjId id, Time t) {
  if (!is_live(id)) return;
  const Object& obj = objects_[id.index];
  if (obj.deadline != t) return;
  // The earlier of plays and life removes an animation; at a tie its plays
  // are done, so a finish binding still acts.
  const bool by_plays =
      leaves_after_plays(obj) && time_add(obj.attached_at, plays_time(obj.content.plays, obj.content.play_ms)) <= t;
  remove(id.index, by_plays ? Departure::plays : Departure::life);
}

void Scene::attach(ObjId child, ObjId parent, int layer) {
  Object& c = objects_[child.index];
  c.parent = parent.index;
  c.attached_at = clock_.now();
  c.attach_order = ++attachments_;
  params_[child.index][Param::layer] = layer;
  place(child.index);
  listener_.attached(child.index, parent.index, layer);
  update_deadline(child.index);
}

// Depth first with a stack of its own (a chain of objects may be as deep as
// a script makes it): each object is marked on the way down, its children in
// attach order, and a finished animation shows its body again on the way up.
void Scene::remove(std::uint32_t index, Departure why) {
  struct Step {
    std::uint32_t index;
    std::vector<std::uint32_t> kids;  // its children in attach order
    std::size_t next = 0;             // the next child to visit
  };
  auto mark = [&](std::uint32_t i, Departure reason) {
    Object& obj = objects_[i];
    if (obj.removed_at >= 0) return false;
    obj.removed_at = clock_.now();
    obj.removed_why = reason;
    ++nodes_[i].generation;
    listener_.removed(i, reason);
    return true;
  };
  if (!mark(index, why)) return;
  // It leaves its parent's list at once; the lists of the objects it takes
  // with it are dropped once they are walked.
  if (const std::uint32_t parent = objects_[index].parent; parent != no_object) {
    unplace(index);
    objects_[parent].lost_children = true;
  }
  std::vector<Step> stack{{index, in_attach_order(index)}};
  while (!stack.empty()) {
    Step& top = stack.back();
    const std::vector<std::uint32_t>& kids = top.kids;
    if (top.next < kids.size()) {
      const std::uint32_t k = kids[top.next++];
      if (mark(k, Departure::parent)) stack.push_back({k, in_attach_order(k)});
      continue;
    }
    const std::uint32_t done = top.index;
    stack.pop_back();
    drop_family(done);
    // A finished animation with a finish binding shows its body again.
    Object& o = objects_[done];
    const ObjId body = o.finish_show;
    // What lets the object leave is of no use once it has left.
    o.finish_show = {};
    o.deadline = never;
    if (o.removed_why == Departure::plays && body && is_live(body)) {
      store(body.index, Param::visible, 1);
      listener_.finished(done, body.index);
    }
  }
}

// Depth first with a stack of its own: each copy is made on the way down (so
// copies are created in the order of a walk of the tree) and attached to its
// parent's copy on the way up, once its own children are.
std::uint32_t Scene::clone(std::uint32_t source, InstanceId creator) {
  struct Step {
    std::uint32_t source;
    std::uint32_t copy;
    std::vector<std::uint32_t> kids;  // the source's children when it was reached
    std::size_t next = 0;
  };
  std::vector<Step> stack;
  stack.push_back({source, copy_one(source, true, creator), in_attach_order(source)});
  while (true) {
    Step& top = stack.back();
    if (top.next < top.kids.size()) {
      const std::uint32_t k = top.kids[top.next++];
      if (objects_[k].removed_at >= 0) continue;
      const std::uint32_t kc = copy_one(k, false, creator);
      stack.push_back({k, kc, in_attach_order(k)});
      continue;
    }
    if (stack.size() == 1) return top.copy;
    const std::uint32_t k = top.source;
    const std::uint32_t kc = top.copy;
    stack.pop_back();
    const double kept_layer = params_[k][Param::layer];
    attach(handle(kc), handle(stack.back().copy), layer_from(kept_layer));
    set_layer(kc, kept_layer);
  }
}

std::uint32_t Scene::copy_one(std::uint32_t source, bool top, InstanceId creator) {
  const ObjId copy = create(objects_[source].kind, creator);
  const Object& src = objects_[source];
  Object& dst = objects_[copy.index];
  dst.content = src.content;
  // Like its tracks, an animation's departure after its plays is not
  // copied: a clone stays until its own life or its parent's ends.
  dst.content.leaves = false;
  params_[copy.index] = params_[source];
  dst.blend_src = src.blend_src;
  dst.blend_dst = src.blend_dst;
  if (!top) dst.name = src.name;
  return copy.index;
}

bool Scene::would_loop(std::uint32_t child, std::uint32_t parent) const {
  // The attachment loops when the parent lies in the child's subtree. Walk up
  // from the parent and through the subtree in step, and stop with the one
  // that ends first, so neither a deep chain above the parent nor a large
  // subtree makes an attachment slow. A child without children of its own
  // (the most) is its subtree alone.
  if (nodes_[child].family == no_family) return parent == child;
  std::uint32_t up = parent;
  std::vector<std::uint32_t> down{child};
  while (true) {
    if (up == child) return true;
    if (up == no_object) return false;
    up = objects_[up].parent;
    if (down.empty()) return false;
    const std::uint32_t d = down.back();
    down.pop_back();
    if (d == parent) return true;
    if (const std::uint32_t f = nodes_[d].family; f != no_family) {
      families_[f].attached.for_each([&](const Child& c) {
        if (objects_[c.index].removed_at < 0) down.push_back(c.index);
      });
    }
  }
}

std::vector<std::string> Scene::load(std::uint32_t index, LoadRequest request) {
  std::vector<std::string> missing;
  Content& c = objects_[index].content;
  std::vector<std::string>& keys = request.keys;
  // The keys as the object keeps them: numbers of texts.
  auto keep = [&c, &keys, this](std::size_t count) {
    keys.resize(count);
    c.key_count = static_cast<std::uint8_t>(count);
    for (std::size_t k = 0; k < count; ++k) c.keys[k] = texts_.intern(keys[k]);
  };
  auto take_image = [&c](const ImageInfo& info) {
    c.loaded = true;
    c.w = info.w;
    c.h = info.h;
  };
  auto take_animation = [&c](const AnimationInfo& info) {
    c.loaded = true;
    c.w = info.w;
    c.h = info.h;
    c.play_ms = info.play_ms;
    c.origin_x = info.origin_x;
    c.origin_y = info.origin_y;
  };
  auto timed = [&c, &request] {
    c.plays = request.plays < 0 ? -1 : request.plays;
    c.timed = true;
    c.leaves = true;
  };
  switch (objects_[index].kind) {
    case ObjKind::image:
    case ObjKind::imageex:
    case ObjKind::image_direct:
      keep(1);
      if (const ImageInfo* info = catalogue_.image(keys[0])) {
        take_image(*info);
      } else {
        missing.push_back(fmt::format("unknown image \"{}\"; nothing loaded", keys[0]));
      }
      break;
    case ObjKind::changeimage: {
      keep(2);
      const ImageInfo* one = catalogue_.image(keys[0]);
      const ImageInfo* two = catalogue_.image(keys[1]);
      if (one == nullptr) missing.push_back(fmt::format("unknown image \"{}\"", keys[0]));
      if (two == nullptr) missing.push_back(fmt::format("unknown image \"{}\"", keys[1]));
      if (one != nullptr) take_image(*one);  // a two-image object takes its first image's size
      break;
    }
    case ObjKind::animation:
      keep(1);
      timed();
      if (const AnimationInfo* info = catalogue_.animation(keys[0])) {
        take_animation(*info);
      } else {
        missing.push_back(fmt::format("unknown animation \"{}\"; nothing loaded", keys[0]));
      }
      break;
    case ObjKind::partical:
      keep(1);
      if (catalogue_.particle(keys[0])) {
        c.loaded = true;
      } else {
        missing.push_back(fmt::format("unknown particle file \"{}\"; nothing loaded", keys[0]));
      }
      break;
    case ObjKind::smart_obj: {
      const FigureSet* set = catalogue_.figure_set(request.figure_set);
      if (keys.empty()) {
        c.key_count = 1;
        c.keys[0] = texts_.intern(request.figure_set);
        c.figure_of = request.figure_of;
        if (set != nullptr) {
          take_animation(set->figure);
        } else {
          missing.push_back(fmt::format("unknown figure set \"{}\"", request.figure_set));
        }
        break;
      }
      c.key_count = 1;
      c.keys[0] = texts_.intern(fmt::format("{}:{}", request.figure_set, keys[0]));
      timed();
      c.leaves = false;  // a figure animation stays after its plays, unless a finish binding takes it away
      const auto it = set != nullptr ? set->animations.find(keys[0]) : decltype(set->animations.end()){};
      if (set != nullptr && it != set->animations.end()) {
        take_animation(it->second);
      } else {
        missing.push_back(
            fmt::format("figure set \"{}\" has no animation \"{}\"; nothing loaded", request.figure_set, keys[0]));
      }
      break;
    }
    case ObjKind::root:
    case ObjKind::end_of_list:  // not a kind
      break;
  }
  if (c.timed) update_deadline(index);
  return missing;
}

ObjId Scene::find_child(std::uint32_t parent, std::string_view name) const {
  const std::uint32_t f = nodes_[parent].family;
  const auto id = texts_.find(name);
  if (f == no_family || !id) return {};  // a name no object was ever given
  const Blocks<Child>& attached = families_[f].attached;
  for (std::size_t k = 0; k < attached.block_count(); ++k) {
    for (const Child& c : attached.block(k)) {
      if (c.name == *id && objects_[c.index].removed_at < 0) return handle(c.index);
    }
  }
  return {};
}

void Scene::subtree(std::uint32_t index, std::vector<std::uint32_t>& out) const {
  std::size_t next = out.size();
  out.push_back(index);
  for (; next < out.size(); ++next) {
    const std::uint32_t f = nodes_[out[next]].family;
    if (f == no_family) continue;
    families_[f].attached.for_each([&out](const Child& c) { out.push_back(c.index); });
  }
}

std::vector<std::uint32_t> Scene::attached_children(std::uint32_t index) const {
  if (!objects_[index].lost_children) return in_attach_order(index);
  // Those that left are found by their parent: every object attached names it.
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i].parent == index) out.push_back(i);
  }
  std::sort(out.begin(), out.end(), [this](std::uint32_t x, std::uint32_t y) { return by_attach(x, y); });
  return out;
}

bool Scene::present(std::uint32_t index) const {
  for (std::uint32_t i = index;; i = objects_[i].parent) {
    const Object& o = objects_[i];
    if (o.removed_at >= 0) return false;
    if (i == 0) return true;  // the stage root
    if (o.parent == no_object) return false;
  }
}

bool Scene::shown(std::uint32_t index) const {
  if (!present(index)) return false;
  for (std::uint32_t i = index; i != no_object; i = objects_[i].parent) {
    // A fractional "visible" shows; 0 (or less) hides the object and its subtree.
    if (!(params_[i][Param::visible] > 0)) return false;
  }
  return true;
}

}  // namespace bfx::ref
