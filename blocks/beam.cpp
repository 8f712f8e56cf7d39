/*
 * Builds a beam out of a head, a body and an impact end, and adds the push-back and ring posts
 * that go with it. The single-part helpers create, load and configure an object but leave it
 * unattached; caster_beam and stage_beam then attach the parts to a root and bind their tracks.
 * Nothing is kept between calls: each function works from its argument struct and hands back ids
 * or nothing. Parts that are created hidden rely on a later visibility track to appear.
 */
#include "blocks/beam.h"

#include "blocks/messages.h"

namespace bfx {

ObjId beam_head(UserData ud, const BeamHead& h) {
  const ObjId head = api_scene_obj_create(ud, kind::changeimage);
  api_scene_change_image_init(ud, head, h.first, -1, h.second, -1);
  const double w = api_scene_obj_get_width(ud, head);
  // When sizes_first is false, hh holds 0 only as a placeholder; the height must be asked before
  // the vertical pivot is set further down.
  double hh = h.sizes_first ? api_scene_obj_get_height(ud, head) : 0;
  // For w 120 and x 0, S 1 gives -120 and S 0 gives 0; the other two forms use x as it stands.
  const double x = h.form == HeadForm::caster_edge ? h.x - h.side.S * w : h.x;
  set_params(ud, head, {{"posx", x}, {"posy", h.y}, {"visible", 0}});
  if (!h.sizes_first) hh = api_scene_obj_get_height(ud, head);
  // For w 120 the centred form yields 60, while both edge forms yield 0 or 120 depending on S.
  const double anchor = h.form == HeadForm::centred ? w / 2 : h.side.S * w;
  // The caster_edge form has already moved "posx" by S * w, so its "gravityx" is left untouched.
  if (h.form != HeadForm::caster_edge) api_scene_obj_set_param(ud, head, "gravityx", anchor);
  set_params(ud, head, {{"gravityy", hh / 2}, {"centery", hh / 2}, {"centerx", anchor}, {"mirror", h.side.S}});
  return head;
}

ObjId beam_body(UserData ud, const BeamBody& b) {
  const ObjId body = api_scene_obj_create(ud, kind::imageex);
  api_scene_imageex_init(ud, body, b.image, -1, 0, 1);
  set_params(ud, body, {{"posx", b.x}, {"posy", b.y}, {"mirror", b.side.S}});
  // Only the vertical middle is needed: the horizontal extent is driven by the "length" track that
  // the composites bind.
  const double h = api_scene_obj_get_height(ud, body);
  set_params(ud, body, {{"gravityy", h / 2}, {"centery", h / 2}});
  return body;
}

ObjId impact_end(UserData ud, std::string_view image, double x, double y) {
  const ObjId end = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, end, image, -1);
  set_params(ud, end, {{"posx", x}, {"posy", y}, {"visible", 0}});
  return end;
}

// Reads the loaded size, so it must run after the image is loaded; both composites call it after
// impact_end. An 80 by 60 image gets 40 and 30.
void centre_on_content(UserData ud, ObjId obj) {
  const double h = api_scene_obj_get_height(ud, obj);
  const double w = api_scene_obj_get_width(ud, obj);
  set_params(ud, obj, {{"gravityy", h / 2}, {"gravityx", w / 2}, {"centery", h / 2}, {"centerx", w / 2}});
}

Keys caster_jitter(double E) {
  Keys keys{{0, 1, {0}}, {500, 1, {E}}};
  // With E 300, the key at 600 is even and gives 310, the one at 700 gives 294. The last key,
  // 2100, is odd, so the track ends at E - 6 rather than on E.
  for (int t = 600; t <= 2100; t += 100) keys.push_back({static_cast<double>(t), 1, {(t / 100) % 2 == 0 ? E + 10 : E - 6}});
  return keys;
}

namespace {
// Counters the "visible" 0 that beam_head and impact_end set; a part made by them needs this track
// bound to be seen.
constexpr Key shown_at_once[] = {{0, 0, {1}}};
}  // namespace

BeamParts caster_beam(UserData ud, const CasterBeam& b) {
  BeamParts parts;
  parts.head = beam_head(ud, {.first = b.head_first, .second = b.head_second, .form = HeadForm::caster_edge,
                              .x = b.head_x, .y = 0, .side = b.side, .sizes_first = b.head_sizes_first});
  bind_track(ud, b.T0, parts.head, {"visible"}, shown_at_once);
  bind_track(ud, b.T0, parts.head, {"scaley", "scalex", "alpha"}, b.head_pulse);
  // Runs between the head's tracks and the body's creation, so host calls made by the callback
  // land exactly there. An empty function is skipped, since calling one would throw.
  if (b.after_head) b.after_head();

  parts.body = beam_body(ud, {.image = b.body, .x = 15.0 * b.side.D, .y = 0, .side = b.side});
  api_obj_addto_obj(ud, -1, parts.body, b.root, 2);
  bind_track(ud, b.T0, parts.body, {"length"}, b.length);
  bind_track(ud, b.T0, parts.body, {"scaley"}, b.thickness);

  // The head is created before the body but attached after it, on the same layer; keep this order.
  api_obj_addto_obj(ud, -1, parts.head, b.root, 2);

  parts.end = impact_end(ud, b.end, 0, 0);
  bind_track(ud, b.T0, parts.end, {"scaley", "scalex"}, b.end_pulse);
  centre_on_content(ud, parts.end);
  bind_track(ud, b.T0, parts.end, {"visible"}, shown_at_once);
  api_obj_addto_obj(ud, -1, parts.end, b.root, 2);
  bind_track(ud, b.T0, parts.end, {"posx"}, b.jitter);
  return parts;
}

// Tracks here use two time bases. With attach 550, a length key at 100 falls at 650, while a
// thickness key at 100 falls at 100, so the two tables can't be swapped or merged without shifting
// their times.
BeamParts stage_beam(UserData ud, const StageBeam& b) {
  BeamParts parts;
  parts.head = beam_head(ud, {.first = b.head_first, .second = b.head_second, .form = HeadForm::stage_edge,
                              .x = b.src_x - 15.0 * b.side.D, .y = b.src_y, .side = b.side, .sizes_first = false});
  bind_track(ud, 0, parts.head, {"visible"}, shown_at_once);
  bind_track(ud, 0, parts.head, {"scaley", "scalex", "alpha"}, b.head_pulse);
  api_obj_addto_obj(ud, b.attach, parts.head, b.root, 4);

  // With src_x 200 and D 1, the head sits at 185, the body at 225 and the impact end at 200.
  parts.body = beam_body(ud, {.image = b.body, .x = b.src_x + 25.0 * b.side.D, .y = b.src_y, .side = b.side});
  api_obj_addto_obj(ud, b.attach, parts.body, b.root, 0);
  bind_track(ud, b.attach, parts.body, {"length"}, b.length);
  bind_track(ud, 0, parts.body, {"scaley"}, b.thickness);

  parts.end = impact_end(ud, b.end, b.src_x, b.src_y);
  centre_on_content(ud, parts.end);
  bind_track(ud, 0, parts.end, {"visible"}, shown_at_once);
  api_obj_addto_obj(ud, b.attach, parts.end, b.root, 1);
  bind_track(ud, b.attach, parts.end, {"posx"}, b.jitter);
  bind_track(ud, b.attach, parts.end, {"scaley", "scalex"}, b.end_pulse);
  return parts;
}

TrackId push_back(UserData ud, const PushBack& p) {
  Keys keys(p.offsets.begin(), p.offsets.end());
  // Works on a copy, as the offsets are const; time and mode stay as given. With dst_x 600 and D
  // -1, an offset of 30 becomes 570.
  for (Key& k : keys) k.v[0] = p.dst_x + k.v[0] * p.side.D;
  return bind_track(ud, p.bind, p.target_root, {"posx"}, keys);
}

void charge_rings(UserData ud, const ChargeRings& r) {
  for (const RingPost& post : r.posts) {
    post_effect(ud, post.t,
                {.x = post.at_target ? r.dst_x : r.src_x, .y = post.at_target ? r.dst_y : r.src_y,
                 .scale = post.scale, .key = post.key, .mirror = static_cast<double>(r.side.S)});
  }
}

}  // namespace bfx
