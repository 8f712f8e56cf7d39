// What adding a track's keys costs by their order: 80,000 keys in time
// order and in reverse, added by one callback and read once by a bind. The
// reverse order once moved every later key at each insertion (quadratic);
// now the keys wait and are sorted in once. The figure is the time per key.
#include <memory>

#include <benchmark/benchmark.h>

#include "battlefx/host/api.h"
#include "battlefx/refhost/ref_host.h"

namespace bfx {
namespace {

constexpr int key_count = 80000;
bool reverse = false;

void keys_launch(UserData ud, double, double, double, double, double) {
  const ObjId obj = api_scene_obj_create(ud, "image");
  const TrackId t = api_auto_create(ud, "param");
  api_auto_param_begin(ud, t, "posx");
  for (int i = 0; i < key_count; ++i) {
    const int k = reverse ? key_count - 1 - i : i;
    api_auto_param_add(ud, t, k, 1, static_cast<double>(k));
  }
  api_auto_param_end(ud, t);
  api_obj_bind_auto(ud, -1, obj, t);
}

const SkillScript keys_skill{.obj_preload = nullptr, .obj_init = nullptr, .obj_launch = keys_launch};

const Registry& keys_registry() {
  static const Registry registry = [] {
    Registry r;
    r.add("skill/keys", keys_skill);
    return r;
  }();
  return registry;
}

void BM_TrackKeys(benchmark::State& state) {
  reverse = state.range(0) != 0;
  ref::HostConfig config;
  config.trace = false;
  for (auto _ : state) {
    auto host = std::make_unique<ref::RefHost>(keys_registry(), ref::Catalogue{}, config);
    host->start_skill("skill/keys", -1, -1, 1, 0, 0, 0, 0, 1);
    benchmark::DoNotOptimize(host->now());
  }
  state.SetItemsProcessed(state.iterations() * key_count);
  state.SetLabel(reverse ? "reverse order" : "time order");
}
BENCHMARK(BM_TrackKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bfx
