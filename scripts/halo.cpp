// The halo family: growing, fading circles and rings centred on the effect
// point. Every member builds on its effect root, in one call, a first and a
// second circle, a pulse image and (all but test_effect) a ring image, each
// with one ("scaley", "scalex", "alpha") track bound at 0 and the image
// attached at 1 on layer 2. The members differ only in their row below.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "blocks/track.h"
#include "battlefx/host/api.h"
#include "scripts/units.h"

namespace bfx {
namespace {

// The keys of one image's track, "scaley" / "scalex" / "alpha"; the two
// scales are multiplied by the effect's scale, the alpha is not.
struct Form {
  std::array<Key, 6> keys{};
  std::size_t n = 0;

  constexpr Form() = default;
  constexpr Form(std::initializer_list<Key> list) {
    for (const Key& key : list) keys[n++] = key;
  }
  std::span<const Key> span() const { return {keys.data(), n}; }
};

constexpr Form first_circle(double e1) {
  return {{0, 1, {0.1, 0.1, 1}}, {500, 1, {e1, e1, 0}}};
}
constexpr Form second_circle(double e2) {
  return {{0, 1, {0.5, 0.5, 1}}, {400, 1, {e2, e2, 0}}};
}
constexpr Form single_pulse(double p1, double p2) {
  return {{0, 1, {0.1, 0.1, 1}}, {150, 1, {p1, p1, 1}}, {160, 1, {p2, p2, 0}}};
}
constexpr Form double_pulse(double p1, double p2) {
  return {{0, 1, {0.1, 0.1, 1}}, {150, 1, {p1, p1, 0.7}}, {160, 1, {p2, p2, 0}},
          {170, 1, {0.1, 0.1, 1}}, {180, 1, {p1, p1, 0.7}}, {190, 1, {p2, p2, 0}}};
}
constexpr Form flat_ring() {
  return {{0, 1, {0.2, 0.6, 1}}, {200, 1, {0.1, 3, 1}}, {250, 1, {0.06, 5, 1}}, {300, 1, {0.05, 6, 0}}};
}
constexpr Form burst_ring(double r1, double r2, double r3) {
  return {{0, 1, {0.2, 0.6, 1}}, {200, 1, {r1, r1, 1}}, {250, 1, {r2, r2, 0.5}}, {300, 1, {0.1, r3, 0}}};
}

// What a member sets on its effect root after its position.
enum class Root { plain, mirror, layer_0 };

// The four images by role: first circle, second circle, pulse image, ring
// image. A member without a ring image leaves its key empty.
struct Halo {
  std::string_view key{};
  std::array<std::string_view, 4> images{};
  std::array<Form, 4> forms{};
  Root root = Root::plain;
  double lift = 0;  // the effect root sits this far above the effect point
};

struct Role {
  std::string_view name;
  int life;
};
constexpr std::array<Role, 4> roles{{{"body", 500}, {"body1", 500}, {"body1", 2500}, {"body1", 2500}}};

constexpr std::array<Halo, 13> members{{
    {.key = "halo",
     .images = {"redcircle", "redcircle", "halo_r", "fenrak_4"},
     .forms = {first_circle(4), second_circle(5), single_pulse(2, 3), flat_ring()},
     .root = Root::mirror,
     .lift = 0},
    {.key = "halo2",
     .images = {"redcircle", "redcircle", "halo_b", "halo_b"},
     .forms = {first_circle(4), second_circle(5), double_pulse(2, 3), flat_ring()},
     .root = Root::mirror,
     .lift = 0},
    {.key = "halo2hit",
     .images = {"redcircle", "redcircle", "halo_b", "halo_r"},
     .forms = {first_circle(10), second_circle(12), double_pulse(4, 6), burst_ring(6, 5, 12)},
     .root = Root::plain,
     .lift = 0},
    {.key = "halo2hit_zi",
     .images = {"pinkcircle3", "pinkcircle3", "boom2", "pohuaiguangxian1"},
     .forms = {first_circle(10), second_circle(12), double_pulse(4, 6), burst_ring(6, 5, 12)},
     .root = Root::plain,
     .lift = 0},
    {.key = "halo2hitd",
     .images = {"redcircle", "redcircle", "halo_b", "halo_r"},
     .forms = {first_circle(10), second_circle(12), double_pulse(4, 6), burst_ring(6, 5, 12)},
     .root = Root::layer_0,
     .lift = 0},
    {.key = "halo3",
     .images = {"greencircle_2", "greencircle_2", "green5", "green5"},
     .forms = {first_circle(4), second_circle(5), double_pulse(2, 3), flat_ring()},
     .root = Root::mirror,
     .lift = 0},
    {.key = "halo4",
     .images = {"redcircle", "redcircle", "halo_b", "pohuaiguangxian1"},
     .forms = {first_circle(4), second_circle(5), double_pulse(2, 3), flat_ring()},
     .root = Root::mirror,
     .lift = 0},
    {.key = "halo_b",
     .images = {"halo_b3", "halo_b4", "halo_b2", "halo_b1"},
     .forms = {first_circle(5), second_circle(6), double_pulse(1, 2), burst_ring(2, 1, 6)},
     .root = Root::plain,
     .lift = 0},
    {.key = "halo_g",
     .images = {"greencircle_2", "greencircle_2", "halo_g", "halo_g"},
     .forms = {first_circle(10), second_circle(12), double_pulse(2, 3), burst_ring(3, 2, 6)},
     .root = Root::plain,
     .lift = 0},
    {.key = "halo_l",
     .images = {"halo_g", "halo_g", "halo_g", "halo_g"},
     .forms = {first_circle(5), second_circle(6), double_pulse(1, 2), burst_ring(2, 1, 6)},
     .root = Root::plain,
     .lift = 0},
    {.key = "halo_r",
     .images = {"redcircle_2", "redcircle_2", "halo_r2", "halo_r2"},
     .forms = {first_circle(10), second_circle(12), double_pulse(2, 3), burst_ring(3, 2, 6)},
     .root = Root::plain,
     .lift = 0},
    {.key = "halo_rd",
     .images = {"redcircle_2", "redcircle_2", "halo_r2", "halo_r2"},
     .forms = {first_circle(10), second_circle(12), double_pulse(2, 3), burst_ring(3, 2, 6)},
     .root = Root::layer_0,
     .lift = 0},
    // Three images, no ring; the second circle starts narrow and tall and the
    // pulse grows once without coming back.
    {.key = "test_effect",
     .images = {"redcircle", "redcircle", "halo_r", ""},
     .forms = {first_circle(9),
               Form{{0, 1, {0.5, 0.1, 1}}, {400, 1, {13, 13, 0}}},
               Form{{0, 1, {0.1, 0.1, 1}}, {200, 1, {10, 10, 0.4}}, {250, 1, {12, 12, 0}}},
               Form{}},
     .root = Root::mirror,
     .lift = 100},
}};

template <std::size_t I>
void obj_creat(UserData ud, double posx, double posy, double scale, double /*time*/, double ismirror,
               double /*color_r*/, double /*color_g*/, double /*color_b*/) {
  constexpr const Halo& m = members[I];
  api_post_msg(ud, 0, msg::begin);

  const ObjId root = api_my_effect_root(ud);
  api_scene_obj_set_param(ud, root, "posx", posx);
  api_scene_obj_set_param(ud, root, "posy", posy - m.lift);
  if (m.root == Root::mirror) api_scene_obj_set_param(ud, root, "mirror", ismirror);
  if (m.root == Root::layer_0) api_scene_obj_set_param(ud, root, "layer", 0);

  ObjId circle{};
  TrackId circle_track{};
  for (std::size_t i = 0; i < m.images.size(); ++i) {
    if (m.images[i].empty()) continue;
    // Before the pulse and the ring image the first circle's track is ended
    // and bound again; the host keeps it running once, from 0.
    if (i >= 2) {
      api_auto_param_end(ud, circle_track);
      api_obj_bind_auto(ud, 0, circle, circle_track);
    }
    const ObjId image = api_scene_obj_create(ud, kind::image);
    api_scene_obj_set_name(ud, image, roles[i].name);
    api_scene_image_init(ud, image, m.images[i], -1);
    api_scene_obj_set_param(ud, image, "scalex", 2 * scale);
    api_scene_obj_set_param(ud, image, "scaley", 2 * scale);
    const double w = api_scene_obj_get_width(ud, image);
    const double h = api_scene_obj_get_height(ud, image);
    set_params(ud, image,
               {{"centerx", w / 2}, {"gravityx", w / 2}, {"centery", h / 2}, {"gravityy", h / 2},
                {"life", roles[i].life}});
    api_obj_addto_obj(ud, 1, image, root, 2);
    const Keys keys = scaled(m.forms[i].span(), {scale, scale});
    const TrackId track = bind_track(ud, 0, image, {"scaley", "scalex", "alpha"}, keys);
    if (i == 0) {
      circle = image;
      circle_track = track;
    }
  }

  api_post_msg(ud, 0, msg::end);
}

// The host calls both for every script; a halo has nothing to load or set up.
void obj_preload(UserData) {}
void obj_init(UserData) {}

template <std::size_t I>
constexpr EffectScript halo_script{.obj_preload = &obj_preload, .obj_init = &obj_init, .obj_creat = &obj_creat<I>};

}  // namespace

BFX_SCRIPTS(halo) {
  add_rows<members>(registry, []<std::size_t I>() -> const EffectScript& { return halo_script<I>; });
}

}  // namespace bfx
