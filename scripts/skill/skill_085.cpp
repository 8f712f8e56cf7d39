// Self-destruct with three green rings, a lower explosion and flash, and the
// caster's figure left alone.
#include "blocks/self_destruct.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// The third ring reaches only 12 times its size and is hidden by 400.
constexpr Key small_burst[] = {{0, 1, {1, 1, 1}}, {300, 1, {12, 12, 1}}, {400, 1, {12, 12, 0}}};
// The third ring holds "green11" like the second and takes its size from it.
constexpr Ring rings[] = {
    {.image = "green5", .lift = 0, .keys = ring_burst},
    {.image = "green11", .lift = 0, .keys = ring_burst},
    {.image = "green11", .lift = 100, .keys = small_burst, .reads_size = false},
};

void obj_launch(UserData ud, double src_x, double src_y, double, double, double) {
  const ObjId root = open_at(ud, src_x, src_y);
  const ObjId hero = api_my_skill_launch_hero_root(ud);
  self_destruct(ud, {.root = root,
                     .hero_root = hero,
                     .src_x = src_x,
                     .src_y = src_y,
                     .rings = rings,
                     .explosion_y = 600,
                     .explosion_at = 400,
                     .flash_y = 80,
                     .hide_body = false});
}

}  // namespace

BFX_REGISTER_SKILL(skill_085, obj_launch);

}  // namespace bfx
