/*
 * Creates particle emitters that are switched on and off by a "shoot" track. The muzzle and hurt
 * functions only choose files, positions and times; both go through timed_emitter.
 */
#include "blocks/emitters.h"

#include "blocks/track.h"

namespace bfx {

ObjId timed_emitter(UserData ud, const TimedEmitter& e) {
  const ObjId emitter = api_scene_obj_create(ud, kind::partical);
  api_scene_partical_init(ud, emitter, e.file);
  set_params(ud, emitter, {{"posx", e.x}, {"posy", e.y}});
  api_obj_addto_obj(ud, e.attach, emitter, e.parent, e.layer);
  if (e.shoot.empty()) {
    // With bind 100 and length 600, "shoot" goes to 0 at 700. When the caller supplies keys
    // instead, length is ignored.
    bind_track(ud, e.bind, emitter, {"shoot"}, {{0, 0, {1.0}}, {static_cast<double>(e.length), 0, {0}}});
  } else {
    bind_track(ud, e.bind, emitter, {"shoot"}, e.shoot);
  }
  return emitter;
}

void muzzle_emitters(UserData ud, const Muzzle& m) {
  const double side_x = m.side.S == 1 ? m.src_x - 10 : m.src_x + 10;
  auto emit = [&](std::string_view file, double x, int bind, int length) {
    // Roles a family lacks create no object, so their lengths may stay 0.
    if (file.empty()) return;
    timed_emitter(ud, {.parent = m.stage, .file = file, .x = x, .y = m.src_y, .attach = m.attach, .layer = 4,
                       .bind = bind, .length = length});
  };
  // With src_x 500 and right_forward_x -30, S 1 puts the forward emitter at 470 and the vertical
  // one at 490; otherwise both are at 510.
  const double forward_x = m.side.S == 1 ? m.src_x + m.right_forward_x : m.src_x + 10;
  emit(m.side.S == 1 ? m.files.forward_right : m.files.forward, forward_x, m.bind, m.forward_length);
  emit(m.side.S == 1 ? m.files.vertical_right : m.files.vertical, side_x, m.bind, m.vertical_length);
  emit(m.files.ring, m.src_x, m.bind, m.ring_length);
  emit(m.files.ring2, m.src_x, m.bind, m.ring2_length);
  emit(m.files.all_round, m.src_x + 10.0 * m.side.D, m.all_round_bind, m.all_round_length);
}

void hurt_emitters(UserData ud, const HurtEmitters& h) {
  const bool red = h.colour == HurtColour::red;
  // Creates the circle file first, then circle1, with the same point, layer and times.
  for (std::string_view file : {red ? "partical/hurt_red_circle.xml" : "partical/hurt_blue_circle.xml",
                                red ? "partical/hurt_red_circle1.xml" : "partical/hurt_blue_circle1.xml"}) {
    timed_emitter(ud, {.parent = h.stage, .file = file, .x = h.x, .y = h.y, .attach = h.at, .layer = h.layer,
                       .bind = h.at, .length = h.length});
  }
}

}  // namespace bfx
