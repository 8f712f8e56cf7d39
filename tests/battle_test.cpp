// The battle driver on stand-in scripts (tests/standins.h gives their times).
#include "battlefx/refhost/battle.h"

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/demo.h"
#include "battlefx/refhost/scenario.h"
#include "tests/standins.h"
#include "tests/support.h"

namespace bfx::ref {
namespace {

using test::standin_scripts;

// red at (200, 400) facing +x with figure set hero_a (200 x 300), blue at
// (600, 400) facing -x with hero_b (180 x 280).
std::unique_ptr<Battle> two_fighters(std::map<int, SkillData> skills = {}, int red_side = 1) {
  // red is added first and so is fighter 0, blue is fighter 1; the checks below use these indexes.
  // blue starts as a copy of red, so both have the same skill data and stand at y 400. `red_side`
  // turns red alone, blue faces -x in either case.
  auto b = std::make_unique<Battle>(standin_scripts(), Catalogue::builtin(), HostConfig{});
  FighterSetup red;
  red.x = 200;
  red.y = 400;
  red.side = red_side;
  red.figure_set = "hero_a";
  red.skills = skills;
  FighterSetup blue = red;
  blue.x = 600;
  blue.side = -1;
  blue.figure_set = "hero_b";
  b->add_fighter({"red", red});
  b->add_fighter({"blue", blue});
  return b;
}

// Builds a step that calls one actor callback. It leaves `wait` and `at` at their defaults, with
// which a step waits for the awaited ends before it; waiting() and at() change that.
BattleStep act(std::string who, std::string callback, std::vector<double> args = {}) {
  BattleStep s;
  s.fighter = std::move(who);
  s.call = ActorCall{std::move(callback), std::move(args), ""};
  return s;
}

// Takes the step by value and returns the changed copy, so one step can be used in several plans
// with different timing.
BattleStep waiting(BattleStep s, bool wait) {
  s.wait = wait;
  return s;
}

// Gives the step a fixed time, which replaces the wait for earlier ends: an attack at 300 runs
// while an entrance that lasts until 1200 is still open.
BattleStep at(BattleStep s, Time t) {
  s.at = t;
  return s;
}

// One time for each step of the plan, in plan order. A step that has not run reads -1, so the list
// keeps the length of the plan even when the battle stops early.
std::vector<Time> step_times(const Battle& b) {
  std::vector<Time> out;
  for (const StepRecord& r : b.steps()) out.push_back(r.at);
  return out;
}

// The timed callbacks of one fighter, in call order: "callback@called-end".
std::vector<std::string> actions_of(const Battle& b, int fighter) {
  // The host keeps one list for the whole battle, so the records are picked by the instance that
  // belongs to the fighter.
  std::vector<std::string> out;
  for (const ActionRecord& a : b.host().actions()) {
    if (a.inst == b.host().fighter_instance(fighter)) {
      out.push_back(a.callback + "@" + std::to_string(a.called_at) + "-" + std::to_string(a.end_at));
    }
  }
  return out;
}

const std::vector<double> enter_args{0, 400, 200, 400, 1, 2};
const std::vector<double> attack_args{600, 400, 1, 420, 400};

// Three steps in a chain, alternating between the fighters: a step waits for the other fighter's
// action as well as for its own.
TEST(BattleWait, AStepRunsOnlyAfterTheAwaitedEnd) {
  auto b = two_fighters();
  b->run(BattlePlan{{act("red", "obj_enter", enter_args), act("blue", "obj_attack", attack_args),
                     act("red", "obj_dodge")},
                    120000});
  // red's entrance ends at 1200, blue's attack 500 ms later.
  EXPECT_EQ(step_times(*b), (std::vector<Time>{0, 1200, 1700}));
  // red's dodge at 1700 leaves no entry here, as it is not an awaited action; its time shows in
  // step_times alone.
  EXPECT_EQ(actions_of(*b, 0), (std::vector<std::string>{"obj_enter@0-1200"}));
  EXPECT_EQ(actions_of(*b, 1), (std::vector<std::string>{"obj_attack@1200-1700"}));
  // The "end" is delivered before blue's callback is made at that moment.
  const auto trace = test::trace_records(b->host());
  // Finds the first "end" delivered, which is that of red's entrance. The name is read through
  // value() with a default, so a record without that field does not match instead of failing.
  const auto end = std::find_if(trace.begin(), trace.end(), [](const nlohmann::json& r) {
    return r["type"] == "deliver" && r.value("name", "") == "end";
  });
  const auto call = std::find_if(trace.begin(), trace.end(), [](const nlohmann::json& r) {
    return r.value("cb", "") == "obj_attack";
  });
  // Both must be found before their positions are compared; a missing record would stand at the
  // end of the trace and make the order below meaningless.
  ASSERT_NE(end, trace.end());
  ASSERT_NE(call, trace.end());
  EXPECT_LT(end - trace.begin(), call - trace.begin());
  EXPECT_TRUE(b->notes().empty());
  EXPECT_TRUE(b->host().diagnostics().empty());
}

// `expected` holds one time for each entry of `steps`, in the same order.
struct TimingCase {
  const char* name;
  std::vector<BattleStep> steps;
  std::vector<Time> expected;
};

TEST(BattleWait, WhenEachStepRuns) {
  // red's entrance ends at 1200 and blue's attack 500 ms after its call.
  const BattleStep enter = act("red", "obj_enter", enter_args);
  const BattleStep attack = act("blue", "obj_attack", attack_args);
  // Steps run in plan order, so a fixed time earlier than the step before is moved up to it: 500
  // and 300 give 500 and 500. A waiting step takes the latest end still open: with the attack at 0
  // the ends are 1200 and 500, so the dodge runs at 1200; with the attack at 1000 they are 1200
  // and 1500, so it runs at 1500.
  const std::vector<TimingCase> cases{
      {"waits for the end", {enter, attack}, {0, 1200}},
      {"runs with the step before", {enter, waiting(attack, false)}, {0, 0}},
      {"at a time before the end", {enter, at(attack, 300)}, {0, 300}},
      {"at a time after the end", {enter, at(attack, 5000)}, {0, 5000}},
      {"at a time before the step before it", {at(enter, 500), at(attack, 300)}, {500, 500}},
      {"waits for both steps run together", {enter, waiting(attack, false), act("red", "obj_dodge")}, {0, 0, 1200}},
      {"waits for a fixed-time step's end", {enter, at(attack, 1000), act("red", "obj_dodge")}, {0, 1000, 1500}},
  };
  for (const TimingCase& c : cases) {
    // A new battle for each case, since the clock and the step records of a battle that has run
    // cannot serve the next one.
    auto b = two_fighters();
    b->run(BattlePlan{c.steps, 120000});
    EXPECT_EQ(step_times(*b), c.expected) << c.name;
  }
}

TEST(BattleWait, WaitsForTheReactionToAHitStillInFlight) {
  // The wind-up ends at 500 and the skill at 400, but its "hit" comes at 600
  // and blue's hurt reaction ends 300 ms later.
  auto b = two_fighters({{7, SkillData{.launch_action = 1, .bear_action = 1, .attack_x = 0, .attack_y = 0,
                                       .script = "skill/late_hit"}}});
  // red has no open action after 500 and blue has none before 600, so between them nothing is open
  // at all. The dodge must still hold back for the hit that is on its way, and then for the
  // reaction: 600 + 300 = 900.
  b->run(BattlePlan{{act("red", "obj_skill", {7, 200, 400, 1}), act("red", "obj_dodge")}, 120000});
  EXPECT_EQ(actions_of(*b, 0), (std::vector<std::string>{"obj_skill@0-500"}));
  EXPECT_EQ(actions_of(*b, 1), (std::vector<std::string>{"obj_hurt@600-900"}));
  EXPECT_EQ(step_times(*b), (std::vector<Time>{0, 900}));
}

TEST(BattleWait, AnAwaitedEndNotComingStopsThePlanAndSaysWhy) {
  // Each case is a plan of two steps whose second one cannot run. The cases differ in the reason,
  // and so in the moment the battle stops and in the text of the notes.
  struct Case {
    const char* name;
    BattleStep first;
    Time limit;
    bool at_limit;       // stops at the limit rather than before it
    const char* why[2];  // in the two notes: the step not run, and the end
  };
  const Case cases[] = {
      // The stand-in's obj_move posts "begin" and never "end": once nothing
      // is scheduled that could post it, the battle stops there, well before
      // the limit.
      {"never comes", act("red", "obj_move", {200, 400, 300, 400, 1, 1}), 5000, false,
       {"step 2 of 2 not run", "will never come"}},
      // Entering takes 1200 ms; a limit of 600 cuts the battle short.
      {"still coming at the limit", act("red", "obj_enter", enter_args), 600, true,
       {"the limit of 600 ms came with step 2 of 2 not run", "still open"}},
  };
  for (const Case& c : cases) {
    auto b = two_fighters();
    // run() returns the time at which the battle stopped, which tells the two cases apart: the
    // limit itself when the end was still to come, an earlier time when nothing could post it.
    const Time end = b->run(BattlePlan{{c.first, act("red", "obj_dodge")}, c.limit});
    if (c.at_limit) {
      EXPECT_EQ(end, c.limit) << c.name;
    } else {
      EXPECT_LT(end, c.limit) << c.name;
    }
    // The first step ran at 0 and the second keeps the -1 of a step not run.
    EXPECT_EQ(step_times(*b), (std::vector<Time>{0, -1})) << c.name;
    // The loop below reads notes 0 and 1, so the count has to be right before it starts.
    ASSERT_EQ(b->notes().size(), 2u) << c.name;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NE(b->notes()[i].find(c.why[i]), std::string::npos) << c.name << ": " << b->notes()[i];
    }
  }
}

// Drives the plan by start(), advance_to() and finish() instead of run(). One millisecond before
// the entrance ends the attack has not run; advancing to exactly 1200 runs it, so the time given
// is included. finish() then plays on to the attack's end, 1200 + 500 = 1700.
TEST(BattleWait, AdvanceToRunsTheStepsFallingDueOnTheWay) {
  auto b = two_fighters();
  b->start(BattlePlan{{act("red", "obj_enter", enter_args), act("blue", "obj_attack", attack_args)}, 120000});
  b->advance_to(1199);
  EXPECT_EQ(step_times(*b), (std::vector<Time>{0, -1}));
  EXPECT_EQ(b->host().now(), 1199);
  b->advance_to(1200);
  EXPECT_EQ(step_times(*b), (std::vector<Time>{0, 1200}));
  EXPECT_EQ(b->finish(), 1700);
  EXPECT_TRUE(b->done());
}

TEST(BattleRouting, AWindUpStartsTheSkillItsDataNamesAndTheHitMakesTheTargetReact) {
  // The attack point is mirrored with the caster: an offset of 80 lies at 200 + 80 = 280 facing +x
  // and at 200 - 80 = 120 facing -x. The vertical offset is the same on both sides.
  struct Case {
    int side;
    double src_x;  // the caster's 200 plus the attack point's 80 along its facing
  };
  for (const Case& c : {Case{1, 280}, Case{-1, 120}}) {
    auto b = two_fighters({{1, SkillData{.launch_action = 1, .bear_action = 2, .attack_x = 80, .attack_y = -150,
                                         .script = "skill/test_beam"}}},
                          c.side);
    b->run(BattlePlan{{act("red", "obj_skill", {1, 200, 400, 1})}, 120000});
    const auto& inst = b->host().instances();
    // The instance list also holds the host and the fighters, so the skill is looked up by its
    // kind.
    const auto skill = std::find_if(inst.begin(), inst.end(), [](const InstanceRecord& r) { return r.kind == ScriptKind::skill; });
    ASSERT_NE(skill, inst.end()) << "side " << c.side;
    EXPECT_EQ(skill->key, "skill/test_beam");
    // `started_by` counts messages from 1, hence the - 1 to reach the record. The skill must have
    // been started by red's "skill" message, not directly by the battle.
    EXPECT_EQ(b->host().messages()[skill->started_by - 1].name, "skill");
    // Launch point (x, 400 - 150); blue's hurt point 280 / 2 above its feet.
    EXPECT_EQ(skill->args, (std::vector<double>{c.src_x, 250, 600, 260, 1})) << "side " << c.side;
    // The "hit" at 600 is what calls blue's obj_hurt, and the reaction takes 300 ms.
    EXPECT_EQ(actions_of(*b, 1), (std::vector<std::string>{"obj_hurt@600-900"})) << "side " << c.side;
  }
}

// Starts a skill and two effects as plan steps of their own, without a wind-up. It checks which
// arguments the battle fills in from the fighters' positions and which it takes as given.
TEST(BattleSteps, DirectStartsTakeTheirPointsFromTheFighters) {
  auto b = two_fighters({{1, SkillData{.launch_action = 0, .bear_action = 0, .attack_x = 80, .attack_y = -150,
                                       .script = ""}}});
  BattleStep skill;
  skill.kind = BattleStep::Kind::skill;
  skill.key = "skill/test_beam";
  skill.fighter = "blue";
  BattleStep effect;
  effect.kind = BattleStep::Kind::effect;
  effect.key = "effect/test_burst";
  // Copied from the effect step before `args` is set, so the two differ in their arguments alone:
  // one leaves them to the battle, the other supplies all eight.
  BattleStep given = effect;
  given.args = {10, 20, 0.5, 0, 1, 0.5, 0.25, 1};
  // The two effects do not wait for the skill's end. The results are read through the step
  // records, whose `inst` names the instance each step started.
  b->run(BattlePlan{{skill, waiting(effect, false), waiting(given, false)}, 120000});
  const auto& r = b->steps();
  // blue casts from (600 - 80, 400 - 150) at red's hurt point (200, 400 - 300 / 2).
  EXPECT_EQ(b->host().instance(r[0].inst).args, (std::vector<double>{520, 250, 200, 250, 1}));
  // Fighter indexes in the order they were added: blue, the caster, is 1 and red, the target, is
  // 0.
  EXPECT_EQ(b->host().instance(r[0].inst).caster, 1);
  EXPECT_EQ(b->host().instance(r[0].inst).target, 0);
  // An effect with no point bursts at the second fighter's hurt point (600, 400 - 280 / 2).
  EXPECT_EQ(b->host().instance(r[1].inst).args, (std::vector<double>{600, 260, 1, 0, 0, 1, 1, 1}));
  // Arguments given in the step reach the script unchanged; no point is derived from a fighter.
  EXPECT_EQ(b->host().instance(r[2].inst).args, (std::vector<double>{10, 20, 0.5, 0, 1, 0.5, 0.25, 1}));
}

TEST(BattleStage, AStageNameStandsForItsRegisteredScripts) {
  // `keys` is what the name resolves to, `diagnostics` how many of those keys fail to start. A
  // name may come with or without the "scene/" prefix.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int diagnostics;
  };
  // "fb_002" resolves to a single key, while the unknown "fb_099" still resolves to a main key and
  // a "_bg" key. Neither of those starts, which gives its two diagnostics.
  const std::vector<Case> cases{
      {"fb_001", {"scene/fb_001", "scene/fb_001_bg"}, 0},
      {"scene/fb_001", {"scene/fb_001", "scene/fb_001_bg"}, 0},
      {"fb_002", {"scene/fb_002"}, 0},
      {"fb_099", {"scene/fb_099", "scene/fb_099_bg"}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stage_keys(standin_scripts(), c.name), c.keys) << c.name;
    Battle b(standin_scripts(), Catalogue::builtin());
    // The key list of the setup is left empty, so the stage is chosen by its name.
    const auto started = b.set_stage(StageSetup{c.name, {}});
    std::vector<std::string> keys;
    for (InstanceId i : started) {
      // An instance id of 0 stands for a script that did not start and has no record to look up.
      if (i != 0) keys.push_back(b.host().instance(i).key);
    }
    EXPECT_EQ(keys, c.diagnostics == 0 ? c.keys : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(static_cast<int>(b.host().diagnostics().size()), c.diagnostics) << c.name;
  }
}

// Here the name is empty and the keys are listed, with a background before a stage of another
// number, so that the order seen can come from the list alone.
TEST(BattleStage, ExplicitKeysStartInTheirOrder) {
  Battle b(standin_scripts(), Catalogue::builtin());
  const auto started = b.set_stage(StageSetup{"", {"scene/fb_001_bg", "scene/fb_002"}});
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(b.host().instance(started[0]).key, "scene/fb_001_bg");
  EXPECT_EQ(b.host().instance(started[1]).key, "scene/fb_002");
  EXPECT_TRUE(b.host().instance(started[0]).stage);
  // The attachments due at time 0 take effect when the clock reaches 0, so the children of the
  // stage root are read after this.
  b.host().advance_to(0);
  const auto kids = b.host().children(b.host().stage_root());
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(b.host().info(kids[0]).content, (std::vector<std::string>{"partical/fb1_bg.xml"}));
  EXPECT_EQ(b.host().info(kids[1]).content, (std::vector<std::string>{"UI_bg_battle_02"}));
}

// Plays the whole demo scenario and then reads the host's records: the step times first, then what
// was started and by whom, then the reactions.
TEST(DemoBattle, EveryWindUpIsAnsweredByItsSkillAndEveryHurtReactionShows) {
  const Scenario s = parse_scenario(app::demo_scenario(), standin_scripts());
  auto b = make_battle(s, standin_scripts());
  b->finish();
  EXPECT_TRUE(b->host().diagnostics().empty());
  EXPECT_TRUE(b->notes().empty());
  // Enter (1200), clash (500), win and loss (2000), blue enters again (1200),
  // then five skills whose hits come at 600 and end at 1000.
  EXPECT_EQ(step_times(*b), (std::vector<Time>{0, 0, 1200, 1200, 1700, 1700, 3700, 4900, 5900, 6900, 7900, 8900}));
  const auto& host = b->host();
  // Instances sorted by role. A stage script is also of kind effect, so the effects list has to
  // leave out those marked `stage`.
  std::vector<std::string> stage, skills, effects;
  for (const InstanceRecord& r : host.instances()) {
    if (r.id == 0) continue;  // the host itself
    if (r.stage) stage.push_back(r.key);
    if (r.kind == ScriptKind::effect && !r.stage) effects.push_back(r.key);
    if (r.kind == ScriptKind::skill) {
      // The caster is found by way of the message that started the skill: its sender is an actor
      // instance, and that instance belongs to a fighter.
      const MessageRecord& m = host.messages()[r.started_by - 1];
      skills.push_back(fmt::format("{} by {}", r.key, b->fighter_name(host.instance(m.sender).fighter)));
    }
  }
  EXPECT_EQ(stage, (std::vector<std::string>{"scene/fb_001", "scene/fb_001_bg"}));
  EXPECT_EQ(effects, (std::vector<std::string>{"test_effect"}));  // from blue's lost clash
  EXPECT_EQ(skills, (std::vector<std::string>{"skill/skill_001 by red", "skill/skill_022 by blue",
                                              "skill/skill_051 by red", "skill/skill_006 by blue",
                                              "skill/skill_010 by red"}));
  // Each hit makes the other fighter react by the skill's bear action: 1, 2, 5, the default 0, and 3.
  std::vector<std::string> hurts;
  // The obj_hurt calls come from the trace of callbacks. The first argument of such a call is the
  // skill id.
  for (const nlohmann::json& j : test::trace_records(host, {"callback"})) {
    if (j.value("cb", "") != "obj_hurt") continue;
    const int f = host.instance(j["inst"].get<InstanceId>()).fighter;
    const int id = j["args"][0].get<int>();
    // The bear action is read from the setup of the fighter who is hit, not of the caster. at()
    // throws if that fighter has no data for the id, so a missing entry fails the test.
    hurts.push_back(fmt::format("{} {} bear {}", b->fighter_name(f), id,
                                host.fighter_setup(f).skills.at(id).bear_action));
  }
  EXPECT_EQ(hurts, (std::vector<std::string>{"blue 1 bear 1", "red 22 bear 2", "blue 51 bear 5", "red 6 bear 0",
                                             "blue 10 bear 3"}));
  // The wind-ups cover launch actions 1, 2, 3, 11 and, with obj_new_skill, the default.
  std::vector<int> launch;
  // red's setup has data for all five ids, also for 22 and 6, which blue casts, so one fighter is
  // enough to read the launch actions.
  for (int id : {1, 22, 51, 6, 10}) launch.push_back(host.fighter_setup(0).skills.at(id).launch_action);
  EXPECT_EQ(launch, (std::vector<int>{1, 2, 3, 11, 0}));
}

}  // namespace
}  // namespace bfx::ref
