// The caster's facing, as the blocks take it.
#pragma once

namespace bfx {

// D is the signed side: +1 when the hero faces +x, -1 when it faces -x; it
// turns forward distances and lengths. S is the bool side: 0 unmirrored, 1
// mirrored; it is the "mirror" value, the mirror flag of "effect" messages,
// the pick of mirrored resources, and a 0/1 multiplier of x offsets. A script
// asks the host for them itself, in its own order (the order of host queries
// is observable), and hands them on together.
struct Side {
  int D = 1;  // +1 or -1
  int S = 0;  // 0 or 1
};

}  // namespace bfx
