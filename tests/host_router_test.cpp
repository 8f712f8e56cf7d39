// The router on its own: what each delivered message does, on a host of a
// few lines that writes down what it is asked to do.
#include "refhost/routing.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// Two fighters: roots at (100, 400) and (600, 400), each hurt at (x, 350);
// a launch point is the root plus the offset as given (facing is the host's).
class Host final : public RouteSink {
 public:
  // The id is the index into `instances`; `at` throws for an id beyond the vector.
  const InstanceRecord& instance(InstanceId inst) const override { return instances.at(inst); }
  // Both fighters share one setup and one wound-up skill, so a case sent by fighter 1 needs no
  // data of its own. Any other index gives an empty view.
  FighterView fighter(int f) const override {
    return f == 0 || f == 1 ? FighterView{&setup, current_skill} : FighterView{};
  }
  Point launch_point(int f, double ox, double oy) const override { return {100.0 + 500 * f + ox, 400 + oy}; }
  Point hurt_point(int f) const override { return {100.0 + 500 * f, 350}; }
  InstanceId start_skill(const SkillStart& s, std::uint32_t by) override {
    return said(fmt::format("skill {} caster {} target {} id {} from ({}, {}) to ({}, {}) scale {} by msg {}", s.key,
                            s.caster, s.target, s.skillid, s.src.x, s.src.y, s.dst.x, s.dst.y, s.scale, by));
  }
  InstanceId start_effect(const EffectStart& e, std::uint32_t by) override {
    return said(fmt::format("effect {} at ({}, {}) scale {} mirror {} colour ({}, {}, {}) by msg {}", e.key, e.x, e.y,
                            e.scale, e.mirror, e.r, e.g, e.b, by));
  }
  bool call_actor(int f, const ActorCall& c) override {
    return said(fmt::format("fighter {} {} {}", f, c.name, fmt::join(c.args, " "))) != 0;
  }
  void report(InstanceId inst, std::string_view cb, std::string_view fn, std::string text) override {
    said(fmt::format("diagnostic under {} {} {}: {}", inst, cb, fn, text));
  }
  // Every request ends here as one line, in the order asked. The answer is always 1, so the router
  // sees each start and each actor call succeed.
  InstanceId said(std::string line) {
    log.push_back(std::move(line));
    return 1;
  }

  std::vector<InstanceRecord> instances;
  FighterSetup setup;
  int current_skill = 0;
  std::vector<std::string> log;
};

// Instances: 1 and 2 the fighters' actors, 3 a skill of fighter 0 at
// fighter 1 (skill 7, scale 2), 4 an effect.
std::vector<InstanceRecord> instances() {
  // Slot 0 is a filler that keeps each id equal to its index; no case sends from it.
  std::vector<InstanceRecord> out(5);
  const char* keys[] = {"", "hero/a", "hero/b", "skill/skill_007", "effect/spark"};
  const ScriptKind kinds[] = {ScriptKind::effect, ScriptKind::actor, ScriptKind::actor, ScriptKind::skill,
                              ScriptKind::effect};
  for (InstanceId i = 0; i < out.size(); ++i) {
    out[i].id = i;
    out[i].key = keys[i];
    out[i].kind = kinds[i];
  }
  out[1].fighter = 0;
  out[2].fighter = 1;
  out[3].caster = 0;
  out[3].target = 1;
  out[3].skillid = 7;
  // The fifth argument is the scale that "hit" hands on: with skill id 7 and fighter 1's hurt
  // point it gives "fighter 1 obj_hurt 7 600 350 2".
  out[3].args = {0, 0, 0, 0, 2};
  return out;
}

// Empty scripts are enough, since nothing here runs them and the router needs just the key and the
// kind. "skill/skill_006" and "skill/skill_009" are left out on purpose of the cases: skill 6 can
// start only through the script its data names, and skill 9 has nothing to start.
Registry registry() {
  Registry r;
  r.add("skill/skill_005", SkillScript{});
  r.add("skill/charged", SkillScript{});
  r.add("effect/spark", EffectScript{});
  return r;
}

// Skills 5 (no data), 6 (its script named) and 8 (naming an effect).
FighterSetup setup() {
  FighterSetup s;
  s.skills[6].script = "skill/charged";
  // This key is registered, but as an effect, so skill 8 is refused for the kind of its script,
  // where skill 9 is refused for having none.
  s.skills[8].script = "effect/spark";
  return s;
}

// An action opened before the message: its instance, callback and the
// messages posted by then.
struct Opened {
  // `posted` is compared with the message's id: a message with id 4 can close an action opened at
  // 0 or 2 posted messages, but not one opened at 4 or 5, when the message had already been
  // posted.
  InstanceId inst;
  std::string callback;
  std::size_t posted;
};

// The cases fill this by position, so one that gives `opened` must also spell out `current_skill`
// and `id`, which is why the "end" cases carry 5 and 4.
struct Case {
  std::string name;
  InstanceId sender;
  std::string callback;  // the callback that posted the message
  std::string message;
  std::vector<MsgValue> values;
  std::vector<std::string> want;  // what the host is asked, then the shakes and the actions
  int current_skill = 5;          // the skill both fighters wind up
  std::uint32_t id = 4;           // the message's id
  std::vector<Opened> opened = {};
};

// The values of "skill" are the launch offset and the scale: {30, -10, 2} from fighter 0's root
// (100, 400) gives (130, 390) at scale 2, and missing values count as 0, 0 and 1. Those of
// "effect" are x, y, scale and key, then optionally the mirror flag and the three colour parts,
// which default to 0 and to 1, 1, 1.
std::vector<Case> cases() {
  const std::string skill_cb = "obj_skill";
  const std::string launch = "obj_launch";
  // An "end" must match an open action in instance and callback and be posted after it opened; of
  // several matches the latest closes. In the last case, with id 4 and actions opened at 0, 2 and
  // 5 posted messages, the third is too late and the second closes, leaving the first open.
  return {
      {"skill starts the wound-up skill's script from the launch point at the other fighter's hurt point",
       1, skill_cb, "skill", {30, -10, 2},
       {"skill skill/skill_005 caster 0 target 1 id 5 from (130, 390) to (600, 350) scale 2 by msg 4"}},
      {"skill starts the script its skill data names", 1, skill_cb, "skill", {30, -10, 2},
       {"skill skill/charged caster 0 target 1 id 6 from (130, 390) to (600, 350) scale 2 by msg 4"}, 6},
      {"skill without values launches from the root at scale 1", 1, skill_cb, "skill", {},
       {"skill skill/skill_005 caster 0 target 1 id 5 from (100, 400) to (600, 350) scale 1 by msg 4"}},
      {"skill from the second fighter aims at the first", 2, skill_cb, "skill", {0, 0, 1},
       {"skill skill/skill_005 caster 1 target 0 id 5 from (600, 400) to (100, 350) scale 1 by msg 4"}},
      {"skill whose data names no skill script starts nothing", 1, skill_cb, "skill", {0, 0, 1},
       {"diagnostic under 1 obj_skill api_post_msg: \"skill\" names \"effect/spark\", which is no skill script; "
        "nothing starts"},
       8},
      {"skill of a skill with no data and no script starts nothing", 1, skill_cb, "skill", {0, 0, 1},
       {"diagnostic under 1 obj_skill api_post_msg: \"skill\" names \"skill/skill_009\", which is no skill script; "
        "nothing starts"},
       9},
      {"skill from a skill starts nothing", 3, launch, "skill", {0, 0, 1}, {}},
      {"hit calls the target's obj_hurt with the skill id, its hurt point and the skill's scale", 3, launch, "hit",
       {}, {"fighter 1 obj_hurt 7 600 350 2"}},
      {"hit from an actor calls nothing", 1, skill_cb, "hit", {}, {}},
      {"effect starts the effect it names, the key normalised", 3, launch, "effect",
       {10, 20, 1.5, "/scripts/effect/spark.lua", 1, 0.5, 0.25, 0},
       {"effect effect/spark at (10, 20) scale 1.5 mirror 1 colour (0.5, 0.25, 0) by msg 4"}},
      {"effect with its key the last value is not mirrored and white", 4, "obj_creat", "effect",
       {5, 6, 2, "effect/spark"}, {"effect effect/spark at (5, 6) scale 2 mirror 0 colour (1, 1, 1) by msg 4"}},
      {"effect naming no effect script starts nothing", 3, launch, "effect", {0, 0, 1, "skill/charged"},
       {"diagnostic under 3 obj_launch api_post_msg: \"effect\" names \"skill/charged\", which is no effect script; "
        "nothing starts"}},
      {"zhendong is kept as a shake with its strength", 3, launch, "zhendong", {12},
       {"shake at 40 strength 12 from 3"}},
      {"begin is delivered and does nothing", 3, launch, "begin", {}, {}},
      {"end closes the action of the call that posted it", 1, skill_cb, "end", {},
       {"action of 1 obj_skill from 0 ended at 40"}, 5, 4, {{1, skill_cb, 0}}},
      {"end from another callback closes nothing", 1, "obj_idle", "end", {},
       {"action of 1 obj_skill from 0 open"}, 5, 4, {{1, skill_cb, 0}}},
      {"end from another instance closes nothing", 2, skill_cb, "end", {},
       {"action of 1 obj_skill from 0 open"}, 5, 4, {{1, skill_cb, 0}}},
      {"end posted before the action opened closes nothing", 1, skill_cb, "end", {},
       {"action of 1 obj_skill from 0 open"}, 5, 4, {{1, skill_cb, 4}}},
      {"end closes the latest call opened before it was posted", 1, skill_cb, "end", {},
       {"action of 1 obj_skill from 0 open", "action of 1 obj_skill from 0 ended at 40",
        "action of 1 obj_skill from 0 open"},
       5, 4, {{1, skill_cb, 0}, {1, skill_cb, 2}, {1, skill_cb, 5}}},
  };
}

TEST(Router, EachMessageAsItsNameSays) {
  const Registry scripts = registry();
  for (const Case& c : cases()) {
    // A fresh host and router for each case keep shakes, actions and the count of starts from
    // carrying over into the next.
    Host host;
    host.instances = instances();
    host.setup = setup();
    host.current_skill = c.current_skill;
    Router router(scripts, host);
    // Actions are opened before the message is routed, all at time 0, which is the "from 0" in the
    // expected lines.
    for (const Opened& o : c.opened) router.open_action(o.inst, o.callback, 0, o.posted);
    MessageRecord m;
    m.id = c.id;
    m.sender = c.sender;
    m.sender_key = router.key_of(c.sender);
    m.callback = router.name(c.callback);
    m.name = router.name(c.message);
    m.values = c.values;
    // The delivery time, not a posting time, is what shakes and closed actions show as 40.
    m.delivered_at = 40;
    router.route(m);
    // Shakes and actions are appended after the host's log, so an empty `want` also proves that
    // the router kept neither.
    std::vector<std::string> seen = host.log;
    for (const ShakeRecord& s : router.shakes()) {
      seen.push_back(fmt::format("shake at {} strength {} from {}", s.t, s.strength, s.from));
    }
    for (const ActionRecord& a : router.actions()) {
      // A negative `end_at` marks an action still open; an end at time 0 would count as closed.
      seen.push_back(a.end_at < 0 ? fmt::format("action of {} {} from {} open", a.inst, a.callback, a.called_at)
                                  : fmt::format("action of {} {} from {} ended at {}", a.inst, a.callback,
                                                a.called_at, a.end_at));
    }
    EXPECT_EQ(seen, c.want) << c.name;
    // Only lines of open actions end in " open", so this checks the router's own count against its
    // list; the case with three actions expects 2.
    const auto open =
        std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.ends_with(" open"); });
    EXPECT_EQ(router.open_actions(), open) << c.name;
  }
}

// Messages start at most 1000 scripts within one moment; the count starts
// again at the next.
TEST(Router, StartsAtMostAThousandScriptsAMoment) {
  const Registry scripts = registry();
  Host host;
  host.instances = instances();
  Router router(scripts, host);
  MessageRecord m;
  m.id = 9;
  m.sender = 4;
  m.callback = router.name("obj_creat");
  m.name = router.name("effect");
  m.values = {0, 0, 1, "effect/spark"};
  // Clearing the log makes each result hold one batch alone, while the router, and with it the
  // count of starts, lives on across batches.
  auto deliver_at = [&](Time t, int times) {
    host.log.clear();
    m.delivered_at = t;
    for (int i = 0; i < times; ++i) router.route(m);
    return host.log;
  };
  // Each message leaves one line: indices 0 to 999 are the thousand starts allowed, and index 1000
  // is the refusal.
  const std::vector<std::string> first = deliver_at(100, 1001);
  ASSERT_EQ(first.size(), 1001u);
  EXPECT_EQ(first[999], "effect effect/spark at (0, 0) scale 1 mirror 0 colour (1, 1, 1) by msg 9");
  EXPECT_EQ(first[1000], "diagnostic under 4 obj_creat api_post_msg: \"effect\" would start more than 1000 scripts "
                         "at one moment; nothing starts");
  // One time unit later the same message starts its effect again, so the limit belongs to the
  // moment and not to the router's lifetime.
  const std::vector<std::string> next = deliver_at(101, 1);
  EXPECT_EQ(next, std::vector<std::string>{"effect effect/spark at (0, 0) scale 1 mirror 0 colour (1, 1, 1) by msg 9"});
}

}  // namespace
}  // namespace bfx::ref
