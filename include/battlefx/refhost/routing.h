// The routing part of the reference host: what a delivered message does, one
// small function per message name chosen through a table ("skill" starts a
// skill, "hit" calls the target's obj_hurt, "effect" starts an effect,
// "end" closes an awaited action, "zhendong" is kept as a shake), and the
// bookkeeping of the awaited actions and the shakes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battlefx/host/types.h"
#include "battlefx/refhost/clock.h"

namespace bfx::ref {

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

class RefHost;

class Router {
 public:
  explicit Router(RefHost& host) : host_(host) {}

  // Carries out what a delivered message does.
  void route(const MessageRecord& m);

  // A timed callback the battle awaits until its instance posts "end".
  void open_action(InstanceId inst, std::string_view callback, Time now);
  int open_actions() const;
  const std::vector<ActionRecord>& actions() const { return actions_; }
  const std::vector<ShakeRecord>& shakes() const { return shakes_; }

 private:
  void end(const MessageRecord& m);
  void zhendong(const MessageRecord& m);
  void skill(const MessageRecord& m);
  void hit(const MessageRecord& m);
  void effect(const MessageRecord& m);

  RefHost& host_;
  std::vector<ActionRecord> actions_;
  std::vector<ShakeRecord> shakes_;
};

}  // namespace bfx::ref
