// What the reference host keeps of a run, for whoever reads it afterwards
// (the trace, the state document, the timeline, the tests): the instances it
// started, the messages posted, the shakes, the awaited actions and the
// diagnostics. Plain records, read through RefHost's const accessors.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "battlefx/host/host.h"
#include "battlefx/host/registry.h"
#include "battlefx/host/types.h"
#include "battlefx/refhost/limits.h"

namespace bfx::ref {

// A text kept once in the host's table of names (Names, routing.h), read as
// the text: a message's name, its sender's key, the callback that posted it.
// It stays readable as long as the host that made it.
class Name {
 public:
  Name() = default;  // the empty text
  const std::string& str() const { return *text_; }
  std::string_view view() const { return *text_; }
  operator std::string_view() const { return *text_; }  // NOLINT: read as the text
  const char* c_str() const { return text_->c_str(); }
  bool empty() const { return text_->empty(); }
  // The same entry of one table: the same text.
  bool is(Name other) const { return text_ == other.text_; }
  friend bool operator==(Name a, std::string_view b) { return a.view() == b; }
  friend bool operator==(Name a, Name b) { return a.is(b) || a.view() == b.view(); }
  friend std::ostream& operator<<(std::ostream& out, Name n) { return out << n.str(); }

 private:
  friend class Names;
  explicit Name(const std::string* text) : text_(text) {}
  static inline const std::string none_;
  const std::string* text_ = &none_;
};

struct MessageRecord {
  std::uint32_t id = 0;  // from 1, in the order posted
  InstanceId sender = 0;
  Name sender_key;
  Name callback;
  Name name;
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

struct Diagnostic {
  Time t = 0;
  std::string key;  // script key of the calling instance ("" for the host)
  InstanceId inst = 0;
  std::string callback;
  std::string call;
  std::string text;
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

// A point in stage coordinates.
struct Point {
  double x = 0;
  double y = 0;
};

}  // namespace bfx::ref
