// How the host's cost grows with hostile input sizes: reading a scenario
// with N skills, attaching an object under the deep end of a chain of N
// objects, and N siblings leaving at one moment. Each benchmark reports its
// time per skill, per level or per object, so a reader, a loop check or a
// removal that grows with the size it has already seen shows as a per-item
// cost that rises with N.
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
  for (int i = 0; i < skills; ++i)
    doc += fmt::format("{}\"{}\": {{\"launch_action\": {}}}", i == 0 ? "" : ",", i, i % 7);
  return doc + "}}";
}

void BM_ScenarioWithSkills(benchmark::State& state) {
  const int skills = static_cast<int>(state.range(0));
  const std::string doc = skills_document(skills);
  for (auto _ : state) {
    const ref::Scenario s = ref::parse_scenario(doc, "bench.json", builtin_scripts());
    benchmark::DoNotOptimize(s.fighters.size());
  }
  state.counters["per_skill"] = benchmark::Counter(
      static_cast<double>(skills), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
  state.counters["per_level"] = benchmark::Counter(
      static_cast<double>(chain_depth), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AttachUnderDeepChain)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

int sibling_count = 0;

// N images under the skill root, each with a "life" of 100 ms.
void make_siblings(UserData ud, double, double, double, double, double) {
  const ObjId root = api_mgr_root(ud);
  for (int i = 0; i < sibling_count; ++i) {
    const ObjId obj = api_scene_obj_create(ud, "image");
    api_scene_obj_set_param(ud, obj, "life", 100);
    api_obj_addto_obj(ud, -1, obj, root, i % 3);
  }
}

// Only the clock's run to the end of their life is timed: N removals at one
// moment, each leaving its parent's lists.
void BM_RemoveSiblingsAtOnce(benchmark::State& state) {
  sibling_count = static_cast<int>(state.range(0));
  Registry registry;
  static const SkillScript siblings{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = &make_siblings};
  registry.add("skill/siblings", siblings);
  ref::HostConfig config;
  config.trace = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<ref::RefHost>(registry, ref::Catalogue::builtin(), config);
    host->add_fighter(ref::FighterSetup{});
    host->add_fighter(ref::FighterSetup{});
    host->start_skill("skill/siblings", 0, 1, 1, 0, 0, 0, 0, 1);
    host->advance_to(99);
    state.ResumeTiming();
    host->advance_to(100);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(sibling_count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveSiblingsAtOnce)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bfx
