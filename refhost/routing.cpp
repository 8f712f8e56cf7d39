#include "refhost/routing.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "battlefx/refhost/host_calls.h"

namespace bfx::ref {

namespace {

// A route's refusal, under the message's sender, the callback it posted the
// message from, and api_post_msg.
void refuse(RouteSink& host, const MessageRecord& m, std::string text) {
  host.report(m.sender, m.callback.view(), name_of(call_of<&Host::post_msg>), std::move(text));
}

// The message's number at i, or the fallback when it has none there.
double number(const MessageRecord& m, std::size_t i, double fallback) {
  return i < m.values.size() && m.values[i].is_number() ? m.values[i].number() : fallback;
}

// The fighter a skill of `caster` aims at: the other of the first two, or
// the caster itself when it fights alone.
int other_fighter(const RouteSink& host, int caster) {
  const int other = caster == 0 ? 1 : 0;
  return host.fighter(other).setup != nullptr ? other : caster;
}

}  // namespace

Router::Router(const Registry& registry, RouteSink& host) : registry_(registry), host_(host) {
  for (std::size_t i = 0; i < routes_.size(); ++i) route_names_[i] = names_.intern(routes_[i].name);
}

Name Router::key_of(InstanceId inst) {
  if (inst >= keys_.size()) keys_.resize(inst + 1);
  Name& key = keys_[inst];
  if (key.empty()) key = names_.intern(host_.instance(inst).key);
  return key;
}

void Router::route(const MessageRecord& m) {
  // Other names ("begin" and any a script makes up) are delivered and kept.
  for (std::size_t i = 0; i < routes_.size(); ++i) {
    if (m.name.is(route_names_[i])) {
      (this->*routes_[i].route)(m);
      return;
    }
  }
}

void Router::open_action(InstanceId inst, std::string_view callback, Time now, std::size_t posted) {
  open_.push_back(Open{actions_.size(), posted});
  actions_.push_back(ActionRecord{inst, std::string(callback), now, -1});
}

int Router::open_actions() const { return static_cast<int>(open_.size()); }

// "end" closes the action of the callback call that posted it:
//  1. an open action of the sender, opened for the callback the record names;
//  2. of those, the latest opened before the message was posted: the call
//     that posted it, also when the callback is called again, or another
//     one of the sender is called, while the first awaits its "end";
//  3. none such (an "end" from obj_init, a second "end"): nothing closes.
void Router::end(const MessageRecord& m) {
  const auto it = std::find_if(open_.rbegin(), open_.rend(), [&](const Open& o) {
    const ActionRecord& a = actions_[o.action];
    return a.inst == m.sender && m.callback == a.callback && o.posted_before < m.id;
  });
  if (it == open_.rend()) return;
  actions_[it->action].end_at = m.delivered_at;
  open_.erase(std::next(it).base());
}

void Router::zhendong(const MessageRecord& m) {
  shakes_.push_back(ShakeRecord{m.delivered_at, number(m, 0, 0), m.sender});
}

// "skill" from an actor starts the skill its fighter winds up: from the
// caster's launch point (the posted offset along its facing) at the other
// fighter's hurt point, at the message's scale.
void Router::skill(const MessageRecord& m) {
  const InstanceRecord& sender = host_.instance(m.sender);
  if (sender.kind != ScriptKind::actor || sender.fighter < 0) return;
  const int caster = sender.fighter;
  const FighterView f = host_.fighter(caster);
  if (f.setup == nullptr) return;
  const int target = other_fighter(host_, caster);
  const int skillid = f.current_skill;
  const auto& skills = f.setup->skills;
  const auto it = skills.find(skillid);
  const std::string key =
      it != skills.end() && !it->second.script.empty() ? it->second.script : fmt::format("skill/skill_{:03d}", skillid);
  const ScriptEntry* entry = registry_.find(key);
  if (entry == nullptr || entry->kind != ScriptKind::skill) {
    refuse(host_, m, fmt::format("\"skill\" names \"{}\", which is no skill script; nothing starts", key));
    return;
  }
  if (flooded(m)) return;
  const Point src = host_.launch_point(caster, number(m, 0, 0), number(m, 1, 0));
  const Point dst = host_.hurt_point(target);
  host_.start_skill(SkillStart{key, caster, target, skillid, src, dst, number(m, 2, 1)}, m.id);
}

// "hit" from a skill calls its target's obj_hurt at the target's hurt point.
void Router::hit(const MessageRecord& m) {
  const InstanceRecord& sender = host_.instance(m.sender);  // read before obj_hurt runs
  if (sender.kind != ScriptKind::skill || sender.target < 0) return;
  const Point at = host_.hurt_point(sender.target);
  host_.call_actor(sender.target, ActorCall{"obj_hurt",
                                            {static_cast<double>(sender.skillid), at.x, at.y,
                                             sender.args.size() > 4 ? sender.args[4] : 1.0},
                                            ""});
}

// "effect" starts the effect script it names (its fourth value).
void Router::effect(const MessageRecord& m) {
  const std::string_view raw = m.values.size() > 3 ? std::string_view(m.values[3].text()) : std::string_view();
  const std::string key = Registry::normalise(raw);
  const ScriptEntry* entry = registry_.find(key);
  if (entry == nullptr || entry->kind != ScriptKind::effect) {
    refuse(host_, m, fmt::format("\"effect\" names \"{}\", which is no effect script; nothing starts", raw));
    return;
  }
  if (flooded(m)) return;
  host_.start_effect(EffectStart{key, number(m, 0, 0), number(m, 1, 0), number(m, 2, 1), number(m, 4, 0),
                                 number(m, 5, 1), number(m, 6, 1), number(m, 7, 1)},
                     m.id);
}

bool Router::flooded(const MessageRecord& m) {
  if (starts_at_ != m.delivered_at) {
    starts_at_ = m.delivered_at;
    starts_ = 0;
  }
  if (++starts_ <= max_starts_per_moment) return false;
  refuse(host_, m,
         fmt::format("\"{}\" would start more than {} scripts at one moment; nothing starts", m.name,
                     max_starts_per_moment));
  return true;
}

}  // namespace bfx::ref
