// What the reference host shows: presence, visibility, drawn boxes and the
// draw order, and each object's state as the state document reads it
// (state_writer.h).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

#include "refhost/core.h"

namespace bfx::ref {

namespace {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
  // The default values are the identity, so a default Affine leaves points where they are. box()
  // relies on this for an object with no ancestors to count.
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Affine then(const Affine& inner) const {  // this ∘ inner
    return Affine{a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                  b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  std::pair<double, double> map(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
};

// The object's content frame into its parent's child frame: the anchor
// (gravity) of the unscaled content lands on the position, and scale and roll
// act about the pivot (center), which stays where it would be unscaled.
Affine placement(const ParamValues& p) {
  // Roll is given in degrees. A roll of 90 sends the content's +x axis to +y, since (a, b) becomes
  // (0, scalex).
  const double rad = p[Param::roll] * std::numbers::pi / 180.0;
  const double cs = std::cos(rad);
  const double sn = std::sin(rad);
  const double sx = p[Param::scalex];
  const double sy = p[Param::scaley];
  // Scale acts first, along the content's own axes, and roll turns the scaled result. Uneven
  // scaling therefore stretches the picture but never shears it.
  Affine rs{cs * sx, sn * sx, -sn * sy, cs * sy, 0, 0};
  const double cx = p[Param::centerx];
  const double cy = p[Param::centery];
  // This is where the pivot would lie in the parent if nothing were scaled. With posx 100,
  // gravityx 10 and centerx 30 it is 120; at scalex 2 without roll, tx is 120 - 60 = 60, so the
  // anchor at 10 now lands on 80 while the pivot stays at 120.
  const double px = p[Param::posx] + cx - p[Param::gravityx];
  const double py = p[Param::posy] + cy - p[Param::gravityy];
  // q -> pivot_in_parent + RS (q - c)
  rs.tx = px - (rs.a * cx + rs.c * cy);
  rs.ty = py - (rs.b * cx + rs.d * cy);
  return rs;
}

// The frame a child's position counts in: its origin at the parent's
// position, flipped about it when the parent is mirrored.
Affine child_frame(const ParamValues& p) {
  Affine inner{p[Param::mirror] != 0 ? -1.0 : 1.0, 0, 0, 1, p[Param::gravityx], p[Param::gravityy]};
  return placement(p).then(inner);
}

}  // namespace

std::vector<ObjId> Core::objects() const {
  std::vector<ObjId> out;
  out.reserve(scene_.size());
  for (std::uint32_t i = 0; i < scene_.size(); ++i) out.push_back(scene_.handle(i));
  return out;
}

std::vector<ObjId> Core::objects_with_content(std::string_view key) const {
  std::vector<ObjId> out;
  const auto id = scene_.text_id(key);
  if (!id) return out;  // no object was ever loaded with it
  for (std::uint32_t i = 0; i < scene_.size(); ++i) {
    const Content& c = scene_.at(i).content;
    if (std::find(c.keys.begin(), c.keys.begin() + c.key_count, *id) != c.keys.begin() + c.key_count) {
      out.push_back(scene_.handle(i));
    }
  }
  return out;
}

std::vector<ObjId> Core::objects_created_by(InstanceId inst) const {
  std::vector<ObjId> out;
  for (std::uint32_t i = 0; i < scene_.size(); ++i) {
    if (scene_.at(i).creator == inst && inst != 0) out.push_back(scene_.handle(i));
  }
  return out;
}

std::vector<ObjId> Core::children(ObjId parent) const {
  std::vector<ObjId> out;
  if (scene_.any(parent) != nullptr) {
    for (std::uint32_t k : scene_.attached_children(parent.index)) out.push_back(scene_.handle(k));
  }
  return out;
}

ObjectInfo Core::info(ObjId id) const {
  ObjectInfo out;
  const Object* o = scene_.any(id);
  if (o == nullptr) return out;
  out.id = scene_.handle(id.index);
  out.kind = std::string(name_of(o->kind));
  out.content = scene_.keys(id.index);
  out.name = std::string(scene_.text(o->name));
  if (o->parent != no_object) out.parent = scene_.handle(o->parent);
  out.role = std::string(scene_.text(o->role));
  for (int f = 0; f < fighter_count(); ++f) {
    if (fighter_body(f) == scene_.handle(id.index))
      out.role = fmt::format("{} body", scene_.text(scene_.at(fighter_root(f).index).role));
  }
  out.created = id.index;
  out.created_at = o->created_at;
  out.creator = o->creator;
  out.attached_at = o->attached_at;
  out.removed_at = o->removed_at;
  out.loaded = o->content.loaded;
  out.blend_src = std::string(scene_.text(o->blend_src));
  out.blend_dst = std::string(scene_.text(o->blend_dst));
  return out;
}

ObjectWords Core::words(std::uint32_t index) const {
  ObjectWords out;
  const Object* o = scene_.any(ObjId{index, 1});
  if (o == nullptr) return out;
  out.kind = name_of(o->kind);
  out.content_count = std::min<std::size_t>(o->content.key_count, out.content.size());
  for (std::size_t k = 0; k < out.content_count; ++k) out.content[k] = scene_.text(o->content.keys[k]);
  out.name = scene_.text(o->name);
  return out;
}

double Core::param(ObjId id, std::string_view name) const {
  const Object* o = scene_.any(id);
  const auto p = param_from_name(name);
  if (o == nullptr || !p) return 0.0;
  runner_.catch_up(id);
  return scene_.params(id.index)[*p];
}

ParamValues Core::params(ObjId id) const {
  if (scene_.any(id) == nullptr) return param_defaults;
  runner_.catch_up(id);
  return scene_.params(id.index);
}

double Core::width(ObjId id) const {
  const Object* o = scene_.any(id);
  return o == nullptr ? 0.0 : o->content.w;
}

double Core::height(ObjId id) const {
  const Object* o = scene_.any(id);
  return o == nullptr ? 0.0 : o->content.h;
}

bool Core::present(ObjId id) const { return scene_.any(id) != nullptr && scene_.present(id.index); }

bool Core::shown(ObjId id) const {
  runner_.catch_up_all();
  return scene_.any(id) != nullptr && scene_.shown(id.index);
}

bool Core::emitting(ObjId id) const {
  runner_.catch_up(id);
  const Object* o = scene_.any(id);
  return o != nullptr && o->kind == Kind::partical && o->content.loaded && scene_.present(id.index) &&
         scene_.params(id.index)[Param::shoot] != 0;
}

bool Core::drawn_mirrored(ObjId id) const {
  runner_.catch_up_all();
  const Object* o = scene_.any(id);
  if (o == nullptr) return false;
  bool flipped = scene_.params(id.index)[Param::mirror] != 0;
  const int figure = o->content.figure_of;
  if (figure >= 0 && figure < fighter_count() && fighters_[static_cast<std::size_t>(figure)].setup.side < 0) {
    flipped = !flipped;
  }
  if (scene_.params(id.index)[Param::abs] == 0) {
    for (std::uint32_t i = o->parent; i != no_object; i = scene_.at(i).parent) {
      if (scene_.params(i)[Param::mirror] != 0) flipped = !flipped;
      if (scene_.params(i)[Param::abs] != 0) break;
    }
  }
  return flipped;
}

Box Core::box(ObjId id) const {
  runner_.catch_up_all();
  const Object* o = scene_.any(id);
  if (o == nullptr) return {};
  // The frame the object's position counts in: its parents' child frames
  // up to the stage root or to the nearest "abs" ancestor, whose own position
  // counts in stage coordinates.
  Affine frame;
  if (scene_.params(id.index)[Param::abs] == 0) {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t i = o->parent; i != no_object; i = scene_.at(i).parent) {
      chain.push_back(i);
      if (scene_.params(i)[Param::abs] != 0) break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      frame = frame.then(child_frame(scene_.params(*it)));
    }
  }
  const ParamValues& p = scene_.params(id.index);
  std::vector<std::pair<double, double>> corners;
  if (o->kind == Kind::image_direct) {
    // A strip from its start point (gravity) to its end point (position),
    // its length scaled by "scalex" about the midpoint (center) and its
    // thickness the image height times "scaley".
    const double mx = p[Param::centerx], my = p[Param::centery];
    const double sx = p[Param::scalex];
    const double x0 = mx + sx * (p[Param::gravityx] - mx), y0 = my + sx * (p[Param::gravityy] - my);
    const double x1 = mx + sx * (p[Param::posx] - mx), y1 = my + sx * (p[Param::posy] - my);
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double half = o->content.h * p[Param::scaley] / 2;
    const double nx = len > 0 ? -(y1 - y0) / len * half : 0.0;
    const double ny = len > 0 ? (x1 - x0) / len * half : half;
    corners = {{x0 + nx, y0 + ny}, {x0 - nx, y0 - ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}};
    for (auto& c : corners) c = frame.map(c.first, c.second);
  } else {
    double left = -o->content.origin_x, top = -o->content.origin_y;
    double right = left + o->content.w, bottom = top + o->content.h;
    if (o->kind == Kind::imageex) {
      // Drawn from its anchor for "length" pixels in its facing direction.
      const double length = std::max(p[Param::length], 0.0);
      const double gx = p[Param::gravityx];
      left = p[Param::mirror] != 0 ? gx - length : gx;
      right = p[Param::mirror] != 0 ? gx : gx + length;
    }
    const Affine m = frame.then(placement(p));
    corners = {m.map(left, top), m.map(right, top), m.map(left, bottom), m.map(right, bottom)};
  }
  Box b{corners[0].first, corners[0].second, corners[0].first, corners[0].second};
  for (const auto& [x, y] : corners) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

std::vector<ObjId> Core::draw_order() const {
  runner_.catch_up_all();
  std::vector<ObjId> out;
  scene_.draw_order(out);
  return out;
}

// One object as the state document gives it, each query asked in the order
// the document first needs it (a query brings what it reads to the moment).
ObjectState Core::state_of(ObjId id) const {
  ObjectState s;
  s.info = info(id);
  s.params = params(id);
  s.present = present(id);
  s.shown = shown(id);
  if (s.info.kind == name_of(Kind::partical)) s.emitting = emitting(id);
  s.width = width(id);
  s.height = height(id);
  s.box = box(id);
  s.mirrored = drawn_mirrored(id);
  return s;
}

}  // namespace bfx::ref
