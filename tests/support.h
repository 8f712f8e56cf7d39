// A small world for tests: the reference host with the built-in scripts and
// catalogue and two fighters, plus short-hands for starting scripts and
// reading what the host observes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battlefx/refhost/ref_host.h"

namespace bfx::test {

struct WorldOptions {
  // Fighter 0 (the caster in skill tests) and fighter 1 (the target).
  double caster_x = 200;
  double caster_y = 400;
  int caster_side = 1;
  double target_x = 600;
  double target_y = 400;
  int target_side = -1;
  std::string caster_figure = "hero_a";
  std::string target_figure = "hero_b";
  // Skill data, given to both fighters.
  std::map<int, ref::SkillData> skills{};
  double screen_w = 800;
  double screen_h = 480;
  std::uint64_t seed = 7;
  std::vector<double> random{};  // scripted answers to the random draws
  std::int64_t wall_clock = 0;   // the wall clock in whole seconds
  nlohmann::json catalogue{};   // catalogue overrides
  bool fighters = true;        // false: no fighters at all
};

// How the trace names an object, e.g. "obj12".
inline std::string ref_of(ObjId id) { return "obj" + std::to_string(id.index); }

// A parameter of an object, read through the host; a name the host does not
// know, or an object that was never created, fails the test.
double param_of(const ref::RefHost& host, ObjId obj, std::string_view name);

class World {
 public:
  explicit World(WorldOptions options = {});

  ref::RefHost& host() { return *host_; }

  // Calls an actor callback on a fighter now; returns the fighter's instance.
  InstanceId actor(int fighter, std::string name, std::vector<double> args = {},
                   std::string text = {});
  // Starts a skill now, fighter 0 casting at fighter 1 unless told otherwise.
  InstanceId launch(std::string_view key, double src_x, double src_y, double dst_x, double dst_y,
                    double scale, int skillid = 1, int caster = 0, int target = 1);
  // Starts an effect now.
  InstanceId effect(std::string_view key, double x, double y, double scale = 1, double mirror = 0,
                    double r = 1, double g = 1, double b = 1);
  InstanceId stage(std::string_view key) { return host_->start_stage(key); }

  // Advances the master clock to t (absolute ms).
  void at(ref::Time t) { host_->advance_to(t); }

  // A parameter of an object; a name the host does not know, or an object
  // that was never created, fails the test.
  double p(ObjId obj, std::string_view name) const { return param_of(*host_, obj, name); }

  // Objects an instance created, in creation order, optionally only those
  // loaded with `content`.
  std::vector<ObjId> created_by(InstanceId inst, std::string_view content = {}) const;
  // The one object loaded with `content`; fails the test when there is not
  // exactly one.
  ObjId only(std::string_view content) const;
  // The one object `inst` created loaded with `content`; fails the test when
  // there is not exactly one.
  ObjId one(InstanceId inst, std::string_view content) const;

  // The given objects that are drawn, from back to front.
  std::vector<ObjId> drawn(const std::vector<ObjId>& among) const;

  // Messages an instance posted, in posting order.
  std::vector<ref::MessageRecord> posted_by(InstanceId inst) const;
  // Messages an instance posted, in delivery order (undelivered ones last).
  std::vector<ref::MessageRecord> delivered_from(InstanceId inst) const;

  ObjId root(int fighter) const { return host_->fighter_root(fighter); }
  ObjId body(int fighter) const { return host_->fighter_body(fighter); }

 private:
  std::unique_ptr<ref::RefHost> host_;
};

// The caster at (600, 400) facing -x, the target at (200, 400) facing +x.
WorldOptions caster_facing_minus_x();

// A parameter's value at a moment.
struct Value {
  int t;
  const char* param;
  double value;
};

// Advances to each row's time and checks the parameter there (within 1e-9);
// the table is in time order.
void expect_values(World& w, ObjId obj, std::initializer_list<Value> table, const std::string& what);

// The middle of an object's drawn box.
ref::Point centre(World& w, ObjId obj);

// How `describe` writes a message.
enum class Shown {
  values,         // "name@due(values...)", e.g. "effect@800(590,330,0.8,halo2hit,0,1,1,1)"; "name@due" without values
  effect,         // effects as "key scale (x, y) mMirror@due", e.g. "halo2hit 0.8 (590, 330) m0@800",
                  // shakes as "zhendong amount@due", others "name@due"
  effect_colour,  // as `effect`, the colour after the mirror: "halo2hit 0.8 (590, 330) m0 c(1, 1, 1)@800"
};

// One message as `shown` says; an effect or shake without the values that
// form needs fails the test.
std::string describe(const ref::MessageRecord& m, Shown shown = Shown::values);

// Each message as `describe` writes it, in order.
std::vector<std::string> described(const std::vector<ref::MessageRecord>& messages, Shown shown = Shown::values);

// Each message as `describe` writes it, in order.
template <class Describe>
std::vector<std::string> described(const std::vector<ref::MessageRecord>& messages, Describe describe) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(describe(m));
  return out;
}

// The trace's records of the given types (all when none is given), each as
// its JSON document (its line read back), in order: for tests of the trace's
// text. Tests of what a script called read typed records (traced_calls).
std::vector<nlohmann::json> trace_records(const ref::RefHost& host, std::initializer_list<std::string_view> types = {});

// The trace's "call" records of one instance, in order, optionally only those
// made within callback `cb` and only those of host function `fn`.
std::vector<nlohmann::json> calls_of(const ref::RefHost& host, InstanceId inst, std::string_view cb = {},
                                     std::string_view fn = {});

// One argument or result of a host call as the host kept it in its records,
// typed: no text is written and read back in between.
struct TracedArg {
  ref::Arg::Kind kind = ref::Arg::Kind::none;  // none: a handle that is none
  double number = 0;                           // whole, real
  std::string text;                            // text
  std::uint32_t index = 0;                     // obj, track: the creation index
  std::vector<TracedArg> items;                // list

  bool is_number() const { return kind == ref::Arg::Kind::whole || kind == ref::Arg::Kind::real; }
  bool is_text() const { return kind == ref::Arg::Kind::text; }
  // The items of a list as texts, or as numbers.
  std::vector<std::string> texts() const;
  std::vector<double> numbers() const;
};

// One host call, typed.
struct TracedCall {
  ref::Time t = 0;
  InstanceId inst = 0;
  std::string cb;  // the running callback
  std::string fn;  // the api_ name, or script_random, ...
  std::vector<TracedArg> args;
  std::optional<TracedArg> ret;
};

// The one reader of the records for the tests' formats: the host calls of
// one instance, in order, optionally only those made within callback `cb`
// and only those of host function `fn`.
std::vector<TracedCall> traced_calls(const ref::RefHost& host, InstanceId inst, std::string_view cb = {},
                                     std::string_view fn = {});

// "name@due" for each message, e.g. {"begin@0", "hit@600"}.
std::vector<std::string> timeline(const std::vector<ref::MessageRecord>& messages);

// Each emitter `inst` created, in creation order, as "file (posx, posy) layer
// from-until": the first moment it emits and the first moment after that it
// no longer does, -1 for none, looking from 0 to `last` ms.
std::vector<std::string> emitter_windows(World& w, InstanceId inst, ref::Time last);

// What the host did at moment t for `inst`, in its order: "attach <content>"
// and "bind <content>" for the instance's objects (by their first content,
// or kind), "<name>" for each of its messages delivered ("effect <key>").
std::vector<std::string> events_at(World& w, InstanceId inst, ref::Time t);

}  // namespace bfx::test
