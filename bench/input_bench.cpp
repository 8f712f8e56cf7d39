// How the host's cost grows with hostile input sizes: reading a scenario
// with N skills, and attaching an object under the deep end of a chain of N
// objects. Each benchmark reports its time per skill or per level, so a
// reader or a loop check that grows with the size it has already seen shows
// as a per-item cost that rises with N.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/refhost/scenario.h"
#include "battlefx/scripts/registration.h"

namespace bfx {
namespace {

std::string skills_document(int skills) {
  std::string doc = R"({"call": {"callback": "obj_idle"}, "skills": {)";
  for (int i = 0; i < skills; ++i) doc += fmt::format("{}\"{}\": {{\"launch_action\": {}}}", i == 0 ? "" : ",", i, i % 7);
  return doc + "}}";
}

void BM_ScenarioWithSkills(benchmark::State& state) {
  const int skills = static_cast<int>(state.range(0));
  const std::string doc = skills_document(skills);
  for (auto _ : state) {
    const ref::Scenario s = ref::parse_scenario(doc, "bench.json", builtin_scripts());
    benchmark::DoNotOptimize(s.fighters.size());
  }
  state.counters["per_skill"] =
      benchmark::Counter(static_cast<double>(skills), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScenarioWithSkills)->Arg(2500)->Arg(40000)->Unit(benchmark::kMillisecond);

int chain_depth = 0;

void build_chain(UserData ud, double, double, double, double, double) {
  ObjId at = api_mgr_root(ud);
  for (int i = 0; i < chain_depth; ++i) {
    const ObjId next = api_scene_obj_create(ud, "image");
    api_obj_addto_obj(ud, -1, next, at, 0);
    at = next;
  }
}

void BM_AttachUnderDeepChain(benchmark::State& state) {
  chain_depth = static_cast<int>(state.range(0));
  Registry registry;
  static const SkillScript chain{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = &build_chain};
  registry.add("skill/chain", chain);
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<ref::RefHost>(registry, ref::Catalogue::builtin(), ref::HostConfig{});
    host->add_fighter(ref::FighterSetup{});
    host->add_fighter(ref::FighterSetup{});
    state.ResumeTiming();
    host->start_skill("skill/chain", 0, 1, 1, 0, 0, 0, 0, 1);
    benchmark::DoNotOptimize(host->objects().size());
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["per_level"] =
      benchmark::Counter(static_cast<double>(chain_depth), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_AttachUnderDeepChain)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bfx
