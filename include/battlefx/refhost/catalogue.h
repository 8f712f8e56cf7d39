// The resources the reference host loads by name: images, animations, the
// heroes' figure sets and particle definition files, with the sizes and play
// times a real engine would read from its files. The shipped catalogue
// (data/catalogue.json) lists every resource the scripts name; a scenario or
// a test may override any entry or add new ones.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace bfx::ref {

struct ImageInfo {
  double w = 0;
  double h = 0;
};

// A frame animation. `origin` is the point of its frames (in content pixels
// from the top-left) that its anchor parameters count from.
struct AnimationInfo {
  double w = 0;
  double h = 0;
  std::int64_t play_ms = 0;  // one play
  double origin_x = 0;
  double origin_y = 0;
};

struct FigureSet {
  AnimationInfo figure;  // the default figure (play_ms unused: it loops)
  std::map<std::string, AnimationInfo, std::less<>> animations;
};

class Catalogue {
 public:
  // The catalogue shipped with the project.
  static Catalogue builtin();
  // Throws DocumentError (refhost/document.h) on a malformed document.
  static Catalogue from_json(const nlohmann::ordered_json& doc);

  // Entries of `doc` replace or add entries of this catalogue, field by field
  // (an override may give only "w"). A malformed document changes nothing
  // and throws DocumentError naming the field by its path under `path`
  // ("images.redcircle.w: must be at least 0, not -5"): unknown fields,
  // sizes below 0, play times that are not whole numbers from 0 up.
  void merge(const nlohmann::ordered_json& doc, const std::string& path = {});
  // The same for one figure set, {"figure": anim, "animations": {key: anim}}.
  void merge_figure_set(const std::string& name, const nlohmann::ordered_json& entry, const std::string& path);

  const ImageInfo* image(std::string_view key) const;
  const AnimationInfo* animation(std::string_view key) const;
  const FigureSet* figure_set(std::string_view name) const;
  bool particle(std::string_view file) const;

  nlohmann::json to_json() const;

 private:
  // Looked up by every load: hashed, and found by a string_view without a
  // copy of the key.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  template <class V>
  using Table = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;

  Table<ImageInfo> images_;
  Table<AnimationInfo> animations_;
  std::map<std::string, FigureSet, std::less<>> figure_sets_;
  std::unordered_set<std::string, KeyHash, std::equal_to<>> particles_;
};

}  // namespace bfx::ref
