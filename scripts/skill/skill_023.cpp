// A link that stands 300 ms longer, with a hit animation at the target while
// it stands.
#include <algorithm>

#include "blocks/link.h"
#include "blocks/messages.h"
#include "blocks/one_shot.h"
#include "scripts/skill/skill.h"

namespace bfx {
namespace {

// The link's keys from 1400 on, for k = 1 and scale 1 (the caster end's
// scales are x k, the target end's x scale): the ends and the strip go on
// flickering and pulsing until 1700 and shrink away by 1800.
constexpr Key caster_end_tail[] = {
    {1400, 1, {1.2, 1.2, 1.0, 0}},   {1500, 0, {1.2, 1.2, 1.0, 10}}, {1600, 0, {1.4, 1.4, 0.5, 240}},
    {1700, 1, {1.2, 1.2, 1.0, 0}},   {1800, 0, {0, 0, 0, 0}},
};
constexpr Key target_end_tail[] = {
    {1400, 0, {4.8, 4.8, 1.0, 60}},  {1500, 0, {4.8, 4.8, 1.0, 230}}, {1600, 0, {4.7, 4.7, 1.0, 340}},
    {1700, 1, {3.3, 3.3, 1.0, 0}},   {1800, 0, {0, 0, 0, 0}},
};
constexpr Key strip_pulse_tail[] = {
    {1400, 1, {2.9, 0.8}}, {1500, 1, {2.9, 0.8}}, {1600, 1, {3.1, 1.0}}, {1700, 1, {2.9, 0.8}}, {1800, 1, {2.5, 0.0}},
};
constexpr Key strip_texture_tail[] = {{1400, 0, {0}}, {1500, 0, {4}}, {1600, 0, {2}}, {1700, 0, {0}}};
constexpr Key strip_close_tail[] = {{1700, 1, {1.0}}, {1800, 1, {0.0}}};

// The keys up to 1300, then the tail.
void extend(Keys& keys, const Keys& tail) {
  std::erase_if(keys, [](const Key& key) { return key.t > 1300; });
  keys.insert(keys.end(), tail.begin(), tail.end());
}

void obj_launch(UserData ud, double src_x, double src_y, double dst_x, double dst_y, double scale) {
  const ObjId root = open_at(ud, src_x, src_y);
  post_effect(ud, 700, {.x = dst_x, .y = dst_y, .scale = 0.6, .key = "halo_b"});

  const double scalestart = 1.5 * scale;  // the caster end's key scale
  LinkKeys keys = standard_link_keys(scalestart, scale, 0.5, 0.5);
  extend(keys.caster_end, scaled(caster_end_tail, {scalestart, scalestart}));
  extend(keys.target_end, scaled(target_end_tail, {scale, scale}));
  extend(keys.strip_pulse, Keys(std::begin(strip_pulse_tail), std::end(strip_pulse_tail)));
  extend(keys.strip_texture, Keys(std::begin(strip_texture_tail), std::end(strip_texture_tail)));
  extend(keys.strip_close, Keys(std::begin(strip_close_tail), std::end(strip_close_tail)));
  link(ud, {.root = root, .end_image = "tolvamir_1", .strip_image = "tolvamir_2", .src_x = src_x, .src_y = src_y,
            .dst_x = dst_x, .dst_y = dst_y, .keys = &keys});

  // The hit animation bursts at the hurt point while the link still stands.
  const ObjId stage = api_mgr_root(ud);
  one_shot(ud, stage, {.key = "hit6", .x = dst_x, .y = dst_y, .scalex = 1.6, .scaley = 1.6, .at = 1200});

  post_effect(ud, 700, {.x = dst_x, .y = dst_y, .scale = 1.0, .key = "effect/eff_bo_05"});
  api_post_msg(ud, 1500, msg::hit);
  post_shake(ud, 650, 1);
  api_post_msg(ud, 2500, msg::end);
}

}  // namespace

BFX_REGISTER_SKILL(skill_023, obj_launch);

}  // namespace bfx
