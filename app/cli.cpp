#include "app/cli.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/demo.h"
#include "app/output.h"
#include "app/values.h"
#include "app/timeline.h"
#include "battlefx/refhost/host_calls.h"
#include "battlefx/refhost/limits.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"

namespace bfx::app {

namespace {

using Doc = nlohmann::ordered_json;
using ref::ScenarioError;

constexpr int run_failed = 1;    // a document or a file is at fault, or the run cannot be written
constexpr int usage_failed = 2;  // the command line itself is wrong

// A mistake on the command line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "-" for a file: standard input or output.
constexpr std::string_view standard_stream = "-";

// What `run` and `demo` share: where the trace goes and when to show the state.
struct Output {
  std::string trace;
  std::vector<std::string> at;  // ms, each checked by whole_check
};

// The options of `run` as given: each value is read by the rules of
// app/values.h when the scenario document is written.
struct RunOptions {
  std::string key;
  std::string scenario;
  std::string callback;
  std::string args;  // comma-separated
  std::string fighter;
  bool wind_up = false;
  std::string skill_id = "1";
  std::string launch_action;
  std::string bear_action;
  std::vector<std::string> attack;  // X, Y
  std::string caster_side;
  std::string target_side;
  std::string seed;
  std::vector<std::string> random;
  std::vector<std::string> screen;  // W, H
  std::string catalogue;
  std::string stage;
  std::string limit;
};

// A value its check has taken (values.h), as a number.
std::int64_t whole_of(const std::string& text) {
  return whole_value(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()).value();
}
double number_of(const std::string& text) { return number_value(text).value(); }

// A JSON document from a file, or from `in` for "-": both through the one
// reader with its limits (refhost/document.h).
Doc read_json(const std::string& path, std::istream& in) {
  if (path != standard_stream) return ref::read_json_file(path);
  std::ostringstream text;
  text << in.rdbuf();
  return ref::parse_document(text.str(), "standard input");
}

// Plays a scenario: the timeline and the diagnostics, or with `at` the state
// at each of those times, one JSON document per line. A trace to "-" takes
// standard output in their place.
void play(const ref::Scenario& scenario, const Registry& scripts, const Output& output, std::ostream& out) {
  std::unique_ptr<FdOutput> buffer;
  std::ostream file(nullptr);
  std::ostream* trace = nullptr;
  const std::string trace_name = fmt::format("--trace: \"{}\"", output.trace);
  if (output.trace == standard_stream) {
    if (!output.at.empty()) throw UsageError("--trace -: the trace takes standard output; --at cannot print there too");
    trace = &out;
  } else if (!output.trace.empty()) {
    buffer = std::make_unique<FdOutput>(output.trace);
    file.rdbuf(buffer.get());
    if (buffer->error() != 0) check_written(file, trace_name);  // it cannot be opened
    trace = &file;
  }
  // The host keeps no trace: the timeline takes the few records it shows.
  TimelineRecords timeline;
  auto battle = ref::make_battle(scenario, scripts, trace, timeline.sink());
  if (trace == &out) {
    battle->finish();
  } else if (output.at.empty()) {
    battle->finish();
    if (buffer) check_written(file, trace_name);  // before the timeline says the run is done
    if (!scenario.description.empty()) out << scenario.description << "\n\n";
    write_timeline(out, *battle, &timeline);
    out << '\n';
    write_diagnostics(out, *battle);
  } else {
    std::vector<std::int64_t> times;
    for (const std::string& t : output.at) times.push_back(whole_of(t));
    std::sort(times.begin(), times.end());
    for (std::int64_t t : times) {
      battle->advance_to(t);
      out << battle->host().state_json().dump() << '\n';
    }
    battle->finish();
  }
  if (buffer) check_written(file, trace_name);
}

// A trace is written over an existing file, as output files are; but never
// over a document the same run reads.
void refuse_trace_over_input(const Output& output, std::initializer_list<std::pair<const char*, std::string>> inputs) {
  if (output.trace.empty() || output.trace == standard_stream) return;
  for (const auto& [option, path] : inputs) {
    if (path.empty() || path == standard_stream) continue;
    std::error_code ec;
    if (std::filesystem::equivalent(output.trace, path, ec) && !ec) {
      throw UsageError(fmt::format("--trace: \"{}\" is the {} file this run reads; give the trace another FILE",
                                   output.trace, option));
    }
  }
}

// What an option takes when its value is missing, for those whose value
// name alone does not say it.
constexpr std::pair<std::string_view, std::string_view> value_forms[] = {
    {"--trace", "give a FILE, or - for standard output"},
    {"--screen", "give the screen as WxH, e.g. 800x480"},
    {"--attack", "give the offset as X,Y, e.g. 80,-150"},
};

void add_output_options(CLI::App* app, Output& output) {
  app->add_option("--trace", output.trace, "write the trace to FILE (- for standard output), one JSON document per line")
      ->option_text("FILE")
      ->check(CLI::Validator(
          [](const std::string& file) { return file.empty() ? std::string(value_forms[0].second) : ""; }, ""));
  app->add_option("--at", output.at,
                  "print the state at MS (a time in ms) as one JSON line instead of the timeline (repeatable)")
      ->option_text("MS")
      ->allow_extra_args(false)
      ->check(whole_check(0, ref::max_time, " of ms"));
}

// The help of --callback: the actor callbacks by name.
std::string callback_help() {
  std::vector<std::string_view> names;
  for (const ref::ActorCallbackInfo& c : ref::actor_callbacks) names.push_back(c.name);
  return fmt::format("the actor callback to call: {} (a skill runs obj_launch, an effect obj_creat)",
                     fmt::join(names, ", "));
}

// The script kind a key is listed with.
std::string_view kind_name(const std::string& key, const ScriptEntry& entry) {
  switch (entry.kind) {
    case ScriptKind::actor: return "actor";
    case ScriptKind::skill: return "skill";
    case ScriptKind::effect: return ref::is_stage_key(key) ? "stage" : "effect";
  }
  return "effect";
}

// The object at `key` of `parent` (made when missing), or a document error
// naming `path` when it is something else.
Doc& member(Doc& parent, const std::string& key, const std::string& path) {
  if (!parent.contains(key)) parent[key] = Doc::object();
  ref::require_object(parent[key], path);
  return parent[key];
}

Doc& call_of(Doc& doc) { return member(doc, "call", "call"); }

// --args: the items between the commas, each a number; the first may be
// obj_new_skill's attack animation key when the call is obj_new_skill.
Doc call_args(const std::string& text, bool key_first) {
  Doc args = Doc::array();
  std::string_view rest = text;
  for (std::size_t n = 1;; ++n) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (item.empty()) {
      throw UsageError(fmt::format("--args: item {} is empty; give the arguments comma-separated, e.g. "
                                   "240,320,600,260,0.8",
                                   n));
    }
    if (const auto v = number_value(item)) {
      args.push_back(*v);
    } else if (n == 1 && key_first) {
      args.push_back(std::string(item));
    } else {
      throw UsageError(fmt::format("--args: item {}, {}, is not a number", n, ref::quote(item)));
    }
    if (comma == std::string_view::npos) return args;
    rest.remove_prefix(comma + 1);
  }
}

// An option of `run` that writes a field of the scenario document: the
// field's path, as the document's errors name it, and the writing. A
// document error at the field (or under it) is the option's.
struct WrittenField {
  std::string option;  // "--args"; "run" for the KEY
  std::string path;    // "call.args"
  std::function<void(Doc&)> write;
};

// The table, in the order the fields are written (--args reads the callback).
std::vector<WrittenField> written_fields(const RunOptions& o, const Registry& scripts) {
  const std::string id = std::to_string(whole_of(o.skill_id));
  const std::string skill = ref::field("skills", id);
  auto skill_data = [id, skill](Doc& doc) -> Doc& {
    return member(member(doc, "skills", "skills"), id, skill);
  };
  // A fighter's entry, when the document's list of fighters has two (the
  // reader refuses any other).
  auto fighter = [](Doc& doc, std::size_t i) -> Doc* {
    if (!doc.contains("fighters")) doc["fighters"] = Doc::array({Doc::object(), Doc::object()});
    Doc& fighters = doc["fighters"];
    if (!fighters.is_array() || fighters.size() != 2) return nullptr;
    ref::require_object(fighters[i], ref::item("fighters", i));
    return &fighters[i];
  };
  return {
      {"run", "call.key", [&o](Doc& d) { call_of(d)["key"] = o.key; }},
      {"--callback", "call.callback", [&o](Doc& d) { call_of(d)["callback"] = o.callback; }},
      {"--wind-up", "call.callback",
       [&o, &scripts](Doc& d) {
         Doc& call = call_of(d);
         const std::string key = call.contains("key") && call["key"].is_string() ? call["key"].get<std::string>() : "";
         const ScriptEntry* entry = scripts.find(key);
         if (entry == nullptr || entry->kind != ScriptKind::skill) {
           throw UsageError(fmt::format("--wind-up: {} is no skill script", ref::quote(key)));
         }
         if (!o.callback.empty() && o.callback != "obj_skill") {
           throw UsageError("--wind-up runs obj_skill; it does not go with --callback " + ref::quote(o.callback));
         }
         call["callback"] = "obj_skill";
       }},
      {"--args", "call.args",
       [&o](Doc& d) {
         Doc& call = call_of(d);
         const bool new_skill = call.contains("callback") && call["callback"] == "obj_new_skill";
         call["args"] = call_args(o.args, new_skill);
       }},
      {"--fighter", "call.fighter", [&o](Doc& d) { call_of(d)["fighter"] = o.fighter; }},
      {"--skill-id", "call.skillid", [&o](Doc& d) { call_of(d)["skillid"] = whole_of(o.skill_id); }},
      {"--launch-action", ref::field(skill, "launch_action"),
       [&o, skill_data](Doc& d) { skill_data(d)["launch_action"] = whole_of(o.launch_action); }},
      {"--bear-action", ref::field(skill, "bear_action"),
       [&o, skill_data](Doc& d) { skill_data(d)["bear_action"] = whole_of(o.bear_action); }},
      {"--attack", ref::field(skill, "attack"),
       [&o, skill_data](Doc& d) {
         skill_data(d)["attack"] = Doc::array({number_of(o.attack[0]), number_of(o.attack[1])});
       }},
      {"--caster-side", "fighters[0].side",
       [&o, fighter](Doc& d) {
         if (Doc* f = fighter(d, 0)) (*f)["side"] = whole_of(o.caster_side);
       }},
      {"--target-side", "fighters[1].side",
       [&o, fighter](Doc& d) {
         if (Doc* f = fighter(d, 1)) (*f)["side"] = whole_of(o.target_side);
       }},
      {"--seed", "seed", [&o](Doc& d) { d["seed"] = word_value(o.seed).value(); }},
      {"--random", "random",
       [&o](Doc& d) {
         Doc& r = d["random"] = Doc::array();
         for (const std::string& v : o.random) r.push_back(number_of(v));
       }},
      {"--screen", "screen",
       [&o](Doc& d) { d["screen"] = Doc{{"w", number_of(o.screen[0])}, {"h", number_of(o.screen[1])}}; }},
      {"--stage", "stage", [&o](Doc& d) { d["stage"] = o.stage; }},
      {"--limit", "limit", [&o](Doc& d) { d["limit"] = whole_of(o.limit); }},
  };
}

// Whether `path` is `field` or a field under it.
bool within(std::string_view path, std::string_view field) {
  return path.starts_with(field) &&
         (path.size() == field.size() || path[field.size()] == '.' || path[field.size()] == '[');
}

// --catalogue: its overrides, checked on their own (an error names the
// file), go after the document's own.
void add_catalogue(Doc& doc, const std::string& path, std::istream& in) {
  Doc overrides = read_json(path, in);
  try {
    ref::Catalogue::builtin().merge(overrides);
  } catch (const std::exception& e) {
    throw ScenarioError(fmt::format("--catalogue {}: {}", path, e.what()));
  }
  if (!doc.contains("catalogue")) {
    doc["catalogue"] = std::move(overrides);
  } else if (doc["catalogue"].is_array()) {
    doc["catalogue"].push_back(std::move(overrides));
  } else {
    doc["catalogue"] = Doc::array({doc["catalogue"], std::move(overrides)});
  }
}

// The scenario `run` describes: the --scenario document (or an empty one)
// with the command line's fields written over it (written_fields), and its
// --catalogue overrides.
Doc run_document(const RunOptions& o, const std::vector<WrittenField>& fields, const CLI::App& run,
                 const Registry& scripts, std::istream& in) {
  auto given = [&](const std::string& name) { return run.count(name == "run" ? "KEY" : name) > 0; };
  if (o.key.empty() && o.scenario.empty()) throw UsageError("run: give a script KEY or --scenario FILE");
  if (o.scenario == standard_stream && o.catalogue == standard_stream) {
    throw UsageError("--scenario - and --catalogue -: only one of them can read standard input");
  }
  if (!o.key.empty() && scripts.find(o.key) == nullptr) {
    throw UsageError(fmt::format("run: no script is registered under {}{} (battlefx list shows the keys)",
                                 ref::quote(o.key), ref::did_you_mean(o.key, scripts.keys())));
  }
  if (given("--stage")) {
    if (const std::string e = ref::unknown_stage(scripts, o.stage); !e.empty()) throw UsageError("--stage: " + e);
  }
  Doc doc = o.scenario.empty() ? Doc::object() : read_json(o.scenario, in);
  const std::string source = o.scenario == standard_stream ? "standard input" : o.scenario;
  if (!doc.is_object()) throw ScenarioError(fmt::format("{}: must be a JSON object", source));
  const bool call_options = !o.key.empty() || given("--callback") || given("--args") || given("--fighter") ||
                            given("--wind-up") || given("--skill-id");
  if (call_options && doc.contains("battle")) {
    throw UsageError(fmt::format("{}: holds a battle; KEY, --callback, --args, --fighter, --wind-up and "
                                 "--skill-id set up a call",
                                 source));
  }
  for (const WrittenField& f : fields) {
    if (given(f.option)) f.write(doc);
  }
  if (given("--catalogue")) add_catalogue(doc, o.catalogue, in);
  return doc;
}

// Where `path` lies under `field`, as the option's error says it: "" for the
// field itself, " item 2:" for "[1]" (lists count from 1 on the command
// line), " .w:" otherwise.
std::string below(std::string_view path, std::string_view field) {
  std::string_view rest = path.substr(field.size());
  if (rest.empty()) return {};
  std::size_t index = 0;
  const char* end = rest.data() + rest.size() - 1;
  if (rest.front() == '[' && rest.back() == ']' && std::from_chars(rest.data() + 1, end, index).ptr == end) {
    return fmt::format(" item {}:", index + 1);
  }
  return fmt::format(" {}:", rest);
}

// The scenario of `run`. An error at a field the command line wrote names
// the option instead (a usage error); with no --scenario, every field the
// table names is the command line's, given or not.
ref::Scenario run_scenario(const RunOptions& o, const CLI::App& run, const Registry& scripts, std::istream& in) {
  const std::vector<WrittenField> fields = written_fields(o, scripts);
  auto given = [&](const std::string& name) { return run.count(name == "run" ? "KEY" : name) > 0; };
  auto option_at = [&](const std::string& path) -> const WrittenField* {
    if (path.empty()) return nullptr;
    for (const WrittenField& f : fields) {
      if (given(f.option) && within(path, f.path)) return &f;
    }
    if (!o.scenario.empty()) return nullptr;
    for (const WrittenField& f : fields) {
      if (within(path, f.path)) return &f;
    }
    return nullptr;
  };
  try {
    return ref::parse_scenario(run_document(o, fields, run, scripts, in), scripts);
  } catch (const ScenarioError& e) {
    if (const WrittenField* f = option_at(e.path())) {
      throw UsageError(fmt::format("{}:{} {}", f->option, below(e.path(), f->path), e.reason()));
    }
    throw;
  }
}

// The long option names of `app`, with their dashes.
std::vector<std::string> option_names(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* opt : app.get_options()) {
    for (const std::string& n : opt->get_lnames()) names.push_back("--" + n);
  }
  return names;
}

// What CLI11 left unparsed, as one usage error: an unknown command or option
// (with the closest known one), or an argument too many.
void refuse_extras(const CLI::App& app, const std::vector<const CLI::App*>& commands) {
  for (const CLI::App* a : commands) {
    const std::vector<std::string> extra = a->remaining();
    if (extra.empty()) continue;
    const std::string& first = extra.front();
    const std::string where = a->get_parent() == nullptr ? std::string() : a->get_name() + ": ";
    if (first.starts_with("-") && first != standard_stream) {
      const std::string name = first.substr(0, first.find('='));
      throw UsageError(fmt::format("{}unknown option {}{}", where, ref::quote(name), ref::did_you_mean(name, option_names(*a))));
    }
    if (a == &app) {
      std::vector<std::string> names;
      for (const CLI::App* sub : commands) {
        if (sub != &app) names.push_back(sub->get_name());
      }
      throw UsageError(fmt::format("unknown command {}{} (the commands are {})", ref::quote(first),
                                   ref::did_you_mean(first, names), fmt::join(names, ", ")));
    }
    throw UsageError(fmt::format("{}unexpected argument {}", where, ref::quote(first)));
  }
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Registry& scripts,
            std::istream& in) {
  CLI::App app{"battlefx: runs the battle-presentation scripts on the reference host.\n"
               "With no command it plays the demo battle.",
               "battlefx"};
  app.require_subcommand(0, 1);
  app.allow_extras();
  app.set_version_flag("--version", std::string("battlefx ") + BFX_VERSION);

  // The demo's options stand before or after `demo`.
  Output demo_before;
  Output demo_after;
  add_output_options(&app, demo_before);
  CLI::App* demo = app.add_subcommand("demo", "play the demo battle and print its timeline (the default)");
  add_output_options(demo, demo_after);

  bool kinds = false;
  CLI::App* list = app.add_subcommand("list", "list the registered script keys");
  list->add_flag("-k,--kinds", kinds, "show each key's kind: actor, skill, effect or stage");

  RunOptions o;
  Output run_output;
  CLI::App* run = app.add_subcommand("run", "start one script, or a scenario, and print its timeline");
  run->add_option("KEY", o.key, "the script key to start (hero/..., skill/..., effect/..., scene/...)")->type_name("");
  run->add_option("--scenario", o.scenario,
                  "the scenario document (- for standard input); the options below are written over it")
      ->option_text("FILE");
  run->add_option("--callback", o.callback, callback_help())->option_text("NAME");
  run->add_option("--args", o.args, "the callback's arguments after user_data, comma-separated (e.g. 240,320,600,260,0.8)")
      ->option_text("LIST");
  run->add_option("--fighter", o.fighter, "the fighter the call is for (default: the caster)")->option_text("NAME");
  run->add_flag("--wind-up", o.wind_up, "run the skill KEY through the caster's obj_skill");
  run->add_option("--skill-id", o.skill_id, "the skill id of the call and of the skill data options (default 1)")
      ->option_text("ID")
      ->check(whole_check(0, std::numeric_limits<int>::max(), ""));
  run->add_option("--launch-action", o.launch_action, "the skill's launch action")
      ->option_text("N")
      ->check(whole_check(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ""));
  run->add_option("--bear-action", o.bear_action, "the skill's bear action")
      ->option_text("N")
      ->check(whole_check(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ""));
  run->add_option("--attack", o.attack, "the skill's attack point offset (e.g. 80,-150)")
      ->delimiter(',')
      ->expected(2)
      ->option_text("X,Y")
      ->check(number_check(value_forms[2].second));
  run->add_option("--caster-side", o.caster_side, "the caster's signed side: 1 faces +x, -1 faces -x")
      ->option_text("SIDE")
      ->check(side_check());
  run->add_option("--target-side", o.target_side, "the target's signed side: 1 faces +x, -1 faces -x")
      ->option_text("SIDE")
      ->check(side_check());
  run->add_option("--seed", o.seed, "the seed of the random draws")->option_text("N")->check(word_check());
  run->add_option("--random", o.random, "answers to the first random draws, comma-separated")
      ->delimiter(',')
      ->option_text("LIST")
      ->check(number_check("must be numbers, comma-separated"));
  run->add_option("--screen", o.screen, "the screen size (default 800x480)")
      ->delimiter('x')
      ->expected(2)
      ->option_text("WxH")
      ->check(screen_check());
  run->add_option("--catalogue", o.catalogue, "a JSON file of catalogue overrides (- for standard input)")
      ->option_text("FILE");
  run->add_option("--stage", o.stage, "dress the stage first (e.g. fb_001)")->option_text("NAME");
  run->add_option("--limit", o.limit, "stop the run at this time in ms (default 120000)")
      ->option_text("MS")
      ->check(whole_check(1, ref::max_time, " of ms"));
  add_output_options(run, run_output);

  std::vector<const char*> argv{"battlefx"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::Success& e) {
      const int code = app.exit(e, out, err);  // --help, --version
      check_written(out, "standard output");
      return code;
    } catch (const CLI::ArgumentMismatch& e) {
      // A value missing, or a pair given short: say what the option takes.
      const std::string what = e.what();
      const std::string name = what.substr(0, what.find(':'));
      for (const auto& [option, form] : value_forms) {
        if (name == option) throw UsageError(fmt::format("{}: {}", name, form));
      }
      for (const CLI::App* a : {&app, demo, run}) {
        const CLI::Option* opt = a->get_option_no_throw(name);
        if (opt != nullptr) throw UsageError(fmt::format("{}: give it a value ({})", name, opt->get_option_text()));
      }
      throw UsageError(what);
    } catch (const CLI::ParseError& e) {
      throw UsageError(e.what());
    }
    refuse_extras(app, {&app, demo, list, run});
    const bool demo_options = app.count("--trace") > 0 || app.count("--at") > 0;
    Output demo_output = demo->count("--trace") > 0 ? demo_after : demo_before;
    demo_output.at = demo_before.at;
    demo_output.at.insert(demo_output.at.end(), demo_after.at.begin(), demo_after.at.end());
    if (demo_options && (app.got_subcommand(list) || app.got_subcommand(run))) {
      throw UsageError(fmt::format("--trace and --at go after the command: battlefx {} ... --at MS",
                                   app.got_subcommand(run) ? "run" : "list"));
    }
    if (app.got_subcommand(list)) {
      for (const std::string& key : scripts.keys()) {
        if (kinds) {
          out << fmt::format("{:<24} {}\n", key, kind_name(key, *scripts.find(key)));
        } else {
          out << key << '\n';
        }
      }
    } else if (app.got_subcommand(run)) {
      refuse_trace_over_input(run_output, {{"--scenario", o.scenario}, {"--catalogue", o.catalogue}});
      const ref::Scenario scenario = run_scenario(o, *run, scripts, in);
      play(scenario, scripts, run_output, out);
    } else {
      play(ref::parse_scenario(demo_scenario(), scripts), scripts, demo_output, out);
    }
    // Whatever was written is only done once it has reached the file.
    check_written(out, "standard output");
    return 0;
  } catch (const UsageError& e) {
    err << "battlefx: error: " << e.what() << '\n';
    return usage_failed;
  } catch (const std::exception& e) {
    err << "battlefx: error: " << e.what() << '\n';
    return run_failed;
  }
}

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Registry& scripts) {
  std::istringstream nothing;
  return run_cli(args, out, err, scripts, nothing);
}

int run_cli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return run_cli(args, out, err, builtin_scripts(), std::cin);
}

}  // namespace bfx::app
