// Where a real battle spends the reference host's time, each benchmark
// reporting the ratio its goal is stated in (see docs/performance.md):
//  - a frame of 300 animated objects alone and beside 20,000 present objects
//    that nothing animates ("beside_over_alone");
//  - draw_order() and find_child at 200 and 20,000 objects
//    ("per_object_ratio");
//  - a 100-second battle of 16 ms frames with a skill every 400 or 100 ms,
//    with the trace off and on;
//  - the launch of skill/skill_020 with the trace off;
//  - a fresh host: made with two fighters, and with the launch of
//    skill/skill_020, as a short run of the program pays it.
// A ratio is measured within one benchmark, the two sides alternating, so
// that the machine's drift from one run to the next does not enter it.
// The track samples and their floor are in sample_bench.cpp.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"
#include "bench/scenes.h"

namespace bfx {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---------------------------------------------------------------------------
// Scenes of the benchmarks' own

// 100 images on the skill root that nothing animates, of unlimited life,
// each named by its number.
void still_launch(UserData ud, double, double, double, double, double) {
  const ObjId root = api_my_skill_root(ud);
  for (int i = 0; i < 100; ++i) {
    const ObjId obj = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, obj, "dot", -1);
    api_scene_obj_set_name(ud, obj, std::to_string(i));
    api_obj_addto_obj(ud, -1, obj, root, i % 5);
  }
}

// 100 images on the skill root that live 1 ms, each named by its number.
void brief_launch(UserData ud, double, double, double, double, double) {
  const ObjId root = api_my_skill_root(ud);
  for (int i = 0; i < 100; ++i) {
    const ObjId obj = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, obj, "dot", -1);
    api_scene_obj_set_name(ud, obj, std::to_string(i));
    api_scene_obj_set_param(ud, obj, "life", 1);
    api_obj_addto_obj(ud, -1, obj, root, i % 5);
  }
}

const SkillScript animated_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = bench::animated_launch};
const SkillScript still_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = still_launch};
const SkillScript brief_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = brief_launch};

const Registry& scene_registry() {
  static const Registry registry = [] {
    Registry r;
    r.add("skill/animated", animated_skill);
    r.add("skill/still", still_skill);
    r.add("skill/brief", brief_skill);
    return r;
  }();
  return registry;
}

std::unique_ptr<ref::RefHost> scene_host() {
  return std::make_unique<ref::RefHost>(scene_registry(), ref::Catalogue::from_json(bench::dot_catalogue()),
                                        bench::untraced());
}

// ---------------------------------------------------------------------------
// A frame beside objects nothing animates

std::unique_ptr<ref::RefHost> animated_host(int still_objects) {
  auto host = scene_host();
  host->start_skill("skill/animated", -1, -1, 1, 0, 0, 0, 0, 1);
  for (int i = 0; i < still_objects / 100; ++i) host->start_skill("skill/still", -1, -1, 1, 0, 0, 0, 0, 1);
  host->advance_to(1000);
  return host;
}

double frame_seconds(ref::RefHost& host, int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) host.advance_to(host.now() + 16);
  return seconds_since(start);
}

void BM_FrameBesideStill(benchmark::State& state) {
  auto alone = animated_host(0);
  auto beside = animated_host(20000);
  double a = 0;
  double b = 0;
  for (auto _ : state) {
    const double ai = frame_seconds(*alone, 10);
    const double bi = frame_seconds(*beside, 10);
    a += ai;
    b += bi;
    state.SetIterationTime(ai + bi);
  }
  const auto n = static_cast<double>(state.iterations()) * 10;
  state.counters["alone_us"] = a * 1e6 / n;
  state.counters["beside_us"] = b * 1e6 / n;
  state.counters["beside_over_alone"] = a > 0 ? b / a : 0;
}
BENCHMARK(BM_FrameBesideStill)->UseManualTime();

// ---------------------------------------------------------------------------
// Draw order and find_child

// `objects` present objects, 100 to a skill root.
std::unique_ptr<ref::RefHost> still_host(int objects) {
  auto host = scene_host();
  for (int i = 0; i < objects / 100; ++i) host->start_skill("skill/still", -1, -1, 1, 0, 0, 0, 0, 1);
  host->advance_to(1);
  return host;
}

double draw_order_ns_per_object(const ref::RefHost& host, int objects, int calls) {
  const auto start = Clock::now();
  for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(host.draw_order());
  return seconds_since(start) * 1e9 / (static_cast<double>(calls) * objects);
}

void BM_DrawOrder(benchmark::State& state) {
  auto few = still_host(200);
  auto many = still_host(20000);
  double f = 0;
  double m = 0;
  for (auto _ : state) {
    const double fi = draw_order_ns_per_object(*few, 200, 100);
    const double mi = draw_order_ns_per_object(*many, 20000, 1);
    f += fi;
    m += mi;
    state.SetIterationTime((fi * 100 * 200 + mi * 20000) * 1e-9);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["few_ns_per_object"] = f / n;
  state.counters["many_ns_per_object"] = m / n;
  state.counters["per_object_ratio"] = f > 0 ? m / f : 0;
}
BENCHMARK(BM_DrawOrder)->UseManualTime();

// One skill root that has held `objects` children: the last 200 of them
// still in the scene, the ones before them gone when their life ran out.
// find_child looks for each name of the live ones.
struct FindScene {
  std::unique_ptr<ref::RefHost> host;
  ObjId root;
};

FindScene find_scene(int objects) {
  FindScene s{scene_host(), {}};
  ref::RefHost& h = *s.host;
  const InstanceId first = h.start_skill("skill/brief", -1, -1, 1, 0, 0, 0, 0, 1);
  s.root = h.instance(first).root;
  // The first instance's own calls, repeated, fill its one root.
  for (int i = 1; i < (objects - 200) / 100; ++i) {
    const UserData ud{&h, first};
    brief_launch(ud, 0, 0, 0, 0, 0);
  }
  h.advance_to(h.now() + 2);
  for (int i = 0; i < 2; ++i) {
    const UserData ud{&h, first};
    still_launch(ud, 0, 0, 0, 0, 0);
  }
  h.advance_to(h.now() + 1);
  return s;
}

double find_ns_per_live_child(ref::RefHost& host, ObjId root, int rounds) {
  const auto start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(host.scene_obj_find_child(0, root, std::to_string(i)));
  }
  return seconds_since(start) * 1e9 / (static_cast<double>(rounds) * 100 * 200);
}

void BM_FindChild(benchmark::State& state) {
  FindScene few = find_scene(200);
  FindScene many = find_scene(20000);
  double f = 0;
  double m = 0;
  for (auto _ : state) {
    const double fi = find_ns_per_live_child(*few.host, few.root, 10);
    const double mi = find_ns_per_live_child(*many.host, many.root, 1);
    f += fi;
    m += mi;
    state.SetIterationTime((fi * 10 + mi) * 1e-9 * 100 * 200);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["few_ns_per_child"] = f / n;
  state.counters["many_ns_per_child"] = m / n;
  state.counters["per_object_ratio"] = f > 0 ? m / f : 0;
}
BENCHMARK(BM_FindChild)->UseManualTime();

// ---------------------------------------------------------------------------
// A long battle and the heaviest launch, on the built-in scripts

std::vector<std::string> skill_keys() {
  std::vector<std::string> keys;
  for (const std::string& k : builtin_scripts().keys()) {
    if (k.starts_with("skill/")) keys.push_back(k);
  }
  return keys;
}

// Args: ms between skills, trace on. 100 s of 16 ms frames; every skill
// registered is launched in turn, the first fighter at the second.
void BM_Battle100s(benchmark::State& state) {
  const ref::Time every = state.range(0);
  const bool trace = state.range(1) != 0;
  const std::vector<std::string> keys = skill_keys();
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = bench::duel(trace);
    state.ResumeTiming();
    std::size_t next = 0;
    ref::Time launch = 0;
    for (ref::Time t = 0; t <= 100000; t += 16) {
      while (launch <= t) {
        host->advance_to(launch);
        host->start_skill(keys[next++ % keys.size()], 0, 1, 1, 230, 350, 600, 260, 0.8);
        launch += every;
      }
      host->advance_to(t);
    }
    state.PauseTiming();
    objects = host->objects().size();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetLabel(trace ? "traced" : "untraced");
}
BENCHMARK(BM_Battle100s)
    ->ArgsProduct({{400, 100}, {0, 1}})
    ->ArgNames({"every_ms", "trace"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One 16 ms frame of a battle: when it began, how long it took (ns, on the
// steady clock) and whether a launch fell in it.
struct FrameTime {
  ref::Time at = 0;  // ms of battle
  std::int64_t ns = 0;
  bool launches = false;
};

// The median, the 99.9th percentile and the worst of `frames` (those that
// `counts` accepts), the worst over the median and when the worst came,
// as counters named from `prefix`.
template <class Counts>
void report_frames(benchmark::State& state, const std::vector<FrameTime>& frames, const std::string& prefix,
                   Counts&& counts) {
  std::vector<std::int64_t> sorted;
  const FrameTime* worst = nullptr;
  for (const FrameTime& f : frames) {
    if (!counts(f)) continue;
    sorted.push_back(f.ns);
    if (worst == nullptr || f.ns > worst->ns) worst = &f;
  }
  if (worst == nullptr) return;
  std::sort(sorted.begin(), sorted.end());
  const auto median = static_cast<double>(sorted[sorted.size() / 2]);
  state.counters[prefix + "median_frame_us"] = median * 1e-3;
  state.counters[prefix + "p999_frame_us"] = static_cast<double>(sorted[sorted.size() * 999 / 1000]) * 1e-3;
  state.counters[prefix + "worst_frame_us"] = static_cast<double>(worst->ns) * 1e-3;
  state.counters[prefix + "worst_over_median"] = median > 0 ? static_cast<double>(worst->ns) / median : 0;
  state.counters[prefix + "worst_at_s"] = static_cast<double>(worst->at) * 1e-3;
}

// Args: seconds, ms between skills. One battle as BM_Battle100s makes it,
// the trace off, each 16 ms frame (the launches due in it and the advance)
// timed alone on the steady clock, to the nanosecond: the median frame, the
// 99.9th percentile, the worst, the worst over the median, and when the
// worst came; and the same of the frames that launch nothing (`quiet_`),
// since a frame that launches a heavy skill costs its launch. Most frames
// take well under a microsecond, so a clock of coarser steps (processor
// time) would read them as nothing. This is wall time: run it pinned to a
// core nothing else uses, or a frame the machine spent elsewhere reads long.
void BM_BattleWorstFrame(benchmark::State& state) {
  const ref::Time length = state.range(0) * 1000;
  const ref::Time every = state.range(1);
  const std::vector<std::string> keys = skill_keys();
  std::vector<FrameTime> frames;
  for (auto _ : state) {
    auto host = bench::duel(false);
    frames.clear();
    frames.reserve(static_cast<std::size_t>(length / 16 + 1));
    std::size_t next = 0;
    ref::Time launch = 0;
    std::int64_t total = 0;
    for (ref::Time t = 0; t <= length; t += 16) {
      const auto start = Clock::now();
      const bool launches = launch <= t;
      while (launch <= t) {
        host->advance_to(launch);
        host->start_skill(keys[next++ % keys.size()], 0, 1, 1, 230, 350, 600, 260, 0.8);
        launch += every;
      }
      host->advance_to(t);
      const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
      frames.push_back(FrameTime{t, ns, launches});
      total += ns;
    }
    state.SetIterationTime(static_cast<double>(total) * 1e-9);
  }
  report_frames(state, frames, "", [](const FrameTime&) { return true; });
  report_frames(state, frames, "quiet_", [](const FrameTime& f) { return !f.launches; });
}
BENCHMARK(BM_BattleWorstFrame)
    ->ArgsProduct({{100, 1000}, {100}})
    ->ArgNames({"seconds", "every_ms"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The launch alone, on a host made beforehand, with the trace off.
void BM_Skill020LaunchUntraced(benchmark::State& state) {
  for (auto _ : state) {
    auto host = bench::duel(false);
    const auto start = Clock::now();
    host->start_skill("skill/skill_020", 0, 1, 1, 230, 350, 600, 260, 0.8);
    state.SetIterationTime(seconds_since(start));
  }
}
BENCHMARK(BM_Skill020LaunchUntraced)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A fresh host with its two fighters (their obj_preload and obj_init), and
// its end: what a run of the program pays before and after its scripts.
void BM_EmptyBattleSetup(benchmark::State& state) {
  for (auto _ : state) {
    auto host = bench::duel(false);
    benchmark::DoNotOptimize(host->objects().size());
  }
}
BENCHMARK(BM_EmptyBattleSetup)->Unit(benchmark::kMicrosecond);

// The same with the launch of skill/skill_020 on it: a fresh launch.
void BM_FreshSkill020Launch(benchmark::State& state) {
  for (auto _ : state) {
    auto host = bench::duel(false);
    host->start_skill("skill/skill_020", 0, 1, 1, 230, 350, 600, 260, 0.8);
    benchmark::DoNotOptimize(host->objects().size());
  }
}
BENCHMARK(BM_FreshSkill020Launch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bfx
