// The routing part of the reference host: what a delivered message does, one
// small function per message name chosen through a table ("skill" starts a
// skill, "hit" calls the target's obj_hurt, "effect" starts an effect,
// "end" closes an awaited action, "zhendong" is kept as a shake), and the
// bookkeeping of the awaited actions and the shakes. It reads the host and
// asks it to act through a narrow interface (RouteSink), so it can run, and
// be tested, on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battlefx/host/registry.h"
#include "battlefx/host/types.h"
#include "battlefx/refhost/records.h"
#include "battlefx/refhost/setup.h"
#include "refhost/texts.h"

namespace bfx::ref {

// The table of names: each text once.
class Names {
 public:
  Name intern(std::string_view text) { return Name(&texts_.text(texts_.intern(text))); }

 private:
  Texts texts_;
};

// How many scripts messages may start within one moment: a script that starts
// itself at delay 0 is cut here (a diagnostic, and the start refused)
// rather than running the moment forever.
inline constexpr int max_starts_per_moment = 1000;

// A fighter as routing reads it.
struct FighterView {
  const FighterSetup* setup = nullptr;  // null: no such fighter
  int current_skill = 0;                // the skill its last obj_skill or obj_new_skill named
};

// A skill a "skill" message starts.
struct SkillStart {
  std::string_view key;  // a skill script's key
  int caster = -1;       // fighters
  int target = -1;
  int skillid = 0;
  Point src;  // stage coordinates: the launch point and the target's hurt point
  Point dst;
  double scale = 1;
};

// An effect an "effect" message starts (obj_creat's values but its time,
// which the host gives).
struct EffectStart {
  std::string_view key;  // an effect script's key, normalised
  double x = 0;          // stage coordinates
  double y = 0;
  double scale = 1;
  double mirror = 0;
  double r = 1;  // colour, 0 to 1 each
  double g = 1;
  double b = 1;
};

// What routing reads of the host and asks it to do. `by` is the message
// whose delivery starts the script: the host keeps it as the instance's
// starter.
class RouteSink {
 public:
  virtual ~RouteSink() = default;
  virtual const InstanceRecord& instance(InstanceId inst) const = 0;
  virtual FighterView fighter(int f) const = 0;
  // The fighter's actor root position plus the offset, its x along the
  // fighter's facing; and its root position, half its figure's height up.
  virtual Point launch_point(int f, double offset_x, double offset_y) const = 0;
  virtual Point hurt_point(int f) const = 0;
  virtual InstanceId start_skill(const SkillStart& s, std::uint32_t by) = 0;
  virtual InstanceId start_effect(const EffectStart& e, std::uint32_t by) = 0;
  virtual bool call_actor(int f, const ActorCall& call) = 0;
  // A diagnostic under an instance, its callback and the host function.
  virtual void report(InstanceId inst, std::string_view callback, std::string_view fn, std::string text) = 0;
};

class Router {
 public:
  Router(const Registry& registry, RouteSink& host);

  // The table's entry for a text (a message's name, a key, a callback).
  Name name(std::string_view text) { return names_.intern(text); }
  // The entry for an instance's script key, found once per instance.
  Name key_of(InstanceId inst);

  // Carries out what a delivered message does, at its delivery time, reading
  // the record where it lies: each route reads what it needs of it before it
  // starts a script, as the scripts it starts post messages of their own,
  // which may move it.
  void route(const MessageRecord& m);

  // A timed callback the battle awaits until the call posts "end", opened
  // at `now` when `posted` messages had been posted (see end() in
  // routing.cpp for which action an "end" closes).
  void open_action(InstanceId inst, std::string_view callback, Time now, std::size_t posted);
  int open_actions() const;
  const std::vector<ActionRecord>& actions() const { return actions_; }
  const std::vector<ShakeRecord>& shakes() const { return shakes_; }

 private:
  void end(const MessageRecord& m);
  void zhendong(const MessageRecord& m);
  void skill(const MessageRecord& m);
  void hit(const MessageRecord& m);
  void effect(const MessageRecord& m);
  // Counts a start by `m` in the moment it is delivered; reports and answers
  // true beyond max_starts_per_moment.
  bool flooded(const MessageRecord& m);

  // The names routing acts on (host/types.h's msg::), each with its
  // function; other names ("begin" and any a script makes up) are delivered
  // and kept.
  using Route = void (Router::*)(const MessageRecord&);
  struct Routed {
    std::string_view name;
    Route route;
  };
  static constexpr std::array routes_{
      Routed{msg::end, &Router::end}, Routed{msg::zhendong, &Router::zhendong}, Routed{msg::skill, &Router::skill},
      Routed{msg::hit, &Router::hit}, Routed{msg::effect, &Router::effect},
  };

  const Registry& registry_;
  RouteSink& host_;
  Names names_;
  std::array<Name, routes_.size()> route_names_;  // routes_' names in the table
  std::vector<Name> keys_;                        // by instance; empty until it posts
  Time starts_at_ = -1;                           // the moment the starts are counted for
  int starts_ = 0;
  std::vector<ActionRecord> actions_;
  struct Open {
    std::size_t action;         // its place in actions_
    std::size_t posted_before;  // messages posted before it opened: its own have higher ids
  };
  std::vector<Open> open_;  // the open ones among actions_, in the order they opened
  std::vector<ShakeRecord> shakes_;
};

}  // namespace bfx::ref

template <>
struct fmt::formatter<bfx::ref::Name> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(bfx::ref::Name n, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(n.view(), ctx);
  }
};
