// Key tables that several caster-anchored beams share, as factors of each
// skill's key scale.
#pragma once

#include "blocks/track.h"

namespace bfx::caster_keys {

// End pulse ("scaley", "scalex"); the last key carries a third value, which
// the host ignores.
inline constexpr Key end_pulse[] = {
    {0, 1, {0.5, 0.5}},   {100, 1, {1.8, 1.8}}, {150, 1, {1.5, 1.5}},  {200, 1, {1.5, 1.6}},
    {400, 1, {0.9, 0.9}}, {500, 1, {1.1, 1.4}}, {600, 1, {1.1, 1.4}},  {700, 1, {0.9, 0.9}},
    {800, 1, {1.0, 1.0}}, {900, 1, {0.3, 1.2}}, {1000, 1, {0.1, 3.3}}, {1100, 1, {0, 0, 0}},
};

// A thickness ("scaley") that thins out by 1000; each key carries its value
// a second time, past the one name.
inline constexpr Key short_thickness[] = {
    {0, 1, {0.5, 0.5}},   {100, 1, {1.8, 1.8}}, {150, 1, {1.5, 1.5}}, {200, 1, {1.5, 1.5}},
    {400, 1, {0.9, 0.9}}, {500, 1, {1.1, 1.1}}, {600, 1, {1.1, 1.1}}, {700, 1, {0.9, 0.9}},
    {800, 1, {1.0, 1.0}}, {900, 1, {0.2, 0.2}}, {1000, 1, {0, 0}},    {1100, 1, {0, 0}},
};

}  // namespace bfx::caster_keys
