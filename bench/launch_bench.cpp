// What the trace costs: the launch of the heaviest skill (skill/skill_020,
// about 1,900 host calls in its obj_launch) on a fresh host with two
// fighters, with the trace off, with its records kept, with its records
// kept and written as text as they are made (to a stream that drops the
// bytes), and written as text with the records not kept, as the program's
// `--trace FILE` does. BM_Skill020TraceRatio launches untraced and with
// records in every iteration and reports the traced time over the untraced
// one; BM_Skill020TextRatio and BM_Skill020StreamRatio the same with the
// text written.
#include <chrono>
#include <memory>
#include <ostream>
#include <streambuf>

#include <benchmark/benchmark.h>

#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"
#include "bench/scenes.h"

namespace bfx {
namespace {

enum class Traced { off, records, text, streamed };

// A stream that takes every byte and keeps none.
class Drop : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// One launch, timed alone: the host is made beforehand.
double launch_seconds(Traced traced) {
  auto host = bench::duel(traced != Traced::off, traced != Traced::streamed);
  Drop drop;
  std::ostream text(&drop);
  if (traced == Traced::text || traced == Traced::streamed) host->set_trace_stream(&text);
  const auto start = std::chrono::steady_clock::now();
  host->start_skill("skill/skill_020", 0, 1, 1, 230, 350, 600, 260, 0.8);
  benchmark::DoNotOptimize(host->records().size());
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

void BM_Skill020Launch(benchmark::State& state) {
  const auto traced = static_cast<Traced>(state.range(0));
  for (auto _ : state) state.SetIterationTime(launch_seconds(traced));
  constexpr const char* labels[] = {"untraced", "records", "text", "text, records not kept"};
  state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_Skill020Launch)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->UseManualTime();

// Both launches in every iteration, so that the machine's drift does not
// enter the ratio.
void ratio(benchmark::State& state, Traced traced) {
  double untraced = 0;
  double with = 0;
  for (auto _ : state) {
    const double u = launch_seconds(Traced::off);
    const double t = launch_seconds(traced);
    untraced += u;
    with += t;
    state.SetIterationTime(u + t);
  }
  state.counters["untraced_us"] = benchmark::Counter(untraced * 1e6 / static_cast<double>(state.iterations()));
  state.counters["traced_us"] = benchmark::Counter(with * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = untraced > 0 ? with / untraced : 0;
}

void BM_Skill020TraceRatio(benchmark::State& state) { ratio(state, Traced::records); }
BENCHMARK(BM_Skill020TraceRatio)->UseManualTime();

void BM_Skill020TextRatio(benchmark::State& state) { ratio(state, Traced::text); }
BENCHMARK(BM_Skill020TextRatio)->UseManualTime();

void BM_Skill020StreamRatio(benchmark::State& state) { ratio(state, Traced::streamed); }
BENCHMARK(BM_Skill020StreamRatio)->UseManualTime();

}  // namespace
}  // namespace bfx
