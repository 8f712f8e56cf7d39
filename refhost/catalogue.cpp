/*
 * Builds a catalogue of image sizes, animation data, figure sets and particle names by laying JSON
 * documents over one another, and answers lookups by key. Documents enter through merge, which
 * checks field names and values strictly and reports a fault by its path in the document. What a
 * document leaves out keeps its earlier value, so a later document can change a single field.
 * to_json writes the merged result back in the layout that merge reads.
 */
#include "battlefx/refhost/catalogue.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "battlefx/refhost/document.h"
#include "battlefx/refhost/limits.h"

namespace bfx::ref {

extern const char* const builtin_catalogue_json;  // generated from data/catalogue.json

namespace {

using nlohmann::json;

double size(const Doc& j, const std::string& path) { return number_at_least(j, path, 0); }

// Overwrites only the fields present in j. With an entry at w 64, h 32, a later {"h": 48} leaves
// it at 64 by 48.
void read_animation(const Doc& j, AnimationInfo& a, const std::string& path) {
  require_object(j, path);
  known_fields(j, path, {"w", "h", "play_ms", "origin"});
  if (j.contains("w")) a.w = size(j["w"], field(path, "w"));
  if (j.contains("h")) a.h = size(j["h"], field(path, "h"));
  if (j.contains("play_ms")) a.play_ms = whole(j["play_ms"], field(path, "play_ms"), 0, max_time);
  if (j.contains("origin")) {
    const Doc& o = j["origin"];
    const std::string p = field(path, "origin");
    // The size is checked before o[0] and o[1] are read, since indexing a const array past its end
    // is undefined.
    if (!o.is_array() || o.size() != 2) fail(p, fmt::format("must be [x, y], not {}", shown(o)));
    a.origin_x = number(o[0], item(p, 0));
    a.origin_y = number(o[1], item(p, 1));
  }
}

json animation_json(const AnimationInfo& a) {
  // A braced pair of numbers becomes a JSON array, so origin comes out as [x, y], the form
  // read_animation accepts.
  return json{{"w", a.w}, {"h", a.h}, {"play_ms", a.play_ms}, {"origin", {a.origin_x, a.origin_y}}};
}

}  // namespace

Catalogue Catalogue::builtin() {
  // Parsed once, on the first call. Callers get a copy, so merging into it leaves the shared one
  // as it was.
  static const Catalogue c = from_json(parse_document(builtin_catalogue_json, "data/catalogue.json"));
  return c;
}

Catalogue Catalogue::from_json(const nlohmann::ordered_json& doc) {
  Catalogue c;
  c.merge(doc);
  return c;
}

void Catalogue::merge(const nlohmann::ordered_json& doc, const std::string& path) {
  // Read into a copy, so that a document refused half way changes nothing.
  Catalogue next = *this;
  // With an empty path only this message says "catalogue"; deeper paths start at the field, as in
  // images.key.w.
  require_object(doc, path.empty() ? "catalogue" : path);
  known_fields(doc, path, {"images", "animations", "figure_sets", "particles"});
  if (doc.contains("images")) {
    const std::string p = field(path, "images");
    require_object(doc["images"], p);
    for (const auto& [key, entry] : doc["images"].items()) {
      const std::string e = field(p, key);
      require_object(entry, e);
      known_fields(entry, e, {"w", "h"});
      // Creates the entry if the key is new, so even an empty object makes the image known.
      ImageInfo& img = next.images_[key];
      if (entry.contains("w")) img.w = size(entry["w"], field(e, "w"));
      if (entry.contains("h")) img.h = size(entry["h"], field(e, "h"));
    }
  }
  if (doc.contains("animations")) {
    const std::string p = field(path, "animations");
    require_object(doc["animations"], p);
    for (const auto& [key, entry] : doc["animations"].items())
      read_animation(entry, next.animations_[key], field(p, key));
  }
  if (doc.contains("figure_sets")) {
    const std::string p = field(path, "figure_sets");
    require_object(doc["figure_sets"], p);
    for (const auto& [name, entry] : doc["figure_sets"].items()) next.merge_figure_set(name, entry, field(p, name));
  }
  if (doc.contains("particles")) {
    const std::string p = field(path, "particles");
    require_array(doc["particles"], p);
    // Names are only ever added: a repeated one changes nothing, and no document can take one out.
    for (std::size_t i = 0; i < doc["particles"].size(); ++i)
      next.particles_.insert(text(doc["particles"][i], item(p, i)));
  }
  *this = std::move(next);
}

void Catalogue::merge_figure_set(const std::string& name, const nlohmann::ordered_json& entry,
                                 const std::string& path) {
  require_object(entry, path);
  known_fields(entry, path, {"figure", "animations"});
  // Works on a copy of the set, default-made for a new name, and stores it once the whole entry
  // has been read.
  FigureSet set = figure_sets_[name];
  if (entry.contains("figure")) read_animation(entry["figure"], set.figure, field(path, "figure"));
  if (entry.contains("animations")) {
    const std::string p = field(path, "animations");
    require_object(entry["animations"], p);
    for (const auto& [key, anim] : entry["animations"].items())
      read_animation(anim, set.animations[key], field(p, key));
  }
  figure_sets_[name] = std::move(set);
}

// Null for an unknown key. The pointer leads into this catalogue's own storage, which merge
// replaces, so look it up again after a merge.
const ImageInfo* Catalogue::image(std::string_view key) const {
  const auto it = images_.find(key);
  return it == images_.end() ? nullptr : &it->second;
}

const AnimationInfo* Catalogue::animation(std::string_view key) const {
  const auto it = animations_.find(key);
  return it == animations_.end() ? nullptr : &it->second;
}

const FigureSet* Catalogue::figure_set(std::string_view name) const {
  const auto it = figure_sets_.find(name);
  return it == figure_sets_.end() ? nullptr : &it->second;
}

bool Catalogue::particle(std::string_view file) const { return particles_.contains(file); }

nlohmann::json Catalogue::to_json() const {
  json out;
  for (const auto& [key, img] : images_) out["images"][key] = {{"w", img.w}, {"h", img.h}};
  for (const auto& [key, anim] : animations_) out["animations"][key] = animation_json(anim);
  for (const auto& [name, set] : figure_sets_) {
    out["figure_sets"][name]["figure"] = animation_json(set.figure);
    for (const auto& [key, anim] : set.animations) {
      out["figure_sets"][name]["animations"][key] = animation_json(anim);
    }
  }
  // Set explicitly so that an empty catalogue still gives a list here, whereas the other sections
  // are left out when they have no entries.
  out["particles"] = json::array();
  std::vector<std::string_view> files(particles_.begin(), particles_.end());
  // Sorting makes the output independent of the order in which the set yields its names. The views
  // point into particles_, which stays unchanged meanwhile.
  std::sort(files.begin(), files.end());
  for (const auto file : files) out["particles"].push_back(file);
  return out;
}

}  // namespace bfx::ref
