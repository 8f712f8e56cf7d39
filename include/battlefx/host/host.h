// The host contract as an abstract class. A real engine implements it; the
// reference host (refhost/) is the deterministic implementation the scripts
// run, are tested and are benchmarked on. Scripts never see this class: they
// call the api_ free functions of api.h, which forward here with the calling
// instance taken from user_data.
//
// Every method takes the calling script instance first. Delays and key times
// are milliseconds; a delay counts from the start of the running callback,
// and -1 acts within the call. Positions are stage pixels (origin at the
// screen's top-left corner, y downward), rotations degrees, scales factors.
//
// What the scripts rely on, and what a call that is wrong gets (the reference
// host's choice, which an engine may copy; docs/engine.md has the table):
//   - A handle is checked first: a null, unknown or stale ObjId or TrackId,
//     or an instance the host never issued, makes the call do nothing and
//     answer 0 or none; the host reports it, naming the script, the callback,
//     the call and the time.
//   - A size is 0 for an object without content (not yet loaded, an unknown
//     resource, an emitter) and for every root. That is no error.
//   - An unknown name (object kind, parameter, resource) is reported; the call
//     does nothing, a load loads nothing.
//   - Arguments beyond what a call takes are ignored; odd values are stored
//     as given (alpha 3, a negative "length"); NaN and infinities are refused.
#pragma once

#include <span>
#include <string_view>

#include "battlefx/host/types.h"

namespace bfx {

using InstanceId = std::uint32_t;

class Host {
 public:
  virtual ~Host() = default;

  // Roots. Each answers an object the host made and attached; scripts place,
  // scale, turn and track a root and attach children to it, but never load
  // it, so its size is 0. An instance of the wrong kind gets none.
  //
  // The actor root of the calling actor instance: its fighter's root, placed
  // at the fighter's stage position before obj_init, the same for the whole
  // battle. Any other kind of instance: none.
  virtual ObjId my_root(InstanceId) = 0;
  // The root of the calling skill instance, made for this one use of the
  // skill; the skill places it itself. Any other kind: none.
  virtual ObjId my_skill_root(InstanceId) = 0;
  // The root of the calling effect instance (one per "effect" message); the
  // effect places it at or just above its point. A stage script or another
  // kind: none.
  virtual ObjId my_effect_root(InstanceId) = 0;
  // The stage root, shared by every instance of every kind: the top of the
  // tree, its children placed in stage coordinates.
  virtual ObjId mgr_root(InstanceId) = 0;
  // In a skill instance: the actor root of the hero that launched it (its
  // caster). Any other kind, or a skill without a caster: none.
  virtual ObjId my_skill_launch_hero_root(InstanceId) = 0;
  // In a skill instance: the actor root of the hero it targets. Any other
  // kind, or a skill without a target: none.
  virtual ObjId my_skill_positive_hero_root(InstanceId) = 0;

  // Sides and hero data. A signed side is +1 for a hero facing +x and -1 for
  // one facing -x; a bool side is 0 facing +x (drawn unmirrored) and 1 facing
  // -x (drawn mirrored). An instance with no hero (an effect) gets +1 / 0.
  //
  // The signed side of the launching hero: a skill's caster (an actor
  // instance asking gets its own fighter's).
  virtual int scene_hero_launch_get_side(InstanceId) = 0;
  // The bool side of the same hero as scene_hero_launch_get_side.
  virtual int scene_hero_launch_get_bool_side(InstanceId) = 0;
  // The signed side of the running hero: an actor instance's own fighter (a
  // skill asking gets its caster's).
  virtual int hero_get_side(InstanceId) = 0;
  // The bool side of the same hero as hero_get_side.
  virtual int hero_get_bool_side(InstanceId) = 0;
  // Whether the running hero's figure is drawn mirrored: 1 for a hero facing
  // -x, else 0. The host mirrors a fighter's default figure itself; the
  // scripts never mirror a fighter.
  virtual int scene_hero_get_mirror(InstanceId) = 0;
  // The running hero's attack point for skill `skillid`, as an offset from
  // its root's position in unscaled stage pixels: axis 0 the x offset, along
  // the hero's facing (the host multiplies it by the signed side), axis 1 the
  // y offset (negative is up). An unknown skill, or an axis other than 0 and
  // 1: 0.
  virtual double scene_hero_get_attack(InstanceId, int skillid, int axis) = 0;
  // The launch action of skill `skillid` for the running hero: the number
  // that picks obj_skill's wind-up (1, 2, 3, 11; any other number runs the
  // default wind-up). An unknown skill: 0.
  virtual int get_skill_data_launch_action(InstanceId, int skillid) = 0;
  // The bear action of skill `skillid` for the running hero: the number that
  // picks obj_hurt's reaction (1, 2, 5; any other number posts "begin" and
  // "end" at once). An unknown skill: 0.
  virtual int get_skill_data_bear_action(InstanceId, int skillid) = 0;

  // Objects and loaders. A loader acts at once: a size or play-time query
  // right after it sees the content. It is for one kind of object (another
  // kind: ignored) and loads an object once (again: the content is
  // replaced). An unknown resource loads nothing and leaves size 0. The
  // extra numbers (`extra`, `a`, `b`, `c`, `flag`) are the host's to read;
  // the scripts pass the values given in each comment.
  //
  // A new object of `kind` (one of the names in kind::, types.h), empty and
  // unattached, with every parameter at its default. An unknown kind: none.
  virtual ObjId scene_obj_create(InstanceId, std::string_view kind) = 0;
  // Loads image `image` into an "image" object; `extra` is -1. Its size is
  // the image's.
  virtual void scene_image_init(InstanceId, ObjId, std::string_view image, double extra) = 0;
  // Loads image `image` into an "imageex" object (one image stretched along
  // x to its "length"); a, b, c are -1, 0, 1. Its size is the image's, not
  // its "length".
  virtual void scene_imageex_init(InstanceId, ObjId, std::string_view image, double a, double b, double c) = 0;
  // Loads the two images of a "changeimage" object, shown in turn; a and b
  // are -1. Its size is the first image's.
  virtual void scene_change_image_init(InstanceId, ObjId, std::string_view first, double a, std::string_view second,
                                       double b) = 0;
  // Loads image `image` into an "image_direct" object (a strip drawn from its
  // gravity point to its position); `extra` is -1. Its size is the image's.
  virtual void scene_image_direct_init(InstanceId, ObjId, std::string_view image, double extra) = 0;
  // Loads `animation` into an "animation" object, to play `plays` times (-1
  // without end; it leaves the scene when its plays are done); `flag` is 1.
  // Its size is the animation's frame size.
  virtual void scene_animation_init(InstanceId, ObjId, std::string_view animation, int plays, int flag) = 0;
  // Loads particle definition `file` (a path under "partical/", taken as
  // written) into a "partical" emitter. An emitter has size 0.
  virtual void scene_partical_init(InstanceId, ObjId, std::string_view file) = 0;
  // Loads the default figure of the calling instance's hero (a skill's: its
  // caster's) into a "smart_obj" object. Its size is the figure's.
  virtual void scene_smart_obj_default_init(InstanceId, ObjId) = 0;
  // Loads animation `animation` of the hero's figure set (as for the default
  // figure) into a "smart_obj" object, to play `plays` times; `what` is
  // "animation" (anything else loads nothing), `flag` is 1 or -1. Unlike an
  // "animation", it stays after its plays, holding its last frame.
  virtual void scene_smart_obj_init(InstanceId, ObjId, std::string_view what, std::string_view animation, int plays,
                                    int flag) = 0;

  // Object access and the tree.
  //
  // Sets parameter `key` of an object at once, attached or not ("posx",
  // "scalex", "alpha", "life", "layer", ...: the names in the host's
  // parameter list). An unknown key, or NaN or an infinity: ignored. A "life"
  // of 0 or more on a root the host made: ignored (roots are not a script's
  // to remove).
  virtual void scene_obj_set_param(InstanceId, ObjId, std::string_view key, double value) = 0;
  // The width of an object's loaded content, in unscaled content pixels. 0
  // for a root, an emitter and an object without content.
  virtual double scene_obj_get_width(InstanceId, ObjId) = 0;
  // The height, as scene_obj_get_width.
  virtual double scene_obj_get_height(InstanceId, ObjId) = 0;
  // Names an object, for scene_obj_find_child ("body" is the hero's figure).
  virtual void scene_obj_set_name(InstanceId, ObjId, std::string_view name) = 0;
  // The earliest attached child of `parent` named `name` that is still in
  // the scene (children only, not their children); none when there is none.
  virtual ObjId scene_obj_find_child(InstanceId, ObjId parent, std::string_view name) = 0;
  // A new, unattached copy of an object with the same content, parameters
  // and children as at the call; no tracks, no pending attachments, no name
  // (its children keep theirs).
  virtual ObjId scene_obj_clone(InstanceId, ObjId) = 0;
  // Sets an object's blend factors; the scripts give ("srcalpha", "one"):
  // an additive glow. Other pairs are kept as given.
  virtual void scene_obj_set_blend(InstanceId, ObjId, std::string_view src, std::string_view dst) = 0;
  // Attaches `child` to `parent` `delay` ms after the callback's start (-1:
  // within the call), on `layer` 0..4 among its siblings (higher in front;
  // on one layer the later attachment in front). An object is attached once:
  // again, to itself or under its own subtree is ignored.
  virtual void obj_addto_obj(InstanceId, int delay, ObjId child, ObjId parent, int layer) = 0;

  // Tracks, built in this order: auto_create, optionally auto_set_loop,
  // auto_param_begin, auto_param_add per key, auto_param_end, obj_bind_auto.
  // A key added or a bind made before auto_param_begin: ignored.
  //
  // A new keyframe track of `kind`, which is "param". Another kind: none.
  virtual TrackId auto_create(InstanceId, std::string_view kind) = 0;
  // `loop` 1: the track starts over after its last key (it never ends);
  // 0: it plays once (the default).
  virtual void auto_set_loop(InstanceId, TrackId, int loop) = 0;
  // Names the one to four parameters the track drives, in the order of each
  // key's values. Names beyond the fourth are ignored, an unknown name is
  // left out, none at all or a second call is ignored.
  virtual void auto_param_begin(InstanceId, TrackId, std::span<const std::string_view> names) = 0;
  // Adds a key at `time` ms after the bind: its values, one per named
  // parameter in order, and the mode of the stretch it begins (1: every
  // value moves linearly to the next key's; 0: the values hold until the
  // next key and jump there). Values beyond the named parameters are
  // ignored; a missing one leaves its parameter alone; keys out of time
  // order are sorted in. A mode other than 0 and 1 is held as 0; NaN or an
  // infinity: the key is ignored.
  virtual void auto_param_add(InstanceId, TrackId, double time, int mode, std::span<const double> values) = 0;
  // Ends the track's keys. Ending it again changes nothing.
  virtual void auto_param_end(InstanceId, TrackId) = 0;
  // Starts the track on an object `delay` ms after the callback's start (-1:
  // within the call), attached or not; its key times count from the bind.
  // One track may run on several objects, each from its own bind; binding
  // it again to the same object at the same moment changes nothing.
  virtual void obj_bind_auto(InstanceId, int delay, ObjId, TrackId) = 0;

  // Messages, screen, chance, animation timing.
  //
  // Posts message `name` (one of msg::, types.h) with its values; it takes
  // effect `delay` ms after the callback's start (-1: within the call),
  // whatever the order of posting; what falls due at one moment comes in the
  // order it was scheduled.
  virtual void post_msg(InstanceId, int delay, std::string_view name, std::span<const MsgValue> values) = 0;
  // The screen's width in stage pixels.
  virtual double get_scr_w(InstanceId) = 0;
  // The screen's height in stage pixels.
  virtual double get_scr_h(InstanceId) = 0;
  // A whole number from `low` to `high`, both included. low above high: the
  // reference host swaps them.
  virtual int get_random(InstanceId, int low, int high) = 0;
  // The play time of one play of an object's animation, in ms (an
  // "animation" or "smart_obj"). Any other object, or one without content: 0.
  virtual double get_ani_time(InstanceId, ObjId) = 0;
  // When `animation`'s plays are done, the host takes it away and sets
  // `body`'s "visible" to 1 (obj_new_skill hides the figure while its attack
  // animation plays). `animation` must hold an animation; else ignored.
  virtual void bind_animation_finish(InstanceId, ObjId animation, ObjId body) = 0;

  // The script runtime's own uniform draw (not an api_ function): whole-number
  // bounds give a whole number with both ends included, a fractional bound a
  // real number in the range. Backed by the host's one generator.
  virtual double script_random(InstanceId, double low, double high) = 0;
  // The script runtime's wall clock, in whole seconds.
  virtual double script_clock(InstanceId) = 0;
  // Reseeds the generator behind the draws (a script reseeds from
  // script_clock); the draws after it are those of a run with that seed.
  virtual void script_randomseed(InstanceId, double seed) = 0;
};

}  // namespace bfx
