// The reference host: a deterministic, headless implementation of the whole
// host contract, as a tool or a test drives it. This is its public face: it
// sets up fighters and starts scripts (the battle's side), runs the clock,
// and shows what a renderer would draw and what happened (the records, the
// trace, the state document). It forwards to its core (refhost/core.h, not
// installed), which runs the scripts; a script's calls reach the core
// directly. docs/host.md lists the readings of the contract this host fixes
// and the file each lives in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battlefx/host/host.h"
#include "battlefx/host/registry.h"
#include "battlefx/host/types.h"
#include "battlefx/refhost/catalogue.h"
#include "battlefx/refhost/limits.h"
#include "battlefx/refhost/object_info.h"
#include "battlefx/refhost/params.h"
#include "battlefx/refhost/records.h"
#include "battlefx/refhost/setup.h"
#include "battlefx/refhost/trace.h"

namespace bfx::ref {

struct HostConfig {
  double screen_w = 800;
  double screen_h = 480;
  std::uint64_t seed = 1;
  // Answers to the random draws (api_get_random and the scripts' own draws),
  // taken in order before the seeded generator is used.
  std::vector<double> scripted_random;
  std::int64_t wall_clock = 0;  // seconds, for a script that reseeds from it
  bool trace = true;            // record the trace (benchmarks turn it off)
  // Keep every record for records() and trace(). Off, a record is handed to
  // the trace stream and the record sink once it is in its place, and then
  // forgotten: memory does not grow with the length of the run.
  bool keep_trace = true;
  // Record the host calls scripts make. Off, the trace holds everything
  // else (starts, callbacks, attachments, tracks, deliveries, removals,
  // diagnostics): what the program's timeline reads when no trace is written.
  bool trace_calls = true;
};

class Core;

class RefHost final : public Host {
 public:
  RefHost(const Registry& registry, Catalogue catalogue, HostConfig config = {});
  ~RefHost() override;
  RefHost(const RefHost&) = delete;
  RefHost& operator=(const RefHost&) = delete;

  // --- Set-up and starting scripts (the battle's side of the contract) ---

  // Makes the actor root at the fighter's place, the actor instance, and calls
  // obj_preload and obj_init. Returns the fighter's index (0, 1, ...).
  int add_fighter(const FighterSetup& setup);
  // Calls one actor callback on the fighter's instance now. Returns false
  // (and records a diagnostic) for an unknown callback name.
  bool call_actor(int fighter, const ActorCall& call);
  // Starts a skill script (skill root, obj_preload, obj_init, obj_launch).
  InstanceId start_skill(std::string_view key, int caster, int target, int skillid, double src_x, double src_y,
                         double dst_x, double dst_y, double scale);
  // Starts an effect script (effect root, obj_preload, obj_init, obj_creat),
  // normalising the key as an "effect" message does.
  InstanceId start_effect(std::string_view key, double x, double y, double scale, double mirror, double r, double g,
                          double b);
  // Starts a stage script (obj_preload, obj_init, obj_creat). Its obj_creat
  // gets the host's own values (stage_creat_values) unless given others.
  InstanceId start_stage(std::string_view key);
  InstanceId start_stage(std::string_view key, const CreatValues& values);
  // Sets parameters of the stage root by name, in order, before anything
  // runs; a bad name or value is reported and skipped.
  void set_stage_params(const ParamList& params);

  // --- The clock ---

  Time now() const;
  // Carries out everything due up to and including t, then applies the
  // running tracks at t (those that can wait, when their object is read).
  // Called within a callback (or within itself), it is refused with a
  // diagnostic, as is run_until_quiet.
  void advance_to(Time t);
  // Nothing scheduled and no finite track running.
  bool quiet() const;
  // Timed callbacks whose "end" has not come.
  int open_actions() const;
  // Advances from event to event until open_actions() is 0 and quiet(), or
  // until `limit`. Returns the time reached.
  Time run_until_quiet(Time limit);

  // --- What the host observes ---

  ObjId stage_root() const;
  ObjId fighter_root(int fighter) const;
  ObjId fighter_body(int fighter) const;  // the root's first child named "body"
  InstanceId fighter_instance(int fighter) const;
  int fighter_count() const;
  const FighterSetup& fighter_setup(int fighter) const;
  // Where a skill that the fighter launches starts: its actor root's position
  // plus the (scaled) attack-point offset, the x offset along its facing.
  Point launch_point(int fighter, double offset_x, double offset_y) const;
  // The fighter's hurt point: its root's position, half its figure's height
  // up.
  Point hurt_point(int fighter) const;
  // When the next scheduled event falls due; -1 when nothing is scheduled.
  Time next_event() const;

  // Every object ever created, removed ones included, in creation order.
  std::vector<ObjId> objects() const;
  // Objects whose content was loaded with `key` (any of its keys).
  std::vector<ObjId> objects_with_content(std::string_view key) const;
  // Objects created by one instance, in creation order.
  std::vector<ObjId> objects_created_by(InstanceId inst) const;
  // Attached children in attach order (present or not).
  std::vector<ObjId> children(ObjId parent) const;
  ObjectInfo info(ObjId id) const;
  ObjectWords words(std::uint32_t index) const;
  // Handles stay readable here after the object is removed.
  bool exists(ObjId id) const;  // ever created
  double param(ObjId id, std::string_view name) const;
  // Every parameter of an object, by Param; the defaults for none.
  ParamValues params(ObjId id) const;
  double width(ObjId id) const;
  double height(ObjId id) const;
  bool present(ObjId id) const;   // attached (along its chain), alive
  bool shown(ObjId id) const;     // present and "visible" along its chain
  bool emitting(ObjId id) const;  // a present emitter with "shoot" not 0
  bool drawn_mirrored(ObjId id) const;
  Box box(ObjId id) const;
  // Shown objects from back to front.
  std::vector<ObjId> draw_order() const;

  const Messages& messages() const;
  const Instances& instances() const;
  const InstanceRecord& instance(InstanceId id) const;
  const std::vector<Diagnostic>& diagnostics() const;
  const std::vector<ShakeRecord>& shakes() const;
  const std::vector<ActionRecord>& actions() const;

  // The trace as records, in the order things happened (trace.h).
  // With HostConfig::keep_trace off they are not kept: both stay empty.
  const TraceLog::Records& records() const;
  const TraceLog& trace_log() const;
  // What the trace's writer reads (trace.h).
  RecordView record_view() const;
  // The trace, one JSON document per line (docs/trace.md), written from the
  // records when asked for.
  const std::vector<std::string>& trace() const;
  // Also write each trace line to `out` as it is made (null: stop); those
  // made within callbacks reach it when the entry that ran them returns.
  void set_trace_stream(std::ostream* out);
  // Also hand each record, with its number, to `sink` once it is in its
  // place (empty: stop).
  void set_record_sink(RecordSink sink);

  // The state at now() as one JSON document (docs/scenario.md), written to
  // `out` as it is made: the memory it takes is that of one object's part.
  void write_state(std::ostream& out) const;
  // The same document read back, for tests and tools.
  nlohmann::ordered_json state_json() const;

  const Catalogue& catalogue() const;
  const HostConfig& config() const;

  // --- The host contract (called through the api_ functions) ---
  // The scripts the host starts call its core; these serve a caller that
  // holds the host itself (a test's UserData{&host, inst}).

  ObjId my_root(InstanceId) override;
  ObjId my_skill_root(InstanceId) override;
  ObjId my_effect_root(InstanceId) override;
  ObjId mgr_root(InstanceId) override;
  ObjId my_skill_launch_hero_root(InstanceId) override;
  ObjId my_skill_positive_hero_root(InstanceId) override;
  int scene_hero_launch_get_side(InstanceId) override;
  int scene_hero_launch_get_bool_side(InstanceId) override;
  int hero_get_side(InstanceId) override;
  int hero_get_bool_side(InstanceId) override;
  int scene_hero_get_mirror(InstanceId) override;
  double scene_hero_get_attack(InstanceId, int skillid, int axis) override;
  int get_skill_data_launch_action(InstanceId, int skillid) override;
  int get_skill_data_bear_action(InstanceId, int skillid) override;
  ObjId scene_obj_create(InstanceId, std::string_view kind) override;
  void scene_image_init(InstanceId, ObjId, std::string_view image, double extra) override;
  void scene_imageex_init(InstanceId, ObjId, std::string_view image, double a, double b, double c) override;
  void scene_change_image_init(InstanceId, ObjId, std::string_view first, double a, std::string_view second,
                               double b) override;
  void scene_image_direct_init(InstanceId, ObjId, std::string_view image, double extra) override;
  void scene_animation_init(InstanceId, ObjId, std::string_view animation, int plays, int flag) override;
  void scene_partical_init(InstanceId, ObjId, std::string_view file) override;
  void scene_smart_obj_default_init(InstanceId, ObjId) override;
  void scene_smart_obj_init(InstanceId, ObjId, std::string_view what, std::string_view animation, int plays,
                            int flag) override;
  void scene_obj_set_param(InstanceId, ObjId, std::string_view key, double value) override;
  double scene_obj_get_width(InstanceId, ObjId) override;
  double scene_obj_get_height(InstanceId, ObjId) override;
  void scene_obj_set_name(InstanceId, ObjId, std::string_view name) override;
  ObjId scene_obj_find_child(InstanceId, ObjId parent, std::string_view name) override;
  ObjId scene_obj_clone(InstanceId, ObjId) override;
  void scene_obj_set_blend(InstanceId, ObjId, std::string_view src, std::string_view dst) override;
  void obj_addto_obj(InstanceId, int delay, ObjId child, ObjId parent, int layer) override;
  TrackId auto_create(InstanceId, std::string_view kind) override;
  void auto_set_loop(InstanceId, TrackId, int loop) override;
  void auto_param_begin(InstanceId, TrackId, std::span<const std::string_view> names) override;
  void auto_param_add(InstanceId, TrackId, double time, int mode, std::span<const double> values) override;
  void auto_param_end(InstanceId, TrackId) override;
  void obj_bind_auto(InstanceId, int delay, ObjId, TrackId) override;
  void post_msg(InstanceId, int delay, std::string_view name, std::span<const MsgValue> values) override;
  double get_scr_w(InstanceId) override;
  double get_scr_h(InstanceId) override;
  int get_random(InstanceId, int low, int high) override;
  double get_ani_time(InstanceId, ObjId) override;
  void bind_animation_finish(InstanceId, ObjId animation, ObjId body) override;
  double script_random(InstanceId, double low, double high) override;
  double script_clock(InstanceId) override;
  void script_randomseed(InstanceId, double seed) override;

 private:
  std::unique_ptr<Core> core_;  // all the host: the face forwards to it
};

}  // namespace bfx::ref
