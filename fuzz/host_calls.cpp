// Fuzz target: bytes decoded into a sequence of host calls on the reference
// host, made the way scripts make them (through the api_ functions, from
// inside callbacks) and the way a battle drives the host (starting scripts,
// advancing the clock). Every value is picked from a table that mixes the
// ordinary with the hostile: stale and unknown handles, NaN, 1e300, delays
// below -1, unknown kinds, keys and parameter names. The host's invariants
// are checked after every step (fuzz/invariants.h).
//
// Input layout: a stream of opcodes and their operands, one byte each; an
// input that runs out reads zeros, which end every callback and the run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "battlefx/host/api.h"
#include "battlefx/host/registry.h"
#include "battlefx/refhost/ref_host.h"
#include "fuzz/invariants.h"
#include "refhost/core.h"

namespace bfx::fuzz {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The last table values reach the edges of double arithmetic. With low -1.7e308 and high 1e308,
// for example, high - low is past the largest double and becomes infinite, and 2147483648.0 is one
// more than a 32-bit int holds.
constexpr double numbers[] = {0,   1,    -1,   0.5,   2,       4,     5,      100,          400,
                              -2,  3.7,  1000, 1e300, -1e15,   1e308, -1e300, 2147483648.0, nan,
                              inf, -inf, 9e18, -9e18, -1.7e308};
// One table serves delays, key modes, layers, play and loop counts, skill ids, random bounds and
// clock steps, so each of those also meets the two int limits.
constexpr int whole_numbers[] = {0,
                                 1,
                                 -1,
                                 2,
                                 3,
                                 4,
                                 5,
                                 -2,
                                 50,
                                 100,
                                 400,
                                 1000,
                                 100000,
                                 std::numeric_limits<int>::max(),
                                 std::numeric_limits<int>::min(),
                                 7};
constexpr std::string_view kinds[] = {"image",     "imageex",  "changeimage", "image_direct",
                                      "animation", "partical", "smart_obj",   "bogus"};
// "box", "bar" and "other" must stay in step with the images in catalogue(); "missing" must stay
// out of it.
constexpr std::string_view images[] = {"box", "bar", "other", "missing"};
// "burst" is a plain animation in catalogue(), while "attack" is listed only inside the figure set
// "fz_fig", so a plain animation load of it asks for a key that is not among the plain ones.
constexpr std::string_view animations[] = {"burst", "attack", "missing"};
constexpr std::string_view particles[] = {"partical/p.xml", "partical/none.xml"};
// check_tree reads this same table back from every object, so a name added here is also checked
// for finite values. A second unknown name would need its own exception there, as "bogus" has.
constexpr std::string_view params[] = {
    "posx",  "posy",    "gravityx", "gravityy", "centerx", "centery", "scalex", "scaley",    "roll", "mirror", "abs",
    "alpha", "visible", "color_r",  "color_g",  "color_b", "shoot",   "length", "tex_trans", "life", "layer",  "bogus"};
constexpr std::string_view names[] = {"body", "a", "b", ""};
constexpr std::string_view messages[] = {"begin", "end", "hit", "zhendong", "effect", "skill", "other"};

// The input, read a byte at a time.
class Reader {
 public:
  // Keeps the pointer without copying the bytes, so the buffer must outlive the reader.
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  // Past the end it returns 0 without moving, so every later pick yields the first entry of its
  // table.
  std::uint8_t byte() { return done() ? 0 : data_[at_++]; }
  template <class T, std::size_t N>
  const T& pick(const T (&table)[N]) {
    // The remainder keeps any byte inside the table: byte 40 on the 23 numbers gives index 17,
    // nan. Adding or reordering entries changes what an existing input means.
    return table[byte() % N];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// One run: the input and the handles the host has answered so far.
struct Session {
  Reader in;
  // Handles are only ever added, and callbacks of all scripts share the list. A script can
  // therefore use an object another one made, or one that has since left the scene.
  std::vector<ObjId> objects;
  std::vector<TrackId> tracks;
  int callbacks = 0;  // callbacks started, to bound the run

  // Bytes 240 to 255, and any byte while the list is empty, give a handle from the odd table: 241
  // gives {999, 1}. Lower bytes wrap around the list: with three objects, byte 7 gives objects[1].
  // Testing for the empty list first also keeps the remainder below from dividing by zero.
  ObjId object() {
    const std::uint8_t b = in.byte();
    if (b >= 240 || objects.empty()) {
      constexpr ObjId odd[] = {ObjId{}, ObjId{999, 1}, ObjId{0, 7}, ObjId{1, 999}};
      return odd[b % 4];
    }
    return objects[b % objects.size()];
  }
  // Works as object() does, but with two odd handles: 241 gives {999, 1}, 240 gives none.
  TrackId track() {
    const std::uint8_t b = in.byte();
    if (b >= 240 || tracks.empty()) return b % 2 ? TrackId{999, 1} : TrackId{};
    return tracks[b % tracks.size()];
  }
  // Drops empty handles, so "none" reaches the calls through the odd table in object() and not
  // through this list. Duplicates are kept.
  void keep(ObjId o) {
    if (o) objects.push_back(o);
  }
};

// Callbacks receive only a UserData and their plain arguments, so this pointer is how run_ops
// finds the current run. It points at a local of run(), which allows one run at a time.
Session* session = nullptr;

// "done" must stay first, because an exhausted input reads 0 and has to end the callback. "count"
// must stay last, because it is the divisor that maps a byte to an op: with 18 ops, byte 20 means
// "load".
enum class Op : std::uint8_t {
  done,
  create,
  load,
  set_param,
  query,
  set_name,
  find_child,
  clone,
  attach,
  track,
  bind,
  loop,
  post,
  random,
  animation_finish,
  blend,
  stranger,
  clock,
  count
};

// The body behind every script callback. It first gathers the roots, then performs ops read from
// the shared input until "done" or the limit. If the clock op makes the host start another
// callback, the inner one reads on from the same place, and the outer one continues after the
// bytes it took.
void run_ops(UserData ud) {
  Session& s = *session;
  // Bounds runs in which effects keep posting effects. The 2000th callback still works; later ones
  // return before they read a byte, which leaves the remaining input to the loop in run().
  if (++s.callbacks > 2000) return;
  // The roots a script reaches.
  for (ObjId root : {api_my_root(ud), api_my_skill_root(ud), api_my_effect_root(ud), api_mgr_root(ud),
                     api_my_skill_launch_hero_root(ud), api_my_skill_positive_hero_root(ud)}) {
    // All six roots are asked whatever the kind of script, and kept again on each callback, so the
    // roots are also targets for the parameter, attach and clone ops.
    s.keep(root);
  }
  Reader& in = s.in;
  // A callback performs at most 64 ops; unread bytes go to the next callback or to the loop in
  // run().
  for (int n = 0; n < 64; ++n) {
    const auto op = static_cast<Op>(in.byte() % static_cast<std::uint8_t>(Op::count));
    switch (op) {
      case Op::done: return;
      case Op::create: s.keep(api_scene_obj_create(ud, in.pick(kinds))); break;
      case Op::load: {
        const ObjId o = s.object();
        // The loader is chosen without regard to the kind the object was created with, so an
        // "image" may be given an animation or a particle file.
        switch (in.byte() % 8) {
          case 0: api_scene_image_init(ud, o, in.pick(images), -1); break;
          case 1: api_scene_imageex_init(ud, o, in.pick(images), -1, 0, 1); break;
          case 2: api_scene_change_image_init(ud, o, in.pick(images), -1, in.pick(images), -1); break;
          case 3: api_scene_image_direct_init(ud, o, in.pick(images), -1); break;
          case 4: api_scene_animation_init(ud, o, in.pick(animations), in.pick(whole_numbers), 1); break;
          case 5: api_scene_partical_init(ud, o, in.pick(particles)); break;
          case 6: api_scene_smart_obj_default_init(ud, o); break;
          default: api_scene_smart_obj_init(ud, o, "animation", in.pick(animations), in.pick(whole_numbers), 1); break;
        }
        break;
      }
      case Op::set_param: {
        const ObjId o = s.object();
        const std::string_view p = in.pick(params);
        // The value may be nan or infinite, yet check_tree requires the host to report a finite
        // number for the parameter afterwards.
        api_scene_obj_set_param(ud, o, p, in.pick(numbers));
        break;
      }
      case Op::query: {
        const ObjId o = s.object();
        (void)api_scene_obj_get_width(ud, o);
        (void)api_scene_obj_get_height(ud, o);
        (void)api_get_ani_time(ud, o);
        // One id is used for the three skill queries. run() fills in only skills[1], so fifteen of
        // the sixteen picks ask about an id it did not set up.
        const int skillid = in.pick(whole_numbers);
        (void)api_scene_hero_get_attack(ud, skillid, in.pick(whole_numbers));
        (void)api_get_skill_data_launch_action(ud, skillid);
        (void)api_get_skill_data_bear_action(ud, skillid);
        (void)api_hero_get_side(ud);
        (void)api_scene_hero_launch_get_side(ud);
        (void)api_scene_hero_get_mirror(ud);
        break;
      }
      case Op::set_name: {
        const ObjId o = s.object();
        api_scene_obj_set_name(ud, o, in.pick(names));
        break;
      }
      case Op::find_child: {
        const ObjId o = s.object();
        s.keep(api_scene_obj_find_child(ud, o, in.pick(names)));
        break;
      }
      case Op::clone: s.keep(api_scene_obj_clone(ud, s.object())); break;
      case Op::attach: {
        // C++ leaves the order in which arguments are evaluated open, so reading into locals fixes
        // the byte order: delay, child, parent, then layer.
        const int delay = in.pick(whole_numbers);
        // Child and parent may be the same object, the child may already be an ancestor of the
        // parent, or it may be a root the host made. check_tree expects the tree to hold in each
        // case.
        const ObjId child = s.object();
        const ObjId parent = s.object();
        api_obj_addto_obj(ud, delay, child, parent, in.pick(whole_numbers));
        break;
      }
      case Op::track: {
        const TrackId t = api_auto_create(ud, in.byte() % 8 ? "param" : "bogus");
        // An empty handle is not stored, but the calls below still use it, so a refused track goes
        // through the whole building sequence too.
        if (t) s.tracks.push_back(t);
        if (in.byte() % 2) api_auto_set_loop(ud, t, in.pick(whole_numbers));
        // Zero to five names, repeats allowed. Each key below picks its own number of values, so a
        // key can carry fewer or more values than the track has names.
        const std::size_t count = in.byte() % 6;
        std::vector<std::string_view> named;
        for (std::size_t i = 0; i < count; ++i) named.push_back(in.pick(params));
        api_auto_param_begin(ud, t, std::span<const std::string_view>(named));
        const std::size_t keys = in.byte() % 5;
        for (std::size_t k = 0; k < keys; ++k) {
          // Key times come straight from the table, so they can run backwards, repeat, be negative
          // or be nan.
          const double time = in.pick(numbers);
          const int mode = in.pick(whole_numbers);
          std::vector<double> values;
          const std::size_t nv = in.byte() % 6;
          for (std::size_t i = 0; i < nv; ++i) values.push_back(in.pick(numbers));
          api_auto_param_add(ud, t, time, mode, std::span<const double>(values));
        }
        // A byte divisible by 4 leaves the track without its end call, and as it is already in the
        // list it can still be bound in that state.
        if (in.byte() % 4) api_auto_param_end(ud, t);
        break;
      }
      case Op::bind: {
        const int delay = in.pick(whole_numbers);
        const ObjId o = s.object();
        api_obj_bind_auto(ud, delay, o, s.track());
        break;
      }
      case Op::loop: {
        const TrackId t = s.track();
        api_auto_set_loop(ud, t, in.pick(whole_numbers));
        break;
      }
      case Op::post: {
        const int delay = in.pick(whole_numbers);
        const std::string_view name = in.pick(messages);
        std::vector<MsgValue> values;
        // An effect message carries eight values in a fixed order, with the script key as text in
        // the fourth place. Only x, y and the choice of key vary; "nothing" is a key that
        // registry() does not add.
        if (name == "effect") {
          const double x = in.pick(numbers);
          const double y = in.pick(numbers);
          values = {x, y, 1.0, in.byte() % 4 ? "fz/effect" : "nothing", 0.0, 1.0, 1.0, 1.0};
        } else {
          // Other messages carry zero to three numbers, whatever their name.
          const std::size_t nv = in.byte() % 4;
          for (std::size_t i = 0; i < nv; ++i) values.emplace_back(in.pick(numbers));
        }
        api_post_msg(ud, delay, name, std::span<const MsgValue>(values));
        break;
      }
      case Op::random: {
        // The bounds are independent, so high may lie below low and either may be nan.
        const double low = in.pick(numbers);
        const double high = in.pick(numbers);
        (void)script_random(ud, low, high);
        (void)api_get_random(ud, in.pick(whole_numbers), in.pick(whole_numbers));
        if (in.byte() % 4 == 0) script_randomseed(ud, in.pick(numbers));
        break;
      }
      case Op::animation_finish: {
        const ObjId a = s.object();
        api_bind_animation_finish(ud, a, s.object());
        break;
      }
      case Op::blend: api_scene_obj_set_blend(ud, s.object(), "srcalpha", "one"); break;
      case Op::stranger: {                                      // calls under an instance id the host never issued
        constexpr InstanceId odd_ids[] = {999u, 1000000u, 0u};  // 0: the host's own record
        // The host pointer stays real and only the instance id is replaced, so the calls do reach
        // the host.
        const UserData odd{ud.host, in.pick(odd_ids)};
        // If the host answers with an object, it joins the shared list and later ops of ordinary
        // instances can use it.
        s.keep(api_scene_obj_create(odd, "image"));
        api_post_msg(odd, 0, in.pick(messages));
        api_obj_addto_obj(odd, 0, s.object(), s.object(), 0);
        api_scene_obj_set_param(odd, s.object(), "posx", 1);
        (void)api_scene_obj_clone(odd, s.object());
        break;
      }
      case Op::clock: {                                         // an engine running its clock within a callback
        // The downcast holds only while the scripts of this file are run by a RefHost, as run()
        // does.
        auto& host = static_cast<ref::Core*>(ud.host)->face();  // the host runs its scripts on its core
        if (in.byte() % 2) {
          // The step can be negative, which asks for a time before now.
          host.advance_to(host.now() + in.pick(whole_numbers));
        } else {
          (void)host.run_until_quiet(host.now() + 1000);
        }
        break;
      }
      case Op::count: break;
    }
  }
}

// What the host-call target checks beyond the shared invariants, first (a
// loop of parents would hang the queries those make):
// - no chain of parents loops, found by one walk over every object;
// - the roots the host made stay where it hung them: the stage root at the
//   top and in the scene, every fighter's, skill's and effect's root on it;
// - every parameter of every object is a finite number.
[[noreturn]] void broken(const ref::RefHost& host, const std::string& what) {
  // Aborting rather than returning an error is what makes libFuzzer report the input as a crash
  // and keep it.
  std::fprintf(stderr, "host invariant broken at %lld ms: %s\n", static_cast<long long>(host.now()), what.c_str());
  std::abort();
}

// Follows parents upwards from each object and stops at the first one already marked, so each
// object is walked once. With 5 -> 6 -> 7 -> 6, the walk from 5 marks all three with 1 and then
// meets 6 still at 1: a loop. A later walk from 8 -> 5 would meet a 2 and end.
void check_tree(const ref::RefHost& host) {
  const std::vector<ObjId> all = host.objects();
  // 0: not seen, 1: on the walk now, 2: its chain ends.
  std::vector<std::uint8_t> mark(all.size(), 0);
  std::vector<std::uint32_t> walk;
  for (ObjId o : all) {
    walk.clear();
    ObjId at = o;
    while (at && at.index < mark.size() && mark[at.index] == 0) {
      mark[at.index] = 1;
      walk.push_back(at.index);
      at = host.info(at).parent;
    }
    if (at && at.index < mark.size() && mark[at.index] == 1) {
      broken(host, fmt::format("the parents of object {} form a loop through object {}", o.index, at.index));
    }
    // Must happen before the next start. Otherwise a second child of the same parent would meet a
    // 1 left by the first child's walk and be reported as a loop.
    for (std::uint32_t i : walk) mark[i] = 2;
  }
  const ObjId stage = host.stage_root();
  if (host.info(stage).parent)
    broken(host, fmt::format("the stage root hangs on object {}", host.info(stage).parent.index));
  // A negative removed_at means the object is still in the scene.
  if (host.info(stage).removed_at >= 0) broken(host, "the stage root left the scene");
  std::vector<ObjId> roots;
  for (int f = 0; f < host.fighter_count(); ++f) roots.push_back(host.fighter_root(f));
  for (const ref::InstanceRecord& r : host.instances()) roots.push_back(r.root);
  for (ObjId root : roots) {
    // An instance without a root is skipped; the others must hang directly on the stage root, not
    // merely somewhere below it.
    if (root && !(host.info(root).parent == stage)) {
      broken(host, fmt::format("the host's root {} hangs on object {}", root.index, host.info(root).parent.index));
    }
  }
  for (ObjId o : all) {
    for (std::string_view p : params) {
      if (p == "bogus") continue;
      if (!std::isfinite(host.param(o, p))) {
        broken(host, fmt::format("object {} has \"{}\" = {}", o.index, p, host.param(o, p)));
      }
    }
  }
}

// Only the launch runs ops, so a started skill takes input in a single callback. The launch
// arguments are ignored.
const SkillScript skill_table{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_launch = [](UserData ud, double, double, double, double, double) { run_ops(ud); },
};

const EffectScript effect_table{
    .obj_preload = nullptr,
    .obj_init = nullptr,
    .obj_creat = [](UserData ud, double, double, double, double, double, double, double, double) { run_ops(ud); },
};

// Unlike the other two tables, this one also runs ops in obj_init, so adding a fighter can already
// consume input before run() reads its first step.
const ActorScript actor_table{
    .obj_preload = nullptr,
    .obj_init = run_ops,
    .obj_idle = run_ops,
    .obj_enter = [](UserData ud, double, double, double, double, double, double) { run_ops(ud); },
    .obj_move = [](UserData ud, double, double, double, double, double, double) { run_ops(ud); },
    .obj_aoe_out = [](UserData ud, double, double, double) { run_ops(ud); },
    .obj_dead = [](UserData ud, double, double, double) { run_ops(ud); },
    .obj_attack = [](UserData ud, double, double, double, double, double) { run_ops(ud); },
    .obj_attack_win = [](UserData ud, double, double, double, double, double, double, double) { run_ops(ud); },
    .obj_attack_lost = [](UserData ud, double, double, double, double, double, double, double) { run_ops(ud); },
    .obj_attack_lost_to_near = [](UserData ud, double, double, double, double, double) { run_ops(ud); },
    .obj_skill = [](UserData ud, int, double, double, double) { run_ops(ud); },
    .obj_new_skill = [](UserData ud, std::string_view, int, double, double, double) { run_ops(ud); },
    .obj_hurt = [](UserData ud, int, double, double, double) { run_ops(ud); },
    .obj_dodge = run_ops,
};

// Built on first use and shared by all runs, so it stays valid for every host that is given it.
const Registry& registry() {
  static const Registry r = [] {
    Registry out;
    out.add("fz/skill", skill_table);
    out.add("fz/effect", effect_table);
    out.add("fz/actor", actor_table);
    return out;
  }();
  return r;
}

// The keys here pair with the pick tables above and with the figure set named in run(). The parser
// throws on malformed text, so an edit that breaks the JSON stops every run.
ref::Catalogue catalogue() {
  return ref::Catalogue::from_json(nlohmann::ordered_json::parse(R"({
    "images": {"box": {"w": 40, "h": 20}, "bar": {"w": 16, "h": 8}, "other": {"w": 60, "h": 30}},
    "animations": {"burst": {"w": 100, "h": 100, "play_ms": 400, "origin": [50, 50]}},
    "figure_sets": {"fz_fig": {
      "figure": {"w": 80, "h": 120, "origin": [40, 120]},
      "animations": {"attack": {"w": 200, "h": 120, "play_ms": 900, "origin": [0, 0]}}}},
    "particles": ["partical/p.xml"]
  })"));
}

// "obj_bogus" matches no entry of actor_table. Entries not named here, such as obj_move, are not
// called by the loop in run() directly.
constexpr std::string_view actor_calls[] = {"obj_idle", "obj_enter", "obj_attack", "obj_skill",
                                            "obj_hurt", "obj_dodge", "obj_dead",   "obj_bogus"};
constexpr ref::Time steps[] = {0, 1, 16, 100, 500, 2000, 100000};

}  // namespace

// Plays one input from start to end: two fighters, then one battle step per loop turn with the
// checks after each, then a final run without input. The seed is constant, so the random numbers
// do not vary with the run.
int run(const std::uint8_t* data, std::size_t size) {
  Session s{Reader(data, size), {}, {}, 0};
  // Must be set before the fighters are added, because their obj_init runs ops through it.
  session = &s;
  ref::HostConfig config;
  config.seed = 3;
  ref::RefHost host(registry(), catalogue(), config);
  Invariants inv(host);
  for (int f = 0; f < 2; ++f) {
    ref::FighterSetup setup;
    setup.x = f == 0 ? 200 : 600;
    setup.y = 400;
    setup.side = f == 0 ? 1 : -1;
    setup.figure_set = "fz_fig";
    setup.actor_key = "fz/actor";
    setup.skills[1] = ref::SkillData{1, 1, 50, -100, "fz/skill"};
    host.add_fighter(setup);
    check_tree(host);
    inv.check();
  }
  // Each turn takes at least one byte, so the loop ends even when the step starts no callback.
  while (!s.in.done()) {
    switch (s.in.byte() % 5) {
      case 0: host.start_skill("fz/skill", 0, 1, 1, 200, 300, 600, 340, 1); break;
      case 1:
        // The effect is asked for either by its registered key or by a script path form of the
        // same name.
        host.start_effect(s.in.byte() % 2 ? "fz/effect" : "/scripts/fz/effect.lua", 300, 200, 1, 0, 1, 1, 1);
        break;
      case 2: {
        const int f = s.in.byte() % 2;
        // The same six numbers are passed whichever callback is named, although the callbacks
        // differ in how many they take.
        host.call_actor(f, ref::ActorCall{std::string(s.in.pick(actor_calls)), {1, 200, 400, 1, 600, 400}, {}});
        break;
      }
      case 3: host.advance_to(host.now() + s.in.pick(steps)); break;
      default: host.run_until_quiet(host.now() + 20000); break;
    }
    check_tree(host);
    inv.check();
  }
  // The input is used up by now, so callbacks that still fall due gather their roots, read "done"
  // and return. This lets pending work play out before the last check, the only one called with
  // true.
  host.run_until_quiet(host.now() + 20000);
  check_tree(host);
  inv.check(true);
  // The session dies with this function, so the pointer is cleared before it would dangle.
  session = nullptr;
  return 0;
}

}  // namespace bfx::fuzz

// libFuzzer looks this function up by its unmangled name, hence the C linkage.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return bfx::fuzz::run(data, size); }
