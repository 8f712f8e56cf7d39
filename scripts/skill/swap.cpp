// The swap skills: a link of chocolate-coloured ends and strip, then the
// target swap, which hides the target's figure from 1500 to 4000 while the
// member's animation plays in its place; the hit comes when the figure is
// back or a little after. One row per skill.
#include <array>
#include <cstddef>
#include <string_view>

#include "blocks/link.h"
#include "blocks/messages.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

struct SwapMember {
  std::string_view key;
  double end_scale;  // the caster end's key scale, times the skill scale
  std::string_view animation;  // what plays in the target's place
  int hit;                     // ms; the figure is shown again at 4000, before a hit of that moment
  std::array<Shake, 2> shakes;  // strength 0: none
  int end;
};

constexpr std::array<SwapMember, 3> members{{
    {"skill/skill_037", 1.5, "skill_37", 4200, {{{700, 3}, {3600, 1}}}, 5000},
    {"skill/skill_070", 1.5, "skill_70", 4000, {{{800, 3}, {3700, 1}}}, 5000},
    {"skill/skill_068", 1.0, "skill_68", 4000, {{}}, 5200},
}};

template <std::size_t I>
void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  constexpr const SwapMember& m = members[I];
  const ObjId root = open_at(ud, src_x, src_y);

  const double k = m.end_scale * scale;
  const LinkKeys keys = standard_link_keys(k, scale, 0.5, 0.5);
  link(ud, {.root = root, .end_image = "qiaokeli1", .strip_image = "qiaokeli3", .src_x = src_x, .src_y = src_y,
            .dst_x = dst_x, .dst_y = dst_y, .keys = &keys});
  target_swap(ud, {.animation = m.animation, .hide_at = 1500, .show_at = 4000});
  api_post_msg(ud, m.hit, msg::hit);
  for (const Shake& s : m.shakes) {
    if (s.strength != 0) post_shake(ud, s.at, s.strength);
  }
  api_post_msg(ud, m.end, msg::end);
}

template <std::size_t I>
constexpr SkillScript swap_script = skill_script(&obj_launch<I>);

}  // namespace

BFX_SCRIPTS(skill_swap) {
  add_rows<members>(registry, []<std::size_t I>() -> const SkillScript& { return swap_script<I>; });
}

}  // namespace bfx
