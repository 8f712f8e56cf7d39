/*
 * Carries out the host calls that scripts make and the events that come of them. A call opens a
 * Scope, which names it for diagnostics and records it in the trace, then checks its instance,
 * handles and values before it touches the scene, the tracks, the messages or the random
 * generator. Calls with a delay become events: act carries one out at once or puts it on the
 * clock, and process does the work either way. Refusals change nothing in the flow but an early
 * return with an empty answer, and gather in report, filed under the callback at the top of
 * frames_.
 */
#include "refhost/core.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "battlefx/refhost/document.h"
#include "battlefx/refhost/limits.h"

namespace bfx::ref {

namespace {

bool finite(double v) { return std::isfinite(v); }

}  // namespace

// ---------------------------------------------------------------------------
// The scope of a host call

template <class... A>
[[gnu::noinline]] Core::Scope::Scope(Core& host, Call call, const A&... args)
    : host_(host), call_(call), outer_(host.call_) {
  // diag reads the call's name through this pointer. It points into the scope itself, so the
  // destructor must put outer_ back; that also lets calls nest.
  host_.call_ = &call_;
  if (!host_.calls_traced()) return;
  // The record, apart (not inlined), so that a call that writes none saves
  // no registers for it.
  const auto record = [&]() __attribute__((noinline)) {
    t_ = host_.now();
    args_ = host_.log_.store(args...);
    // A call without an answer is complete already, so it is noted here, ahead of whatever it
    // causes. One with an answer is written by the destructor, when the answer is known.
    if (!info_of(call).answers) {
      const Frame& f = host_.frame();
      host_.note<rec::HostCall>(f.inst, f.callback, call, args_, Args{});
      return;
    }
    at_ = host_.log_.size();
    // The hold is taken only when none is in place. A nested answering call thus leaves the outer
    // hold alone, and the scope that took it is the one that releases it.
    holds_ = host_.log_.held_from() == TraceLog::npos;
    if (holds_) host_.log_.hold(at_);
  };
  record();
}

template <class R>
R Core::Scope::answer(R value) {
  // Runs before the destructor, which puts ret_ into the record. Every return of an answering call
  // has to pass through here, or its record would lack the answer; the value itself comes back
  // unchanged.
  if (host_.calls_traced()) ret_ = host_.log_.store(value);
  return value;
}

Core::Scope::~Scope() {
  // Put back before the trace check, so that it happens in untraced runs too.
  host_.call_ = outer_;
  if (!host_.calls_traced() || !info_of(call_).answers) return;
  const auto record = [this]() __attribute__((noinline)) {  // apart, as in the constructor
    const Frame& f = host_.frame();
    // Inserted at the place and with the time kept from the start, so the call stands before what
    // it caused. If at_ is 10 and the call brought a diagnostic as entry 10, the call becomes
    // entry 10 and the diagnostic entry 11.
    host_.log_.insert<rec::HostCall>(at_, t_, f.inst, f.callback, call_, args_, ret_);
    if (holds_) host_.log_.release();
    host_.flush();
  };
  record();
}

// The callback running now; between callbacks, the host's own.
const Core::Frame& Core::frame() const {
  // Static, because a reference is returned and must outlive this function.
  static const Frame host_frame{};
  return frames_.empty() ? host_frame : frames_.back();
}

// ---------------------------------------------------------------------------
// Roots, sides, hero data

ObjId Core::my_root(InstanceId inst) {
  Scope s(*this, call_of<&Host::my_root>);
  return s.answer(root_for(inst, RootRole::actor));
}

ObjId Core::my_skill_root(InstanceId inst) {
  Scope s(*this, call_of<&Host::my_skill_root>);
  return s.answer(root_for(inst, RootRole::skill));
}

ObjId Core::my_effect_root(InstanceId inst) {
  Scope s(*this, call_of<&Host::my_effect_root>);
  return s.answer(root_for(inst, RootRole::effect));
}

ObjId Core::mgr_root(InstanceId inst) {
  Scope s(*this, call_of<&Host::mgr_root>);
  // The stage root does not depend on the instance, so nothing further on would look the instance
  // up; it is checked here.
  if (stranger(inst)) return s.answer(ObjId{});
  return s.answer(stage_root());
}

ObjId Core::my_skill_launch_hero_root(InstanceId inst) {
  Scope s(*this, call_of<&Host::my_skill_launch_hero_root>);
  return s.answer(root_for(inst, RootRole::launch_hero));
}

ObjId Core::my_skill_positive_hero_root(InstanceId inst) {
  Scope s(*this, call_of<&Host::my_skill_positive_hero_root>);
  return s.answer(root_for(inst, RootRole::positive_hero));
}

// The shared body of the side and mirror queries. The call is passed in so that the trace and
// diagnostics name the one the script made, and as_bool picks which of the two forms of the side
// is answered.
int Core::side_query(InstanceId inst, Call call, bool as_bool) {
  Scope s(*this, call);
  const int h = hero_of(inst);
  // Without a hero the query still answers, as if for side 1.
  const int side = h < 0 ? 1 : fighters_[static_cast<std::size_t>(h)].setup.side;
  return s.answer(as_bool ? bool_side(side) : signed_side(side));
}

int Core::scene_hero_launch_get_side(InstanceId inst) {
  return side_query(inst, call_of<&Host::scene_hero_launch_get_side>, false);
}

int Core::scene_hero_launch_get_bool_side(InstanceId inst) {
  return side_query(inst, call_of<&Host::scene_hero_launch_get_bool_side>, true);
}

int Core::hero_get_side(InstanceId inst) { return side_query(inst, call_of<&Host::hero_get_side>, false); }

int Core::hero_get_bool_side(InstanceId inst) { return side_query(inst, call_of<&Host::hero_get_bool_side>, true); }

// The figure of a fighter facing -x is drawn mirrored.
int Core::scene_hero_get_mirror(InstanceId inst) {
  return side_query(inst, call_of<&Host::scene_hero_get_mirror>, true);
}

double Core::scene_hero_get_attack(InstanceId inst, int skillid, int axis) {
  Scope s(*this, call_of<&Host::scene_hero_get_attack>, skillid, axis);
  const SkillData* data = skill_data(inst, skillid);
  // The axis is judged only once the skill is found, so a call wrong in both ways does not also
  // get the axis message. refused hands back its condition, which lets a check and its report
  // share one if.
  if (data == nullptr || refused(axis != 0 && axis != 1, "axis {} is neither 0 (x) nor 1 (y)", axis)) {
    return s.answer(0.0);
  }
  return s.answer(axis == 0 ? data->attack_x : data->attack_y);
}

int Core::get_skill_data_launch_action(InstanceId inst, int skillid) {
  Scope s(*this, call_of<&Host::get_skill_data_launch_action>, skillid);
  const SkillData* data = skill_data(inst, skillid);
  return s.answer(data != nullptr ? data->launch_action : 0);
}

int Core::get_skill_data_bear_action(InstanceId inst, int skillid) {
  Scope s(*this, call_of<&Host::get_skill_data_bear_action>, skillid);
  const SkillData* data = skill_data(inst, skillid);
  return s.answer(data != nullptr ? data->bear_action : 0);
}

// ---------------------------------------------------------------------------
// Creation and loaders

Object* Core::live(ObjId id) {
  Object* obj = scene_.live(id);
  // The reason is reported here, so callers that get null need only return or give an empty
  // answer.
  if (obj == nullptr) diag(scene_.refusal(id));
  return obj;
}

bool Core::load_check(Object& obj, Kind expected) {
  if (refused(obj.kind != expected, "a loader for \"{}\" objects used on a \"{}\" object; ignored", name_of(expected),
              name_of(obj.kind))) {
    return false;
  }
  // Keys without loaded content count as well, so a second try after a load that found nothing is
  // reported too.
  if (obj.content.loaded || obj.content.key_count > 0) diag("the object was loaded before; its content is replaced");
  // Everything is reset, not just the keys: if the new load finds nothing, no size, play time or
  // timed mark of the old content is left behind.
  obj.content = Content{};
  return true;
}

namespace {

// The resource keys of a load, each made once (an initializer list would
// copy them).
template <class... K>
std::vector<std::string> keys_of(const K&... keys) {
  std::vector<std::string> out;
  out.reserve(sizeof...(K));
  (out.emplace_back(keys), ...);
  return out;
}

}  // namespace

// What the catalogue lacks becomes diagnostics of the loader call now running. The index is used
// without a check, so the handle must have passed live first.
void Core::load(ObjId id, LoadRequest request) {
  for (std::string& text : scene_.load(id.index, std::move(request))) diag(std::move(text));
}

ObjId Core::scene_obj_create(InstanceId inst, std::string_view kind) {
  Scope s(*this, call_of<&Host::scene_obj_create>, kind);
  if (stranger(inst)) return s.answer(ObjId{});
  const auto k = obj_kind_from_name(kind);
  if (refused(!k, "unknown object kind \"{}\"", kind)) return s.answer(ObjId{});
  return s.answer(scene_.create(*k, inst));
}

void Core::scene_image_init(InstanceId inst, ObjId id, std::string_view image, double extra) {
  Scope s(*this, call_of<&Host::scene_image_init>, id, image, extra);
  if (stranger(inst)) return;
  Object* obj = live(id);
  // The loaders share this order: instance, handle, kind, then load. load_check empties the
  // content, so it has to come last of the three checks, and it needs the non-null object that the
  // first half of the condition ensures.
  if (obj == nullptr || !load_check(*obj, Kind::image)) return;
  load(id, {keys_of(image)});
}

void Core::scene_imageex_init(InstanceId inst, ObjId id, std::string_view image, double a, double b, double c) {
  Scope s(*this, call_of<&Host::scene_imageex_init>, id, image, a, b, c);
  if (stranger(inst)) return;
  Object* obj = live(id);
  if (obj == nullptr || !load_check(*obj, Kind::imageex)) return;
  load(id, {keys_of(image)});
}

void Core::scene_change_image_init(InstanceId inst, ObjId id, std::string_view first, double a, std::string_view second,
                                   double b) {
  Scope s(*this, call_of<&Host::scene_change_image_init>, id, first, a, second, b);
  if (stranger(inst)) return;
  Object* obj = live(id);
  if (obj == nullptr || !load_check(*obj, Kind::changeimage)) return;
  // Two keys fill both places of Content::keys; a kind with a third would need that array to grow.
  load(id, {keys_of(first, second)});
}

void Core::scene_image_direct_init(InstanceId inst, ObjId id, std::string_view image, double extra) {
  Scope s(*this, call_of<&Host::scene_image_direct_init>, id, image, extra);
  if (stranger(inst)) return;
  Object* obj = live(id);
  if (obj == nullptr || !load_check(*obj, Kind::image_direct)) return;
  load(id, {keys_of(image)});
}

void Core::scene_animation_init(InstanceId inst, ObjId id, std::string_view animation, int plays, int flag) {
  Scope s(*this, call_of<&Host::scene_animation_init>, id, animation, plays, flag);
  if (stranger(inst)) return;
  Object* obj = live(id);
  if (obj == nullptr || !load_check(*obj, Kind::animation)) return;
  // The flag goes into the trace but not into the request.
  load(id, {keys_of(animation), plays});
}

void Core::scene_partical_init(InstanceId inst, ObjId id, std::string_view file) {
  Scope s(*this, call_of<&Host::scene_partical_init>, id, file);
  if (stranger(inst)) return;
  Object* obj = live(id);
  if (obj == nullptr || !load_check(*obj, Kind::partical)) return;
  load(id, {keys_of(file)});
}

// A figure and a figure-set animation come from the figure set of the
// calling instance's hero (a skill's: the launching hero's).
void Core::scene_smart_obj_default_init(InstanceId inst, ObjId id) {
  Scope s(*this, call_of<&Host::scene_smart_obj_default_init>, id);
  if (stranger(inst)) return;
  Object* obj = live(id);
  if (obj == nullptr || !load_check(*obj, Kind::smart_obj)) return;
  const int h = hero_of(inst);
  if (h < 0) return;
  // An empty key list asks for the default figure. The hero's index goes along as figure_of, so
  // that the figure can be mirrored with its fighter; scene_smart_obj_init passes -1 there, as its
  // animation is no default figure.
  load(id, {{}, -1, fighters_[static_cast<std::size_t>(h)].setup.figure_set, h});
}

void Core::scene_smart_obj_init(InstanceId inst, ObjId id, std::string_view what, std::string_view animation, int plays,
                                int flag) {
  Scope s(*this, call_of<&Host::scene_smart_obj_init>, id, what, animation, plays, flag);
  if (stranger(inst)) return;
  Object* obj = live(id);
  if (obj == nullptr || !load_check(*obj, Kind::smart_obj)) return;
  // load_check has emptied the content by now, so an object refused here stays without any.
  if (refused(what != "animation", "\"{}\" is not \"animation\"; nothing loaded", what)) return;
  const int h = hero_of(inst);
  if (h < 0) return;
  load(id, {keys_of(animation), plays, fighters_[static_cast<std::size_t>(h)].setup.figure_set, -1});
}

// ---------------------------------------------------------------------------
// Object access and the tree

void Core::scene_obj_set_param(InstanceId inst, ObjId id, std::string_view key, double value) {
  Scope s(*this, call_of<&Host::scene_obj_set_param>, id, key, value);
  if (stranger(inst)) return;
  const Object* obj = live(id);
  if (obj == nullptr) return;
  const auto p = param_from_name(key);
  if (refused(!p, "unknown parameter \"{}\"; ignored", key)) return;
  // Keeps NaN and infinities out of the parameters, where they would spread into whatever is
  // worked out from them.
  if (refused(!finite(value), "\"{}\" given {}; ignored", key, value)) return;
  // Only a "life" of 0 or more is turned down on such a root: 500 is ignored, while -1 goes on to
  // the store.
  if (refused(*p == Param::life && value >= 0 && host_made_root(*obj),
              "a root the host made is not a script's to remove; \"life\" ignored")) {
    return;
  }
  // The tracks catch up before the store; the other way round, a write they still owed could cover
  // the script's value.
  runner_.catch_up(id);
  scene_.store(id.index, *p, value);
}

double Core::scene_obj_get_width(InstanceId inst, ObjId id) {
  Scope s(*this, call_of<&Host::scene_obj_get_width>, id);
  if (stranger(inst)) return s.answer(0.0);
  const Object* obj = live(id);
  // An object with nothing loaded answers 0 as well, the default of its content, but without a
  // diagnostic.
  return s.answer(obj != nullptr ? obj->content.w : 0.0);
}

double Core::scene_obj_get_height(InstanceId inst, ObjId id) {
  Scope s(*this, call_of<&Host::scene_obj_get_height>, id);
  if (stranger(inst)) return s.answer(0.0);
  const Object* obj = live(id);
  return s.answer(obj != nullptr ? obj->content.h : 0.0);
}

void Core::scene_obj_set_name(InstanceId inst, ObjId id, std::string_view name) {
  Scope s(*this, call_of<&Host::scene_obj_set_name>, id, name);
  if (stranger(inst)) return;
  if (live(id) != nullptr) scene_.set_name(id.index, name);
}

ObjId Core::scene_obj_find_child(InstanceId inst, ObjId parent, std::string_view name) {
  Scope s(*this, call_of<&Host::scene_obj_find_child>, parent, name);
  if (stranger(inst)) return s.answer(ObjId{});
  if (live(parent) == nullptr) return s.answer(ObjId{});
  return s.answer(scene_.find_child(parent.index, name));
}

ObjId Core::scene_obj_clone(InstanceId inst, ObjId id) {
  Scope s(*this, call_of<&Host::scene_obj_clone>, id);
  if (stranger(inst)) return s.answer(ObjId{});
  if (live(id) == nullptr) return s.answer(ObjId{});
  // The copy takes the parameters as they stand, so the tracks of the whole subtree are brought up
  // to the present first.
  catch_up_below(id.index);
  // clone gives a bare index; handle adds the generation, without which the script's later calls
  // would be refused as stale.
  return s.answer(scene_.handle(scene_.clone(id.index, inst)));
}

void Core::scene_obj_set_blend(InstanceId inst, ObjId id, std::string_view src, std::string_view dst) {
  Scope s(*this, call_of<&Host::scene_obj_set_blend>, id, src, dst);
  if (stranger(inst)) return;
  if (Object* obj = live(id)) {
    obj->blend_src = scene_.intern(src);
    obj->blend_dst = scene_.intern(dst);
  }
}

void Core::obj_addto_obj(InstanceId inst, int delay, ObjId child, ObjId parent, int layer) {
  Scope s(*this, call_of<&Host::obj_addto_obj>, delay, child, parent, layer);
  if (stranger(inst)) return;
  const Object* c = live(child);
  if (c == nullptr || live(parent) == nullptr) return;
  if (refused(child == parent, "an object cannot be attached to itself; ignored")) return;
  // The stage root stays at the top of the tree and the other roots the host
  // made on it: no script moves one, and one moved under a script's object
  // would leave with it and take the scene along.
  if (refused(host_made_root(*c), "obj{} is a root the host made; it stays where the host hung it, not attached",
              child.index)) {
    return;
  }
  // Worked out after the checks, so a refused call brings no second message about its delay.
  // Whether the child is attached already or would form a loop is left to process, as the tree may
  // change before the event is due.
  const Due due = due_of(delay);
  act(due, Attach{child, parent, layer, inst});
}

// ---------------------------------------------------------------------------
// Tracks

Track* Core::live_track(TrackId id) {
  // The index is compared with the size before the handle is read, so a null or made-up id ends as
  // an unknown handle.
  const Tracks::Handle* h = id && id.index < tracks_.size() ? &tracks_.handle(id.index) : nullptr;
  if (refused(h == nullptr || h->generation != id.generation, "unknown track handle")) return nullptr;
  // A handle outlasts its track's keys: the generation still matches, but there is no body left to
  // change or bind.
  if (refused(h->body == nullptr, "the track's keys were given back when its script ended")) return nullptr;
  return h->body;
}

TrackId Core::auto_create(InstanceId inst, std::string_view kind) {
  Scope s(*this, call_of<&Host::auto_create>, kind);
  if (stranger(inst)) return s.answer(TrackId{});
  if (refused(kind != "param", "unknown track kind \"{}\"", kind)) return s.answer(TrackId{});
  Track& t = tracks_.emplace_back(key_pool_);
  t.owner = inst;
  // The generation given out must equal the one in the track's handle, or live_track would refuse
  // this id.
  return s.answer(TrackId{static_cast<std::uint32_t>(tracks_.size() - 1), 1});
}

void Core::auto_set_loop(InstanceId inst, TrackId id, int loop) {
  Scope s(*this, call_of<&Host::auto_set_loop>, id, loop);
  if (stranger(inst)) return;
  Track* t = live_track(id);
  if (t == nullptr) return;
  // The runner hears of a change before it is made, while the keys still hold what applied until
  // now. auto_param_add keeps the same order.
  runner_.changing(id.index);
  // Reported only on the step from looping to not looping; setting 0 on a track that does not loop
  // tells the runner nothing.
  if (t->keys.loop && loop == 0) runner_.made_finite();
  t->keys.loop = loop != 0;
}

void Core::auto_param_begin(InstanceId inst, TrackId id, std::span<const std::string_view> names) {
  Scope s(*this, call_of<&Host::auto_param_begin>, id, names);
  if (stranger(inst)) return;
  Track* t = live_track(id);
  if (t == nullptr) return;
  if (refused(t->begun, "the track has begun already; ignored")) return;
  if (refused(names.empty(), "a track names one to four parameters; none given")) return;
  t->begun = true;
  // Names beyond the fourth are surplus arguments and ignored.
  t->name_count = static_cast<int>(std::min<std::size_t>(names.size(), max_track_params));
  t->keys.reserve(4, t->name_count);  // most tracks have a few keys
  for (std::size_t i = 0; i < static_cast<std::size_t>(t->name_count); ++i) {
    const auto p = param_from_name(names[i]);
    refused(!p, "unknown parameter \"{}\"; the track leaves it out", names[i]);
    // An unknown name leaves its place empty instead of closing the gap, so values still match by
    // position: with the second of three names unknown, the third value of a key still goes to the
    // third name.
    t->params[i] = p;
  }
}

void Core::auto_param_add(InstanceId inst, TrackId id, double time, int mode, std::span<const double> values) {
  Scope s(*this, call_of<&Host::auto_param_add>, id, time, mode, values);
  if (stranger(inst)) return;
  Track* t = live_track(id);
  if (t == nullptr) return;
  // name_count is set by auto_param_begin, so before it there would be no telling which values
  // belong to a name.
  if (refused(!t->begun, "a key added before {}; ignored", name_of(call_of<&Host::auto_param_begin>))) return;
  // Values beyond the named parameters are surplus and ignored unread.
  const std::size_t n = std::min<std::size_t>(values.size(), static_cast<std::size_t>(t->name_count));
  const bool all_finite = finite(time) && std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n),
                                                      [](double v) { return finite(v); });
  if (refused(!all_finite, "a key with a value that is not a finite number; ignored")) return;
  TrackKey key;
  key.t = time;
  key.mode = mode;
  // A bad mode is mended and the key kept, whereas a value that is not finite drops the whole key
  // above.
  if (refused(mode != 0 && mode != 1, "key mode {} is neither 0 nor 1; held as 0", mode)) key.mode = 0;
  for (std::size_t i = 0; i < n; ++i) {
    key.v[i] = values[i];
    // One bit for each value given, so a key may leave out the last ones: two values on a track of
    // three names give has = 3 (binary 011), and the third reads as absent, not as 0.
    key.has |= static_cast<std::uint8_t>(1u << i);
  }
  // Keys out of time order are sorted in (stably) when the track is next
  // read; keys added after the track's end join it the same way and act
  // from the next moment on.
  runner_.changing(id.index);
  t->add(key);
}

void Core::auto_param_end(InstanceId inst, TrackId id) {
  Scope s(*this, call_of<&Host::auto_param_end>, id);
  if (stranger(inst)) return;
  // Only a mark: neither adding keys nor binding asks for it in these calls.
  if (Track* t = live_track(id)) t->ended = true;
}

void Core::obj_bind_auto(InstanceId inst, int delay, ObjId obj, TrackId id) {
  Scope s(*this, call_of<&Host::obj_bind_auto>, delay, obj, id);
  if (stranger(inst)) return;
  const Object* o = live(obj);
  if (o == nullptr) return;
  Track* t = live_track(id);
  if (t == nullptr) return;
  if (refused(!t->begun, "a track bound before {}; ignored", name_of(call_of<&Host::auto_param_begin>))) return;
  // Names that were unknown are empty entries here and match nothing.
  const bool drives_life = std::find(t->params.begin(), t->params.end(), Param::life) != t->params.end();
  if (refused(drives_life && host_made_root(*o),
              "a root the host made is not a script's to remove; a track on its "
              "\"life\" is not bound")) {
    return;
  }
  const Due due = due_of(delay);
  // A bind the runner does not count as the first for this track, object and moment ends here
  // without a message, before it is counted as waiting.
  if (!runner_.first_bind(id.index, obj, due.t)) return;
  // Counted before act, because an event that is due at once is processed inside act, and
  // processing counts it down again.
  ++t->binds_waiting;
  act(due, Bind{obj, id.index, inst});
}

// ---------------------------------------------------------------------------
// Messages, screen, chance, animation timing

void Core::post_msg(InstanceId inst, int delay, std::string_view name, std::span<const MsgValue> values) {
  Scope s(*this, call_of<&Host::post_msg>, delay, name, values);
  if (stranger(inst)) return;
  const Due due = due_of(delay);
  MessageRecord& m = messages_.emplace_back();
  // Ids are one above the position: the first message is 1 and sits at messages_[0], which is why
  // deliver subtracts 1.
  m.id = static_cast<std::uint32_t>(messages_.size());
  m.sender = inst;
  m.sender_key = router_.key_of(inst);
  m.callback = router_.name(frame().callback);
  m.name = router_.name(name);
  // Copied, since the span belongs to the caller and delivery may come long after the call has
  // returned.
  m.values.assign(values.begin(), values.end());
  m.posted_at = now();
  m.due = due.t;
  // Comes last: the message may be delivered inside act, and the record has to be complete by
  // then.
  act(due, Deliver{m.id});
}

double Core::get_scr_w(InstanceId inst) {
  Scope s(*this, call_of<&Host::get_scr_w>);
  if (stranger(inst)) return s.answer(0.0);
  return s.answer(config_.screen_w);
}

double Core::get_scr_h(InstanceId inst) {
  Scope s(*this, call_of<&Host::get_scr_h>);
  if (stranger(inst)) return s.answer(0.0);
  return s.answer(config_.screen_h);
}

int Core::get_random(InstanceId inst, int low, int high) {
  Scope s(*this, call_of<&Host::get_random>, low, high);  // recorded as given
  if (refused(low > high, "low {} above high {}; swapped", low, high)) std::swap(low, high);
  if (stranger(inst)) return s.answer(0);
  double scripted = 0;
  // A scripted answer is rounded but not held to the bounds, and it leaves the generator where it
  // was. A scripted 2.5 gives 3, as halves round away from zero.
  if (random_.scripted(scripted)) return s.answer(int_from(std::round(scripted)));
  // The draw lies between two int bounds, so the narrowing loses nothing.
  return s.answer(static_cast<int>(random_.whole(low, high)));
}

double Core::script_random(InstanceId inst, double low, double high) {
  Scope s(*this, call_of<&Host::script_random>, low, high);  // recorded as given
  // Tested first, as between needs finite bounds. A call that ends here or at the next check uses
  // up no scripted answer.
  if (refused(!finite(low) || !finite(high), "a bound that is not a finite number; 0 drawn")) return s.answer(0.0);
  if (stranger(inst)) return s.answer(0.0);
  // Swapped without a message, unlike in get_random.
  if (low > high) std::swap(low, high);
  double scripted = 0;
  if (random_.scripted(scripted)) return s.answer(scripted);
  // The bounds decide the sort of number: 1 and 6 draw a whole one, 0.5 and 6 a real one.
  return s.answer(random_.between(low, high));
}

double Core::script_clock(InstanceId inst) {
  Scope s(*this, call_of<&Host::script_clock>);
  if (stranger(inst)) return s.answer(0.0);
  // The time comes from the configuration, not from the machine, so runs set up alike answer
  // alike.
  return s.answer(static_cast<double>(config_.wall_clock));
}

void Core::script_randomseed(InstanceId inst, double seed) {
  Scope s(*this, call_of<&Host::script_randomseed>, seed);
  if (stranger(inst)) return;
  if (refused(!finite(seed), "a seed that is not a finite number; ignored")) return;
  // Scripted answers still waiting are kept and go on being taken before the newly seeded draws.
  random_.reseed(seed_from(seed));
}

double Core::get_ani_time(InstanceId inst, ObjId id) {
  Scope s(*this, call_of<&Host::get_ani_time>, id);
  if (stranger(inst)) return s.answer(0.0);
  const Object* obj = live(id);
  if (obj == nullptr) return s.answer(0.0);
  // Goes by the kind, so a default figure passes too and answers with the play time of its
  // content. bind_animation_finish asks for timed content instead.
  if (refused(obj->kind != Kind::animation && obj->kind != Kind::smart_obj, "the object is no animation")) {
    return s.answer(0.0);
  }
  return s.answer(static_cast<double>(obj->content.play_ms));
}

void Core::bind_animation_finish(InstanceId inst, ObjId animation, ObjId body) {
  Scope s(*this, call_of<&Host::bind_animation_finish>, animation, body);
  if (stranger(inst)) return;
  Object* anim = live(animation);
  if (anim == nullptr || live(body) == nullptr) return;
  if (refused(!anim->content.timed, "the object is no animation; ignored")) return;
  scene_.bind_finish(animation.index, body);
}

// ---------------------------------------------------------------------------
// Carrying out events

Due Core::due_of(int delay) {
  const Due due = clock_.due(delay);
  // Called for its report alone; the result is dropped, and the event goes ahead with the due time
  // the clock gave.
  refused(due.below, "delay {} is below -1; acting at once", delay);
  return due;
}

void Core::act(const Due& due, Event event) {
  if (due.within) {
    // Carried out before the host call returns to the script. The event still takes a sequence
    // number, because a bind hands it to the runner.
    process(TimedEvent{due.t, clock_.next_seq(), std::move(event)});
  } else {
    clock_.schedule(due.t, std::move(event));
  }
}

// Takes events straight from act and those that waited on the clock alike. Attachments and binds
// check their objects again, since these may have left the scene or been attached during the
// delay.
void Core::process(const TimedEvent& te) {
  struct Visit {
    Core& h;
    const TimedEvent& te;
    void operator()(const Attach& ev) const {
      // An attachment that falls due reports under the script that asked for
      // it; no callback is running then.
      auto refuse = [&](std::string text) {
        h.report(ev.by, "", name_of(call_of<&Host::obj_addto_obj>), std::move(text));
      };
      if (!h.scene_.is_live(ev.child) || !h.scene_.is_live(ev.parent)) {
        return refuse("the object or its parent left the scene before the attachment");
      }
      // Of two waiting attachments of one child, the first carried out wins and the second is
      // refused. This check also has to precede would_loop, which expects an unattached child.
      if (h.scene_.at(ev.child.index).parent != no_object) {
        return refuse(fmt::format("obj{} is attached already; ignored", ev.child.index));
      }
      // Catches loops that arise step by step: once A hangs under B, attaching B under A is
      // refused.
      if (h.scene_.would_loop(ev.child.index, ev.parent.index))
        return refuse("attaching an object under itself; ignored");
      h.scene_.attach(ev.child, ev.parent, ev.layer);
    }
    void operator()(const Bind& ev) const {
      // Counted down before the object is checked, so a bind that comes to nothing does not stay
      // counted as waiting.
      --h.tracks_[ev.track].binds_waiting;
      if (!h.scene_.is_live(ev.obj)) {
        return h.report(ev.by, "", name_of(call_of<&Host::obj_bind_auto>), "the object left the scene before the bind");
      }
      if (h.tracing()) h.note(rec::TrackStarted{ev.track, ev.obj.index});
      h.runner_.bind(ev.track, ev.obj, h.now(), te.seq);
    }
    void operator()(const Deliver& ev) const { h.deliver(ev.message); }
    void operator()(const Remove& ev) const {
      // A removal already scheduled may be out of date. If an object was due to go at 500 and its
      // deadline then moved to 800, the event of 500 finds another deadline and does nothing; the
      // one for 800 removes it.
      if (!h.scene_.is_live(ev.obj) || h.scene_.at(ev.obj.index).deadline != te.t) return;  // not due now
      h.catch_up_below(ev.obj.index);
      // Uses the list that catch_up_below has just filled. The runner is told before expire,
      // because removal bumps the generations and these handles would no longer be the ones it
      // knows.
      for (std::uint32_t i : h.below_) h.runner_.leaving(h.scene_.handle(i));
      h.scene_.expire(ev.obj, te.t);
    }
  };
  std::visit(Visit{*this, te}, te.event);
}

void Core::catch_up_below(std::uint32_t index) {
  // below_ is one list reused by all callers; its content holds only until the next call, so read
  // it straight away.
  below_.clear();
  scene_.subtree(index, below_);
  for (std::uint32_t i : below_) {
    runner_.catch_up(scene_.handle(i));
    // The object a finished animation shows again may lie outside this subtree, so its tracks are
    // caught up separately.
    if (const ObjId body = scene_.at(i).finish_show) runner_.catch_up(body);
  }
}

void Core::deliver(std::uint32_t id) {
  MessageRecord& record = messages_[id - 1];
  record.delivered_at = now();
  // Numbered at delivery, not at posting: a message posted second but due first gets the lower
  // number. It is set before routing, so messages delivered from within that routing come after
  // it.
  record.order = deliveries_++;
  if (tracing()) note(rec::Delivered{id});
  router_.route(record);
}

// ---------------------------------------------------------------------------
// Diagnostics and the trace

void Core::diag(std::string text) { diag(call_ != nullptr ? name_of(*call_) : std::string_view(), std::move(text)); }

void Core::diag(std::string_view fn, std::string text) {
  const Frame& f = frame();
  // Between callbacks the frame is the host's own, so the text is filed under that instance and
  // not under a script.
  report(f.inst, f.callback, fn, std::move(text));
}

// The stage root and the fighters', skills' and effects' roots: the roots
// the host gave a role (a clone of one has none, whoever made it).
bool Core::host_made_root(const Object& obj) { return obj.kind == ObjKind::root && obj.role != 0; }

// Both branches answer true, so a caller can use the result as its own verdict. The bad number
// appears in the text alone; the diagnostic is filed under the running frame's instance, as report
// uses its instance as an index.
bool Core::refuse_stranger(InstanceId inst) {
  if (inst == 0) return refused(true, "instance 0 is the host's own record, no script's; ignored");
  return refused(true, "instance {} was never issued by this host; ignored", inst);
}

void Core::refuse(std::string_view why) { diag(std::string(why)); }

void Core::refuse(fmt::string_view why, fmt::format_args args) { diag(fmt::vformat(why, args)); }

void Core::report(InstanceId inst, std::string_view callback, std::string_view fn, std::string text) {
  // The views are turned into strings, so the entry does not depend on how long the caller's text
  // lives. inst must be a valid index of instances_; it is not checked here.
  diagnostics_.push_back(
      Diagnostic{now(), instances_[inst].key, inst, std::string(callback), std::string(fn), excerpt_quoted(text)});
  // The trace holds the position of the diagnostic, not its text, so the entry must have been
  // added first.
  if (tracing()) note(rec::Diagnosed{diagnostics_.size() - 1});
}

}  // namespace bfx::ref
