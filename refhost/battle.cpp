/*
 * Sets up a battle on a RefHost and carries out a plan of steps against the host's clock. start()
 * loads the plan; drive() then alternates run_due(), which runs the steps whose turn has come,
 * with moving the host to the next moment at which another could be due. next_ marks the first
 * step not yet run, so steps go strictly in plan order. advance_to() drives to a given time and
 * can be repeated, while finish() drives to the plan's limit and lets the host run quiet. Steps
 * skipped or never reached are reported in notes_.
 */
#include "battlefx/refhost/battle.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace bfx::ref {

// "fb_009" and "scene/fb_009" both give "scene/fb_009" and "scene/fb_009_bg", in that order, less
// whichever is not registered as an effect. With neither registered both come back, so the result
// is never empty and an unknown name still reaches the caller as keys.
std::vector<std::string> stage_keys(const Registry& registry, std::string_view name) {
  constexpr std::string_view folder = "scene/";
  if (name.substr(0, folder.size()) == folder) name.remove_prefix(folder.size());
  const std::vector<std::string> both{fmt::format("scene/{}", name), fmt::format("scene/{}_bg", name)};
  std::vector<std::string> out;
  for (const std::string& key : both) {
    const ScriptEntry* entry = registry.find(key);
    if (entry != nullptr && entry->kind == ScriptKind::effect) out.push_back(key);
  }
  return out.empty() ? both : out;
}

std::vector<std::string> stage_names(const Registry& registry) {
  constexpr std::string_view folder = "scene/";
  std::vector<std::string> out;
  for (const std::string& key : registry.keys()) {
    const std::string_view k = key;
    if (k.substr(0, folder.size()) == folder && !k.ends_with("_bg")) out.emplace_back(k.substr(folder.size()));
  }
  return out;
}

Battle::Battle(const Registry& registry, Catalogue catalogue, HostConfig config)
    : registry_(registry), host_(std::make_unique<RefHost>(registry, std::move(catalogue), std::move(config))) {}

int Battle::add_fighter(BattleFighter fighter) {
  // Checked before the host is touched, so a refused duplicate leaves the host and names_ as they
  // were.
  if (this->fighter(fighter.name) >= 0) {
    throw std::invalid_argument(fmt::format("a fighter named \"{}\" is in the battle already", fighter.name));
  }
  const int index = host_->add_fighter(fighter.setup);
  // fighter() returns a position in names_ and run_step() hands it to the host as a fighter index,
  // so names_ must grow in step with the host's fighters.
  names_.push_back(std::move(fighter.name));
  return index;
}

int Battle::fighter(std::string_view name) const {
  const auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string& Battle::fighter_name(int index) const { return names_.at(static_cast<std::size_t>(index)); }

std::vector<InstanceId> Battle::set_stage(const StageSetup& stage) {
  std::vector<std::string> keys = stage.keys;
  // A stage name replaces the listed keys altogether; they are not merged.
  if (!stage.name.empty()) keys = stage_keys(registry_, stage.name);
  // The parameters go in before any stage script starts, so a script can find them from its first
  // callback on.
  host_->set_stage_params(stage.params);
  std::vector<InstanceId> out;
  for (const std::string& key : keys) out.push_back(host_->start_stage(key));
  return out;
}

InstanceId Battle::run_step(const BattleStep& step) {
  RefHost& h = *host_;
  // An unnamed fighter means fighter 0, or -1 in a battle without fighters.
  const int who = step.fighter.empty() ? (fighter_count() > 0 ? 0 : -1) : fighter(step.fighter);
  // The opponent: 0 and 1 face each other, any later fighter gets 0, and a lone fighter is its own
  // target.
  auto other = [&](int f) { return fighter_count() > 1 ? (f == 0 ? 1 : 0) : f; };
  if ((step.kind == BattleStep::Kind::actor || step.kind == BattleStep::Kind::skill) && who < 0) {
    notes_.push_back(fmt::format("at {}: no fighter named \"{}\"; the step is skipped", h.now(), step.fighter));
    return 0;
  }
  switch (step.kind) {
    case BattleStep::Kind::actor: {
      ActorCall call = step.call;
      const ActorCallbackInfo* cb = actor_callback(call.name);
      // A skill callback given without arguments gets the skill id, a point on the fighter and
      // 1.0; obj_hurt takes the hurt point, the others the launch point with no offset. Arguments
      // that are given pass unchanged.
      if (cb != nullptr && cb->skill && call.args.empty()) {
        const Point at = call.name == "obj_hurt" ? h.hurt_point(who) : h.launch_point(who, 0, 0);
        call.args = {static_cast<double>(step.skillid), at.x, at.y, 1.0};
      }
      h.call_actor(who, call);
      return h.fighter_instance(who);
    }
    case BattleStep::Kind::skill: {
      const int target = other(who);
      std::vector<double> a = step.args;
      if (a.empty()) {
        // As the host places them on "skill": the caster's position plus its
        // attack point along its facing, and the target's hurt point.
        const auto& skills = h.fighter_setup(who).skills;
        const auto it = skills.find(step.skillid);
        const double ax = it == skills.end() ? 0.0 : it->second.attack_x;
        const double ay = it == skills.end() ? 0.0 : it->second.attack_y;
        const Point src = h.launch_point(who, ax, ay);
        const Point dst = h.hurt_point(target);
        a = {src.x, src.y, dst.x, dst.y, 1.0};
      }
      a.resize(5, 0.0);
      return h.start_skill(step.key, who, target, step.skillid, a[0], a[1], a[2], a[3], a[4]);
    }
    case BattleStep::Kind::effect: {
      std::vector<double> a = step.args;
      if (a.empty()) {
        // Without arguments the effect lands on fighter 1, else on the lone fighter, else at the
        // middle of the screen.
        const int at = fighter_count() > 1 ? 1 : fighter_count() - 1;
        if (at >= 0) {
          const Point p = h.hurt_point(at);
          a = {p.x, p.y, 1, 0, 0, 1, 1, 1};
        } else {
          a = {h.config().screen_w / 2, h.config().screen_h / 2, 1, 0, 0, 1, 1, 1};
        }
      }
      a.resize(std::tuple_size_v<CreatValues>, 1.0);
      // obj_creat's time (a[3]) is the host's to give; it passes 0.
      return h.start_effect(step.key, a[0], a[1], a[2], a[4], a[5], a[6], a[7]);
    }
    case BattleStep::Kind::stage: {
      if (step.args.empty()) return h.start_stage(step.key);
      CreatValues v = stage_creat_values;
      // Arguments replace the leading defaults: two given change the first two values and leave
      // the rest. Extra ones are ignored.
      std::copy_n(step.args.begin(), std::min<std::size_t>(step.args.size(), v.size()), v.begin());
      return h.start_stage(step.key, v);
    }
  }
  return 0;
}

// True while an action is open or a "skill" or "hit" message is still undelivered, since its
// delivery is yet to come. scan_ moves past the delivered messages at the front for good, so a
// long battle does not reread them on every call; those behind it may be delivered out of order
// and are checked one by one.
bool Battle::awaiting() const {
  if (host_->open_actions() > 0) return true;
  const auto& messages = host_->messages();
  while (scan_ < messages.size() && messages[scan_].delivered_at >= 0) ++scan_;
  for (std::size_t i = scan_; i < messages.size(); ++i) {
    const MessageRecord& m = messages[i];
    if (m.delivered_at < 0 && (m.name == "skill" || m.name == "hit")) return true;
  }
  return false;
}

// The host is left as it is: its clock runs on, and the steps' fixed times are compared with that
// clock, not counted from here.
void Battle::start(BattlePlan plan) {
  plan_ = std::move(plan);
  records_.assign(plan_.steps.size(), StepRecord{});
  next_ = 0;
}

// A fixed time takes precedence over waiting, and a step with neither is due at once. For a
// waiting step this is more than a test: it lets the host carry out events.
bool Battle::due(const BattleStep& step) {
  if (step.at) return host_->now() >= *step.at;
  if (!step.wait) return true;
  // What is due at this moment comes first (a delay of 0 acts after the call).
  host_->advance_to(host_->now());
  return !awaiting();
}

void Battle::run_due() {
  // Several steps can run at one moment. A step at 200 placed after one at 500 runs at 500,
  // straight after it.
  while (next_ < plan_.steps.size() && due(plan_.steps[next_])) {
    StepRecord& r = records_[next_];
    r.at = host_->now();
    // Taken after due(), so what the host delivered while the step waited stays outside its range.
    // The range runs from trace_begin up to, not including, trace_end, in numbers that stay valid
    // when records are dropped.
    r.trace_begin = host_->trace_log().size();
    r.inst = run_step(plan_.steps[next_]);
    r.trace_end = host_->trace_log().size();
    ++next_;
  }
}

void Battle::drive(Time t) {
  run_due();
  while (!done() && host_->now() < t) {
    const BattleStep& step = plan_.steps[next_];
    // A step at a fixed time runs when the clock reaches it; a step waiting
    // for "end"s is looked at after each event, since only a delivery can
    // bring one. With nothing left to come, the waiting is over.
    Time next = t;
    if (step.at) {
      next = std::min(*step.at, t);
    } else {
      const Time event = host_->next_event();
      if (event < 0) break;
      // The clock must move by at least 1, or an event at the present moment would keep the loop
      // in place: at 100 with an event at 100 the host goes to 101, or to t if that is sooner.
      next = std::min(std::max(event, host_->now() + 1), t);
    }
    host_->advance_to(next);
    run_due();
  }
}

void Battle::advance_to(Time t) {
  drive(t);
  // drive() stops early once the plan is done or nothing is left to wait for; this takes the host
  // the rest of the way.
  host_->advance_to(t);
}

Time Battle::finish() {
  drive(plan_.limit);
  if (!done()) {
    // Tells apart the two ways a plan stays unfinished: the clock reached the limit, or drive()
    // broke off earlier with no event left. A step at exactly the limit still runs.
    notes_.push_back(host_->now() >= plan_.limit
                         ? fmt::format("the limit of {} ms came with step {} of {} not run", plan_.limit, next_ + 1,
                                       plan_.steps.size())
                         : fmt::format("at {}: step {} of {} not run: the \"end\"(s) it waits for will never "
                                       "come",
                                       host_->now(), next_ + 1, plan_.steps.size()));
  }
  const Time end = host_->run_until_quiet(plan_.limit);
  if (awaiting()) {
    notes_.push_back(end >= plan_.limit ? fmt::format("the limit of {} ms came with {} awaited \"end\"(s) still open",
                                                      plan_.limit, host_->open_actions())
                                        : fmt::format("at {}: {} awaited \"end\"(s) will never come; nothing is left "
                                                      "that could post them",
                                                      end, host_->open_actions()));
  }
  return end;
}

Time Battle::run(BattlePlan plan) {
  start(std::move(plan));
  return finish();
}

}  // namespace bfx::ref
