// A long battle run once, for its peak memory: a skill every 100 ms, each
// registered skill in turn, 16 ms frames, for 100 or 1,000 s of battle; the
// trace off, on with its records handed on and forgotten (as `battlefx run`
// does), or on with every record kept (as the tests read them). Measure the
// peak with one benchmark at a time, e.g.
//   /usr/bin/time -v ./build/default/bfx_bench
//     --benchmark_filter='BM_BattleMemory/seconds:1000/trace:2/'
// (one command line)
// (see docs/performance.md, "Memory over a battle's length" and "The worst
// frame and each byte, today").
#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"
#include "bench/scenes.h"

namespace bfx {
namespace {

// Args: seconds of battle; trace 0 off, 1 on and not kept, 2 on and kept.
void BM_BattleMemory(benchmark::State& state) {
  const ref::Time end = state.range(0) * 1000;
  const auto trace = state.range(1);
  std::vector<std::string> keys;
  for (const std::string& k : builtin_scripts().keys()) {
    if (k.starts_with("skill/")) keys.push_back(k);
  }
  std::size_t instances = 0;
  std::size_t messages = 0;
  std::size_t diagnostics = 0;
  for (auto _ : state) {
    auto host = bench::duel(trace != 0, trace == 2);
    std::size_t next = 0;
    ref::Time launch = 0;
    for (ref::Time t = 0; t <= end; t += 16) {
      while (launch <= t) {
        host->advance_to(launch);
        host->start_skill(keys[next++ % keys.size()], 0, 1, 1, 230, 350, 600, 260, 0.8);
        launch += 100;  // ms between skills
      }
      host->advance_to(t);
    }
    instances = host->instances().size();
    messages = host->messages().size();
    diagnostics = host->diagnostics().size();
  }
  // What the battle made, for the breakdown of its bytes in docs/performance.md
  // (not its objects: listing them would take memory of its own).
  state.counters["instances"] = static_cast<double>(instances);
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["diagnostics"] = static_cast<double>(diagnostics);
}
BENCHMARK(BM_BattleMemory)
    ->ArgsProduct({{100, 1000}, {0, 1, 2}})
    ->ArgNames({"seconds", "trace"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace bfx
