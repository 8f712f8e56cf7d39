/*
 * Wraps the host's track calls for the other blocks. The make functions build a track and the bind
 * function also ties it to an object after a delay; the scaling helpers return changed copies, so
 * constexpr key tables can be shared between skills.
 */
#include "blocks/track.h"

namespace bfx {

TrackId make_track(UserData ud, Names names, std::span<const Key> keys, Loop loop) {
  return make_track_of(ud, std::span<const std::string_view>(names.begin(), names.size()), keys, loop);
}

TrackId make_track_of(UserData ud, std::span<const std::string_view> names, std::span<const Key> keys, Loop loop) {
  const TrackId track = api_auto_create(ud, "param");
  // Loop::unset makes no call at all, which differs from Loop::once, where the host is told 0.
  if (loop != Loop::unset) api_auto_set_loop(ud, track, loop == Loop::repeat ? 1 : 0);
  api_auto_param_begin(ud, track, names);
  add_keys(ud, track, keys);
  api_auto_param_end(ud, track);
  return track;
}

TrackId bind_track(UserData ud, int delay, ObjId obj, Names names, std::span<const Key> keys,
                   Loop loop) {
  const TrackId track = make_track(ud, names, keys, loop);
  api_obj_bind_auto(ud, delay, obj, track);
  return track;
}

void add_keys(UserData ud, TrackId track, std::span<const Key> keys) {
  for (const Key& key : keys) api_auto_param_add(ud, track, key.t, key.mode, key.values());
}

Keys scaled(std::span<const Key> keys, std::initializer_list<double> factors) {
  Keys out(keys.begin(), keys.end());
  for (Key& key : out) {
    std::size_t i = 0;
    for (double factor : factors) {
      // Factors beyond the key's own values are skipped: {-500, 1, 4.5, 4.5} with factors {1, 1,
      // 2, 2} gives {-500, 1, 9, 9}, and a key with two values ignores the last two factors.
      if (i < static_cast<std::size_t>(key.n)) key.v[i] *= factor;
      ++i;
    }
  }
  return out;
}

Keys scaled_all(std::span<const Key> keys, double factor) {
  Keys out(keys.begin(), keys.end());
  for (Key& key : out) {
    for (int i = 0; i < key.n; ++i) key.v[static_cast<std::size_t>(i)] *= factor;
  }
  return out;
}

void set_params(UserData ud, ObjId obj, Params params) {
  for (const auto& [name, value] : params) api_scene_obj_set_param(ud, obj, name, value);
}

}  // namespace bfx
