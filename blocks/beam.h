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

// Beam head, not attached. Made in this order:
// 1. create "changeimage", load (first, -1, second, -1); ask the width w
//    (and the height h, with sizes_first);
// 2. "posx" (by `form`), "posy" y, "visible" 0;
// 3. ask the height h (without sizes_first);
// 4. ["gravityx" (not caster_edge)], "gravityy" h/2, "centery" h/2,
//    "centerx" (by `form`), "mirror" S.
struct BeamHead {
  std::string_view first{};               // the first image of the change
  std::string_view second{};              // the second image of the change
  HeadForm form = HeadForm::caster_edge;  // its anchor and pivot
  double x = 0;                           // "posx" before the form's edge term; its parent's frame
  double y = 0;                           // "posy"
  Side side{};                            // S mirrors the head and picks its edge
  bool sizes_first = false;               // both sizes asked before the first set
};
ObjId beam_head(UserData ud, const BeamHead& h);

// Beam body, not attached. Made in this order:
// 1. create "imageex", load (image, -1, 0, 1);
// 2. "posx" x, "posy" y, "mirror" S;
// 3. ask the height h; "gravityy" h/2, "centery" h/2.
struct BeamBody {
  std::string_view image{};  // the stretched strip image
  double x = 0;              // "posx", its parent's frame
  double y = 0;              // "posy"
  Side side{};               // S mirrors the body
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

// What a beam assembly made.
struct BeamParts {
  ObjId head{};  // the "changeimage" head
  ObjId body{};  // the "imageex" body
  ObjId end{};   // the "image" impact end
};

// The caster-anchored assembly on the skill root, every track bound at T0.
// Made in this order:
// 1. head (caster_edge, at (head_x, 0)); "visible" track 0: 1 (mode 0);
//    head pulse track;
// 2. after_head();
// 3. body at (15*D, 0), attached at once on layer 2; length track;
//    thickness track;
// 4. head attached at once on layer 2;
// 5. impact end at (0, 0); end pulse track; centred on its content;
//    "visible" track 0: 1 (mode 0); attached at once on layer 2; jitter
//    track.
struct CasterBeam {
  ObjId root{};                       // the skill root: every position is relative to it
  Side side{};                        // S mirrors the head and the body; D turns the body's x
  int T0 = 0;                         // ms from the call; every track bound
  std::string_view head_first{};      // the head's first image
  std::string_view head_second{};     // the head's second image
  std::string_view body{};            // the body's image
  std::string_view end{};             // the impact end's image
  double head_x = 0;                  // head "posx" before the -S*w (-50*D puts it 50 px back)
  bool head_sizes_first = false;      // the head asks both sizes before its first set
  std::span<const Key> head_pulse{};  // head ("scaley", "scalex", "alpha"); ms from T0
  std::span<const Key> length{};      // body ("length"); ms from T0
  std::span<const Key> thickness{};   // body ("scaley"); ms from T0
  std::span<const Key> end_pulse{};   // impact end ("scaley", "scalex"); ms from T0
  std::span<const Key> jitter{};      // impact end ("posx", from the root); ms from T0
  std::function<void()> after_head{};  // called right after the head's tracks (step 2); may be empty
};
BeamParts caster_beam(UserData ud, const CasterBeam& b);

// The stage-anchored assembly on a skill root standing at (0, 0), so that
// every position is a stage point. Made in this order:
// 1. head (stage_edge, at (src_x - 15*D, src_y)); "visible" track 0: 1
//    (mode 0) and head pulse track, bound at 0; attached at `attach` on
//    layer 4;
// 2. body at (src_x + 25*D, src_y), attached at `attach` on layer 0; length
//    track bound at `attach`; thickness track bound at 0;
// 3. impact end at (src_x, src_y); centred on its content; "visible" track
//    0: 1 (mode 0) bound at 0; attached at `attach` on layer 1; jitter and
//    end pulse tracks bound at `attach`.
struct StageBeam {
  ObjId root{};                       // the skill root, standing at (0, 0)
  Side side{};                        // S mirrors the head and the body; D turns the x offsets
  double src_x = 0;                   // the launch point, stage
  double src_y = 0;                   // "posy" of the three parts
  std::string_view head_first{};      // the head's first image
  std::string_view head_second{};     // the head's second image
  std::string_view body{};            // the body's image
  std::string_view end{};             // the impact end's image
  int attach = 550;                   // ms from the call; the three parts attached
  std::span<const Key> head_pulse{};  // head ("scaley", "scalex", "alpha"); ms from the call
  std::span<const Key> length{};      // body ("length"); ms from `attach`
  std::span<const Key> thickness{};   // body ("scaley"); ms from the call
  std::span<const Key> jitter{};      // impact end ("posx", stage); ms from `attach`
  std::span<const Key> end_pulse{};   // impact end ("scaley", "scalex"); ms from `attach`
};
BeamParts stage_beam(UserData ud, const StageBeam& b);

// Push-back: made in this order:
// 1. a "posx" track whose keys are dst_x + offset * D for the offsets given
//    (mode as given);
// 2. bound to the targeted hero's root at `bind`.
struct PushBack {
  ObjId target_root{};             // the targeted hero's root
  double dst_x = 0;                // the hurt point's x, stage: the keys' origin
  Side side{};                     // offsets are turned by D
  int bind = 0;                    // ms from the call; the track bound
  std::span<const Key> offsets{};  // (ms from the bind, mode, {px along D from dst_x})
};
TrackId push_back(UserData ud, const PushBack& p);

// Charge rings: timed "effect" posts of halo scripts at the launch point or
// at the hurt point, mirror S, colour (1, 1, 1). Made in this order:
// 1. each post in the order given, at its delay.
struct RingPost {
  int t = 0;               // ms from the call; the post's delay
  bool at_target = false;  // at the hurt point (dst) rather than the launch point (src)
  std::string_view key{};  // the halo script posted
  double scale = 1;        // the post's scale
};
struct ChargeRings {
  double src_x = 0;                   // the launch point, stage
  double src_y = 0;                   // px
  double dst_x = 0;                   // the hurt point, stage
  double dst_y = 0;                   // px
  Side side{};                        // S is the posts' mirror flag
  std::span<const RingPost> posts{};  // posted in this order
};
void charge_rings(UserData ud, const ChargeRings& r);

}  // namespace bfx
