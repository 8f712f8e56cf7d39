// The track runner of the reference host: the binds of tracks to objects
// and the rules between tracks. It reads the tracks the host keeps and
// writes the values they set through a narrow interface, so it can run, and
// be tested, on its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "battlefx/host/types.h"
#include "battlefx/refhost/chunks.h"
#include "battlefx/refhost/clock.h"
#include "battlefx/refhost/flat_table.h"
#include "battlefx/refhost/params.h"
#include "battlefx/refhost/track_eval.h"

namespace bfx::ref {

// A track as a script built it.
struct Track {
  Track() = default;
  explicit Track(KeyPool& pool) : keys(pool), pool_(&pool) {}

  std::uint32_t generation = 1;
  InstanceId owner = 0;
  bool begun = false;
  bool ended = false;
  int name_count = 0;
  std::uint32_t binds_waiting = 0;  // binds asked for and not yet carried out
  // Its script has ended and nothing drives it: its keys went back to the
  // pool, and the handle is refused from then on.
  bool given_back = false;
  bool bound_now = false;  // marked while the host looks for tracks to give back
  std::array<std::optional<Param>, max_track_params> params{};  // none: a name the host does not know
  // The keys in time order, keys of one time in the order they were added.
  // Read them through sorted(): a key added before the last one waits until
  // the track is next read, and is then sorted in with the others that wait.
  mutable TrackKeys keys;

  // Gives the keys back to the pool, those waiting to be sorted in too.
  void give_back();
  // Adds a key: one at or after the last key goes on the end at once.
  void add(const TrackKey& key);
  // The keys with every key added so far in its place. Keys added in any
  // order cost n log n in all, not a move of every later key each.
  const TrackKeys& sorted() const {
    if (!waiting_.empty()) [[unlikely]] sort_in();
    return keys;
  }

 private:
  void sort_in() const;
  mutable std::vector<TrackKey> waiting_;  // in the order added
  KeyPool* pool_ = nullptr;                // where the keys lie; null: a pool of their own
};

// The host's tracks, by index, in chunks that never move: a long battle
// makes a million of them, which a vector would move all at once as it grew.
using Tracks = Chunks<Track, 256>;

// Where the runner writes: the objects a track may still drive, and their
// parameters.
class ParamSink {
 public:
  virtual ~ParamSink() = default;
  virtual bool alive(ObjId obj) const = 0;
  virtual void write(ObjId obj, Param p, double value) = 0;
};

class TrackRunner {
 public:
  TrackRunner(const Tracks& tracks, ParamSink& sink) : tracks_(tracks), sink_(sink) {}

  // False when this track is bound to this object at this moment already:
  // binding it again changes nothing. What it remembers of a moment is
  // dropped once the runner has applied a later one.
  bool first_bind(std::uint32_t track, ObjId obj, Time due);

  // Carries out a bind at `now`, `seq` its place in the clock's sequence.
  void bind(std::uint32_t track, ObjId obj, Time now, std::uint64_t seq);

  // Applies every running bind at t (once per moment).
  void apply(Time t);

  // A looped track was made finite: its binds may now end.
  void made_finite() { rescan_ = true; }

  // Appends the track of every bind still in the list.
  void bound_tracks(std::vector<std::uint32_t>& out) const;

  // A bind of a finite track still running.
  bool finite_running() const;
  // When the last finite track now running reaches its last key; -1: none.
  Time last_end() const;

 private:
  // A running bind; the list keeps them in bind order (`ord` rising).
  struct Binding {
    std::uint32_t track = 0;
    ObjId obj;
    Time start = 0;
    std::uint64_t seq = 0;
    std::uint64_t ord = 0;  // binds kept before it, plus 1
    TrackCursor cursor;
    bool finished = false;  // reached its last key at the moment being applied
  };
  // When a bind of a finite track reaches its last key, as far as known: keys
  // added since can only make it later, so an entry is checked when it falls
  // due.
  struct Ending {
    Time end;
    std::uint64_t seq;
    std::uint64_t ord;
  };
  // Earliest end first, then the earlier bind.
  struct EndsLater {
    bool operator()(const Ending& x, const Ending& y) const { return x.end != y.end ? x.end > y.end : x.seq > y.seq; }
  };

  void apply_one(Binding& b, Time t);
  Time end_of(const Binding& b) const;
  bool ends(const Binding& b) const;
  Binding* find(std::uint64_t ord);
  void finish(Time t);

  // A bind asked for, as first_bind knows it, in a table of the host's kind
  // (free slots have track `no_track`).
  static constexpr std::uint32_t no_track = 0xffffffffu;
  struct BindKey {
    std::uint32_t track = no_track;
    std::uint32_t obj = 0;
    Time due = 0;
  };
  struct BindSlots {
    static constexpr BindKey free_slot() { return {}; }
    static constexpr bool is_free(const BindKey& k) { return k.track == no_track; }
  };
  static std::size_t hash(const BindKey& k);
  void rehash(std::size_t slots);

  const Tracks& tracks_;
  ParamSink& sink_;
  std::vector<Binding> bindings_;      // the binds still driving something, in bind order
  std::vector<Ending> endings_;        // a heap: the binds of finite tracks, the earliest end on top
  std::vector<Ending> finishing_;      // kept from frame to frame for its room
  std::uint64_t binds_kept_ = 0;
  bool rescan_ = false;                // the endings are to be made anew
  FlatTable<BindKey, BindSlots> bind_keys_;
  Time applied_at_ = -1;
};

}  // namespace bfx::ref
