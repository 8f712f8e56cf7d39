// Key tables and the few lines every script repeats around the host's track
// calls. A track is made in the host's order: create, (loop), begin with the
// parameter names, add every key in table order, end; then bound.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "battlefx/host/api.h"

namespace bfx {

// One key as a script table writes it: time (ms from the bind), mode (1
// linear to the next key, 0 hold and jump), and its values in the order of
// the track's names. A key may carry more values than the track names (the
// host ignores them) or fewer (the host leaves those parameters alone).
struct Key {
  static constexpr int max_values = 6;

  double t = 0;                        // ms from the bind
  int mode = 1;                        // 1 linear to the next key, 0 hold and jump
  std::array<double, max_values> v{};  // the values, in the order of the track's names
  int n = 0;                           // how many of v the key carries

  constexpr Key() = default;
  constexpr Key(double time, int key_mode, std::initializer_list<double> values)
      : t(time), mode(key_mode) {
    for (double value : values) {
      if (n < max_values) v[static_cast<std::size_t>(n++)] = value;
    }
  }
  std::span<const double> values() const { return {v.data(), static_cast<std::size_t>(n)}; }
};

using Keys = std::vector<Key>;
using Names = std::initializer_list<std::string_view>;

// Whether and how the script calls api_auto_set_loop.
enum class Loop { unset, once, repeat };

// create, (set_loop), begin, add each key, end.
TrackId make_track(UserData ud, Names names, std::span<const Key> keys, Loop loop = Loop::unset);
inline TrackId make_track(UserData ud, Names names, std::initializer_list<Key> keys,
                          Loop loop = Loop::unset) {
  return make_track(ud, names, std::span<const Key>(keys.begin(), keys.size()), loop);
}

// make_track with the names in a table.
TrackId make_track_of(UserData ud, std::span<const std::string_view> names, std::span<const Key> keys,
                      Loop loop = Loop::unset);

// make_track, then api_obj_bind_auto (delay, obj, track).
TrackId bind_track(UserData ud, int delay, ObjId obj, Names names, std::span<const Key> keys,
                   Loop loop = Loop::unset);
inline TrackId bind_track(UserData ud, int delay, ObjId obj, Names names,
                          std::initializer_list<Key> keys, Loop loop = Loop::unset) {
  return bind_track(ud, delay, obj, names, std::span<const Key>(keys.begin(), keys.size()), loop);
}

// api_auto_param_add for each key, in order.
void add_keys(UserData ud, TrackId track, std::span<const Key> keys);

// A copy of a key table with value i multiplied by factors[i] (missing
// factors are 1): the "x k" columns of a script's table.
Keys scaled(std::span<const Key> keys, std::initializer_list<double> factors);

// A copy of a key table with every value multiplied by factor.
Keys scaled_all(std::span<const Key> keys, double factor);

// api_scene_obj_set_param for each (name, value), in order.
using Params = std::initializer_list<std::pair<std::string_view, double>>;
void set_params(UserData ud, ObjId obj, Params params);

}  // namespace bfx
