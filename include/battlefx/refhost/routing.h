// The routing part of the reference host: what a delivered message does, one
// small function per message name chosen through a table ("skill" starts a
// skill, "hit" calls the target's obj_hurt, "effect" starts an effect,
// "end" closes an awaited action, "zhendong" is kept as a shake), and the
// bookkeeping of the awaited actions and the shakes.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battlefx/host/types.h"
#include "battlefx/refhost/clock.h"
#include "battlefx/refhost/texts.h"

namespace bfx::ref {

// A text kept once in the host's table of names (Names), read as the text:
// a message's name, its sender's key, the callback that posted it. It stays
// readable as long as the host that made it.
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

// The table of names: each text once.
class Names {
 public:
  Name intern(std::string_view text) { return Name(&texts_.text(texts_.intern(text))); }

 private:
  Texts texts_;
};

struct MessageRecord {
  std::uint32_t id = 0;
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

class RefHost;

// How many scripts messages may start within one moment: a script that starts
// itself at delay 0 is cut here (a diagnostic, and the start refused)
// rather than running the moment forever.
inline constexpr int max_starts_per_moment = 1000;

class Router {
 public:
  explicit Router(RefHost& host);

  // The table's entry for a text (a message's name, a key, a callback).
  Name name(std::string_view text) { return names_.intern(text); }
  // The entry for an instance's script key, found once per instance.
  Name key_of(InstanceId inst);

  // Carries out what a delivered message does, reading the record where it
  // lies: each route reads what it needs of it before it starts a script, as
  // the scripts it starts post messages of their own, which may move it.
  void route(const MessageRecord& m);

  // A timed callback the battle awaits until the call posts "end" (see end()
  // in routing.cpp for which action an "end" closes).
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
  // Counts a start by `m` in the current moment; reports and answers true
  // beyond max_starts_per_moment.
  bool flooded(const MessageRecord& m);

  // The names routing acts on, each with its function.
  using Route = void (Router::*)(const MessageRecord&);
  static const std::array<std::pair<std::string_view, Route>, 5> routes_;

  RefHost& host_;
  Names names_;
  std::array<Name, 5> route_names_;  // routes_' names in the table
  std::vector<Name> keys_;            // by instance; empty until it posts
  Time starts_at_ = -1;  // the moment the starts are counted for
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
