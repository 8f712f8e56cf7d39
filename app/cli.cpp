#include "app/cli.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/demo.h"
#include "app/timeline.h"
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
  std::vector<std::int64_t> at;
};

struct RunOptions {
  std::string key;
  std::string scenario;
  std::string callback;
  std::vector<std::string> args;
  std::string fighter;
  bool wind_up = false;
  int skill_id = 1;
  int launch_action = 0;
  int bear_action = 0;
  std::vector<double> attack;
  int caster_side = 1;
  int target_side = -1;
  std::uint64_t seed = 1;
  std::vector<double> random;
  std::vector<double> screen;
  std::string catalogue;
  std::string stage;
  std::int64_t limit = 0;
};

// Option values checked as text before CLI11 converts them, so that a bad
// one is named with what was expected ("--at: must be a whole number of ms
// from 0 up, not \"-5\"").
template <class Int>
CLI::Validator whole(std::int64_t low, std::string_view what) {
  const std::string expected = fmt::format("must be a whole number{} from {} up", what, low);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        Int v{};
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || ptr != end || static_cast<long double>(v) < static_cast<long double>(low)) {
          return fmt::format("{}, not \"{}\"", expected, text);
        }
        return {};
      },
      "", "WHOLE");
}

CLI::Validator any_whole() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int v{};
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || ptr != end) return fmt::format("must be a whole number, not \"{}\"", text);
        return {};
      },
      "", "WHOLE");
}

CLI::Validator finite_number(std::string_view expected) {
  return CLI::Validator(
      [expected = std::string(expected)](std::string& text) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v)) return fmt::format("{}, not \"{}\"", expected, text);
        return {};
      },
      "", "NUMBER");
}

CLI::Validator side() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text == "1" || text == "-1") return {};
        return fmt::format("must be 1 (facing +x) or -1 (facing -x), not \"{}\"", text);
      },
      "", "SIDE");
}

CLI::Validator screen_size() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v <= 0) {
          return fmt::format("give the screen as WxH, both above 0, e.g. 800x480; \"{}\" is no size", text);
        }
        return {};
      },
      "", "SIZE");
}

// A JSON document from a file, or from `in` for "-".
Doc read_json(const std::string& path, std::istream& in) {
  if (path != standard_stream) return ref::read_json_file(path);
  try {
    return Doc::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw ScenarioError(fmt::format("standard input: not a JSON document: {}", e.what()));
  }
}

// Plays a scenario: the timeline and the diagnostics, or with `at` the state
// at each of those times, one JSON document per line. A trace to "-" takes
// standard output in their place.
void play(const ref::Scenario& scenario, const Registry& scripts, const Output& output, std::ostream& out) {
  std::ofstream file;
  std::ostream* trace = nullptr;
  if (output.trace == standard_stream) {
    if (!output.at.empty()) throw UsageError("--trace -: the trace takes standard output; --at cannot print there too");
    trace = &out;
  } else if (!output.trace.empty()) {
    file.open(output.trace);
    if (!file) throw ScenarioError(fmt::format("--trace: \"{}\" cannot be written", output.trace));
    trace = &file;
  }
  // The host keeps no trace: the timeline takes the few records it shows.
  TimelineRecords timeline;
  auto battle = ref::make_battle(scenario, scripts, trace, timeline.sink());
  if (trace == &out) {
    battle->finish();
  } else if (output.at.empty()) {
    battle->finish();
    if (!scenario.description.empty()) out << scenario.description << "\n\n";
    write_timeline(out, *battle, &timeline);
    out << '\n';
    write_diagnostics(out, *battle);
  } else {
    std::vector<std::int64_t> times = output.at;
    std::sort(times.begin(), times.end());
    for (std::int64_t t : times) {
      battle->advance_to(t);
      battle->host().write_state(out);
      out << '\n';
    }
    battle->finish();
  }
  if (file.is_open()) {
    file.flush();
    if (!file) throw ScenarioError(fmt::format("--trace: writing \"{}\" failed", output.trace));
  }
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

void add_output_options(CLI::App* app, Output& output) {
  app->add_option("--trace", output.trace, "write the trace to FILE (- for standard output), one JSON document per line")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](const std::string& file) { return file.empty() ? std::string("give a FILE, or - for standard output") : ""; },
          "FILE"));
  app->add_option("--at", output.at,
                  "print the state at T ms as one JSON line instead of the timeline (repeatable)")
      ->type_name("T")
      ->allow_extra_args(false)
      ->check(whole<std::int64_t>(0, " of ms"));
}

// The script kind a key is listed with.
std::string_view kind_name(const std::string& key, const ScriptEntry& entry) {
  return ref::shown_kind(entry.kind, entry.kind == ScriptKind::effect && ref::is_stage_key(key));
}

// The scenario `run` describes: the --scenario document (or an empty one)
// with the command line's settings written over it.
Doc run_document(const RunOptions& o, const CLI::App& run, const Registry& scripts, std::istream& in) {
  auto given = [&](const char* name) { return run.count(name) > 0; };
  if (o.key.empty() && o.scenario.empty()) throw UsageError("run: give a script KEY or --scenario FILE");
  if (o.scenario == standard_stream && o.catalogue == standard_stream) {
    throw UsageError("--scenario - and --catalogue -: only one of them can read standard input");
  }
  if (!o.key.empty() && scripts.find(o.key) == nullptr) {
    throw UsageError(fmt::format("run: no script is registered under \"{}\"{} (battlefx list shows the keys)", o.key,
                                 ref::did_you_mean(o.key, scripts.keys())));
  }
  if (given("--stage")) {
    if (const std::string e = ref::unknown_stage(scripts, o.stage); !e.empty()) throw UsageError("--stage: " + e);
  }
  if (given("--wind-up")) {
    if (given("--callback") && o.callback != "obj_skill") {
      throw UsageError("--wind-up runs obj_skill; it does not go with --callback " + o.callback);
    }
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
  if (!o.key.empty()) doc["call"]["key"] = o.key;
  if (given("--callback")) doc["call"]["callback"] = o.callback;
  if (given("--wind-up")) {
    const std::string key = doc["call"].value("key", "");
    const ScriptEntry* entry = scripts.find(key);
    if (entry == nullptr || entry->kind != ScriptKind::skill) {
      throw UsageError(fmt::format("--wind-up: \"{}\" is no skill script", key));
    }
    doc["call"]["callback"] = "obj_skill";
  }
  if (given("--args")) {
    Doc args = Doc::array();
    for (const std::string& a : o.args) {
      double v = 0;
      if (!CLI::detail::lexical_cast(a, v)) {
        args.push_back(a);  // obj_new_skill's animation key
      } else if (!std::isfinite(v)) {
        throw UsageError(fmt::format("--args: \"{}\" is no finite number", a));
      } else {
        args.push_back(v);
      }
    }
    doc["call"]["args"] = std::move(args);
  }
  if (given("--fighter")) doc["call"]["fighter"] = o.fighter;
  if (given("--skill-id")) doc["call"]["skillid"] = o.skill_id;
  if (given("--launch-action") || given("--bear-action") || given("--attack")) {
    Doc& data = doc["skills"][std::to_string(o.skill_id)];
    if (given("--launch-action")) data["launch_action"] = o.launch_action;
    if (given("--bear-action")) data["bear_action"] = o.bear_action;
    if (given("--attack")) data["attack"] = o.attack;
  }
  if (given("--caster-side") || given("--target-side")) {
    if (!doc.contains("fighters")) doc["fighters"] = Doc::array({Doc::object(), Doc::object()});
    Doc& fighters = doc["fighters"];
    if (fighters.is_array() && fighters.size() == 2) {
      if (given("--caster-side")) fighters[0]["side"] = o.caster_side;
      if (given("--target-side")) fighters[1]["side"] = o.target_side;
    }
  }
  if (given("--seed")) doc["seed"] = o.seed;
  if (given("--random")) doc["random"] = o.random;
  if (given("--screen")) doc["screen"] = Doc{{"w", o.screen[0]}, {"h", o.screen[1]}};
  if (given("--catalogue")) {
    Doc overrides = read_json(o.catalogue, in);
    try {
      ref::Catalogue::builtin().merge(nlohmann::json::parse(overrides.dump()));
    } catch (const std::exception& e) {
      throw ScenarioError(fmt::format("--catalogue {}: {}", o.catalogue, e.what()));
    }
    if (!doc.contains("catalogue")) {
      doc["catalogue"] = std::move(overrides);
    } else if (doc["catalogue"].is_array()) {
      doc["catalogue"].push_back(std::move(overrides));
    } else {
      doc["catalogue"] = Doc::array({doc["catalogue"], std::move(overrides)});
    }
  }
  if (given("--stage")) doc["stage"] = o.stage;
  if (given("--limit")) doc["limit"] = o.limit;
  return doc;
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
      throw UsageError(fmt::format("{}unknown option \"{}\"{}", where, name, ref::did_you_mean(name, option_names(*a))));
    }
    if (a == &app) {
      std::vector<std::string> names;
      for (const CLI::App* sub : commands) {
        if (sub != &app) names.push_back(sub->get_name());
      }
      throw UsageError(fmt::format("unknown command \"{}\"{} (the commands are {})", first,
                                   ref::did_you_mean(first, names), fmt::join(names, ", ")));
    }
    throw UsageError(fmt::format("{}unexpected argument \"{}\"", where, first));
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
  Output demo_output;
  add_output_options(&app, demo_output);
  CLI::App* demo = app.add_subcommand("demo", "play the demo battle and print its timeline (the default)");
  demo->fallthrough();

  bool kinds = false;
  CLI::App* list = app.add_subcommand("list", "list the registered script keys");
  list->add_flag("-k,--kinds", kinds, "show each key's kind: actor, skill, effect or stage");

  RunOptions o;
  Output run_output;
  CLI::App* run = app.add_subcommand("run", "start one script, or a scenario, and print its timeline");
  run->add_option("key", o.key, "the script key to start (hero/..., skill/..., effect/..., scene/...)");
  run->add_option("--scenario", o.scenario,
                  "the scenario document (- for standard input); the options below are written over it")
      ->type_name("FILE");
  run->add_option("--callback", o.callback,
                  "the callback to call (an actor callback; a skill runs obj_launch, an effect obj_creat)");
  run->add_option("--args", o.args, "the callback's arguments after user_data, comma-separated")
      ->delimiter(',')
      ->type_name("LIST");
  run->add_option("--fighter", o.fighter, "the fighter the call is for (default: the caster)");
  run->add_flag("--wind-up", o.wind_up, "run the skill KEY through the caster's obj_skill");
  run->add_option("--skill-id", o.skill_id, "the skill id of the call and of the skill data options (default 1)")
      ->check(any_whole());
  run->add_option("--launch-action", o.launch_action, "the skill's launch action")->check(any_whole());
  run->add_option("--bear-action", o.bear_action, "the skill's bear action")->check(any_whole());
  run->add_option("--attack", o.attack, "the skill's attack point offset X,Y")
      ->delimiter(',')
      ->expected(2)
      ->type_name("X,Y")
      ->check(finite_number("give the offset as X,Y, e.g. 80,-150"));
  run->add_option("--caster-side", o.caster_side, "the caster's signed side: 1 faces +x, -1 faces -x")->check(side());
  run->add_option("--target-side", o.target_side, "the target's signed side: 1 faces +x, -1 faces -x")->check(side());
  run->add_option("--seed", o.seed, "the seed of the random draws")->check(whole<std::uint64_t>(0, ""));
  run->add_option("--random", o.random, "answers to the first random draws, comma-separated")
      ->delimiter(',')
      ->type_name("LIST")
      ->check(finite_number("must be numbers, comma-separated"));
  run->add_option("--screen", o.screen, "the screen size WxH (default 800x480)")
      ->delimiter('x')
      ->expected(2)
      ->type_name("WxH")
      ->check(screen_size());
  run->add_option("--catalogue", o.catalogue, "a JSON file of catalogue overrides (- for standard input)")
      ->type_name("FILE");
  run->add_option("--stage", o.stage, "dress the stage first (e.g. fb_001)")->type_name("NAME");
  run->add_option("--limit", o.limit, "stop the run at this time in ms (default 120000)")
      ->check(whole<std::int64_t>(1, " of ms"));
  add_output_options(run, run_output);

  std::vector<const char*> argv{"battlefx"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::Success& e) {
      return app.exit(e, out, err);  // --help, --version
    } catch (const CLI::ArgumentMismatch& e) {
      // A pair given short: say what the pair is.
      const std::string what = e.what();
      for (const auto& [name, form] : {std::pair{"--screen", "give the screen as WxH, e.g. 800x480"},
                                       std::pair{"--attack", "give the offset as X,Y, e.g. 80,-150"}}) {
        if (what.starts_with(std::string(name) + ":")) throw UsageError(fmt::format("{}: {}", name, form));
      }
      throw UsageError(what);
    } catch (const CLI::ParseError& e) {
      throw UsageError(e.what());
    }
    refuse_extras(app, {&app, demo, list, run});
    const bool demo_options = app.count("--trace") > 0 || app.count("--at") > 0;
    if (demo_options && (app.got_subcommand(list) || app.got_subcommand(run))) {
      throw UsageError(fmt::format("--trace and --at go after the command: battlefx {} ... --at T",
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
      return 0;
    }
    if (app.got_subcommand(run)) {
      refuse_trace_over_input(run_output, {{"--scenario", o.scenario}, {"--catalogue", o.catalogue}});
      const ref::Scenario scenario = ref::parse_scenario(run_document(o, *run, scripts, in), scripts);
      play(scenario, scripts, run_output, out);
      return 0;
    }
    play(ref::parse_scenario(demo_scenario(), scripts), scripts, demo_output, out);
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
