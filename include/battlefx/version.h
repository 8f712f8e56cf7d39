// The version of battlefx, as macros for the preprocessor and as one
// constexpr value. The build reads its project version from the three
// numbers below, so this file is the one place a release changes.
#pragma once

#include <string_view>

#define BFX_VERSION_MAJOR 0
#define BFX_VERSION_MINOR 1
#define BFX_VERSION_PATCH 0
// "MAJOR.MINOR.PATCH".
#define BFX_VERSION_STRING "0.1.0"
// MAJOR * 10000 + MINOR * 100 + PATCH, for `#if BFX_VERSION_NUMBER >= 100`.
#define BFX_VERSION_NUMBER (BFX_VERSION_MAJOR * 10000 + BFX_VERSION_MINOR * 100 + BFX_VERSION_PATCH)

namespace bfx {

struct Version {
  int major;
  int minor;
  int patch;
  std::string_view text;  // "MAJOR.MINOR.PATCH"
};

inline constexpr Version version{BFX_VERSION_MAJOR, BFX_VERSION_MINOR, BFX_VERSION_PATCH, BFX_VERSION_STRING};

}  // namespace bfx
