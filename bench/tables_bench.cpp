// The host's hash tables, each through the part that keeps it:
//  - the table of texts: a fresh table given 1,000 names, then the same
//    names found again;
//  - the parameter names: every name the host knows, and four it does not;
//  - the runner's first-bind check: binds of 64 tracks on 16 objects at
//    moments moving on by 1 ms, each asked for twice, the runner applying
//    every moment (so the table drops the moments gone by as it grows).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "battlefx/refhost/params.h"
#include "refhost/texts.h"
#include "refhost/track_runner.h"

namespace bfx {
namespace {

std::vector<std::string> numbered_names(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back("effect/name_" + std::to_string(i));
  return names;
}

void BM_TextsIntern1000(benchmark::State& state) {
  const std::vector<std::string> names = numbered_names(1000);
  for (auto _ : state) {
    ref::Texts texts;
    for (const std::string& n : names) benchmark::DoNotOptimize(texts.intern(n));
    for (const std::string& n : names) benchmark::DoNotOptimize(texts.find(n));
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TextsIntern1000);

void BM_ParamFromName(benchmark::State& state) {
  std::vector<std::string_view> names(ref::param_names.begin(), ref::param_names.end());
  for (std::string_view n : {"posz", "colour", "", "visible_"}) names.push_back(n);
  for (auto _ : state) {
    for (std::string_view n : names) benchmark::DoNotOptimize(ref::param_from_name(n));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_ParamFromName);

class NoSink final : public ref::ParamSink {
 public:
  bool alive(ObjId) const override { return true; }
  void write(ObjId, ref::Param, double) override {}
};

void BM_FirstBind(benchmark::State& state) {
  ref::Tracks tracks;
  for (int i = 0; i < 64; ++i) tracks.emplace_back();
  NoSink sink;
  constexpr int per_iteration = 10000;
  for (auto _ : state) {
    ref::TrackRunner runner(tracks, sink);
    for (int i = 0; i < per_iteration; ++i) {
      const ref::Time due = i / 64;
      if (i % 64 == 0) runner.apply(due);
      const auto track = static_cast<std::uint32_t>(i % 64);
      const ObjId obj{static_cast<std::uint32_t>(i % 16), 1};
      benchmark::DoNotOptimize(runner.first_bind(track, obj, due));
      benchmark::DoNotOptimize(runner.first_bind(track, obj, due));
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * per_iteration);
}
BENCHMARK(BM_FirstBind);

}  // namespace
}  // namespace bfx
