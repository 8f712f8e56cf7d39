// The battle driver: the battle's side of the host contract on top of the
// reference host. It sets up the fighters (each with its actor instance) and
// the stage scripts, and plays a plan of steps: actor callbacks on fighters
// by name, or a skill or an effect started directly. Each step runs when the
// "end"s the battle waits for have come (or at a fixed time, or together with
// the step before); the host routes the messages ("skill", "hit", "effect",
// "zhendong", "begin", "end") as the steps' scripts post them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battlefx/host/registry.h"
#include "battlefx/refhost/catalogue.h"
#include "battlefx/refhost/ref_host.h"

namespace bfx::ref {

// A fighter by name. Its facing is the one signed side of its setup (+1
// faces +x, -1 faces -x); the host reads the bool side (0, 1) and the figure's
// mirroring from it, so the two sides always agree.
struct BattleFighter {
  std::string name;
  FighterSetup setup;
};

// The stage scripts that dress the stage: a stage by name ("fb_001" starts
// "scene/fb_001" and "scene/fb_001_bg", those of them that are registered),
// or the keys themselves, started in order. Neither: a bare stage.
struct StageSetup {
  std::string name;
  std::vector<std::string> keys;
  ParamList params{};  // set on the stage root, in order, before the stage scripts start
};

// The stage scripts a stage name stands for, in the order they start: the
// backdrop, then its particle layer. A name may be spelt with its folder
// ("scene/fb_001"). Keys that are not registered are left out; when none is
// registered both keys are returned, so that starting them reports them.
std::vector<std::string> stage_keys(const Registry& registry, std::string_view name);
// The names of the stages whose backdrop is registered ("fb_001", ...), sorted.
std::vector<std::string> stage_names(const Registry& registry);

// One step of a battle plan.
struct BattleStep {
  enum class Kind {
    actor,   // an actor callback on `fighter`
    skill,   // a skill script started directly: `fighter` casts at the other one
    effect,  // an effect script started directly
    stage,   // a stage script started
  };
  Kind kind = Kind::actor;
  std::string fighter;  // actor: whose callback; skill: the caster ("": the first fighter)
  // actor: the callback and its arguments after user_data. obj_skill,
  // obj_new_skill and obj_hurt given no numbers are called with
  // (skillid, the fighter's position (obj_hurt: its hurt point), scale 1).
  ActorCall call;
  std::string key;  // skill, effect or stage: the script key
  int skillid = 1;  // skill: the skill id of the instance; actor: see `call`
  // skill: obj_launch's (src_x, src_y, dst_x, dst_y, scale); none: the launch
  // point and hurt point the host derives on "skill", at scale 1.
  // effect: obj_creat's (posx, posy, scale, time, ismirror, r, g, b); none:
  // the target's hurt point, scale 1, unmirrored, uncoloured.
  // stage: obj_creat's eight values as given; none: the host's own.
  std::vector<double> args;
  // When the step runs: at this time on the battle clock (never before the
  // step before it); otherwise, with `wait`, once nothing the battle waits for
  // is open, or, without `wait`, right after the step before it.
  std::optional<Time> at;
  bool wait = true;
};

struct BattlePlan {
  std::vector<BattleStep> steps;
  Time limit = 120000;  // the run stops here whatever is still open
};

// How one step went.
struct StepRecord {
  Time at = -1;                 // when it ran; -1: it never ran
  std::size_t trace_begin = 0;  // the numbers of the records it made: [trace_begin, trace_end)
  std::size_t trace_end = 0;
  InstanceId inst = 0;  // the instance it called or started (0: none)
};

class Battle {
 public:
  Battle(const Registry& registry, Catalogue catalogue, HostConfig config = {});

  RefHost& host() { return *host_; }
  const RefHost& host() const { return *host_; }
  const Registry& registry() const { return registry_; }

  // Makes the fighter's actor root and actor instance (obj_preload, obj_init,
  // then its root and body parameters). Returns its index.
  int add_fighter(BattleFighter fighter);
  int fighter_count() const { return static_cast<int>(names_.size()); }
  // The fighter's index by name, or -1.
  int fighter(std::string_view name) const;
  const std::string& fighter_name(int index) const;

  // Starts the stage scripts; returns their instances (0 for a key that
  // names no stage script).
  std::vector<InstanceId> set_stage(const StageSetup& stage);

  // Runs one step now.
  InstanceId run_step(const BattleStep& step);

  // True while something the battle waits for is open: a timed callback whose
  // "end" has not come, or a "skill" or "hit" still in flight, which will
  // open one.
  bool awaiting() const;

  // Plays `plan` from now on: advance_to moves the clock, running each step
  // when it falls due; finish runs the steps left and then goes on until
  // nothing is awaited and the host is quiet, within the plan's limit.
  void start(BattlePlan plan);
  void advance_to(Time t);
  Time finish();
  // start, then finish.
  Time run(BattlePlan plan);

  const BattlePlan& plan() const { return plan_; }
  const std::vector<StepRecord>& steps() const { return records_; }
  bool done() const { return next_ >= plan_.steps.size(); }
  // What went wrong in the battle itself (a step naming no fighter, steps
  // left at the limit); the host's own diagnostics are host().diagnostics().
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  bool due(const BattleStep& step);
  void run_due();
  void drive(Time t);

  const Registry& registry_;
  std::unique_ptr<RefHost> host_;
  std::vector<std::string> names_;
  BattlePlan plan_;
  std::vector<StepRecord> records_;
  std::size_t next_ = 0;
  mutable std::size_t scan_ = 0;  // messages before this one are delivered
  std::vector<std::string> notes_;
};

}  // namespace bfx::ref
