#include "app/cli.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/demo.h"
#include "app/timeline.h"
#include "refhost/scenario.h"
#include "scripts/registration.h"

namespace bfx::app {

namespace {

using Doc = nlohmann::ordered_json;
using ref::ScenarioError;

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
  std::string screen;
  std::string catalogue;
  std::string stage;
  std::int64_t limit = 0;
};

std::optional<double> parse_number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno != 0 || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Plays a scenario: the timeline and the diagnostics, or with `at` the state
// at each of those times, one JSON document per line.
void play(const ref::Scenario& scenario, const Registry& scripts, const Output& output, std::ostream& out) {
  std::ofstream trace;
  if (!output.trace.empty()) {
    trace.open(output.trace);
    if (!trace) throw ScenarioError(fmt::format("--trace: \"{}\" cannot be written", output.trace));
  }
  auto battle = ref::make_battle(scenario, scripts, trace.is_open() ? &trace : nullptr);
  if (output.at.empty()) {
    battle->finish();
    if (!scenario.description.empty()) out << scenario.description << "\n\n";
    write_timeline(out, *battle);
    out << '\n';
    write_diagnostics(out, *battle);
  } else {
    std::vector<std::int64_t> times = output.at;
    std::sort(times.begin(), times.end());
    for (std::int64_t t : times) {
      battle->advance_to(t);
      out << battle->host().state_json().dump() << '\n';
    }
    battle->finish();
  }
  if (trace.is_open()) {
    trace.flush();
    if (!trace) throw ScenarioError(fmt::format("--trace: writing \"{}\" failed", output.trace));
  }
}

void add_output_options(CLI::App* app, Output& output) {
  app->add_option("--trace", output.trace, "write the trace to FILE, one JSON document per line")
      ->type_name("FILE");
  app->add_option("--at", output.at,
                  "print the state at T ms as one JSON line instead of the timeline (repeatable)")
      ->type_name("T")
      ->allow_extra_args(false)
      ->check(CLI::NonNegativeNumber);
}

// The scenario `run` describes: the --scenario document (or an empty one)
// with the command line's settings written over it.
Doc run_document(const RunOptions& o, const CLI::App& run, const Registry& scripts) {
  auto given = [&](const char* name) { return run.count(name) > 0; };
  Doc doc = o.scenario.empty() ? Doc::object() : ref::read_json_file(o.scenario);
  if (!doc.is_object()) throw ScenarioError(fmt::format("{}: must be a JSON object", o.scenario));
  if (o.key.empty() && o.scenario.empty()) throw ScenarioError("run: give a script KEY or --scenario FILE");
  if (!o.key.empty() && scripts.find(o.key) == nullptr) {
    throw ScenarioError(fmt::format("unknown script key \"{}\" (battlefx list shows the keys)", o.key));
  }
  const bool call_options = !o.key.empty() || given("--callback") || given("--args") || given("--fighter") ||
                            given("--wind-up") || given("--skill-id");
  if (call_options && doc.contains("battle")) {
    throw ScenarioError(fmt::format("{}: holds a battle; KEY, --callback, --args, --fighter, --wind-up and "
                                    "--skill-id set up a call",
                                    o.scenario));
  }
  if (!o.key.empty()) doc["call"]["key"] = o.key;
  if (given("--callback")) doc["call"]["callback"] = o.callback;
  if (given("--wind-up")) {
    const std::string key = doc["call"].value("key", "");
    const ScriptEntry* entry = scripts.find(key);
    if (entry == nullptr || entry->kind != ScriptKind::skill) {
      throw ScenarioError(fmt::format("--wind-up: \"{}\" is no skill script", key));
    }
    if (given("--callback") && o.callback != "obj_skill") {
      throw ScenarioError("--wind-up runs obj_skill; it does not go with --callback " + o.callback);
    }
    doc["call"]["callback"] = "obj_skill";
  }
  if (given("--args")) {
    Doc args = Doc::array();
    for (const std::string& a : o.args) {
      if (const auto v = parse_number(a)) {
        args.push_back(*v);
      } else {
        args.push_back(a);  // obj_new_skill's animation key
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
  if (given("--screen")) {
    const auto x = o.screen.find('x');
    const auto w = x == std::string::npos ? std::nullopt : parse_number(o.screen.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : parse_number(o.screen.substr(x + 1));
    if (!w || !h) throw ScenarioError(fmt::format("--screen: give the screen as WxH, e.g. 800x480, not \"{}\"", o.screen));
    doc["screen"] = Doc{{"w", *w}, {"h", *h}};
  }
  if (given("--catalogue")) {
    Doc overrides = ref::read_json_file(o.catalogue);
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

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Registry& scripts) {
  CLI::App app{"battlefx: runs the battle-presentation scripts on the reference host.\n"
               "With no command it plays the demo battle.",
               "battlefx"};
  app.require_subcommand(0, 1);

  Output demo_output;
  CLI::App* demo = app.add_subcommand("demo", "play the demo battle and print its timeline");
  add_output_options(demo, demo_output);

  app.add_subcommand("list", "list the registered script keys");

  RunOptions o;
  Output run_output;
  CLI::App* run = app.add_subcommand("run", "start one script, or a scenario, and print its timeline");
  run->add_option("key", o.key, "the script key to start (hero/..., skill/..., effect/..., scene/...)");
  run->add_option("--scenario", o.scenario, "the scenario document; the options below are written over it")
      ->type_name("FILE");
  run->add_option("--callback", o.callback,
                  "the callback to call (an actor callback; a skill runs obj_launch, an effect obj_creat)");
  run->add_option("--args", o.args, "the callback's arguments after user_data, comma-separated")
      ->delimiter(',')
      ->type_name("LIST");
  run->add_option("--fighter", o.fighter, "the fighter the call is for (default: the caster)");
  run->add_flag("--wind-up", o.wind_up, "run the skill KEY through the caster's obj_skill");
  run->add_option("--skill-id", o.skill_id, "the skill id of the call and of the skill data options (default 1)");
  run->add_option("--launch-action", o.launch_action, "the skill's launch action");
  run->add_option("--bear-action", o.bear_action, "the skill's bear action");
  run->add_option("--attack", o.attack, "the skill's attack point offset X,Y")
      ->delimiter(',')
      ->expected(2)
      ->type_name("X,Y");
  run->add_option("--caster-side", o.caster_side, "the caster's signed side: 1 faces +x, -1 faces -x");
  run->add_option("--target-side", o.target_side, "the target's signed side: 1 faces +x, -1 faces -x");
  run->add_option("--seed", o.seed, "the seed of the random draws");
  run->add_option("--random", o.random, "answers to the first random draws, comma-separated")
      ->delimiter(',')
      ->type_name("LIST");
  run->add_option("--screen", o.screen, "the screen size WxH (default 800x480)")->type_name("WxH");
  run->add_option("--catalogue", o.catalogue, "a JSON file of catalogue overrides")->type_name("FILE");
  run->add_option("--stage", o.stage, "dress the stage first (e.g. fb_001)")->type_name("NAME");
  run->add_option("--limit", o.limit, "stop the run at this time in ms (default 120000)")
      ->check(CLI::PositiveNumber);
  add_output_options(run, run_output);

  std::vector<const char*> argv{"battlefx"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e, out, err);
    return code == 0 ? 0 : 1;
  }

  try {
    if (app.got_subcommand("list")) {
      for (const std::string& key : scripts.keys()) out << key << '\n';
      return 0;
    }
    if (app.got_subcommand("run")) {
      const ref::Scenario scenario = ref::parse_scenario(run_document(o, *run, scripts), scripts);
      play(scenario, scripts, run_output, out);
      return 0;
    }
    play(ref::parse_scenario(demo_scenario(), scripts), scripts, demo_output, out);
    return 0;
  } catch (const std::exception& e) {
    err << "battlefx: error: " << e.what() << '\n';
    return 1;
  }
}

int run_cli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return run_cli(args, out, err, builtin_scripts());
}

}  // namespace bfx::app
