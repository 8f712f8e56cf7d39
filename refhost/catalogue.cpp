#include "battlefx/refhost/catalogue.h"


#include <algorithm>
#include <stdexcept>
#include <vector>

namespace bfx::ref {

extern const char* const builtin_catalogue_json;  // generated from data/catalogue.json

namespace {

using nlohmann::json;

double number(const json& j, const char* field, double fallback) {
  if (!j.contains(field)) return fallback;
  if (!j.at(field).is_number()) {
    throw std::runtime_error(std::string("catalogue: \"") + field + "\" must be a number");
  }
  return j.at(field).get<double>();
}

void read_animation(const json& j, AnimationInfo& a) {
  if (!j.is_object()) throw std::runtime_error("catalogue: an animation entry must be an object");
  a.w = number(j, "w", a.w);
  a.h = number(j, "h", a.h);
  a.play_ms = static_cast<std::int64_t>(number(j, "play_ms", static_cast<double>(a.play_ms)));
  if (j.contains("origin")) {
    const json& o = j.at("origin");
    if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number()) {
      throw std::runtime_error("catalogue: \"origin\" must be [x, y]");
    }
    a.origin_x = o[0].get<double>();
    a.origin_y = o[1].get<double>();
  }
}

json animation_json(const AnimationInfo& a) {
  return json{{"w", a.w}, {"h", a.h}, {"play_ms", a.play_ms}, {"origin", {a.origin_x, a.origin_y}}};
}

void require_object(const json& j, const char* what) {
  if (!j.is_object()) throw std::runtime_error(std::string("catalogue: \"") + what + "\" must be an object");
}

}  // namespace

Catalogue Catalogue::builtin() {
  static const json doc = json::parse(builtin_catalogue_json);
  return from_json(doc);
}

Catalogue Catalogue::from_json(const nlohmann::json& doc) {
  Catalogue c;
  c.merge(doc);
  return c;
}

void Catalogue::merge(const nlohmann::json& doc) {
  require_object(doc, "catalogue");
  if (doc.contains("images")) {
    require_object(doc.at("images"), "images");
    for (const auto& [key, entry] : doc.at("images").items()) {
      require_object(entry, "image");
      ImageInfo& img = images_[key];
      img.w = number(entry, "w", img.w);
      img.h = number(entry, "h", img.h);
    }
  }
  if (doc.contains("animations")) {
    require_object(doc.at("animations"), "animations");
    for (const auto& [key, entry] : doc.at("animations").items()) {
      read_animation(entry, animations_[key]);
    }
  }
  if (doc.contains("figure_sets")) {
    require_object(doc.at("figure_sets"), "figure_sets");
    for (const auto& [name, entry] : doc.at("figure_sets").items()) {
      require_object(entry, "figure set");
      FigureSet& set = figure_sets_[name];
      if (entry.contains("figure")) read_animation(entry.at("figure"), set.figure);
      if (entry.contains("animations")) {
        require_object(entry.at("animations"), "animations");
        for (const auto& [key, anim] : entry.at("animations").items()) {
          read_animation(anim, set.animations[key]);
        }
      }
    }
  }
  if (doc.contains("particles")) {
    if (!doc.at("particles").is_array()) throw std::runtime_error("catalogue: \"particles\" must be a list");
    for (const auto& file : doc.at("particles")) {
      if (!file.is_string()) throw std::runtime_error("catalogue: a particle file must be a string");
      particles_.insert(file.get<std::string>());
    }
  }
}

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
  out["particles"] = json::array();
  std::vector<std::string_view> files(particles_.begin(), particles_.end());
  std::sort(files.begin(), files.end());
  for (const auto file : files) out["particles"].push_back(file);
  return out;
}

}  // namespace bfx::ref
