// A minimal engine host for battlefx: the smallest Host that plays one skill
// from the caster's wind-up to the target's hurt reaction and the hit
// effects, printing what the scripts ask of it. It keeps an object table and
// a message queue on an integer millisecond clock; it draws nothing and runs
// no tracks (a real engine's scene graph and animation system do that).
// docs/engine.md explains each step.
#include <cstdio>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "battlefx/host/host.h"
#include "battlefx/host/registry.h"
#include "battlefx/scripts/registration.h"

namespace {

using bfx::InstanceId;
using bfx::ObjId;
using bfx::TrackId;

struct Object {
  std::string kind, content, name;
  ObjId parent;
  double width = 0, height = 0;
  std::map<std::string, double, std::less<>> params;
};

struct Instance {
  std::string key;
  bfx::ScriptKind kind;
  ObjId root;
  int fighter = -1;        // actor: its fighter; skill: the caster
  std::int64_t clock = 0;  // when the running callback was called
};

struct Message {
  std::int64_t due;
  std::uint64_t seq;
  InstanceId from;
  std::string name;
  std::vector<bfx::MsgValue> values;
  bool operator>(const Message& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

class EngineHost final : public bfx::Host {
 public:
  explicit EngineHost(const bfx::Registry& scripts) : scripts_(scripts) {
    objects_.push_back({});  // slot 0: none
    stage_ = create("root");
  }

  // A fighter: its actor root, then obj_preload and obj_init of its actor
  // instance (obj_init makes the figure "body").
  void add_fighter(double x, double y) {
    const ObjId root = create("root");
    objects_[root.index].params = {{"posx", x}, {"posy", y}};
    objects_[root.index].parent = stage_;
    const InstanceId inst = start("hero/hero_default", root, static_cast<int>(fighters_.size()));
    fighters_.push_back(inst);
    const bfx::ActorScript& s = *scripts_.find("hero/hero_default")->actor;
    s.obj_preload(ud(inst));
    s.obj_init(ud(inst));
  }

  // The battle's step: the caster winds up skill 1. Then the clock runs
  // from message to message (a real engine's frame loop delivers each one in
  // the frame it falls due) until every "end" the battle waits for has come.
  void play() {
    const InstanceId caster = fighters_[0];
    awaited_.insert(caster);
    scripts_.find("hero/hero_default")->actor->obj_skill(ud(caster), 1, 200, 400, 1);
    while (!queue_.empty() && queue_.top().due <= 10000) deliver_next();
  }

  int hits = 0;
  std::set<InstanceId> awaited_;  // instances whose timed callback has not posted "end"

  // ---- bfx::Host ----
  ObjId my_root(InstanceId i) override { return inst(i).root; }
  ObjId my_skill_root(InstanceId i) override { return inst(i).root; }
  ObjId my_effect_root(InstanceId i) override { return inst(i).root; }
  ObjId mgr_root(InstanceId) override { return stage_; }
  ObjId my_skill_launch_hero_root(InstanceId) override { return inst(fighters_[0]).root; }
  ObjId my_skill_positive_hero_root(InstanceId) override { return inst(fighters_[1]).root; }
  int scene_hero_launch_get_side(InstanceId) override { return 1; }
  int scene_hero_launch_get_bool_side(InstanceId) override { return 0; }
  int hero_get_side(InstanceId i) override { return inst(i).fighter == 0 ? 1 : -1; }
  int hero_get_bool_side(InstanceId i) override { return inst(i).fighter == 0 ? 0 : 1; }
  int scene_hero_get_mirror(InstanceId i) override { return hero_get_bool_side(i); }
  double scene_hero_get_attack(InstanceId, int, int axis) override { return axis == 0 ? 80 : -150; }
  int get_skill_data_launch_action(InstanceId, int) override { return 1; }
  int get_skill_data_bear_action(InstanceId, int) override { return 1; }

  ObjId scene_obj_create(InstanceId, std::string_view kind) override { return create(kind); }
  void scene_image_init(InstanceId, ObjId o, std::string_view key, double) override { load(o, key); }
  void scene_imageex_init(InstanceId, ObjId o, std::string_view key, double, double, double) override { load(o, key); }
  void scene_change_image_init(InstanceId, ObjId o, std::string_view key, double, std::string_view, double) override {
    load(o, key);
  }
  void scene_image_direct_init(InstanceId, ObjId o, std::string_view key, double) override { load(o, key); }
  void scene_animation_init(InstanceId, ObjId o, std::string_view key, int, int) override { load(o, key); }
  void scene_partical_init(InstanceId, ObjId o, std::string_view file) override { load(o, file); }
  void scene_smart_obj_default_init(InstanceId, ObjId o) override { load(o, "default figure"); }
  void scene_smart_obj_init(InstanceId, ObjId o, std::string_view, std::string_view key, int, int) override {
    load(o, key);
  }

  void scene_obj_set_param(InstanceId, ObjId o, std::string_view key, double v) override {
    if (valid(o)) objects_[o.index].params[std::string(key)] = v;
  }
  double scene_obj_get_width(InstanceId, ObjId o) override { return valid(o) ? objects_[o.index].width : 0; }
  double scene_obj_get_height(InstanceId, ObjId o) override { return valid(o) ? objects_[o.index].height : 0; }
  void scene_obj_set_name(InstanceId, ObjId o, std::string_view name) override {
    if (valid(o)) objects_[o.index].name = name;
  }
  ObjId scene_obj_find_child(InstanceId, ObjId parent, std::string_view name) override {
    for (std::uint32_t i = 1; i < objects_.size(); ++i) {
      if (objects_[i].parent == parent && objects_[i].name == name) return {i, 1};
    }
    return {};
  }
  ObjId scene_obj_clone(InstanceId, ObjId o) override {
    if (!valid(o)) return {};
    objects_.push_back(objects_[o.index]);
    objects_.back().parent = {};
    return {static_cast<std::uint32_t>(objects_.size() - 1), 1};
  }
  void scene_obj_set_blend(InstanceId, ObjId, std::string_view, std::string_view) override {}
  // A real engine attaches after `delay` ms; this one attaches at once.
  void obj_addto_obj(InstanceId, int, ObjId child, ObjId parent, int) override {
    if (valid(child)) objects_[child.index].parent = parent;
  }

  TrackId auto_create(InstanceId, std::string_view) override { return {++tracks_, 1}; }
  void auto_set_loop(InstanceId, TrackId, int) override {}
  void auto_param_begin(InstanceId, TrackId, std::span<const std::string_view>) override {}
  void auto_param_add(InstanceId, TrackId, double, int, std::span<const double>) override {}
  void auto_param_end(InstanceId, TrackId) override {}
  void obj_bind_auto(InstanceId, int, ObjId, TrackId) override {}

  void post_msg(InstanceId i, int delay, std::string_view name, std::span<const bfx::MsgValue> values) override {
    const std::int64_t due = inst(i).clock + (delay < 0 ? 0 : delay);
    queue_.push({due, ++seq_, i, std::string(name), {values.begin(), values.end()}});
  }
  double get_scr_w(InstanceId) override { return 800; }
  double get_scr_h(InstanceId) override { return 480; }
  int get_random(InstanceId, int low, int) override { return low; }
  double get_ani_time(InstanceId, ObjId) override { return 500; }
  void bind_animation_finish(InstanceId, ObjId, ObjId) override {}
  double script_random(InstanceId, double low, double) override { return low; }
  double script_clock(InstanceId) override { return 0; }
  void script_randomseed(InstanceId, double) override {}

 private:
  bfx::UserData ud(InstanceId i) {
    instances_[i].clock = now_;  // each callback's delays count from its call
    return {this, i};
  }
  Instance& inst(InstanceId i) { return instances_[i]; }
  bool valid(ObjId o) const { return o.generation != 0 && o.index < objects_.size(); }
  ObjId create(std::string_view kind) {
    objects_.push_back({std::string(kind), "", "", {}, 0, 0, {}});
    return {static_cast<std::uint32_t>(objects_.size() - 1), 1};
  }
  void load(ObjId o, std::string_view key) {
    if (!valid(o)) return;
    objects_[o.index].content = key;
    objects_[o.index].width = objects_[o.index].height = 128;  // every resource is 128 x 128 here
  }
  InstanceId start(const std::string& key, ObjId root, int fighter) {
    const bfx::ScriptEntry* e = scripts_.find(key);
    instances_.push_back({key, e->kind, root, fighter, now_});
    return static_cast<InstanceId>(instances_.size() - 1);
  }

  // What each message asks of the engine.
  void deliver_next() {
    {
      const Message m = queue_.top();
      queue_.pop();
      now_ = m.due;
      const Instance from = inst(m.from);
      std::printf("%6lld  %-8s from %s\n", static_cast<long long>(m.due), m.name.c_str(), from.key.c_str());
      if (m.name == "end") {  // the action is over; what it scheduled goes on
        awaited_.erase(m.from);
      } else if (m.name == "skill") {  // start the caster's skill at its attack point
        const InstanceId s = start("skill/skill_001", create("root"), from.fighter);
        const bfx::SkillScript& skill = *scripts_.find("skill/skill_001")->skill;
        skill.obj_preload(ud(s));
        skill.obj_init(ud(s));
        awaited_.insert(s);
        skill.obj_launch(ud(s), 200 + m.values[0].number(), 400 + m.values[1].number(), 600, 336, 1);
      } else if (m.name == "hit") {  // the target reacts
        ++hits;
        awaited_.insert(fighters_[1]);
        scripts_.find("hero/hero_default")->actor->obj_hurt(ud(fighters_[1]), 1, 600, 336, 1);
      } else if (m.name == "effect") {  // start the named effect at its point
        const bfx::ScriptEntry* e = scripts_.find(bfx::Registry::normalise(m.values[3].text()));
        if (e == nullptr || e->kind != bfx::ScriptKind::effect) return;  // names no script: nothing starts
        const InstanceId fx = start(bfx::Registry::normalise(m.values[3].text()), create("root"), -1);
        auto v = [&](std::size_t i) { return m.values[i].number(); };
        e->effect->obj_preload(ud(fx));  // every kind has both; none is null
        e->effect->obj_init(ud(fx));
        e->effect->obj_creat(ud(fx), v(0), v(1), v(2), 0, v(4), v(5), v(6), v(7));
      }  // "begin" and "zhendong" (a screen shake) ask nothing of the battle
    }
  }

  const bfx::Registry& scripts_;
  std::vector<Object> objects_;
  std::vector<Instance> instances_{Instance{}};  // instance 0: none
  std::vector<InstanceId> fighters_;
  std::priority_queue<Message, std::vector<Message>, std::greater<>> queue_;
  ObjId stage_;
  std::int64_t now_ = 0;
  std::uint64_t seq_ = 0;
  std::uint32_t tracks_ = 0;
};

}  // namespace

int main() {
  bfx::Registry scripts;
  bfx::register_builtin_scripts(scripts);
  EngineHost host(scripts);
  host.add_fighter(200, 400);
  host.add_fighter(600, 400);
  host.play();
  std::printf("%d hit, %zu actions still open\n", host.hits, host.awaited_.size());
  return host.hits == 1 && host.awaited_.empty() ? 0 : 1;
}
