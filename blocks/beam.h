// The beam assembly (head, body, impact end and their tracks), the push-back
// and the charge rings. The pieces keep the host call order of each part; the
// composites keep the order of the whole caster-anchored and stage-anchored
// assemblies. Key tables come from the script, already multiplied by its key
// scale; the composites only bind them.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "blocks/side.h"
#include "blocks/track.h"

namespace bfx {

// How a beam head is anchored and pivoted. w and h are its content size.
enum class HeadForm {
  caster_edge,  // "posx" x - S*w; no "gravityx"; "centerx" S*w
  stage_edge,   // "posx" x; "gravityx" S*w; "centerx" S*w
  centred,      // "posx" x; "gravityx" w/2; "centerx" w/2
};

// Beam head: create "changeimage", load (first, -1, second, -1), ask the
// width, set "posx", "posy", "visible" 0, ask the height, set ["gravityx"],
// "gravityy" h/2, "centery" h/2, "centerx", "mirror" S (with sizes_first,
// both sizes are asked before the first set). Not attached.
struct BeamHead {
  std::string_view first{};
  std::string_view second{};
  HeadForm form = HeadForm::caster_edge;
  double x = 0;
  double y = 0;
  Side side{};  // S mirrors the head and picks its edge
  bool sizes_first = false;
};
ObjId beam_head(UserData ud, const BeamHead& h);

// Beam body: create "imageex", load (image, -1, 0, 1), set "posx", "posy",
// "mirror" S, ask the height, set "gravityy" h/2, "centery" h/2. Not attached.
struct BeamBody {
  std::string_view image{};
  double x = 0;
  double y = 0;
  Side side{};  // S mirrors the body
};
ObjId beam_body(UserData ud, const BeamBody& b);

// Impact end, first half: create "image", load (image, -1), set "posx",
// "posy", "visible" 0.
ObjId impact_end(UserData ud, std::string_view image, double x, double y);

// Ask the height and the width, set "gravityy" h/2, "gravityx" w/2,
// "centery" h/2, "centerx" w/2: anchored and pivoted at its middle.
void centre_on_content(UserData ud, ObjId obj);

// The jitter keys of the caster-anchored beam ("posx" relative to the skill
// root): 0 at 0, E at 500, then E + 10 and E - 6 alternating every 100 ms
// from 600 to 2100 (18 keys, mode 1).
Keys caster_jitter(double E);

struct BeamParts {
  ObjId head{};
  ObjId body{};
  ObjId end{};
};

// The caster-anchored assembly on the skill root, every track bound at T0:
// head (visibility, pulse); after_head(); body attached at once on layer 2
// (length, thickness); head attached at once on layer 2; impact end (end
// pulse, centring, visibility) attached at once on layer 2; jitter.
struct CasterBeam {
  ObjId root{};
  Side side{};
  int T0 = 0;
  std::string_view head_first{};
  std::string_view head_second{};
  std::string_view body{};
  std::string_view end{};
  double head_x = 0;  // head "posx" before the -S*w (-50*D puts it 50 px back)
  bool head_sizes_first = false;  // the head asks both sizes before its first set
  std::span<const Key> head_pulse{};  // ("scaley", "scalex", "alpha")
  std::span<const Key> length{};      // ("length")
  std::span<const Key> thickness{};   // ("scaley")
  std::span<const Key> end_pulse{};   // ("scaley", "scalex")
  std::span<const Key> jitter{};      // ("posx")
  std::function<void()> after_head{};
};
BeamParts caster_beam(UserData ud, const CasterBeam& b);

// The stage-anchored assembly on a skill root standing at (0, 0): head at
// (src_x - 15*D, src_y), body at (src_x + 25*D, src_y), impact end at
// (src_x, src_y), all attached at `attach` (head layer 4, body layer 0,
// impact end layer 1); visibility, head pulse and thickness tracks bound at
// 0, length, jitter and end pulse tracks at `attach`.
struct StageBeam {
  ObjId root{};
  Side side{};
  double src_x = 0;
  double src_y = 0;
  std::string_view head_first{};
  std::string_view head_second{};
  std::string_view body{};
  std::string_view end{};
  int attach = 550;
  std::span<const Key> head_pulse{};
  std::span<const Key> length{};
  std::span<const Key> thickness{};
  std::span<const Key> jitter{};
  std::span<const Key> end_pulse{};
};
BeamParts stage_beam(UserData ud, const StageBeam& b);

// Push-back: a "posx" track on the targeted hero's root, bound at `bind`,
// whose keys are dst_x + offset * D for the offsets given (mode as given).
struct PushBack {
  ObjId target_root{};
  double dst_x = 0;
  Side side{};  // offsets are turned by D
  int bind = 0;
  std::span<const Key> offsets{};  // (time, mode, {offset along D})
};
TrackId push_back(UserData ud, const PushBack& p);

// Charge rings: timed "effect" posts of halo scripts at the launch point or
// at the hurt point, mirror S, colour (1, 1, 1), in the order given.
struct RingPost {
  int t = 0;
  bool at_target = false;
  std::string_view key{};
  double scale = 1;
};
struct ChargeRings {
  double src_x = 0;
  double src_y = 0;
  double dst_x = 0;
  double dst_y = 0;
  Side side{};  // S is the posts' mirror flag
  std::span<const RingPost> posts{};
};
void charge_rings(UserData ud, const ChargeRings& r);

}  // namespace bfx
