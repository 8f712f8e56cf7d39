// The track runner of the reference host: the binds of tracks to objects
// and the rules between tracks. It reads the tracks the host keeps and
// writes the values they set through a narrow interface (in place where it
// may), so it can run, and be tested, on its own. Most binds wait to be
// applied until their object is read: the host tells it when that is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "battlefx/host/types.h"
#include "battlefx/refhost/chunks.h"
#include "battlefx/refhost/flat_table.h"
#include "battlefx/refhost/params.h"
#include "refhost/clock.h"
#include "refhost/track_eval.h"
#include "refhost/tracks.h"

namespace bfx::ref {

// Where the runner writes: the objects a track may still drive, and their
// parameters. `values` gives an object's parameters for the runner to write
// in place, all but "life" and "layer", which go through `write` (null: every
// value goes through `write`); it stays valid while the runner writes.
class ParamSink {
 public:
  virtual ~ParamSink() = default;
  virtual bool alive(ObjId obj) const = 0;
  virtual void write(ObjId obj, Param p, double value) = 0;
  virtual ParamValues* values(ObjId) { return nullptr; }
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

  // Applies every running bind at t (once per moment): begin(t), then
  // catch_up_all().
  void apply(Time t);
  // A moment begins at t: the binds that cannot wait are applied (those of
  // objects that have a bind of a track on "life" or "layer", or of a track
  // whose set of values shrinks over its time, or that changed after a
  // bind); the others wait until their object is read or written.
  void begin(Time t);
  // Brings the binds of one object, or of all, to the moment begun last, as
  // if they had been applied when it began. To be called before anything
  // reads the object's parameters or writes them otherwise.
  void catch_up(ObjId obj);
  void catch_up_all();
  // Brings to the moment only the groups whose set of binds it changes: a
  // bind in them has reached its last key, or their object has left. The
  // others keep waiting; their binds stay bound either way.
  void catch_up_ended();
  // The object leaves the scene now, after its binds were brought to the
  // moment: they drive nothing more, and are let go when the next begins.
  void leaving(ObjId obj);

  // A track is about to gain keys or change its looping: the binds that
  // waited are brought to the moment, and its binds wait no more.
  void changing(std::uint32_t track);
  // A looped track was made finite: its binds may now end.
  void made_finite() { rescan_ = true; }

  // Appends the track of every bind still driving something (in the list
  // or waiting in a group).
  void bound_tracks(std::vector<std::uint32_t>& out) const;

  // A bind of a finite track still running (one that waits counts until the
  // first moment at which it has ended or its object has left).
  bool finite_running() const;
  // When the last finite track now running reaches its last key; -1: none.
  Time last_end() const;

 private:
  struct TrackInfo;
  // A running bind; the list keeps them in bind order (`ord` rising).
  struct Binding {
    std::uint32_t track = 0;
    const Track* body = nullptr;      // the track's, in the host's tracks (never moved, nor given back while bound)
    const TrackInfo* info = nullptr;  // the track's, in infos_ (which never moves it)
    ObjId obj;
    Time start = 0;
    std::uint64_t seq = 0;
    std::uint64_t ord = 0;  // binds kept before it, plus 1
    TrackCursor cursor;
    Time end = 0;           // a bind that waits: when it reaches its last key (max_time: never)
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

  // What the runner knows of a track once it is bound: its parameters
  // resolved (bit i of `known`: name i is a parameter the host knows; of
  // `direct`: one the runner writes in place), and whether its binds wait.
  struct TrackInfo {
    enum class State : std::uint8_t { unbound, waits, eager };
    State state = State::unbound;
    std::uint8_t known = 0;
    std::uint8_t direct = 0;
    std::array<Param, max_track_params> params{};
  };
  // The binds of an object whose binds wait, in bind order, and the moment
  // they were applied last.
  struct Group {
    ObjId obj;
    Time applied_at = -1;
    Time first_end = 0;           // the earliest end of its binds
    std::uint32_t active_at = 0;  // its place in active_
    std::vector<Binding> binds;
  };
  // An object's binds: in a group (`group`), or `eager` of them in the list.
  struct Slot {
    std::uint32_t group = no_group;
    std::uint32_t eager = 0;
  };
  static constexpr std::uint32_t no_group = 0xffffffffu;

  void apply_one(Binding& b, Time t, ParamValues* values);
  Time end_of(const Binding& b) const;
  bool ends(const Binding& b) const;
  bool waits_running(const Group& group, const Binding& b) const;
  Binding* find(std::uint64_t ord);
  void finish(Time t);
  void apply_eager(Time t);
  TrackInfo& info_of(std::uint32_t track);
  bool can_wait(const Track& track, const TrackInfo& info) const;
  Slot& slot_of(ObjId obj);
  void catch_up_group(std::uint32_t g, Time t);
  std::uint32_t new_group(ObjId obj);
  void release(std::uint32_t g);
  void make_eager(std::uint32_t g);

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
  std::vector<Binding> bindings_;  // the binds that cannot wait, still driving something, in bind order
  std::vector<Ending> endings_;    // a heap: the binds of finite tracks, the earliest end on top
  std::vector<Ending> finishing_;  // kept from frame to frame for its room
  std::uint64_t binds_kept_ = 0;
  bool rescan_ = false;  // the endings are to be made anew
  FlatTable<BindKey, BindSlots> bind_keys_;
  Time applied_at_ = -1;          // the moment begun last
  Time swept_at_ = -1;            // the moment every waiting bind was brought to last
  // By track and by object index, in chunks that never move: a long battle
  // makes hundreds of thousands of each, which a vector would copy all at
  // once, in one frame, as it grew.
  Chunks<TrackInfo, 1024> infos_;
  Chunks<Slot, 1024> slots_;
  std::vector<Group> groups_;
  std::vector<std::uint32_t> free_groups_;
  std::vector<std::uint32_t> active_;   // the groups that hold binds
  std::vector<std::uint32_t> leaving_;  // objects that left at the moment begun last
  struct Finishing {
    Time end;
    std::uint64_t seq;
    std::size_t at;
  };
  std::vector<Finishing> group_finishing_;  // kept for its room
};

}  // namespace bfx::ref
