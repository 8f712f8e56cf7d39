// Value types shared by the scripts and every host implementation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace bfx {

// A scene object handle: a slot index and a generation. Generation 0 is
// "none". A host bumps a slot's generation when the object leaves the scene,
// so a handle kept past that point is recognisably stale.
struct ObjId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr explicit operator bool() const { return generation != 0; }
  friend constexpr bool operator==(ObjId, ObjId) = default;
};

// A keyframe track handle, same scheme as ObjId.
struct TrackId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr explicit operator bool() const { return generation != 0; }
  friend constexpr bool operator==(TrackId, TrackId) = default;
};

class Host;

// Opaque handle of a running script instance: the first argument of every
// callback and of every host function. Scripts only pass it on.
struct UserData {
  Host* host = nullptr;
  std::uint32_t instance = 0;
};

// One value of a posted message: a number or a string (the script key of an
// "effect" message). Built from any arithmetic type or text.
class MsgValue {
 public:
  template <class T>
  requires std::is_arithmetic_v<T> MsgValue(T number)
      : value_(static_cast<double>(number)) {}                    // NOLINT: implicit on purpose
  MsgValue(const char* text) : value_(std::string(text)) {}       // NOLINT
  MsgValue(std::string_view text) : value_(std::string(text)) {}  // NOLINT
  MsgValue(std::string text) : value_(std::move(text)) {}         // NOLINT

  bool is_number() const { return std::holds_alternative<double>(value_); }
  double number() const { return is_number() ? std::get<double>(value_) : 0.0; }
  const std::string& text() const {
    static const std::string empty;
    return is_number() ? empty : std::get<std::string>(value_);
  }
  friend bool operator==(const MsgValue&, const MsgValue&) = default;

 private:
  std::variant<double, std::string> value_;
};

// Message names the scripts post.
namespace msg {
inline constexpr std::string_view begin = "begin";
inline constexpr std::string_view end = "end";
inline constexpr std::string_view hit = "hit";
inline constexpr std::string_view zhendong = "zhendong";
inline constexpr std::string_view skill = "skill";
inline constexpr std::string_view effect = "effect";
}  // namespace msg

// Object kinds of api_scene_obj_create.
namespace kind {
inline constexpr std::string_view image = "image";
inline constexpr std::string_view imageex = "imageex";
inline constexpr std::string_view changeimage = "changeimage";
inline constexpr std::string_view image_direct = "image_direct";
inline constexpr std::string_view animation = "animation";
inline constexpr std::string_view partical = "partical";
inline constexpr std::string_view smart_obj = "smart_obj";
}  // namespace kind

}  // namespace bfx
