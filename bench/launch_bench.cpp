// What the trace costs: the launch of the heaviest skill (skill/skill_020,
// about 1,900 host calls in its obj_launch) on a fresh host with two
// fighters, with the trace off and on. BM_Skill020TraceRatio launches both
// ways in every iteration and reports the traced time over the untraced one.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"
#include "bench/scenes.h"

namespace bfx {
namespace {

// One launch, timed alone: the host is made beforehand.
double launch_seconds(bool trace) {
  auto host = bench::duel(trace);
  const auto start = std::chrono::steady_clock::now();
  host->start_skill("skill/skill_020", 0, 1, 1, 230, 350, 600, 260, 0.8);
  benchmark::DoNotOptimize(host->records().size());
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

void BM_Skill020Launch(benchmark::State& state) {
  const bool trace = state.range(0) != 0;
  for (auto _ : state) state.SetIterationTime(launch_seconds(trace));
  state.SetLabel(trace ? "traced" : "untraced");
}
BENCHMARK(BM_Skill020Launch)->Arg(0)->Arg(1)->UseManualTime();

void BM_Skill020TraceRatio(benchmark::State& state) {
  double untraced = 0;
  double traced = 0;
  for (auto _ : state) {
    const double u = launch_seconds(false);
    const double t = launch_seconds(true);
    untraced += u;
    traced += t;
    state.SetIterationTime(u + t);
  }
  state.counters["untraced_us"] = benchmark::Counter(untraced * 1e6 / static_cast<double>(state.iterations()));
  state.counters["traced_us"] = benchmark::Counter(traced * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = untraced > 0 ? traced / untraced : 0;
}
BENCHMARK(BM_Skill020TraceRatio)->UseManualTime();

}  // namespace
}  // namespace bfx
