// The reference host's own costs, with tracing off: one frame (16 ms) of a
// scene of 300 objects with 8 running tracks each, one track evaluation, one
// callback that creates 10 objects and binds 10 tracks, and one that posts
// 100 messages.
#include <array>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"
#include "bench/scenes.h"
#include "blocks/track.h"
#include "refhost/track_eval.h"

namespace bfx {
namespace {

const SkillScript scene_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = bench::animated_launch};

// 10 images, each attached at 0 and bound to a two-name track of 3 keys.
void burst_launch(UserData ud, double, double, double, double, double) {
  const ObjId root = api_my_skill_root(ud);
  for (int i = 0; i < 10; ++i) {
    const ObjId obj = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, obj, "dot", -1);
    api_scene_obj_set_param(ud, obj, "life", 500);
    api_obj_addto_obj(ud, 0, obj, root, 3);
    bind_track(ud, 0, obj, {"scalex", "alpha"}, {{0, 1, {0.5, 0}}, {100, 1, {1.2, 1}}, {400, 1, {1.5, 0}}});
  }
}

const SkillScript burst_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = burst_launch};

// 100 messages posted by one callback, at delays 0 to 9, with the values a
// shake or a made-up name carries, then delivered: what posting and
// delivering cost on their own (routing records the shakes and keeps the
// rest).
void post_launch(UserData ud, double, double, double, double, double) {
  static constexpr std::array<std::string_view, 4> names{"begin", "zhendong", "tick", "zhendong"};
  for (int i = 0; i < 100; ++i) {
    const std::string_view name = names[static_cast<std::size_t>(i) % names.size()];
    if (i % 10 == 9) {
      api_post_msg(ud, i % 10, name, {MsgValue(i), MsgValue("effect/eff_bo_01")});
    } else {
      api_post_msg(ud, i % 10, name, {MsgValue(3), MsgValue(0.5)});
    }
  }
}

const SkillScript post_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = post_launch};

// A tree of 1,500 objects on the skill root: 300 images each holding 4, with
// a name and a few parameters each, as the effects a long battle leaves on a
// fighter; then that root cloned (skill/clone), as an after-image clones a
// fighter that holds them.
constexpr int tree_parents = 300;
constexpr int tree_children = 4;
ObjId tree_root;

void tree_launch(UserData ud, double, double, double, double, double) {
  tree_root = api_my_skill_root(ud);
  for (int i = 0; i < tree_parents; ++i) {
    const ObjId parent = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, parent, "dot", -1);
    api_scene_obj_set_name(ud, parent, "left");
    api_scene_obj_set_param(ud, parent, "alpha", 0.5);
    api_obj_addto_obj(ud, -1, parent, tree_root, i % 5);
    for (int k = 0; k < tree_children; ++k) {
      const ObjId child = api_scene_obj_create(ud, "image");
      api_scene_image_init(ud, child, "dot", -1);
      api_scene_obj_set_param(ud, child, "posx", k * 10);
      api_scene_obj_set_param(ud, child, "scalex", 1.5);
      api_obj_addto_obj(ud, -1, child, parent, k);
    }
  }
}

void clone_launch(UserData ud, double, double, double, double, double) {
  benchmark::DoNotOptimize(api_scene_obj_clone(ud, tree_root));
}

const SkillScript tree_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = tree_launch};
const SkillScript clone_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = clone_launch};

const Registry& bench_registry() {
  static const Registry registry = [] {
    Registry r;
    r.add("skill/scene", scene_skill);
    r.add("skill/burst", burst_skill);
    r.add("skill/post", post_skill);
    r.add("skill/tree", tree_skill);
    r.add("skill/clone", clone_skill);
    return r;
  }();
  return registry;
}

std::unique_ptr<ref::RefHost> new_host() {
  return std::make_unique<ref::RefHost>(bench_registry(), ref::Catalogue::from_json(bench::dot_catalogue()),
                                        bench::untraced());
}

void BM_Frame300Objects8Tracks(benchmark::State& state) {
  auto host = new_host();
  host->start_skill("skill/scene", -1, -1, 1, 0, 0, 0, 0, 1);
  host->advance_to(1000);
  for (auto _ : state) {
    host->advance_to(host->now() + 16);
  }
  state.counters["objects"] = bench::animated_objects;
  state.counters["tracks"] = static_cast<double>(bench::animated_objects * bench::animated_params.size());
}
BENCHMARK(BM_Frame300Objects8Tracks);

// The same frame, then every parameter of every object read, as a renderer
// reads them: the host applies the binds that wait for a read then.
void BM_Frame300Objects8TracksRead(benchmark::State& state) {
  auto host = new_host();
  host->start_skill("skill/scene", -1, -1, 1, 0, 0, 0, 0, 1);
  host->advance_to(1000);
  const std::vector<ObjId> objects = host->objects();
  for (auto _ : state) {
    host->advance_to(host->now() + 16);
    for (ObjId obj : objects) benchmark::DoNotOptimize(host->params(obj));
  }
  state.counters["objects"] = bench::animated_objects;
}
BENCHMARK(BM_Frame300Objects8TracksRead);

void BM_TrackSample(benchmark::State& state) {
  ref::TrackKeys keys;
  keys.loop = true;
  const double values[][4] = {{0, 0, 1, 1},     {40, -10, 1.5, 1.5}, {80, 0, 1.2, 1},    {120, 10, 1, 0.8},
                              {160, 0, 0.9, 1}, {200, -5, 1, 1},     {240, 0, 1.1, 1.2}, {300, 0, 1, 1}};
  for (int k = 0; k < 8; ++k) {
    ref::TrackKey key;
    key.t = 40.0 * k + (k == 7 ? 20 : 0);
    key.mode = k == 3 ? 0 : 1;
    for (int v = 0; v < 4; ++v) key.v[static_cast<std::size_t>(v)] = values[k][v];
    key.has = 0xf;
    keys.insert(key);
  }
  ref::TrackCursor cursor;
  double tau = 0;
  for (auto _ : state) {
    const ref::Sample s = ref::sample(keys, tau, cursor);
    benchmark::DoNotOptimize(s);
    tau += 16;
    if (tau > 100000) tau = 0;
  }
}
BENCHMARK(BM_TrackSample);

// One skill started per iteration, and the clock then moved on by
// `advance` ms; a fresh host every `fresh_every` skills keeps the store small.
void run_skills(benchmark::State& state, std::string_view key, int fresh_every, ref::Time advance) {
  auto host = new_host();
  int calls = 0;
  for (auto _ : state) {
    if (++calls == fresh_every) {
      state.PauseTiming();
      host = new_host();
      calls = 0;
      state.ResumeTiming();
    }
    host->start_skill(key, -1, -1, 1, 0, 0, 0, 0, 1);
    host->advance_to(host->now() + advance);
  }
}

// The callback and the carrying out of the attachments and binds it
// scheduled at 0.
void BM_Callback10Objects10Tracks(benchmark::State& state) { run_skills(state, "skill/burst", 1000, 0); }
BENCHMARK(BM_Callback10Objects10Tracks);

// The 100 messages posted and delivered, a fresh host every 100 callbacks.
void BM_Post100Messages(benchmark::State& state) {
  run_skills(state, "skill/post", 100, 9);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Post100Messages);

// The clone of the tree's root, on a host made beforehand (manual time): per
// object cloned.
void BM_CloneTree1500(benchmark::State& state) {
  for (auto _ : state) {
    auto host = new_host();
    host->start_skill("skill/tree", -1, -1, 1, 0, 0, 0, 0, 1);
    const auto start = std::chrono::steady_clock::now();
    host->start_skill("skill/clone", -1, -1, 1, 0, 0, 0, 0, 1);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["objects"] = tree_parents * (1 + tree_children);
}
BENCHMARK(BM_CloneTree1500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bfx
