/*
 * Turns a command line into one of three actions: listing the script keys, running a scenario
 * assembled from options, or playing the demo battle, which is also what no command gives. run_cli
 * lets CLI11 fill option structs on its own stack, then refuses the leftovers and option
 * combinations that parsing let through, and only then acts. Both `run` and `demo` end in play,
 * which drives the battle and picks what reaches standard output. Faults travel as exceptions to
 * the end of run_cli, which turns UsageError into exit code 2 and other standard exceptions into
 * 1.
 */
#include "app/cli.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include "app/demo.h"
#include "app/output.h"
#include "app/run_document.h"
#include "app/timeline.h"
#include "app/values.h"
#include "battlefx/refhost/host_calls.h"
#include "battlefx/refhost/limits.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"
#include "battlefx/version.h"

namespace bfx::app {

namespace {

constexpr int run_failed = 1;    // a document or a file is at fault, or the run cannot be written
constexpr int usage_failed = 2;  // the command line itself is wrong

// What `run` and `demo` share: where the trace goes and when to show the state.
struct Output {
  // Empty for no trace, "-" for standard output, otherwise a path.
  std::string trace;
  std::vector<std::string> at;  // ms, each checked by whole_check
};

// Plays a scenario: the timeline and the diagnostics, or with `at` the state
// at each of those times, one JSON document per line. A trace to "-" takes
// standard output in their place.
void play(const ref::Scenario& scenario, const Registry& scripts, const Output& output, std::ostream& out) {
  // Declared before the stream and the battle, so it is destroyed after both: its destructor
  // writes what is still buffered and closes the file.
  std::unique_ptr<FdOutput> buffer;
  // A stream without a buffer starts out failed; the rdbuf call below attaches the file and also
  // clears that state.
  std::ostream file(nullptr);
  std::ostream* trace = nullptr;
  const std::string trace_name = fmt::format("--trace: \"{}\"", output.trace);
  if (output.trace == standard_stream) {
    // Refused before the battle is made, since states and trace lines would mix in one stream.
    if (!output.at.empty()) throw UsageError("--trace -: the trace takes standard output; --at cannot print there too");
    trace = &out;
  } else if (!output.trace.empty()) {
    buffer = std::make_unique<FdOutput>(output.trace);
    file.rdbuf(buffer.get());
    // The constructor records a failed open instead of throwing, so it is asked here, before the
    // battle runs for nothing.
    if (buffer->error() != 0) check_written(file, trace_name);  // it cannot be opened
    trace = &file;
  }
  // The host keeps no trace: the timeline takes the few records it shows.
  TimelineRecords timeline;
  // `trace` is still null here when no trace was asked for.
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
    // States come out in time order, not in the order given, because the battle is advanced step
    // by step: --at 500 --at 100 prints 100 first. A time given twice is printed twice.
    std::sort(times.begin(), times.end());
    for (std::int64_t t : times) {
      battle->advance_to(t);
      battle->host().write_state(out);
      out << '\n';
    }
    // The last time asked for need not be the end of the run, so the battle is still finished, as
    // in the other branches.
    battle->finish();
  }
  // With --at this is the first check since the file was opened; it flushes what the run left in
  // the buffer.
  if (buffer) check_written(file, trace_name);
}

// A trace is written over an existing file, as output files are; but never
// over a document the same run reads.
void refuse_trace_over_input(const Output& output, std::initializer_list<std::pair<const char*, std::string>> inputs) {
  // Must be called before play, which truncates the trace file on opening it.
  if (output.trace.empty() || output.trace == standard_stream) return;
  for (const auto& [option, path] : inputs) {
    if (path.empty() || path == standard_stream) continue;
    std::error_code ec;
    // Compares the files, not the spelling, so "a.json" and "./a.json" count as the same. A
    // comparison that fails sets `ec` and does not stop the run; a trace that cannot be opened is
    // reported by play.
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

// CLI11 keeps references to `output`'s fields and fills them while parsing, so `output` must
// outlive the parse.
void add_output_options(CLI::App* app, Output& output) {
  // In a CLI11 validator a non-empty result is the error text. An empty FILE has to be refused
  // here, as play would take it for no trace at all.
  app->add_option("--trace", output.trace,
                  "write the trace to FILE (- for standard output), one JSON document per line")
      ->option_text("FILE")
      ->check(CLI::Validator(
          [](const std::string& file) { return file.empty() ? std::string(value_forms[0].second) : ""; }, ""));
  // Without allow_extra_args(false) a list option would go on taking the arguments after its
  // value; here each --at takes one. The range check is also what lets play convert the text later
  // without handling a failure.
  app->add_option("--at", output.at,
                  "print the state at MS (a time in ms) as one JSON line instead of the timeline (repeatable)")
      ->option_text("MS")
      ->allow_extra_args(false)
      ->check(whole_check(0, ref::max_time, " of ms"));
}

// The help of --callback: the actor callbacks by name.
std::string callback_help() {
  // Built from the host's own table, so the help follows it when a callback is added.
  std::vector<std::string_view> names;
  for (const ref::ActorCallbackInfo& c : ref::actor_callbacks) names.push_back(c.name);
  return fmt::format("the actor callback to call: {} (a skill runs obj_launch, an effect obj_creat)",
                     fmt::join(names, ", "));
}

// The script kind a key is listed with.
std::string_view kind_name(const std::string& key, const ScriptEntry& entry) {
  // Stages are registered as effects and told apart by their key, so the key is looked at for
  // effect entries alone.
  return ref::shown_kind(entry.kind, entry.kind == ScriptKind::effect && ref::is_stage_key(key));
}

// The long option names of `app`, with their dashes.
std::vector<std::string> option_names(const CLI::App& app) {
  // Feeds the suggestions for a mistyped option. CLI11 stores long names without dashes, hence the
  // prefix; a positional such as KEY has no long name and adds nothing.
  std::vector<std::string> names;
  for (const CLI::Option* opt : app.get_options()) {
    for (const std::string& n : opt->get_lnames()) names.push_back("--" + n);
  }
  return names;
}

// What CLI11 left unparsed, as one usage error: an unknown command or option
// (with the closest known one), or an argument too many.
void refuse_extras(const CLI::App& app, const std::vector<const CLI::App*>& commands) {
  // Stops at the first leftover of the first command that has one. `commands` must include `app`
  // itself, which is recognised by its address and left out of the list of command names.
  for (const CLI::App* a : commands) {
    const std::vector<std::string> extra = a->remaining();
    if (extra.empty()) continue;
    const std::string& first = extra.front();
    const std::string where = a->get_parent() == nullptr ? std::string() : a->get_name() + ": ";
    // A lone "-" is an argument, not an option. The name is cut at '=', so "--sede=3" is reported
    // and matched as "--sede".
    if (first.starts_with("-") && first != standard_stream) {
      const std::string name = first.substr(0, first.find('='));
      throw UsageError(
          fmt::format("{}unknown option {}{}", where, ref::quote(name), ref::did_you_mean(name, option_names(*a))));
    }
    // A leftover word of the program itself stands where a command was expected; one after a
    // command is an argument too many.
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

// Two try blocks are nested so that what the inner handlers throw, a UsageError or a failed write
// of the help, still reaches the outer ones and becomes an error line and an exit code.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Registry& scripts,
            std::istream& in) {
  CLI::App app{
      "battlefx: runs the battle-presentation scripts on the reference host.\n"
      "With no command it plays the demo battle.",
      "battlefx"};
  app.require_subcommand(0, 1);
  // Set before the commands are added, since a CLI11 subcommand copies this setting from its
  // parent when it is created. Leftovers then stay with their command for refuse_extras to word.
  app.allow_extras();
  app.set_version_flag("--version", std::string("battlefx ") + std::string(bfx::version.text));

  // The demo's options stand before or after `demo`.
  Output demo_before;
  // Kept apart from demo_before so that options on both sides of `demo` can be combined after
  // parsing.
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
  run->add_option("--args", o.args,
                  "the callback's arguments after user_data, comma-separated (e.g. 240,320,600,260,0.8)")
      ->option_text("LIST");
  run->add_option("--fighter", o.fighter, "the fighter the call is for (default: the caster)")->option_text("NAME");
  run->add_flag("--wind-up", o.wind_up, "run the skill KEY through the caster's obj_skill");
  // The default "1" is converted on every run, given or not, while the check sees given values
  // alone, so the default must itself be a valid number.
  run->add_option("--skill-id", o.skill_id, "the skill id of the call and of the skill data options (default 1)")
      ->option_text("ID")
      ->check(whole_check(0, std::numeric_limits<int>::max(), ""));
  run->add_option("--launch-action", o.launch_action, "the skill's launch action")
      ->option_text("N")
      ->check(whole_check(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ""));
  run->add_option("--bear-action", o.bear_action, "the skill's bear action")
      ->option_text("N")
      ->check(whole_check(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ""));
  // "80,-150" is split into two items, and the writer of the field indexes both, so the count of
  // two is a precondition there. A bad number gets the same advice as a missing one.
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
  // 'x' separates the items: "800x480" becomes "800" and "480", later read as width and height by
  // position.
  run->add_option("--screen", o.screen, "the screen size (default 800x480)")
      ->delimiter('x')
      ->expected(2)
      ->option_text("WxH")
      ->check(screen_check());
  run->add_option("--catalogue", o.catalogue, "a JSON file of catalogue overrides (- for standard input)")
      ->option_text("FILE");
  run->add_option("--stage", o.stage, "dress the stage first (e.g. fb_001)")->option_text("NAME");
  // Starts at 1 where --at starts at 0: a state at time 0 can be shown, a run limited to 0 ms is
  // refused.
  run->add_option("--limit", o.limit, "stop the run at this time in ms (default 120000)")
      ->option_text("MS")
      ->check(whole_check(1, ref::max_time, " of ms"));
  add_output_options(run, run_output);

  // CLI11 skips the first entry as the program name, which `args` does not hold. The pointers
  // borrow from `args`, which stays unchanged during the parse.
  std::vector<const char*> argv{"battlefx"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::Success& e) {
      // Success and ArgumentMismatch both derive from ParseError, so their handlers must stand
      // before that one.
      const int code = app.exit(e, out, err);  // --help, --version
      check_written(out, "standard output");
      return code;
    } catch (const CLI::ArgumentMismatch& e) {
      // A value missing, or a pair given short: say what the option takes.
      const std::string what = e.what();
      // The messages begin with the option's name and a colon; without a colon the whole text is
      // kept and matches no option below.
      const std::string name = what.substr(0, what.find(':'));
      for (const auto& [option, form] : value_forms) {
        if (name == option) throw UsageError(fmt::format("{}: {}", name, form));
      }
      // The wording CLI11 uses for too many values, as in --seed 1 --seed 2.
      if (what.find(": At Most ") != std::string::npos) throw UsageError(name + ": give it once");
      // `list` is left out because it has just a flag, which needs no value. For `run --limit`
      // this gives "--limit: give it a value (MS)".
      for (const CLI::App* a : {&app, demo, run}) {
        const CLI::Option* opt = a->get_option_no_throw(name);
        if (opt != nullptr) throw UsageError(fmt::format("{}: give it a value ({})", name, opt->get_option_text()));
      }
      throw UsageError(what);
    } catch (const CLI::ParseError& e) {
      throw UsageError(e.what());
    }
    // Has to come before any command acts: allow_extras made the parse accept unknown words
    // without an error.
    refuse_extras(app, {&app, demo, list, run});
    // Counts on `app` cover what stood before the command; the same options after it are counted
    // on the command.
    const bool demo_options = app.count("--trace") > 0 || app.count("--at") > 0;
    // One trace is kept, the one after `demo` winning, while the --at times of both sides are
    // joined: --at 100 demo --at 200 shows both.
    Output demo_output = demo->count("--trace") > 0 ? demo_after : demo_before;
    demo_output.at = demo_before.at;
    demo_output.at.insert(demo_output.at.end(), demo_after.at.begin(), demo_after.at.end());
    // Without this refusal the options would be dropped silently, as `run` reads run_output alone.
    if (demo_options && app.got_subcommand(run)) {
      throw UsageError("--trace and --at go after the command: battlefx run ... --at MS");
    }
    if (demo_options && app.got_subcommand(list)) throw UsageError("list takes neither --trace nor --at");
    if (app.got_subcommand(list)) {
      for (const std::string& key : scripts.keys()) {
        if (kinds) {
          out << fmt::format("{:<24} {}\n", key, kind_name(key, *scripts.find(key)));
        } else {
          out << key << '\n';
        }
      }
    } else if (app.got_subcommand(run)) {
      // Done before the scenario is read, so a clash is reported ahead of any fault in the
      // documents.
      refuse_trace_over_input(run_output, {{"--scenario", o.scenario}, {"--catalogue", o.catalogue}});
      // The parsed command goes along with the values because run_scenario asks it which options
      // were given.
      const ref::Scenario scenario = run_scenario(o, *run, scripts, in);
      play(scenario, scripts, run_output, out);
    } else {
      // Reached by `demo` and by no command alike.
      play(ref::parse_scenario(demo_scenario(), scripts), scripts, demo_output, out);
    }
    // Whatever was written is only done once it has reached the file.
    check_written(out, "standard output");
    return 0;
  } catch (const UsageError& e) {
    // UsageError is itself a std::exception, so it must be caught first to keep its own exit code.
    err << "battlefx: error: " << e.what() << '\n';
    return usage_failed;
  } catch (const std::exception& e) {
    err << "battlefx: error: " << e.what() << '\n';
    return run_failed;
  }
}

// Gives "-" an empty stream to read, so callers without an input never touch the process's
// standard input.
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
