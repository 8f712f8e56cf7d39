// The reference host: a deterministic, headless implementation of the whole
// host contract. It owns every object and track in flat arrays, keeps one
// integer-millisecond master clock, delivers messages, routes them the way a
// battle does ("skill" starts a skill script, "hit" calls the target's
// obj_hurt, "effect" starts an effect script) and records a trace of every
// host call and every event it carries out.
//
// Readings of the contract that this host fixes (docs/host.md has them all):
//  - a delay of 0 acts after the call returns; everything due at one moment
//    happens in the order it was scheduled, on one sequence shared by
//    attachments, binds and messages; a callback that a delivery starts runs
//    during that delivery, and what it schedules for the same moment comes
//    after what was already due;
//  - at each moment the running tracks are applied first, then the events due
//    at that moment in order; a bind applies its track's values at once;
//  - tracks that reach their last key at a moment are applied before tracks
//    that go on running, and the running tracks on an object are applied
//    again after a track that ends at its own bind, so an ended track never
//    overrides a running one; among running tracks on one parameter the
//    later bind shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "battlefx/host/host.h"
#include "battlefx/host/registry.h"
#include "battlefx/refhost/catalogue.h"
#include "battlefx/refhost/kinds.h"
#include "battlefx/refhost/params.h"
#include "battlefx/refhost/random.h"
#include "battlefx/refhost/track_eval.h"

namespace bfx::ref {

using Time = std::int64_t;

struct HostConfig {
  double screen_w = 800;
  double screen_h = 480;
  std::uint64_t seed = 1;
  // Answers to the random draws (api_get_random and the scripts' own draws),
  // taken in order before the seeded generator is used.
  std::vector<double> scripted_random;
  std::int64_t wall_clock = 0;  // seconds, for a script that reseeds from it
  bool trace = true;            // record the trace (benchmarks turn it off)
};

// Per-skill data a fighter carries, by skill id.
struct SkillData {
  int launch_action = 0;
  int bear_action = 0;
  double attack_x = 0;  // unscaled attack-point offset
  double attack_y = 0;
  std::string script;  // the skill's script key; empty: "skill/skill_NNN"
};

// An object the host attaches to a fighter's actor root at set-up, after
// obj_init and the root and body parameters, in the order given.
struct SetupObject {
  ObjKind kind = ObjKind::image;
  // The resource keys: one; two for a "changeimage"; for a "smart_obj" none
  // (the fighter's default figure) or one animation of its figure set. An
  // animation plays without end.
  std::vector<std::string> content;
  std::string name;
  int layer = 0;
};

using ParamList = std::vector<std::pair<std::string, double>>;

struct FighterSetup {
  double x = 0;  // stage position of the actor root
  double y = 0;
  int side = 1;  // signed side: +1 faces +x, -1 faces -x
  std::string figure_set = "hero_a";
  std::map<int, SkillData> skills;
  std::string actor_key = "hero/hero_default";
  bool init = true;  // obj_init at set-up; false leaves it to a call under test
  // Parameters set at once on the actor root and on "body" after obj_init.
  ParamList root_params;
  ParamList body_params;
  std::vector<SetupObject> objects;  // attached to the actor root after the parameters
};

// An actor callback by name with its arguments after user_data, in order
// (obj_new_skill takes its animation key in `text`).
struct ActorCall {
  std::string name;
  std::vector<double> args;
  std::string text;
};

struct Diagnostic {
  Time t = 0;
  std::string key;  // script key of the calling instance ("" for the host)
  InstanceId inst = 0;
  std::string callback;
  std::string call;
  std::string text;
};

struct MessageRecord {
  std::uint32_t id = 0;
  InstanceId sender = 0;
  std::string sender_key;
  std::string callback;
  std::string name;
  std::vector<MsgValue> values;
  Time posted_at = 0;
  Time due = 0;
  Time delivered_at = -1;
  std::int64_t order = -1;  // place among all deliveries, from 0
};

struct InstanceRecord {
  InstanceId id = 0;
  std::string key;
  ScriptKind kind = ScriptKind::effect;
  bool stage = false;  // a stage script
  ObjId root;          // actor, skill or effect root (none for a stage script)
  int fighter = -1;    // actor: its fighter
  int caster = -1;     // skill: the launching and the targeted fighter
  int target = -1;
  int skillid = 0;
  Time started_at = 0;
  std::uint32_t started_by = 0;  // message id, 0 when the host started it
  std::vector<double> args;      // values of obj_launch / obj_creat
};

struct ShakeRecord {
  Time t = 0;
  double strength = 0;
  InstanceId from = 0;
};

// A timed callback awaited by the battle: it is open until its "end" comes.
struct ActionRecord {
  InstanceId inst = 0;
  std::string callback;
  Time called_at = 0;
  Time end_at = -1;
};

// The drawn box of an object in stage coordinates (axis-aligned bounds of its
// transformed content rectangle).
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct Point {
  double x = 0;
  double y = 0;
};

// A description of one object, live or removed.
struct ObjectInfo {
  ObjId id;
  std::string kind;
  std::vector<std::string> content;
  std::string name;
  ObjId parent;
  std::string role;
  std::uint32_t created = 0;  // creation index
  Time created_at = 0;
  InstanceId creator = 0;
  Time attached_at = -1;
  Time removed_at = -1;
  std::string blend_src;
  std::string blend_dst;
};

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
  InstanceId start_skill(std::string_view key, int caster, int target, int skillid, double src_x,
                         double src_y, double dst_x, double dst_y, double scale);
  // Starts an effect script (effect root, obj_preload, obj_init, obj_creat),
  // normalising the key as an "effect" message does.
  InstanceId start_effect(std::string_view key, double x, double y, double scale, double mirror,
                          double r, double g, double b);
  // Starts a stage script (obj_preload, obj_init, obj_creat). Its obj_creat
  // gets the host's own values (0, 0, 1, 0, 0, 1, 1, 1) unless given others.
  InstanceId start_stage(std::string_view key);
  InstanceId start_stage(std::string_view key, const std::array<double, 8>& values);
  // Sets parameters of the stage root by name, in order, before anything
  // runs; a bad name or value is reported and skipped.
  void set_stage_params(const ParamList& params);

  // --- The clock ---

  Time now() const { return now_; }
  // Carries out everything due up to and including t, then applies the
  // running tracks at t.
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
  int fighter_count() const { return static_cast<int>(fighters_.size()); }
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
  // Handles stay readable here after the object is removed.
  double param(ObjId id, std::string_view name) const;
  double width(ObjId id) const;
  double height(ObjId id) const;
  bool present(ObjId id) const;   // attached (along its chain), alive
  bool shown(ObjId id) const;     // present and "visible" along its chain
  bool emitting(ObjId id) const;  // a present emitter with "shoot" not 0
  bool drawn_mirrored(ObjId id) const;
  Box box(ObjId id) const;
  // Shown objects from back to front.
  std::vector<ObjId> draw_order() const;

  const std::vector<MessageRecord>& messages() const { return messages_; }
  const std::vector<InstanceRecord>& instances() const { return instances_; }
  const InstanceRecord& instance(InstanceId id) const;
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  const std::vector<ShakeRecord>& shakes() const { return shakes_; }
  const std::vector<ActionRecord>& actions() const { return actions_; }

  // The trace, one JSON document per line (docs/trace.md).
  const std::vector<std::string>& trace() const { return trace_; }
  // Also write each trace line to `out` as it is made (null: stop).
  void set_trace_stream(std::ostream* out) { trace_out_ = out; }

  // The state at now() as one JSON document (docs/scenario.md).
  nlohmann::ordered_json state_json() const;

  const Catalogue& catalogue() const { return catalogue_; }
  const HostConfig& config() const { return config_; }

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
  void scene_imageex_init(InstanceId, ObjId, std::string_view image, double a, double b,
                          double c) override;
  void scene_change_image_init(InstanceId, ObjId, std::string_view first, double a,
                               std::string_view second, double b) override;
  void scene_image_direct_init(InstanceId, ObjId, std::string_view image, double extra) override;
  void scene_animation_init(InstanceId, ObjId, std::string_view animation, int plays,
                            int flag) override;
  void scene_partical_init(InstanceId, ObjId, std::string_view file) override;
  void scene_smart_obj_default_init(InstanceId, ObjId) override;
  void scene_smart_obj_init(InstanceId, ObjId, std::string_view what, std::string_view animation,
                            int plays, int flag) override;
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
  void auto_param_add(InstanceId, TrackId, double time, int mode,
                      std::span<const double> values) override;
  void auto_param_end(InstanceId, TrackId) override;
  void obj_bind_auto(InstanceId, int delay, ObjId, TrackId) override;
  void post_msg(InstanceId, int delay, std::string_view name,
                std::span<const MsgValue> values) override;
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

  struct Content {
    bool loaded = false;
    std::vector<std::string> keys;
    double w = 0;
    double h = 0;
    double origin_x = 0;
    double origin_y = 0;
    Time play_ms = 0;
    int plays = -1;          // plays of an animation; -1 without end
    bool timed = false;      // an animation, played `plays` times
    bool leaves = false;     // leaves the scene when its plays are done (not so for a clone)
    int figure_of = -1;      // a default figure, drawn mirrored when its fighter faces -x
    std::vector<double> extras;
  };

  struct Object {
    std::uint32_t generation = 1;  // bumped when the object leaves the scene
    Kind kind = Kind::root;
    Content content;
    std::string name;
    ParamValues params = param_defaults;
    std::uint32_t parent = none;
    std::vector<std::uint32_t> children;  // attached children, in attach order
    Time attached_at = -1;
    std::uint64_t attach_seq = 0;
    Time removed_at = -1;
    std::string removed_why;
    Time created_at = 0;
    InstanceId creator = 0;
    std::string role;
    std::string blend_src;
    std::string blend_dst;
    Time deadline = never;
    ObjId finish_show;  // shown again when this animation has played
  };

  struct Track {
    std::uint32_t generation = 1;
    InstanceId owner = 0;
    bool begun = false;
    bool ended = false;
    int name_count = 0;
    std::array<std::optional<Param>, max_track_params> params{};
    TrackKeys keys;
  };

  struct Binding {
    std::uint32_t track = 0;
    ObjId obj;
    Time start = 0;
    std::uint64_t seq = 0;
    std::size_t cursor = 0;
    bool done = false;
  };

  enum class EventKind : std::uint8_t { attach, bind, deliver, remove };
  struct Event {
    Time t = 0;
    std::uint64_t seq = 0;
    EventKind kind = EventKind::attach;
    ObjId a;
    ObjId b;
    std::uint32_t track = 0;
    std::uint32_t message = 0;
    int layer = 0;
    InstanceId inst = 0;
  };
  struct EventLater {
    bool operator()(const Event& x, const Event& y) const {
      return x.t != y.t ? x.t > y.t : x.seq > y.seq;
    }
  };

  struct Frame {
    InstanceId inst = 0;
    std::string_view callback;
  };

  struct Fighter {
    FighterSetup setup;
    InstanceId inst = 0;
    ObjId root;
    int current_skill = 0;
  };

  static constexpr std::uint32_t none = 0xffffffffu;
  static constexpr Time never = INT64_MAX;

  // Instances and callbacks.
  InstanceId new_instance(InstanceRecord record);
  template <class F>
  void invoke(InstanceId inst, std::string_view callback, const nlohmann::json& args, F&& body);
  void open_action(InstanceId inst, std::string_view callback);
  const Frame& frame() const;
  InstanceRecord* record_of(InstanceId inst);
  int hero_of(InstanceId inst, const char* fn);
  int side_query(InstanceId inst, const char* fn, bool as_bool);
  const SkillData* skill_data(InstanceId inst, int skillid, const char* fn);

  // Objects.
  ObjId new_object(Kind kind, InstanceId creator);
  Object* live(ObjId id, const char* fn);
  const Object* any(ObjId id) const;
  ObjId handle(std::uint32_t index) const;
  void attach_now(ObjId child, ObjId parent, int layer, std::uint64_t seq);
  void store_param(std::uint32_t index, Param p, double value);
  void update_deadline(std::uint32_t index);
  void remove(std::uint32_t index, std::string_view why);
  std::uint32_t clone_tree(std::uint32_t source, bool top, InstanceId creator);
  bool load_check(Object& obj, Kind expected, const char* fn);
  void load_content(std::uint32_t index, std::vector<std::string> keys, std::vector<double> extras, int plays,
                    int hero, const char* fn);
  void set_params(ObjId target, const ParamList& params, const char* fn);
  InstanceId stage_script(std::string_view key, const std::optional<std::array<double, 8>>& given);

  // Tracks and the clock.
  Track* live_track(TrackId id, const char* fn);
  void schedule(Event ev);
  void bind_now(std::uint32_t track, ObjId obj, std::uint64_t seq);
  void apply_binding(Binding& b, Time t);
  Time end_of(const Binding& b) const;
  void apply_tracks(Time t);
  void process(const Event& ev);
  void deliver(std::uint32_t message);
  void route(const MessageRecord& m);

  // Reading the scene.
  bool present_index(std::uint32_t index) const;
  bool shown_index(std::uint32_t index) const;
  std::vector<std::uint32_t> sorted_children(std::uint32_t index) const;

  // Trace and diagnostics.
  void diag(const char* fn, std::string text);
  void report(InstanceId inst, std::string_view callback, const char* fn, std::string text);
  void hold_records();
  void trace_line(nlohmann::ordered_json line);
  template <class Args>
  void trace_call(const char* fn, Args&& args, std::optional<nlohmann::json> ret = std::nullopt);
  nlohmann::json obj_ref(ObjId id) const;
  static nlohmann::json track_ref(TrackId id);

  const Registry& registry_;
  Catalogue catalogue_;
  HostConfig config_;
  Random random_;
  Time now_ = 0;
  Time applied_at_ = -1;
  std::uint64_t seq_ = 0;
  std::int64_t deliveries_ = 0;
  std::vector<Object> objects_;
  std::vector<Track> tracks_;
  std::vector<Binding> bindings_;
  std::set<std::tuple<std::uint32_t, std::uint32_t, Time>> bind_keys_;
  std::priority_queue<Event, std::vector<Event>, EventLater> queue_;
  std::vector<Frame> frames_;
  std::vector<Fighter> fighters_;
  std::vector<MessageRecord> messages_;
  std::vector<InstanceRecord> instances_;
  std::vector<Diagnostic> diagnostics_;
  std::vector<ShakeRecord> shakes_;
  std::vector<ActionRecord> actions_;
  std::uint32_t starting_msg_ = 0;  // the message whose delivery starts the next script
  std::vector<std::string> trace_;
  std::ostream* trace_out_ = nullptr;
  bool holding_ = false;  // a call with a result is running: its records wait for its own
  std::vector<nlohmann::ordered_json> held_;
};

}  // namespace bfx::ref
