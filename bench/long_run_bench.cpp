// A long battle through the program and through the library alone: the
// demo's two fighters on stage fb_001 taking turns at N wind-ups (the demo's
// five skills in turn), N = 1,000, 5,000 and 10,000.
//   - the program: `battlefx run --scenario -` (app::run_cli) reading the
//     scenario's text, its timeline and diagnostics written to a stream that
//     drops them, as the program runs it;
//   - the library: the same scenario (read beforehand) played by the battle
//     driver with the trace off, as an engine runs it.
// Both run in every iteration, in turn, and `ratio` is the program's time
// over the library's.
#include <chrono>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/cli.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"

namespace bfx {
namespace {

// A stream that takes every byte and keeps none.
class Drop : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The wind-ups in turn: red, blue, red, ... each with the next of the
// demo's five skills.
constexpr const char* wind_up_steps[] = {
    R"({"fighter": "red", "callback": "obj_skill", "args": [1, 200, 400, 1]})",
    R"({"fighter": "blue", "callback": "obj_skill", "args": [22, 600, 400, 1]})",
    R"({"fighter": "red", "callback": "obj_skill", "args": [51, 200, 400, 1]})",
    R"({"fighter": "blue", "callback": "obj_skill", "args": [6, 600, 400, 1]})",
    R"({"fighter": "red", "callback": "obj_new_skill", "args": ["attack_1", 10, 200, 400, 1]})",
    R"({"fighter": "blue", "callback": "obj_skill", "args": [1, 600, 400, 1]})",
    R"({"fighter": "red", "callback": "obj_skill", "args": [22, 200, 400, 1]})",
    R"({"fighter": "blue", "callback": "obj_skill", "args": [51, 600, 400, 1]})",
    R"({"fighter": "red", "callback": "obj_skill", "args": [6, 200, 400, 1]})",
    R"({"fighter": "blue", "callback": "obj_new_skill", "args": ["attack_1", 10, 600, 400, 1]})",
};

// The scenario document of `n` wind-ups; its limit (ms) lets all of them run.
std::string wind_ups(int n) {
  std::string steps;
  for (int i = 0; i < n; ++i) {
    if (i > 0) steps += ",\n";
    steps += wind_up_steps[i % std::size(wind_up_steps)];
  }
  return fmt::format(R"({{
  "seed": 1,
  "stage": "fb_001",
  "limit": 1000000000,
  "fighters": [
    {{"name": "red", "x": 200, "y": 400, "side": 1, "figure_set": "hero_a"}},
    {{"name": "blue", "x": 600, "y": 400, "side": -1, "figure_set": "hero_b"}}
  ],
  "skills": {{
    "1": {{"launch_action": 1, "bear_action": 1, "attack": [80, -150], "script": "skill/skill_001"}},
    "22": {{"launch_action": 2, "bear_action": 2, "attack": [80, -150], "script": "skill/skill_022"}},
    "51": {{"launch_action": 3, "bear_action": 5, "attack": [60, -140], "script": "skill/skill_051"}},
    "6": {{"launch_action": 11, "bear_action": 0, "attack": [80, -150], "script": "skill/skill_006"}},
    "10": {{"launch_action": 0, "bear_action": 3, "attack": [60, -140], "script": "skill/skill_010"}}
  }},
  "battle": {{"steps": [
{}
  ]}}
}})",
                     steps);
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The program's run; false when it did not succeed.
bool program(const std::string& document, double& took) {
  std::istringstream in(document);
  Drop drop;
  std::ostream out(&drop);
  std::ostringstream err;
  const auto start = Clock::now();
  const int code = app::run_cli({"run", "--scenario", "-"}, out, err, builtin_scripts(), in);
  took = seconds(start);
  return code == 0;
}

// The library's run, from making the battle to freeing it, as the
// program's run ends with its battle freed.
double library(const ref::Scenario& scenario) {
  const auto start = Clock::now();
  auto battle = ref::make_battle(scenario, builtin_scripts());
  benchmark::DoNotOptimize(battle->finish());
  battle.reset();
  return seconds(start);
}

void BM_LongRunProgramOverLibrary(benchmark::State& state) {
  const std::string document = wind_ups(static_cast<int>(state.range(0)));
  ref::Scenario scenario = ref::parse_scenario(document, "wind-ups", builtin_scripts());
  scenario.config.trace = false;
  double program_total = 0;
  double library_total = 0;
  bool first = true;
  for (auto _ : state) {
    // In turn, each side first every other iteration.
    double p = 0;
    double l = 0;
    if (first) l = library(scenario);
    if (!program(document, p)) {
      state.SkipWithError("the program's run failed");
      break;
    }
    if (!first) l = library(scenario);
    first = !first;
    program_total += p;
    library_total += l;
    state.SetIterationTime(p + l);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["program_ms"] = benchmark::Counter(program_total * 1e3 / n);
  state.counters["library_ms"] = benchmark::Counter(library_total * 1e3 / n);
  state.counters["ratio"] = library_total > 0 ? program_total / library_total : 0;
}
BENCHMARK(BM_LongRunProgramOverLibrary)
    ->ArgName("wind_ups")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bfx
