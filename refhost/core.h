// The core of the reference host, behind its public face (RefHost,
// ref_host.h): a deterministic, headless implementation of the whole host
// contract. It keeps the arrays (objects, tracks, instances, the frame
// stack) and implements Host; the scripts it starts call it directly. Each
// host call validates its arguments, records itself and hands over to a
// part:
//  - the clock (clock.h): the event queue, the sequence, what a delay means;
//  - the track runner (track_runner.h): binds and the rules between tracks;
//  - routing (routing.h): what each delivered message does, the awaited
//    actions and the shakes;
//  - objects (objects.h): the tree, lifetimes, removal, clones, loading;
//  - the trace (trace.h, trace_writer.cpp): records, and their text;
//  - the state document (state_writer.h), read through a const view.
// docs/host.md lists the readings of the contract this host fixes and the
// file each lives in.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battlefx/host/host.h"
#include "battlefx/host/registry.h"
#include "battlefx/refhost/catalogue.h"
#include "battlefx/refhost/host_calls.h"
#include "battlefx/refhost/kinds.h"
#include "battlefx/refhost/params.h"
#include "battlefx/refhost/records.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/refhost/setup.h"
#include "battlefx/refhost/trace.h"
#include "refhost/clock.h"
#include "refhost/objects.h"
#include "refhost/random.h"
#include "refhost/routing.h"
#include "refhost/state_writer.h"
#include "refhost/track_runner.h"

namespace bfx::ref {

class Core final : public Host, private RouteSink, private SceneListener, private ShownObjects {
 public:
  // `face` is the public face that owns this core (ref_host.h).
  Core(RefHost& face, const Registry& registry, Catalogue catalogue, HostConfig config);
  ~Core() override;
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // --- Set-up and starting scripts (the battle's side of the contract) ---

  // Makes the actor root at the fighter's place, the actor instance, and calls
  // obj_preload and obj_init. Returns the fighter's index (0, 1, ...).
  int add_fighter(const FighterSetup& setup);
  // Calls one actor callback on the fighter's instance now. Returns false
  // (and records a diagnostic) for an unknown callback name.
  bool call_actor(int fighter, const ActorCall& call) override;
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

  // --- The clock (ref_host_clock.cpp) ---

  Time now() const { return clock_.now(); }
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
  // As the face documents each of them (battlefx/refhost/ref_host.h).

  ObjId stage_root() const;
  ObjId fighter_root(int fighter) const;
  ObjId fighter_body(int fighter) const;  // the root's first child named "body"
  InstanceId fighter_instance(int fighter) const;
  int fighter_count() const { return static_cast<int>(fighters_.size()); }
  const FighterSetup& fighter_setup(int fighter) const;
  Point launch_point(int fighter, double offset_x, double offset_y) const override;
  Point hurt_point(int fighter) const override;
  Time next_event() const;

  std::vector<ObjId> objects() const;
  std::vector<ObjId> objects_with_content(std::string_view key) const;
  std::vector<ObjId> objects_created_by(InstanceId inst) const;
  std::vector<ObjId> children(ObjId parent) const;
  ObjectInfo info(ObjId id) const;
  ObjectWords words(std::uint32_t index) const;
  bool exists(ObjId id) const { return scene_.any(id) != nullptr; }  // ever created
  double param(ObjId id, std::string_view name) const;
  ParamValues params(ObjId id) const;
  double width(ObjId id) const;
  double height(ObjId id) const;
  bool present(ObjId id) const;   // attached (along its chain), alive
  bool shown(ObjId id) const;     // present and "visible" along its chain
  bool emitting(ObjId id) const;  // a present emitter with "shoot" not 0
  bool drawn_mirrored(ObjId id) const;
  Box box(ObjId id) const;
  std::vector<ObjId> draw_order() const;

  const Messages& messages() const { return messages_; }
  const Instances& instances() const { return instances_; }
  const InstanceRecord& instance(InstanceId id) const override;
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  const std::vector<ShakeRecord>& shakes() const { return router_.shakes(); }
  const std::vector<ActionRecord>& actions() const { return router_.actions(); }

  const TraceLog::Records& records() const { return log_.records(); }
  const TraceLog& trace_log() const { return log_; }
  RecordView record_view() const { return RecordView{log_, instances_, messages_, diagnostics_}; }
  const std::vector<std::string>& trace() const;
  void set_trace_stream(std::ostream* out);
  void set_record_sink(RecordSink sink);

  StateView state_view() const {
    return StateView{now(),      config_.screen_w, config_.screen_h, *this,
                     instances_, messages_,        router_.shakes(), diagnostics_};
  }
  void write_state(std::ostream& out) const { write_state_document(out, state_view()); }
  nlohmann::ordered_json state_json() const { return state_document(state_view()); }

  const Catalogue& catalogue() const { return catalogue_; }
  const HostConfig& config() const { return config_; }
  RefHost& face() const { return face_; }

  // --- The host contract (called through the api_ functions) ---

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
  using Kind = ObjKind;

  // The call running now, for its diagnostics and its record: set at the
  // top of each host call; its record is written as it is made, or, for a
  // call that answers, when it returns, in the place it began.
  class Scope {
   public:
    template <class... A>
    Scope(Core& host, Call call, const A&... args);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // Records the call's result and returns it.
    template <class R>
    R answer(R value);

   private:
    Core& host_;
    Call call_;
    const Call* outer_;
    Time t_ = 0;
    std::size_t at_ = 0;
    Args args_;
    Args ret_;
    bool holds_ = false;
  };

  struct Frame {
    InstanceId inst = 0;
    std::string_view callback;  // a name from the callback tables
  };

  struct Fighter {
    FighterSetup setup;
    InstanceId inst = 0;
    ObjId root;
    int current_skill = 0;
  };

  // The script instances (ref_host_instances.cpp): a new one, an issued
  // one's record (none for 0), its hero (a fighter; -1, reported, when it has
  // none) and its hero's data for a skill.
  InstanceId new_instance(InstanceRecord record);
  InstanceRecord* record_of(InstanceId inst);
  int hero_of(InstanceId inst);
  const SkillData* skill_data(InstanceId inst, int skillid);
  // Running a callback (ref_host_battle.cpp), and the one running now.
  template <class F>
  void invoke(InstanceId inst, std::string_view callback, Args args, F&& body);
  const Frame& frame() const;
  int side_query(InstanceId inst, Call call, bool as_bool);

  // The battle's side (ref_host_battle.cpp): the guard of its entries, and
  // the one skeleton of the starts.
  class Guard;
  struct StartKind;
  struct Launch;
  template <class Script, class Fill>
  InstanceId start(const Guard& g, const StartKind& kind, const Launch& launch, Fill&& fill);
  InstanceId effect_script(const EffectStart& e, std::string_view named, std::uint32_t by);
  InstanceId stage_script(std::string_view key, const std::optional<CreatValues>& given);
  void set_params(const Guard& g, ObjId target, const ParamList& params);
  // What routing asks of the host (routing.h): the starts it makes carry the
  // message that made them.
  FighterView fighter(int f) const override;
  InstanceId start_skill(const SkillStart& s, std::uint32_t by) override;
  InstanceId start_effect(const EffectStart& e, std::uint32_t by) override;
  // True, with a diagnostic, when the host holds max_instances already:
  // reported under the sender of message `by`, or the entry's when 0.
  bool crowded(const Guard& g, std::uint32_t by);
  // True, with a diagnostic, when a callback or the clock itself is running
  // (ref_host_clock.cpp).
  bool clock_busy(std::string_view fn);

  // The one root query: the root of the given role the instance may ask for
  // (ref_host_instances.cpp).
  enum class RootRole : std::uint8_t { actor, skill, effect, launch_hero, positive_hero };
  ObjId root_for(InstanceId inst, RootRole role);

  // Objects.
  Object* live(ObjId id);
  bool load_check(Object& obj, Kind expected);
  void load(ObjId id, LoadRequest request);
  void attach_host_root(ObjId root, int layer);

  // Tracks and the clock.
  Track* live_track(TrackId id);
  // The tracks `inst` made (from `first` on) once its last callback has
  // returned: their keys are given back when nothing binds them any more.
  void retire_tracks(InstanceId inst, std::size_t first);
  void give_back_keys();
  // When a delay the running call was given falls due (a delay below -1 is
  // reported), and carrying out the event within the call or scheduling it.
  Due due_of(int delay);
  void act(const Due& due, Event event);
  // Brings the binds of an object, of everything below it and of the
  // figures their finish bindings show to the moment, before a clone or a
  // removal reads or changes them all.
  void catch_up_below(std::uint32_t index);
  void process(const TimedEvent& ev);
  void deliver(std::uint32_t message);

  // Diagnostics and the trace.
  void diag(std::string text);  // about the running call
  void diag(std::string_view fn, std::string text);
  // One-line fail-soft guard: reports `why` about the running call when
  // `cond` holds, and says whether it did.
  // Every host call passes through several of them, so the test is all that
  // is inlined; the report is made out of line.
  bool refused(bool cond, std::string_view why) {
    if (cond) [[unlikely]]
      refuse(why);
    return cond;
  }
  // The same with a text made (only when it holds) from a format and values.
  template <class A, class... More>
  bool refused(bool cond, fmt::format_string<A, More...> why, A&& value, More&&... more) {
    if (cond) [[unlikely]]
      refuse(fmt::string_view(why), fmt::make_format_args(value, more...));
    return cond;
  }
  void refuse(std::string_view why);
  void refuse(fmt::string_view why, fmt::format_args args);
  // A call under an instance id the host never issued, or under 0 (the
  // host's own record, the engine's between callbacks) while a script's
  // callback runs: reported, and true.
  bool stranger(InstanceId inst) {
    if ((inst == 0 && !frames_.empty()) || inst >= instances_.size()) [[unlikely]]
      return refuse_stranger(inst);
    return false;
  }
  bool refuse_stranger(InstanceId inst);
  static bool host_made_root(const Object& obj);
  void report(InstanceId inst, std::string_view callback, std::string_view fn, std::string text) override;
  void note(RecordBody body);
  // The same, the record made in its place from its body's fields.
  template <class R, class... F>
  void note(F&&... fields) {
    log_.add<R>(now(), std::forward<F>(fields)...);
    flush();
  }
  bool tracing() const { return config_.trace; }
  bool calls_traced() const { return config_.trace && config_.trace_calls; }
  // What the scene tells: recorded in the trace.
  void attached(std::uint32_t child, std::uint32_t parent, int layer) override;
  void removed(std::uint32_t index, Departure why) override;
  void finished(std::uint32_t animation, std::uint32_t body) override;
  // Hands the records now in their place on (ref_host_records.cpp); with the
  // records kept and nothing to hand them to, there is nothing to do.
  void flush() {
    if (trace_out_ != nullptr || sink_ || !config_.keep_trace) hand_records_on();
  }
  void hand_records_on();
  // What the state document reads of the objects (state_writer.h), as the
  // queries above show them (ref_host_view.cpp).
  std::vector<ObjId> made() const override { return objects(); }
  std::vector<ObjId> drawn() const override { return draw_order(); }
  ObjectState state_of(ObjId id) const override;

  const Registry& registry_;
  Catalogue catalogue_;
  HostConfig config_;
  Random random_;
  Clock clock_;
  TraceLog log_;
  Scene scene_;
  KeyPool key_pool_{4096};  // the keys of every track, before the tracks that hold them
  Tracks tracks_;
  std::vector<std::uint32_t> retiring_;  // tracks of ended scripts whose keys are still held
  std::size_t give_back_at_ = give_back_batch;
  // Binds may wait to be applied until something reads their object: a
  // query brings them to the moment first, hence mutable.
  mutable TrackRunner runner_;
  Router router_;
  std::int64_t deliveries_ = 0;
  std::vector<Frame> frames_;
  std::vector<Fighter> fighters_;
  Messages messages_;
  Instances instances_;
  std::vector<Diagnostic> diagnostics_;
  bool advancing_ = false;      // advance_to is running
  const Call* call_ = nullptr;  // the host call running now
  std::ostream* trace_out_ = nullptr;
  RecordSink sink_;
  std::size_t streamed_ = 0;                // records handed to trace_out_ and sink_
  mutable std::vector<std::string> lines_;  // the records written as text so far
  mutable TraceText text_;                  // writes them, to trace_out_ and lines_
  std::vector<std::uint32_t> below_;        // catch_up_below's walk, kept for its room
  RefHost& face_;                           // the public face that owns this core
};

}  // namespace bfx::ref
