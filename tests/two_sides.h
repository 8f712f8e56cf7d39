// The two launches the skill tests run each case from: facing +x with a near
// scale, facing -x with a far one. (Named `SideCase`, not `SideCase`, so that it
// does not hide the blocks' `bfx::SideCase`.)
#pragma once

#include <ostream>
#include <string>

namespace bfx::test {

struct SideCase {
  std::string name;
  int D = 1;  // the caster's signed side
  int S = 0;  // the caster's side as 0 (facing +x) or 1
  double src_x = 0, src_y = 0, dst_x = 0, dst_y = 0;
  double scale = 0.8;
};

inline void PrintTo(const SideCase& s, std::ostream* os) { *os << s.name; }

inline const SideCase sides[] = {
    {"plus_x_near", 1, 0, 240, 320, 600, 260, 0.8},
    {"minus_x_far", -1, 1, 560, 320, 200, 260, 0.5},
};

}  // namespace bfx::test
