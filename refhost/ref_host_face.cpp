// The public face of the reference host: each function hands over to the
// core (core.h), which does the work.
#include "battlefx/refhost/ref_host.h"

#include <memory>
#include <utility>

#include "refhost/core.h"

namespace bfx::ref {

// The catalogue and configuration come in by value and are moved on into the core, which also gets
// this object as its face. Core's constructor puts the host itself in as instance 0 and creates
// the stage root, so scripts' instance ids begin at 1.
RefHost::RefHost(const Registry& registry, Catalogue catalogue, HostConfig config)
    : core_(std::make_unique<Core>(*this, registry, std::move(catalogue), std::move(config))) {}

RefHost::~RefHost() = default;

int RefHost::add_fighter(const FighterSetup& setup) { return core_->add_fighter(setup); }
// Router::hit makes the same kind of call for a skill's "hit": obj_hurt on the target, with the
// skill id, the hurt point and the skill's fifth argument, or 1.0 when it has fewer than five.
bool RefHost::call_actor(int fighter, const ActorCall& call) { return core_->call_actor(fighter, call); }
InstanceId RefHost::start_skill(std::string_view key, int caster, int target, int skillid, double src_x, double src_y,
                                double dst_x, double dst_y, double scale) {
  return core_->start_skill(key, caster, target, skillid, src_x, src_y, dst_x, dst_y, scale);
}
// The order differs from an "effect" message, which carries the script's name as its fourth value,
// between scale and mirror. In a message a missing scale or colour counts as 1, a missing position
// or mirror as 0.
InstanceId RefHost::start_effect(std::string_view key, double x, double y, double scale, double mirror, double r,
                                 double g, double b) {
  return core_->start_effect(key, x, y, scale, mirror, r, g, b);
}
InstanceId RefHost::start_stage(std::string_view key) { return core_->start_stage(key); }
InstanceId RefHost::start_stage(std::string_view key, const CreatValues& values) {
  return core_->start_stage(key, values);
}
void RefHost::set_stage_params(const ParamList& params) { core_->set_stage_params(params); }
Time RefHost::now() const { return core_->now(); }
void RefHost::advance_to(Time t) { core_->advance_to(t); }
bool RefHost::quiet() const { return core_->quiet(); }
int RefHost::open_actions() const { return core_->open_actions(); }
Time RefHost::run_until_quiet(Time limit) { return core_->run_until_quiet(limit); }
ObjId RefHost::stage_root() const { return core_->stage_root(); }
ObjId RefHost::fighter_root(int fighter) const { return core_->fighter_root(fighter); }
ObjId RefHost::fighter_body(int fighter) const { return core_->fighter_body(fighter); }
InstanceId RefHost::fighter_instance(int fighter) const { return core_->fighter_instance(fighter); }
int RefHost::fighter_count() const { return core_->fighter_count(); }
const FighterSetup& RefHost::fighter_setup(int fighter) const { return core_->fighter_setup(fighter); }
Point RefHost::launch_point(int fighter, double offset_x, double offset_y) const {
  return core_->launch_point(fighter, offset_x, offset_y);
}
Point RefHost::hurt_point(int fighter) const { return core_->hurt_point(fighter); }
Time RefHost::next_event() const { return core_->next_event(); }
// Walks the scene's indexes from 0 up without testing presence, so objects that are not on the
// stage are listed too.
std::vector<ObjId> RefHost::objects() const { return core_->objects(); }
// The key is first looked up among the scene's interned texts; one that was never interned gives
// an empty list without a walk over the objects.
std::vector<ObjId> RefHost::objects_with_content(std::string_view key) const {
  return core_->objects_with_content(key);
}
// Instance 0 gets an empty list, even though the host is an instance of its own.
std::vector<ObjId> RefHost::objects_created_by(InstanceId inst) const { return core_->objects_created_by(inst); }
std::vector<ObjId> RefHost::children(ObjId parent) const { return core_->children(parent); }
// An unknown id gives a default ObjectInfo. For a fighter's body the stored role is replaced by
// its root's role with " body" added.
ObjectInfo RefHost::info(ObjId id) const { return core_->info(id); }
ObjectWords RefHost::words(std::uint32_t index) const { return core_->words(index); }
bool RefHost::exists(ObjId id) const { return core_->exists(id); }
// An unknown object or name gives 0.0, which a caller can't tell from a parameter that is zero.
// Tracks waiting on this object are caught up first, so a const read can still move them on.
double RefHost::param(ObjId id, std::string_view name) const { return core_->param(id, name); }
// Unlike param, an unknown object gives the parameter defaults, not zeros.
ParamValues RefHost::params(ObjId id) const { return core_->params(id); }
// The content's own width, before scale and roll; box has the size as drawn.
double RefHost::width(ObjId id) const { return core_->width(id); }
double RefHost::height(ObjId id) const { return core_->height(id); }
bool RefHost::present(ObjId id) const { return core_->present(id); }
bool RefHost::shown(ObjId id) const { return core_->shown(id); }
bool RefHost::emitting(ObjId id) const { return core_->emitting(id); }
// Counts flips: the object's own mirror, a figure whose fighter has a negative side, and each
// mirrored ancestor up to and including the nearest "abs" one. A mirrored figure of a fighter on
// side -1 under plain parents flips twice and gives false.
bool RefHost::drawn_mirrored(ObjId id) const { return core_->drawn_mirrored(id); }
// The upright rectangle around the four mapped corners, in stage coordinates, so a rolled object's
// box is larger than its content. Every track is caught up first, because any ancestor's
// parameters may shift the result.
Box RefHost::box(ObjId id) const { return core_->box(id); }
std::vector<ObjId> RefHost::draw_order() const { return core_->draw_order(); }
const Messages& RefHost::messages() const { return core_->messages(); }
const Instances& RefHost::instances() const { return core_->instances(); }
// Throws std::out_of_range for an id past the last instance; 0 is accepted and gives the host's
// own record.
const InstanceRecord& RefHost::instance(InstanceId id) const { return core_->instance(id); }
const std::vector<Diagnostic>& RefHost::diagnostics() const { return core_->diagnostics(); }
const std::vector<ShakeRecord>& RefHost::shakes() const { return core_->shakes(); }
// Router::open_action writes a record with end time -1, and a matching "end" fills it in. If a
// call opens after 4 messages, posts "end" as message 5, and a second call then opens at 5, the
// test 5 < 5 fails and 4 < 5 holds, so the first call's action closes.
const std::vector<ActionRecord>& RefHost::actions() const { return core_->actions(); }
const TraceLog::Records& RefHost::records() const { return core_->records(); }
const TraceLog& RefHost::trace_log() const { return core_->trace_log(); }
RecordView RefHost::record_view() const { return core_->record_view(); }
// Lines are built on demand and cached: with 10 lines made and 14 records ready, only 4 are
// written. When the configuration keeps no trace, no lines are added.
const std::vector<std::string>& RefHost::trace() const { return core_->trace(); }
// Pending records go to the old stream before the switch, and the new one starts after them, so
// earlier records are not replayed. A null pointer stops the output.
void RefHost::set_trace_stream(std::ostream* out) { core_->set_trace_stream(out); }
void RefHost::set_record_sink(RecordSink sink) { core_->set_record_sink(std::move(sink)); }
void RefHost::write_state(std::ostream& out) const { core_->write_state(out); }
nlohmann::ordered_json RefHost::state_json() const { return core_->state_json(); }
const Catalogue& RefHost::catalogue() const { return core_->catalogue(); }
const HostConfig& RefHost::config() const { return core_->config(); }
// Core::root_for ties each root role to one script kind; an instance of another kind is refused
// and gets an empty ObjId. A stage instance is refused the effect root as well.
ObjId RefHost::my_root(InstanceId inst) { return core_->my_root(inst); }
ObjId RefHost::my_skill_root(InstanceId inst) { return core_->my_skill_root(inst); }
ObjId RefHost::my_effect_root(InstanceId inst) { return core_->my_effect_root(inst); }
ObjId RefHost::mgr_root(InstanceId inst) { return core_->mgr_root(inst); }
ObjId RefHost::my_skill_launch_hero_root(InstanceId inst) { return core_->my_skill_launch_hero_root(inst); }
ObjId RefHost::my_skill_positive_hero_root(InstanceId inst) { return core_->my_skill_positive_hero_root(inst); }
int RefHost::scene_hero_launch_get_side(InstanceId inst) { return core_->scene_hero_launch_get_side(inst); }
int RefHost::scene_hero_launch_get_bool_side(InstanceId inst) { return core_->scene_hero_launch_get_bool_side(inst); }
// Core::hero_of takes an actor's own fighter or a skill's caster; for other instances it reports a
// diagnostic and gives -1.
int RefHost::hero_get_side(InstanceId inst) { return core_->hero_get_side(inst); }
int RefHost::hero_get_bool_side(InstanceId inst) { return core_->hero_get_bool_side(inst); }
int RefHost::scene_hero_get_mirror(InstanceId inst) { return core_->scene_hero_get_mirror(inst); }
double RefHost::scene_hero_get_attack(InstanceId inst, int skillid, int axis) {
  return core_->scene_hero_get_attack(inst, skillid, axis);
}
int RefHost::get_skill_data_launch_action(InstanceId inst, int skillid) {
  return core_->get_skill_data_launch_action(inst, skillid);
}
int RefHost::get_skill_data_bear_action(InstanceId inst, int skillid) {
  return core_->get_skill_data_bear_action(inst, skillid);
}
ObjId RefHost::scene_obj_create(InstanceId inst, std::string_view kind) { return core_->scene_obj_create(inst, kind); }
void RefHost::scene_image_init(InstanceId inst, ObjId obj, std::string_view image, double extra) {
  core_->scene_image_init(inst, obj, image, extra);
}
// Core::box draws this kind from its anchor for "length" pixels. With gravityx 10, length 50 and
// posx 100, unscaled and unrolled, it covers 100 to 150 in its parent's frame, or 50 to 100 when
// mirrored.
void RefHost::scene_imageex_init(InstanceId inst, ObjId obj, std::string_view image, double a, double b, double c) {
  core_->scene_imageex_init(inst, obj, image, a, b, c);
}
void RefHost::scene_change_image_init(InstanceId inst, ObjId obj, std::string_view first, double a,
                                      std::string_view second, double b) {
  core_->scene_change_image_init(inst, obj, first, a, second, b);
}
// Here "scalex" shortens the strip about its center: from 0 to 100 with center 50 and scale 0.5,
// it runs from 25 to 75.
void RefHost::scene_image_direct_init(InstanceId inst, ObjId obj, std::string_view image, double extra) {
  core_->scene_image_direct_init(inst, obj, image, extra);
}
void RefHost::scene_animation_init(InstanceId inst, ObjId obj, std::string_view animation, int plays, int flag) {
  core_->scene_animation_init(inst, obj, animation, plays, flag);
}
void RefHost::scene_partical_init(InstanceId inst, ObjId obj, std::string_view file) {
  core_->scene_partical_init(inst, obj, file);
}
void RefHost::scene_smart_obj_default_init(InstanceId inst, ObjId obj) {
  core_->scene_smart_obj_default_init(inst, obj);
}
void RefHost::scene_smart_obj_init(InstanceId inst, ObjId obj, std::string_view what, std::string_view animation,
                                   int plays, int flag) {
  core_->scene_smart_obj_init(inst, obj, what, animation, plays, flag);
}
void RefHost::scene_obj_set_param(InstanceId inst, ObjId obj, std::string_view key, double value) {
  core_->scene_obj_set_param(inst, obj, key, value);
}
double RefHost::scene_obj_get_width(InstanceId inst, ObjId obj) { return core_->scene_obj_get_width(inst, obj); }
double RefHost::scene_obj_get_height(InstanceId inst, ObjId obj) { return core_->scene_obj_get_height(inst, obj); }
void RefHost::scene_obj_set_name(InstanceId inst, ObjId obj, std::string_view name) {
  core_->scene_obj_set_name(inst, obj, name);
}
ObjId RefHost::scene_obj_find_child(InstanceId inst, ObjId parent, std::string_view name) {
  return core_->scene_obj_find_child(inst, parent, name);
}
ObjId RefHost::scene_obj_clone(InstanceId inst, ObjId obj) { return core_->scene_obj_clone(inst, obj); }
void RefHost::scene_obj_set_blend(InstanceId inst, ObjId obj, std::string_view src, std::string_view dst) {
  core_->scene_obj_set_blend(inst, obj, src, dst);
}
// A child's position counts from its parent's position and flips with it: x 30 under a mirrored,
// unscaled parent at x 200 lands at 170.
void RefHost::obj_addto_obj(InstanceId inst, int delay, ObjId child, ObjId parent, int layer) {
  core_->obj_addto_obj(inst, delay, child, parent, layer);
}
TrackId RefHost::auto_create(InstanceId inst, std::string_view kind) { return core_->auto_create(inst, kind); }
void RefHost::auto_set_loop(InstanceId inst, TrackId track, int loop) { core_->auto_set_loop(inst, track, loop); }
void RefHost::auto_param_begin(InstanceId inst, TrackId track, std::span<const std::string_view> names) {
  core_->auto_param_begin(inst, track, names);
}
void RefHost::auto_param_add(InstanceId inst, TrackId track, double time, int mode, std::span<const double> values) {
  core_->auto_param_add(inst, track, time, mode, values);
}
void RefHost::auto_param_end(InstanceId inst, TrackId track) { core_->auto_param_end(inst, track); }
// A bind still waiting on its delay holds back the track's keys after its script ends. If a look
// leaves 30 such tracks and the runner holds 50, the next waits for at least 60.
void RefHost::obj_bind_auto(InstanceId inst, int delay, ObjId obj, TrackId track) {
  core_->obj_bind_auto(inst, delay, obj, track);
}
// Router acts on the names it has routes for; others are only delivered and kept. A "skill" whose
// setup names no script falls back on the id, so 7 becomes "skill/skill_007". Starts made by
// messages are limited per moment, and those beyond the limit are refused.
void RefHost::post_msg(InstanceId inst, int delay, std::string_view name, std::span<const MsgValue> values) {
  core_->post_msg(inst, delay, name, values);
}
double RefHost::get_scr_w(InstanceId inst) { return core_->get_scr_w(inst); }
double RefHost::get_scr_h(InstanceId inst) { return core_->get_scr_h(inst); }
int RefHost::get_random(InstanceId inst, int low, int high) { return core_->get_random(inst, low, high); }
double RefHost::get_ani_time(InstanceId inst, ObjId obj) { return core_->get_ani_time(inst, obj); }
void RefHost::bind_animation_finish(InstanceId inst, ObjId animation, ObjId body) {
  core_->bind_animation_finish(inst, animation, body);
}
double RefHost::script_random(InstanceId inst, double low, double high) {
  return core_->script_random(inst, low, high);
}
double RefHost::script_clock(InstanceId inst) { return core_->script_clock(inst); }
void RefHost::script_randomseed(InstanceId inst, double seed) { core_->script_randomseed(inst, seed); }

}  // namespace bfx::ref
