// The objects part of the reference host: the scene tree, each object's
// content, parameters and lifetime, attachment, removal, clones, and the one
// loader of every kind of content. It schedules the removals that lifetimes
// bring on the clock, and tells a listener of the attachments, removals and
// finished animations, so it can run, and be tested, on its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battlefx/host/host.h"
#include "battlefx/host/types.h"
#include "battlefx/refhost/catalogue.h"
#include "battlefx/refhost/chunks.h"
#include "battlefx/refhost/kinds.h"
#include "battlefx/refhost/params.h"
#include "refhost/clock.h"
#include "refhost/draw_order.h"
#include "refhost/texts.h"
#include "refhost/track_runner.h"

namespace bfx::ref {

inline constexpr std::uint32_t no_object = 0xffffffffu;
inline constexpr Time never = INT64_MAX;
struct Content {
  double w = 0;
  double h = 0;
  double origin_x = 0;
  double origin_y = 0;
  Time play_ms = 0;
  int plays = -1;                       // plays of an animation; -1 without end
  int figure_of = -1;                   // a default figure, drawn mirrored when its fighter faces -x
  std::array<std::uint32_t, 2> keys{};  // the resource keys (texts), `key_count` of them
  std::uint8_t key_count = 0;
  bool loaded = false;
  bool timed = false;   // an animation, played `plays` times
  bool leaves = false;  // leaves the scene when its plays are done (not so for a clone or a figure animation)
};

// Why an object left the scene.
enum class Departure : std::uint8_t { none, life, plays, parent };

// The word for a departure, as the trace gives it.
constexpr std::string_view name_of(Departure why) {
  switch (why) {
    case Departure::life: return "life";
    case Departure::plays: return "plays";
    case Departure::parent: return "parent";
    case Departure::none: break;
  }
  return {};
}

struct Object {
  Content content;
  Time attached_at = -1;
  Time removed_at = -1;
  Time created_at = 0;
  Time deadline = never;
  ObjId finish_show;  // shown again when this animation has played
  std::uint32_t parent = no_object;
  std::uint64_t attach_order = 0;  // attachments carried out before it, plus 1: later ones draw in front
  InstanceId creator = 0;
  std::uint32_t name = 0;  // texts
  std::uint32_t role = 0;
  std::uint32_t blend_src = 0;
  std::uint32_t blend_dst = 0;
  ObjKind kind = ObjKind::root;
  Departure removed_why = Departure::none;
  bool lost_children = false;  // a child has left the scene (or this object, with its children)
};

// What a loader names: the resource keys, the plays of an animation, and for
// a figure or figure-set animation the figure set it comes from. (The
// loaders' extra values change nothing the host shows.)
struct LoadRequest {
  std::vector<std::string> keys{};  // a "smart_obj" with none: the default figure
  int plays = -1;
  std::string_view figure_set{};
  int figure_of = -1;  // the fighter whose figure set it is
};

// What the scene tells of what happens in it, at the clock's time, in the
// order it happens.
class SceneListener {
 public:
  virtual ~SceneListener() = default;
  // An attachment was carried out.
  virtual void attached(std::uint32_t child, std::uint32_t parent, int layer) = 0;
  // An object left the scene: first the one removed, then what it takes
  // with it (why: parent), each as it is reached.
  virtual void removed(std::uint32_t index, Departure why) = 0;
  // An animation's plays are done and its finish binding showed `body`.
  virtual void finished(std::uint32_t animation, std::uint32_t body) = 0;
};

class Scene final : public ParamSink {
 public:
  Scene(Clock& clock, const Catalogue& catalogue, SceneListener& listener)
      : clock_(clock), catalogue_(catalogue), listener_(listener) {}

  ObjId create(ObjKind kind, InstanceId creator);
  std::uint32_t size() const { return static_cast<std::uint32_t>(objects_.size()); }
  Object& at(std::uint32_t index) { return objects_[index]; }
  const Object& at(std::uint32_t index) const { return objects_[index]; }
  ObjId handle(std::uint32_t index) const { return ObjId{index, nodes_[index].generation}; }
  // The texts an object holds, by number, and the number of a text.
  std::string_view text(std::uint32_t id) const { return texts_.text(id); }
  std::uint32_t intern(std::string_view text) { return texts_.intern(text); }
  // Names the object (its parent's list keeps the name too).
  void set_name(std::uint32_t index, std::string_view name);
  std::optional<std::uint32_t> text_id(std::string_view text) const { return texts_.find(text); }
  // An object's resource keys.
  std::vector<std::string> keys(std::uint32_t index) const;
  // An object's parameters, kept apart from its record (the tracks write
  // them every frame).
  ParamValues& params(std::uint32_t index) { return params_[index]; }
  const ParamValues& params(std::uint32_t index) const { return params_[index]; }
  // The object a handle names while it is in the scene; null otherwise.
  Object* live(ObjId id) { return is_live(id) ? &objects_[id.index] : nullptr; }
  bool is_live(ObjId id) const {
    return id && id.index < nodes_.size() && nodes_[id.index].generation == id.generation;
  }
  // The object a handle names, live or removed; null for none or unknown.
  const Object* any(ObjId id) const;
  // Why a handle names no live object (null, unknown, stale).
  std::string refusal(ObjId id) const;

  void attach(ObjId child, ObjId parent, int layer);
  void remove(std::uint32_t index, Departure why);
  // A copy of the object and of its children, none attached but the copied
  // children to the copies of their parents; returns the copy's index.
  std::uint32_t clone(std::uint32_t source, InstanceId creator);
  // Whether attaching the unattached `child` under `parent` would make a loop.
  bool would_loop(std::uint32_t child, std::uint32_t parent) const;
  // Writes a parameter; "life" and "layer" (the last two) do more, apart.
  void store(std::uint32_t index, Param p, double value) {
    double& slot = params_[index][p];
    if (slot == value) return;
    if (p < Param::life) {
      slot = value;
      return;
    }
    store_timed_or_layer(index, p, value);
  }
  // When the animation has played, show `body` again and take the animation
  // away (a figure animation too).
  void bind_finish(std::uint32_t index, ObjId body);
  // What the track runner drives: live objects' parameters.
  bool alive(ObjId obj) const override { return is_live(obj); }
  void write(ObjId obj, Param p, double value) override { store(obj.index, p, value); }
  ParamValues* values(ObjId obj) override { return &params_[obj.index]; }
  // Loads the request's content of the object's kind; returns what was
  // missing from the catalogue, in words, for the caller to report.
  std::vector<std::string> load(std::uint32_t index, LoadRequest request);
  // The earliest attached child of that name still in the scene, or none.
  ObjId find_child(std::uint32_t parent, std::string_view name) const;
  // Appends the object and every object below it still in the scene.
  void subtree(std::uint32_t index, std::vector<std::uint32_t>& out) const;
  // Every child ever attached to the object, in attach order, those that
  // have left the scene included.
  std::vector<std::uint32_t> attached_children(std::uint32_t index) const;

  // Attached along its chain to the stage root and not removed.
  bool present(std::uint32_t index) const;
  // Present, and "visible" above 0 along its chain.
  bool shown(std::uint32_t index) const;
  // Appends the objects drawn from the stage root down, from back to front:
  // a parent before its children; among siblings by layer, and on one layer
  // in the order their attachments were carried out, the later in front. An
  // object not "visible" hides its subtree.
  void draw_order(std::vector<ObjId>& out) const;

  // A "life" or plays ending at `t` removes the object, when its deadline is
  // still that moment.
  void expire(ObjId obj, Time t);

 private:
  void update_deadline(std::uint32_t index);
  void store_timed_or_layer(std::uint32_t index, Param p, double value);

  // The draw order (refhost/draw_order.cpp).
  // A child's place in its parent's list: its layer, then its attach order.
  bool drawn_before(std::uint32_t x, std::uint32_t y) const;
  bool by_attach(std::uint32_t x, std::uint32_t y) const { return objects_[x].attach_order < objects_[y].attach_order; }
  void draw_in(Family& fam, std::uint32_t child);
  bool erase_drawn(Family& fam, std::uint32_t child);
  void sweep_step(Family& fam);
  void place(std::uint32_t child);
  void unplace(std::uint32_t child);
  // The child's entry in its parent's list, or null.
  Child* entry_of(std::uint32_t child);
  // Writes a layer and keeps the child's place in its parent's list.
  void set_layer(std::uint32_t index, double value);
  // The children still in the scene in attach order (a copy: the walks
  // change the families as they go).
  std::vector<std::uint32_t> in_attach_order(std::uint32_t index) const;
  Family& family_of(std::uint32_t index);
  // Frees the family of a removed object.
  void drop_family(std::uint32_t index);

  std::uint32_t copy_one(std::uint32_t source, bool top, InstanceId creator);

  Clock& clock_;
  const Catalogue& catalogue_;
  SceneListener& listener_;
  // In chunks, so that no frame pays for copying them all as they grow (a
  // long battle makes hundreds of thousands of objects). About 18 to 21 KiB
  // a chunk, in reach of a fresh host's heap.
  Chunks<Object, 128> objects_;
  // Indexed like objects_, apart from the records, for the frame's writes:
  Chunks<ParamValues, 128> params_;
  // What the walks of the tree read of every object they pass, together:
  struct Node {
    std::uint32_t generation = 1;      // bumped when the object leaves the scene
    std::uint32_t family = no_family;  // its children's lists, while it has children in the scene
  };
  Chunks<Node, 512> nodes_;
  std::vector<Family> families_;
  std::vector<std::uint32_t> free_families_;
  std::uint64_t attachments_ = 0;  // carried out so far (64 bits: a long battle never wraps them)
  Texts texts_;
};

}  // namespace bfx::ref
