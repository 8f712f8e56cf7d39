/*
 * Turns a JSON scenario into a Scenario and sets up a Battle from one. Parser walks the document
 * in a fixed order and gathers its results in one Scenario: the catalogue comes first, then the
 * skills and fighters, then the steps, because the later parts look names up in the earlier ones.
 * Steps write back too: a step that names a script fixes it in the fighters' set-up, and a later
 * step that contradicts it is refused. A bad value goes to fail with the path of its field, and
 * the code after such a call relies on its not returning. did_you_mean supplies the suggestions
 * for misspelt names, and the make_battle overloads hand the finished Scenario to set_up, which
 * starts the battle.
 */
#include "battlefx/refhost/scenario.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "battlefx/refhost/host_calls.h"
#include "battlefx/refhost/limits.h"
#include "battlefx/refhost/params.h"

namespace bfx::ref {

namespace {

// The lower bound is the caller's: 0 for "at" and "wall_clock", 1 for "limit". The upper bound is
// the same for them all.
std::int64_t whole_time(const Doc& j, const std::string& path, std::int64_t low) {
  return whole(j, path, low, max_time);
}

// The braces evaluate their parts from left to right, so when both numbers are bad the message is
// about [0].
std::pair<double, double> pair_of_numbers(const Doc& j, const std::string& path) {
  if (!j.is_array() || j.size() != 2) fail(path, fmt::format("must be a list of two numbers [x, y], not {}", shown(j)));
  return {number(j[0], item(path, 0)), number(j[1], item(path, 1))};
}

// --- Actor callbacks (the host's callback table) ---

// The closest callback name to a misspelt one; the list of them all is the
// program's help.
std::string callback_suggestion(std::string_view callback) {
  // obj_launch and obj_creat are added by hand because step() picks them out before the actor
  // table is looked at, yet a misspelling of either ends up here: "obj_lanch" is one edit from
  // "obj_launch".
  std::vector<std::string> names{"obj_launch", "obj_creat"};
  for (const ActorCallbackInfo& c : actor_callbacks) names.emplace_back(c.name);
  const std::string closest = did_you_mean(callback, names);
  return closest.empty() ? " (battlefx run --help lists them)" : closest;
}

// Reads a list from index `from` on. The list must already be known to be an array. Paths keep the
// index in the document: with from = 1, a bad second element is reported as [1], not [0].
std::vector<double> numbers(const Doc& j, const std::string& path, std::size_t from = 0) {
  std::vector<double> out;
  for (std::size_t i = from; i < j.size(); ++i) out.push_back(number(j[i], item(path, i)));
  return out;
}

// With names the text reads "obj_launch takes 5 arguments (src_x, src_y, dst_x, dst_y, scale), not
// 3"; empty names drop the brackets, and a count of 1 drops the plural s.
std::string argument_count(std::string_view callback, int count, std::string_view names, std::size_t given) {
  return fmt::format("{} takes {} argument{}{}, not {}", callback, count, count == 1 ? "" : "s",
                     names.empty() ? std::string() : fmt::format(" ({})", names), given);
}

// --- The parts of the document ---

class Parser {
 public:
  // The scenario's own entries are merged on top of the base catalogue, in out_. One Parser serves
  // one parse(), which moves out_ away at its end.
  Parser(const Registry& registry, const Catalogue& base) : registry_(registry) { out_.catalogue = base; }

  // The order of the calls matters. setup_objects() and figure_set() look in the merged catalogue,
  // fighters() needs the shared skills, and the steps need the fighters' names and the actor keys
  // already chosen. Moving a part up would make it check against defaults or an incomplete
  // catalogue.
  Scenario parse(const Doc& doc) {
    require_object(doc, "scenario");
    known_fields(doc, "",
                 {"description", "screen", "seed", "random", "wall_clock", "catalogue", "stage", "fighters", "skills",
                  "call", "battle", "limit", "stage_params"});
    if (doc.contains("description")) out_.description = text(doc["description"], "description");
    host_config(doc);
    if (doc.contains("catalogue")) {
      const Doc& c = doc["catalogue"];
      if (c.is_array()) {
        // The entries of a list merge in document order, each under its own index for the
        // messages.
        for (std::size_t i = 0; i < c.size(); ++i) out_.catalogue.merge(c[i], item("catalogue", i));
      } else {
        out_.catalogue.merge(c, "catalogue");
      }
    }
    std::map<int, SkillData> shared;
    if (doc.contains("skills")) shared = skills(doc["skills"], "skills");
    // Called even when the document has no "fighters": it also puts in the two default fighters
    // and sizes explicit_actor_, both of which the steps index without a check.
    fighters(doc, shared);
    if (doc.contains("stage")) stage(doc["stage"]);
    if (doc.contains("stage_params")) out_.stage.params = params(doc["stage_params"], "stage_params");
    if (doc.contains("limit")) out_.plan.limit = whole_time(doc["limit"], "limit", 1);
    const bool has_call = doc.contains("call");
    const bool has_battle = doc.contains("battle");
    if (has_call && has_battle) fail("battle", "a scenario has either a \"call\" or a \"battle\", not both");
    if (!has_call && !has_battle) fail("call", "missing: a scenario needs a \"call\" or a \"battle\"");
    if (has_call) {
      // The call under test is read like a battle step, but with is_call set, so "at" and "wait"
      // are unknown fields for it.
      out_.plan.steps.push_back(step(doc["call"], "call", true));
      // Must follow step(), which settles the callback and the fighter's name that this compares.
      leave_init_to(out_.plan.steps.back());
    } else {
      out_.battle = true;
      const Doc& b = doc["battle"];
      require_object(b, "battle");
      known_fields(b, "battle", {"steps"});
      if (!b.contains("steps")) fail("battle.steps", "missing: a battle needs a list of steps");
      const Doc& steps = b["steps"];
      require_array(steps, "battle.steps");
      if (steps.empty()) fail("battle.steps", "must hold at least one step");
      for (std::size_t i = 0; i < steps.size(); ++i) {
        out_.plan.steps.push_back(step(steps[i], item("battle.steps", i), false));
      }
    }
    // out_ is a member, so without std::move the return would copy the whole scenario. The parser
    // is spent afterwards.
    return std::move(out_);
  }

 private:
  // A field the document leaves out keeps HostConfig's own default. "screen" is the exception in
  // that it must give both sides once it is there.
  void host_config(const Doc& doc) {
    HostConfig& c = out_.config;
    if (doc.contains("screen")) {
      const Doc& s = doc["screen"];
      require_object(s, "screen");
      known_fields(s, "screen", {"w", "h"});
      for (const char* side : {"w", "h"}) {
        if (!s.contains(side)) fail(field("screen", side), "missing");
        const double v = number(s[side], field("screen", side));
        // Written as a negated comparison so that a NaN would be refused along with 0 and negative
        // sizes.
        if (!(v > 0)) fail(field("screen", side), fmt::format("must be above 0, not {}", v));
        (side[0] == 'w' ? c.screen_w : c.screen_h) = v;
      }
    }
    if (doc.contains("seed")) {
      const Doc& s = doc["seed"];
      // The JSON library stores a non-negative integer read from text as unsigned, so 7 passes
      // while -7, 7.0 and "7" do not. An integer too large for 64 bits is stored as a
      // floating-point number and is refused here as well.
      if (!s.is_number_unsigned()) fail("seed", fmt::format("must be a whole number from 0 up, not {}", shown(s)));
      c.seed = s.get<std::uint64_t>();
    }
    if (doc.contains("random")) {
      require_array(doc["random"], "random");
      c.scripted_random = numbers(doc["random"], "random");
    }
    if (doc.contains("wall_clock")) c.wall_clock = whole_time(doc["wall_clock"], "wall_clock", 0);
  }

  // Serves both the shared "skills" and a fighter's own. The ids are read as numbers, so "7" and
  // "007" are the same skill, and the later of the two in the document replaces the earlier.
  std::map<int, SkillData> skills(const Doc& j, const std::string& path) {
    require_object(j, path);
    std::map<int, SkillData> out;
    for (const auto& [id_text, entry] : j.items()) {
      const std::string p = field(path, id_text);
      // Decimal digits, at most 10 of them, within int (read without
      // std::stoi, which throws beyond int).
      int id = 0;
      const char* end = id_text.data() + id_text.size();
      // The three tests cover for each other. from_chars alone would accept "-1" and stop quietly
      // after the 12 of "12x", which the digit test refuses; the digit test alone would let
      // "2147483648" through, ten digits but one above the largest int, which from_chars reports
      // as out of range.
      const bool digits = !id_text.empty() && id_text.size() <= 10 &&
                          std::all_of(id_text.begin(), id_text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
                          std::from_chars(id_text.data(), end, id).ec == std::errc();
      if (!digits)
        fail(p, fmt::format("a skill id must be a whole number from 0 to {}", std::numeric_limits<int>::max()));
      require_object(entry, p);
      known_fields(entry, p, {"launch_action", "bear_action", "attack", "script"});
      // A fresh SkillData for each entry: what the entry leaves out stays at the default, and
      // nothing carries over from the entry before.
      SkillData d;
      if (entry.contains("launch_action"))
        d.launch_action = whole_int(entry["launch_action"], field(p, "launch_action"));
      if (entry.contains("bear_action")) d.bear_action = whole_int(entry["bear_action"], field(p, "bear_action"));
      if (entry.contains("attack"))
        std::tie(d.attack_x, d.attack_y) = pair_of_numbers(entry["attack"], field(p, "attack"));
      if (entry.contains("script")) d.script = nonempty_text(entry["script"], field(p, "script"));
      out[id] = d;
    }
    return out;
  }

  // Returns the pairs in document order, with the names kept as text once param_from_name has
  // accepted them. The list of known names is put together only for the failure message.
  std::vector<std::pair<std::string, double>> params(const Doc& j, const std::string& path) {
    require_object(j, path);
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [name, value] : j.items()) {
      if (!param_from_name(name)) {
        std::string known;
        for (std::string_view n : param_names) known += (known.empty() ? "" : ", ") + std::string(n);
        fail(field(path, name), fmt::format("unknown parameter (known: {})", known));
      }
      out.emplace_back(name, number(value, field(path, name)));
    }
    return out;
  }

  // Starts from two complete default fighters and overwrites what the document gives, so a fighter
  // may be as little as {}. Index 0 is the caster and index 1 the target, in the defaults and in
  // the document's list alike.
  void fighters(const Doc& doc, const std::map<int, SkillData>& shared) {
    // The caster stands on the left facing +x, the target on the right facing -x.
    BattleFighter caster{"caster", FighterSetup{}};
    caster.setup.x = 200;
    caster.setup.y = 400;
    caster.setup.side = 1;
    caster.setup.figure_set = "hero_a";
    BattleFighter target{"target", FighterSetup{}};
    target.setup.x = 600;
    target.setup.y = 400;
    target.setup.side = -1;
    target.setup.figure_set = "hero_b";
    out_.fighters = {caster, target};
    // The shared skills go in before the fighters' own, which replace them by id further down.
    for (BattleFighter& f : out_.fighters) f.setup.skills = shared;
    // An empty string means that nothing has named the fighter's actor script so far, so a step
    // may still choose one; see use_actor().
    explicit_actor_.assign(2, std::string());
    // The default names differ, so leaving here skips nothing that the name check at the end would
    // catch.
    if (!doc.contains("fighters")) return;
    const Doc& list = doc["fighters"];
    require_array(list, "fighters");
    if (list.size() != 2) fail("fighters", fmt::format("must list two fighters, not {}", list.size()));
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string p = item("fighters", i);
      const Doc& j = list[i];
      BattleFighter& f = out_.fighters[i];
      require_object(j, p);
      known_fields(
          j, p, {"name", "x", "y", "side", "figure_set", "actor", "skills", "root_params", "body_params", "objects"});
      // The name is read before the figure set because a figure set written out without a name is
      // filed under the fighter's.
      if (j.contains("name")) f.name = nonempty_text(j["name"], field(p, "name"));
      if (j.contains("x")) f.setup.x = number(j["x"], field(p, "x"));
      if (j.contains("y")) f.setup.y = number(j["y"], field(p, "y"));
      if (j.contains("side")) {
        const int side = whole_int(j["side"], field(p, "side"));
        if (side != 1 && side != -1)
          fail(field(p, "side"), fmt::format("must be 1 (facing +x) or -1 (facing -x), not {}", side));
        f.setup.side = side;
      }
      // Must come before "objects": a "smart_obj" is looked up in the figure set chosen here.
      if (j.contains("figure_set")) figure_set(j["figure_set"], field(p, "figure_set"), f);
      if (j.contains("actor")) {
        const std::string key = nonempty_text(j["actor"], field(p, "actor"));
        const ScriptEntry* entry = registry_.find(key);
        if (entry == nullptr || entry->kind != ScriptKind::actor) {
          fail(field(p, "actor"), fmt::format("no actor script is registered under {}", quote(key)));
        }
        f.setup.actor_key = key;
        // Keeps the path rather than a flag, so that a step which names another script can be told
        // where the first one was given.
        explicit_actor_[i] = field(p, "actor");
      }
      if (j.contains("skills")) {
        // A fighter's entry replaces the shared one as a whole. If shared skill 7 gives an
        // "attack" and the fighter's skill 7 gives just a "script", the attack is back at its
        // default.
        for (auto& [id, data] : skills(j["skills"], field(p, "skills"))) f.setup.skills[id] = data;
      }
      if (j.contains("root_params")) f.setup.root_params = params(j["root_params"], field(p, "root_params"));
      if (j.contains("body_params")) f.setup.body_params = params(j["body_params"], field(p, "body_params"));
      if (j.contains("objects")) f.setup.objects = setup_objects(j["objects"], field(p, "objects"), f);
    }
    // Steps refer to fighters by name and fighter_index() takes the first match, so the names must
    // differ. This is tested after the loop because a default name can clash too: calling the
    // first fighter "target" and leaving the second unnamed ends here.
    if (out_.fighters[0].name == out_.fighters[1].name) {
      fail("fighters[1].name", fmt::format("both fighters are named {}", quote(out_.fighters[1].name)));
    }
  }

  // Objects on a fighter's actor root: each {"kind", "content", "name",
  // "layer"}, its content found in the catalogue (a "smart_obj" in the
  // fighter's figure set).
  std::vector<SetupObject> setup_objects(const Doc& j, const std::string& path, const BattleFighter& f) {
    // The fighter must have its figure set by now. Each object goes through the same stages: its
    // kind, how many resources that kind takes, then whether each resource exists.
    require_array(j, path);
    std::vector<SetupObject> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string p = item(path, i);
      const Doc& o = j[i];
      require_object(o, p);
      known_fields(o, p, {"kind", "content", "name", "layer"});
      if (!o.contains("kind")) fail(field(p, "kind"), "missing");
      const std::string kind = text(o["kind"], field(p, "kind"));
      const auto k = obj_kind_from_name(kind);
      if (!k) {
        std::vector<std::string> kinds;  // a script's kinds: not "root"
        for (const auto& info : obj_kind_table) {
          if (info.kind != ObjKind::root) kinds.emplace_back(info.name);
        }
        fail(field(p, "kind"), fmt::format("unknown object kind {}{}", quote(kind), did_you_mean(kind, kinds)));
      }
      SetupObject obj;
      obj.kind = *k;
      const std::string cp = field(p, "content");
      // One string and a list of one mean the same. Without "content" the list stays empty, which
      // of the three count checks below only "smart_obj" accepts.
      if (o.contains("content")) {
        const Doc& c = o["content"];
        if (c.is_array()) {
          for (std::size_t n = 0; n < c.size(); ++n) obj.content.push_back(nonempty_text(c[n], item(cp, n)));
        } else {
          obj.content.push_back(nonempty_text(c, cp));
        }
      }
      const std::size_t n = obj.content.size();
      if (*k == ObjKind::changeimage && n != 2) fail(cp, "a \"changeimage\" takes a list of two image keys");
      if (*k == ObjKind::smart_obj && n > 1) fail(cp, "a \"smart_obj\" takes one animation of the figure set, or none");
      if (*k != ObjKind::changeimage && *k != ObjKind::smart_obj && n != 1) fail(cp, "must name one resource");
      const Catalogue& cat = out_.catalogue;
      for (std::size_t m = 0; m < n; ++m) {
        const std::string& key = obj.content[m];
        // After the count checks more than one key means a "changeimage" list, so the message can
        // point at [0] or [1]. For a single key the path is the field itself, even if it was
        // written as a list.
        const std::string at = n > 1 ? item(cp, m) : cp;
        switch (*k) {
          case ObjKind::image:
          case ObjKind::imageex:
          case ObjKind::changeimage:
          case ObjKind::image_direct:
            if (cat.image(key) == nullptr) fail(at, fmt::format("the catalogue has no image {}", quote(key)));
            break;
          case ObjKind::animation:
            if (cat.animation(key) == nullptr) fail(at, fmt::format("the catalogue has no animation {}", quote(key)));
            break;
          case ObjKind::partical:
            if (!cat.particle(key)) fail(at, fmt::format("the catalogue has no particle file {}", quote(key)));
            break;
          case ObjKind::smart_obj: {
            // The set can be missing here: a default such as "hero_a" has not been through
            // figure_set(), which checks just the sets the document names.
            const FigureSet* set = cat.figure_set(f.setup.figure_set);
            if (set == nullptr || !set->animations.contains(key)) {
              fail(at, fmt::format("figure set {} has no animation {}", quote(f.setup.figure_set), quote(key)));
            }
            break;
          }
          case ObjKind::root:
          case ObjKind::end_of_list:  // not a kind
            break;
        }
      }
      if (o.contains("name")) obj.name = text(o["name"], field(p, "name"));
      if (o.contains("layer")) {
        obj.layer = whole_int(o["layer"], field(p, "layer"));
      }
      out.push_back(std::move(obj));
    }
    return out;
  }

  // Takes the name of a set in the catalogue or a set written out in place. The latter is merged
  // into the scenario's catalogue, so the second fighter can name a set the first one wrote out,
  // but not the other way round, as the fighters are read in order.
  void figure_set(const Doc& j, const std::string& path, BattleFighter& f) {
    if (j.is_string()) {
      f.setup.figure_set = nonempty_text(j, path);
    } else {
      // A figure set of the scenario's own: it becomes a catalogue entry.
      require_object(j, path);
      known_fields(j, path, {"name", "figure", "animations"});
      f.setup.figure_set = j.contains("name") ? nonempty_text(j["name"], field(path, "name")) : f.name;
      // Works on a copy, since the document is const. The name becomes the key of the catalogue
      // entry and is taken out of its contents.
      Doc entry = j;
      entry.erase("name");
      out_.catalogue.merge_figure_set(f.setup.figure_set, entry, path);
    }
    // Both forms are checked, so a fighter whose figure set was given leaves here with one that
    // the catalogue can find.
    if (out_.catalogue.figure_set(f.setup.figure_set) == nullptr) {
      fail(path, fmt::format("the catalogue has no figure set {}", quote(f.setup.figure_set)));
    }
  }

  // A string is kept as a stage name and a list as script keys; one call fills one of the two. An
  // empty list passes and adds no keys.
  void stage(const Doc& j) {
    if (j.is_string()) {
      out_.stage.name = nonempty_text(j, "stage");
      if (const std::string e = unknown_stage(registry_, out_.stage.name); !e.empty()) fail("stage", e);
      return;
    }
    if (!j.is_array())
      fail("stage", fmt::format("must be a stage name or a list of stage script keys, not {}", shown(j)));
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string key = nonempty_text(j[i], item("stage", i));
      const ScriptEntry* entry = registry_.find(key);
      // Stage scripts are registered under the effect kind, so that is the kind tested for.
      if (entry == nullptr || entry->kind != ScriptKind::effect) {
        fail(item("stage", i), fmt::format("no stage script is registered under {}", quote(key)));
      }
      out_.stage.keys.push_back(key);
    }
  }

  // A call under test of obj_init runs on a fighter whose set-up left it out,
  // so the fighter gets one "body".
  void leave_init_to(const BattleStep& call) {
    // For a call of another kind, or another callback, the fighters keep their set-up as it is.
    if (call.kind != BattleStep::Kind::actor || call.call.name != "obj_init") return;
    for (BattleFighter& f : out_.fighters) {
      if (f.name == call.fighter) f.setup.init = false;
    }
  }

  int fighter_index(const std::string& name, const std::string& path) {
    // Returns the position in out_.fighters, which is also the position in explicit_actor_.
    for (std::size_t i = 0; i < out_.fighters.size(); ++i) {
      if (out_.fighters[i].name == name) return static_cast<int>(i);
    }
    fail(path, fmt::format("no fighter is named {} (the fighters are {} and {})", quote(name),
                           quote(out_.fighters[0].name), quote(out_.fighters[1].name)));
  }

  // A fighter runs one actor script for the whole battle.
  void use_actor(int f, const std::string& key, const std::string& path) {
    // `by` is a reference, so the assignment at the end records this step as the place that named
    // the script. If step 0 gives the fighter one actor key and step 1 a different one, step 1
    // fails with a message that quotes step 0's path. Naming the same key again is fine.
    std::string& by = explicit_actor_[static_cast<std::size_t>(f)];
    FighterSetup& s = out_.fighters[static_cast<std::size_t>(f)].setup;
    if (!by.empty() && s.actor_key != key) {
      fail(path,
           fmt::format("fighter {} runs {} (from {}), not {}", quote(out_.fighters[static_cast<std::size_t>(f)].name),
                       quote(s.actor_key), by, quote(key)));
    }
    // Reached when the key is the same as before or when nothing had named one, in which case it
    // replaces the default actor key.
    s.actor_key = key;
    by = path;
  }

  // The skill's data names its script, for both fighters: the caster's
  // wind-up posts "skill" for it and the target reacts by its bear action.
  void name_skill(int skillid, const std::string& key, const std::string& path) {
    // A skill id without data gets a default entry from operator[]. As the script is written into
    // both fighters, two steps that run different skill scripts need different ids: the second one
    // to use an id finds the first one's script there and is refused.
    for (BattleFighter& f : out_.fighters) {
      SkillData& d = f.setup.skills[skillid];
      if (!d.script.empty() && d.script != key) {
        fail(path, fmt::format("skill {} of fighter {} runs {}, not {}", skillid, quote(f.name), quote(d.script),
                               quote(key)));
      }
      d.script = key;
    }
  }

  // What every step gives, read before its kind is known: the script "key"
  // names, the callback (a skill's obj_launch and an effect's obj_creat when
  // it names none), the fighter and the arguments.
  struct StepInput {
    // A reference into the document, as is args below, so a StepInput must not outlive the
    // document it was read from.
    const Doc& j;
    std::string path;
    std::string key;
    // Null when the step has no "key". step_input() refuses a key that is not registered, so a
    // given key always has an entry.
    const ScriptEntry* entry = nullptr;
    std::string callback;
    // An index into the fighters; a step that names none gets the first.
    int fighter = 0;
    const Doc& args;
    std::string args_path;

    bool skill_key() const { return entry != nullptr && entry->kind == ScriptKind::skill; }
    bool effect_key() const { return entry != nullptr && entry->kind == ScriptKind::effect; }
    std::string at(std::string_view name) const { return field(path, name); }
  };

  // A step of the plan (or the call under test): its input, then the part
  // of its kind (obj_launch, obj_creat, an actor callback), then its timing.
  BattleStep step(const Doc& j, const std::string& path, bool is_call) {
    require_object(j, path);
    if (is_call) {
      known_fields(j, path, {"key", "callback", "fighter", "args", "skillid"});
    } else {
      known_fields(j, path, {"key", "callback", "fighter", "args", "skillid", "at", "wait"});
    }
    // The callback, not the kind of the key, picks the reader below. Whether the two fit together
    // is then checked by the reader itself, through own_script() or in actor_step().
    const StepInput in = step_input(j, path);
    BattleStep s;
    s.fighter = out_.fighters[static_cast<std::size_t>(in.fighter)].name;
    if (in.callback == "obj_launch") {
      launch_step(in, s);
    } else if (in.callback == "obj_creat") {
      creat_step(in, s);
    } else {
      actor_step(in, s);
    }
    // Does nothing for the call under test, whose "at" and "wait" known_fields has refused.
    timing(j, path, s);
    return s;
  }

  StepInput step_input(const Doc& j, const std::string& path) {
    // Static because the returned StepInput holds a reference to it when the step has no "args"; a
    // local would be gone by then.
    static const Doc no_args = Doc::array();
    const Doc& args = j.contains("args") ? j["args"] : no_args;
    // The values go by position in StepInput's order. The path has to be in place from here on, as
    // in.at() builds the paths of the messages from it.
    StepInput in{j, path, {}, nullptr, {}, 0, args, field(path, "args")};
    if (j.contains("key")) in.key = nonempty_text(j["key"], in.at("key"));
    if (j.contains("callback")) in.callback = nonempty_text(j["callback"], in.at("callback"));
    if (!in.key.empty()) {
      in.entry = registry_.find(in.key);
      if (in.entry == nullptr) fail(in.at("key"), fmt::format("no script is registered under {}", quote(in.key)));
    }
    if (j.contains("fighter"))
      in.fighter = fighter_index(nonempty_text(j["fighter"], in.at("fighter")), in.at("fighter"));
    require_array(args, in.args_path);
    if (in.skill_key() && in.callback.empty()) in.callback = "obj_launch";
    if (in.effect_key() && in.callback.empty()) in.callback = "obj_creat";
    // Skills and effects have had their default filled in by now, so what is left is a step with
    // no key or with an actor's, and the message tells the two apart.
    if (in.callback.empty()) {
      fail(in.at("callback"), in.key.empty()
                                  ? "missing: name an actor callback, or a script in \"key\""
                                  : fmt::format("missing: {} is an actor script; name its callback", quote(in.key)));
    }
    return in;
  }

  // obj_launch and obj_creat belong to the script "key" names.
  void own_script(const StepInput& in, bool of_kind) {
    // With no key the caller's test is false as well, which is why the message looks at the key
    // again: it either asks for one or says that the given script lacks this callback.
    if (of_kind) return;
    fail(in.at("callback"), in.key.empty() ? fmt::format("{} belongs to a script named in \"key\"", in.callback)
                                           : fmt::format("{} has no {}", quote(in.key), in.callback));
  }

  // A skill's obj_launch: five values, or none for the host's own.
  void launch_step(const StepInput& in, BattleStep& s) {
    // Comes first, so that a misplaced obj_launch is reported as such and not as a wrong number of
    // arguments.
    own_script(in, in.skill_key());
    s.key = in.key;
    s.kind = BattleStep::Kind::skill;
    if (!in.args.empty() && in.args.size() != 5) {
      fail(in.args_path, argument_count(in.callback, 5, "src_x, src_y, dst_x, dst_y, scale", in.args.size()));
    }
    // Stays empty when none are given, which leaves the values to the host; a partial list was
    // refused above.
    s.args = numbers(in.args, in.args_path);
    if (in.j.contains("skillid")) s.skillid = whole_int_from_0(in.j["skillid"], in.at("skillid"));
    // Needs the skill id, so it follows the reading of "skillid".
    name_skill(s.skillid, in.key, in.at("key"));
  }

  // An effect's or a stage script's obj_creat: eight values, or none.
  void creat_step(const StepInput& in, BattleStep& s) {
    own_script(in, in.effect_key());
    s.key = in.key;
    // Both kinds run obj_creat and are registered alike; the key's text is what tells a stage
    // script from an effect.
    s.kind = is_stage_key(in.key) ? BattleStep::Kind::stage : BattleStep::Kind::effect;
    if (in.j.contains("fighter")) fail(in.at("fighter"), "an effect or stage script belongs to no fighter");
    if (in.j.contains("skillid")) fail(in.at("skillid"), "an effect or stage script takes no skill id");
    if (!in.args.empty() && in.args.size() != 8) {
      fail(in.args_path, argument_count(in.callback, 8, "posx, posy, scale, time, ismirror, color_r, color_g, color_b",
                                        in.args.size()));
    }
    s.args = numbers(in.args, in.args_path);
    // A stage script's values are the scenario's to give; an effect's time
    // is the host's.
    if (s.kind == BattleStep::Kind::effect && !s.args.empty() && s.args[3] != 0) {
      fail(item(in.args_path, 3), "obj_creat's time is the host's to give, and this host gives 0");
    }
  }

  // An actor callback of the fighter: its arguments by the callback table,
  // obj_new_skill's animation key first, and the skill id of those that take
  // one; a skill key runs through the wind-up.
  void actor_step(const StepInput& in, BattleStep& s) {
    // The table's entry gives the number of arguments, their names for the message and whether the
    // callback takes a skill id.
    const ActorCallbackInfo* cb = actor_callback(in.callback);
    if (cb == nullptr) {
      fail(in.at("callback"),
           fmt::format("{} is no actor callback{}", quote(in.callback), callback_suggestion(in.callback)));
    }
    if (in.effect_key()) {
      fail(in.at("callback"), fmt::format("{} is an effect or stage script; it runs obj_creat", quote(in.key)));
    }
    // With a skill key the fighter's wind-up is what runs, and name_skill() below ties the script
    // to the skill id, so the callback must be one of the two that start a wind-up.
    if (in.skill_key() && in.callback != "obj_skill" && in.callback != "obj_new_skill") {
      fail(in.at("callback"), fmt::format("a skill runs with obj_launch, or through the caster's wind-up with "
                                          "obj_skill or obj_new_skill; not {}",
                                          in.callback));
    }
    s.kind = BattleStep::Kind::actor;
    s.call.name = in.callback;
    const Doc& args = in.args;
    std::size_t from = 0;
    // The one callback whose first argument is text. `from` then skips it wherever the numbers are
    // read. Its count includes the text, so the list holds either the animation key alone or the
    // full number.
    if (in.callback == "obj_new_skill") {
      if (args.empty())
        fail(in.args_path, "obj_new_skill needs at least its attack animation key, e.g. [\"attack_1\"]");
      s.call.text = text(args[0], item(in.args_path, 0));
      from = 1;
      if (args.size() != 1 && static_cast<int>(args.size()) != cb->count) {
        fail(in.args_path, argument_count(in.callback, cb->count, cb->args, args.size()));
      }
    } else if (!(cb->skill && args.empty()) && static_cast<int>(args.size()) != cb->count) {
      fail(in.args_path, argument_count(in.callback, cb->count, cb->args, args.size()));
    }
    s.call.args = numbers(args, in.args_path, from);
    // The id can come from this field or from the arguments, not from both: once there are
    // numbers, the first of them is the id.
    if (in.j.contains("skillid")) {
      if (!cb->skill) fail(in.at("skillid"), fmt::format("{} takes no skill id", in.callback));
      if (!s.call.args.empty()) fail(in.at("skillid"), "the skill id is given in \"args\" already");
      s.skillid = whole_int_from_0(in.j["skillid"], in.at("skillid"));
    }
    // Reads the JSON value again instead of the number already stored, so that the rule for whole
    // numbers from 0 up applies. For ["attack_1", 7, ...] `from` is 1 and the id is 7.
    if (cb->skill && !s.call.args.empty()) s.skillid = whole_int_from_0(args[from], item(in.args_path, from));
    if (in.entry != nullptr && in.entry->kind == ScriptKind::actor) use_actor(in.fighter, in.key, in.at("key"));
    // Must stay below both places that set the skill id, or the script would be filed under the
    // wrong skill.
    if (in.skill_key()) name_skill(s.skillid, in.key, in.at("key"));
  }

  // When a step of the plan runs: at a time, or once what it waits for is over.
  void timing(const Doc& j, const std::string& path, BattleStep& s) {
    // The two fields exclude each other by their presence, so "at" together with "wait": false is
    // refused too. Without either, the step keeps BattleStep's defaults.
    if (j.contains("at")) {
      if (j.contains("wait")) fail(field(path, "wait"), "a step given a time (\"at\") does not wait");
      s.at = whole_time(j["at"], field(path, "at"), 0);
    }
    if (j.contains("wait")) {
      if (!j["wait"].is_boolean())
        fail(field(path, "wait"), fmt::format("must be true or false, not {}", shown(j["wait"])));
      s.wait = j["wait"].get<bool>();
    }
  }

  // Held by reference: the registry must outlive the parser.
  const Registry& registry_;
  Scenario out_;
  std::vector<std::string> explicit_actor_;  // where each fighter's actor script was named
};

}  // namespace

// The rules, in order:
// 1. Letters compare without their case ("RUN" is "run").
// 2. A name without a folder compares with the keys' last part too
//    ("hero_default" is "hero/hero_default").
// 3. The one known name that starts with the given one is meant ("--wind" is
//    "--wind-up"); several that do leave it to rule 4.
// 4. Otherwise the closest by edit distance, at most max(2, a quarter of its
//    length) edits away.
// A text longer than an excerpt is no typo (and its distance to every name
// would cost its length times theirs).
std::string did_you_mean(std::string_view given, const std::vector<std::string>& known) {
  // An empty text is sent away because it is the start of every name, so a list of one would be
  // offered as the answer.
  if (given.size() > max_excerpt || given.empty()) return {};
  // Edit distance (insertions, deletions, substitutions) by one row.
  auto distance = [&](std::string_view a, std::string_view b) {
    // row[j] is the distance between the part of a read so far and the first j letters of b. It
    // starts as 0, 1, 2, ..., the cost of inserting j letters. For "bg" and "bag" it goes from 0 1
    // 2 3 to 1 0 1 2 to 2 1 1 1, so the distance is 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      // Keeps the old value to the upper left, which the single row is about to overwrite and a
      // substitution needs.
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t up = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[b.size()];
  };
  auto lower = [](std::string_view t) {  // rule 1
    std::string out(t);
    // The cast to unsigned char is needed: std::tolower is undefined for negative values, which a
    // plain char outside ASCII can have.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
  };
  const std::string g = lower(given);
  // A name given with a folder is compared with whole keys only.
  const bool bare = g.find('/') == std::string::npos;
  // Five letters allow 2 edits, as 5 / 4 is below the minimum; twenty allow 5.
  const std::size_t allowed = std::max<std::size_t>(2, g.size() / 4);
  std::string best;
  // One more than allowed, so the single test d < best_distance enforces the limit as well. On a
  // tie the name that comes first in `known` stays.
  std::size_t best_distance = allowed + 1;
  std::vector<const std::string*> starting;  // rule 3
  for (const std::string& k : known) {
    const std::string name = lower(k);
    // The forms are views into `name` and hold for this turn of the loop; what outlives it, best
    // and starting, refers to the entries of `known`.
    std::vector<std::string_view> forms{name};
    if (const std::size_t slash = name.rfind('/'); bare && slash != std::string::npos) {  // rule 2
      forms.push_back(std::string_view(name).substr(slash + 1));
    }
    bool starts = false;
    for (const std::string_view form : forms) {
      const std::size_t d = distance(g, form);
      if (d < best_distance) {
        best = k;
        best_distance = d;
      }
      // The size test leaves out a form equal to the given text. One flag serves both forms, so a
      // key whose folder and last part both start with it counts once.
      starts = starts || (form.size() > g.size() && form.starts_with(g));
    }
    if (starts) starting.push_back(&k);
  }
  // A distance of 0 is a match but for case or folder and stands. Otherwise a lone name that
  // starts with the text beats a closer one: for "--wind", "--wind-up" wins over "--wine", though
  // it is 3 edits away and the other 1.
  if (best_distance > 0 && starting.size() == 1) best = *starting.front();
  return best.empty() ? std::string() : fmt::format(" (did you mean {}?)", quote(best));
}

// An empty result means the stage is known, for which one registered key among those of the name
// is enough.
std::string unknown_stage(const Registry& registry, std::string_view name) {
  for (const std::string& key : stage_keys(registry, name)) {
    if (registry.find(key) != nullptr) return {};
  }
  std::string_view bare = name;
  // The folder is dropped for the comparison with the stage names, while the message still quotes
  // the name as it was given.
  if (bare.starts_with("scene/")) bare.remove_prefix(6);
  return fmt::format("no stage is named {}{}", quote(name), did_you_mean(bare, stage_names(registry)));
}

bool is_stage_key(std::string_view key) {
  // substr from 0 is valid for a key shorter than six letters too, which then simply differs from
  // the prefix.
  return key.substr(0, 6) == "scene/" || key == "background" || key == "bg_lizi" || key == "front_lizi";
}

Scenario parse_scenario(const nlohmann::ordered_json& doc, const Registry& registry, const Catalogue& base) {
  // A new Parser for each document, as parse() leaves it emptied.
  return Parser(registry, base).parse(doc);
}

Scenario parse_scenario(std::string_view text, std::string_view source, const Registry& registry,
                        const Catalogue& base) {
  return parse_scenario(parse_document(text, source), registry, base);
}

nlohmann::ordered_json read_json_file(const std::string& path) {
  // A directory opens as a file on some systems and reads as nothing.
  std::error_code ec;
  // The form with an error code does not throw. If the path cannot be examined it answers false,
  // and opening the file below reports the reason.
  if (std::filesystem::is_directory(path, ec))
    throw ScenarioError(fmt::format("{}: is a directory, not a JSON document", path));
  // Cleared first, so that an error left by an earlier call is not taken for this one's.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  // Saved at once, since later library calls may change errno. If it is still 0 after a failed
  // open, the message falls back to EIO.
  const int opened = errno;
  if (!in) throw ScenarioError(fmt::format("{}: cannot be read: {}", path, std::strerror(opened != 0 ? opened : EIO)));
  std::stringstream text;
  // An empty file sets the fail bit on `text`, not on `in`; its empty contents go on to
  // parse_document.
  text << in.rdbuf();
  if (in.bad())
    throw ScenarioError(fmt::format("{}: cannot be read: {}", path, std::strerror(errno != 0 ? errno : EIO)));
  return parse_document(text.str(), path);
}

namespace {

std::unique_ptr<Battle> set_up(const Scenario& scenario, const Registry& registry, HostConfig config,
                               std::ostream* trace, RecordSink sink) {
  // The config comes by value and is moved into the battle. The trace stream and the sink are
  // attached before the fighters, the stage and the start, so they are in place for whatever those
  // calls record.
  auto battle = std::make_unique<Battle>(registry, scenario.catalogue, std::move(config));
  if (trace != nullptr) battle->host().set_trace_stream(trace);
  if (sink) battle->host().set_record_sink(std::move(sink));
  for (const BattleFighter& f : scenario.fighters) battle->add_fighter(f);
  battle->set_stage(scenario.stage);
  battle->start(scenario.plan);
  return battle;
}

}  // namespace

std::unique_ptr<Battle> make_battle(const Scenario& scenario, const Registry& registry, std::ostream* trace) {
  // Runs with the scenario's config unchanged and an empty sink, which set_up leaves unattached.
  return set_up(scenario, registry, scenario.config, trace, {});
}

std::unique_ptr<Battle> make_battle(const Scenario& scenario, const Registry& registry, std::ostream* trace,
                                    RecordSink sink) {
  // A copy, as the scenario is const and may be used for further battles. With a sink taking the
  // records, the host is told not to keep the trace itself.
  HostConfig config = scenario.config;
  config.keep_trace = false;
  config.trace_calls = trace != nullptr;  // the sink alone passes over the host calls
  return set_up(scenario, registry, std::move(config), trace, std::move(sink));
}

}  // namespace bfx::ref
