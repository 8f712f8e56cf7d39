// Scenario documents: what a good one sets up, what a bad one is told, and
// runs made from them on stand-in scripts (tests/standins.h).
#include "battlefx/refhost/scenario.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/standins.h"

namespace bfx::ref {
namespace {

using test::standin_scripts;

Scenario parse(std::string_view text) { return parse_scenario(text, "test", standin_scripts()); }

// One document fills nearly every field with a value unlike its default, so a field that is
// dropped or read into the wrong place shows up. The two fighters are set up differently to tell
// shared settings from a fighter's own.
TEST(ScenarioParse, AGoodDocumentSetsUpEverything) {
  const Scenario s = parse(R"({
    "description": "a wind-up on a tall fighter",
    "screen": {"w": 1024, "h": 768},
    "seed": 42,
    "random": [3, 0.5],
    "wall_clock": 1700000000,
    "catalogue": {"images": {"redcircle": {"w": 64}}},
    "stage": "fb_001",
    "skills": {
      "1": {"launch_action": 2, "bear_action": 5, "attack": [80, -150]},
      "9": {"launch_action": 3}
    },
    "fighters": [
      {"name": "red", "x": 150, "y": 420, "side": -1,
       "figure_set": {"name": "tall", "figure": {"w": 100, "h": 500, "origin": [50, 500]},
                      "animations": {"attack_1": {"w": 650, "h": 500, "play_ms": 700}}},
       "actor": "hero/test_actor",
       "root_params": {"scaley": 0.8, "scalex": 0.8, "layer": 3},
       "body_params": {"alpha": 0.5}},
      {"name": "blue", "side": 1, "figure_set": "hero_a",
       "skills": {"9": {"bear_action": 2, "script": "skill/late_hit"}}}
    ],
    "limit": 30000,
    "call": {"key": "skill/test_beam", "callback": "obj_skill", "args": [1, 150, 420, 0.8]}
  })");
  EXPECT_EQ(s.description, "a wind-up on a tall fighter");
  EXPECT_EQ(s.config.screen_w, 1024);
  EXPECT_EQ(s.config.screen_h, 768);
  EXPECT_EQ(s.config.seed, 42u);
  EXPECT_EQ(s.config.scripted_random, (std::vector<double>{3, 0.5}));
  EXPECT_EQ(s.config.wall_clock, 1700000000);
  ASSERT_NE(s.catalogue.image("redcircle"), nullptr);
  EXPECT_EQ(s.catalogue.image("redcircle")->w, 64);
  // An override is merged into the built-in entry field by field: the width goes from 128 to 64
  // and the height keeps its built-in 128.
  EXPECT_EQ(s.catalogue.image("redcircle")->h, 128);  // the override gives only "w"
  // A stage given as a string lands in `name`; a list of script keys lands in `keys` instead, as
  // ABattlePlanReadsItsSteps checks.
  EXPECT_EQ(s.stage.name, "fb_001");
  EXPECT_EQ(s.plan.limit, 30000);
  // `battle` tells which form the document used. A "call" leaves it false, yet still fills the
  // plan, with a single step.
  EXPECT_FALSE(s.battle);

  ASSERT_EQ(s.fighters.size(), 2u);
  const FighterSetup& red = s.fighters[0].setup;
  EXPECT_EQ(s.fighters[0].name, "red");
  EXPECT_EQ(red.x, 150);
  EXPECT_EQ(red.y, 420);
  EXPECT_EQ(red.side, -1);
  EXPECT_EQ(red.actor_key, "hero/test_actor");
  // The parameters keep the order of the document, here "scaley" before "scalex". A JSON object
  // type that sorts its keys would swap the two and fail this comparison.
  EXPECT_EQ(red.root_params, (std::vector<std::pair<std::string, double>>{{"scaley", 0.8}, {"scalex", 0.8}, {"layer", 3}}));
  EXPECT_EQ(red.body_params, (std::vector<std::pair<std::string, double>>{{"alpha", 0.5}}));
  // The fighter's own figure set is a catalogue entry.
  EXPECT_EQ(red.figure_set, "tall");
  // The inline set is stored in this scenario's own catalogue under its "name", and the fighter
  // then refers to it by that name, just as blue refers to the built-in "hero_a".
  const FigureSet* tall = s.catalogue.figure_set("tall");
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->figure.h, 500);
  EXPECT_EQ(tall->figure.origin_x, 50);
  EXPECT_EQ(tall->animations.at("attack_1").w, 650);
  EXPECT_EQ(tall->animations.at("attack_1").play_ms, 700);

  const FighterSetup& blue = s.fighters[1].setup;
  EXPECT_EQ(s.fighters[1].name, "blue");
  EXPECT_EQ(blue.x, 600);  // the second fighter's place unless told otherwise
  EXPECT_EQ(blue.y, 400);
  EXPECT_EQ(blue.side, 1);
  EXPECT_EQ(blue.figure_set, "hero_a");
  EXPECT_EQ(blue.actor_key, "hero/hero_default");

  // Shared skill data, the call's wind-up naming its skill, and blue's own entry for 9.
  for (const FighterSetup* f : {&red, &blue}) {
    // The top-level "skills" reach both fighters. The document gives skill 1 no script:
    // "skill/test_beam" comes from the call's "key", entered under the id that obj_skill has as
    // its first argument, 1.
    EXPECT_EQ(f->skills.at(1).launch_action, 2);
    EXPECT_EQ(f->skills.at(1).bear_action, 5);
    EXPECT_EQ(f->skills.at(1).attack_x, 80);
    EXPECT_EQ(f->skills.at(1).attack_y, -150);
    EXPECT_EQ(f->skills.at(1).script, "skill/test_beam");
  }
  EXPECT_EQ(red.skills.at(9).launch_action, 3);
  // A fighter's own entry replaces the shared one whole and is not merged with it. Blue's entry
  // for 9 gives no launch action, so it has 0 and not the shared 3, which red still has.
  EXPECT_EQ(blue.skills.at(9).launch_action, 0);
  EXPECT_EQ(blue.skills.at(9).bear_action, 2);
  EXPECT_EQ(blue.skills.at(9).script, "skill/late_hit");

  ASSERT_EQ(s.plan.steps.size(), 1u);
  const BattleStep& call = s.plan.steps[0];
  // The key names a skill, but obj_skill is an actor callback, so the step is an actor step. It
  // goes to the first fighter, "red", since the call names none.
  EXPECT_EQ(call.kind, BattleStep::Kind::actor);
  EXPECT_EQ(call.fighter, "red");
  EXPECT_EQ(call.call.name, "obj_skill");
  EXPECT_EQ(call.call.args, (std::vector<double>{1, 150, 420, 0.8}));
  // The call has no "skillid" field; the id is taken from the first argument, 1. Giving both is an
  // error, which the table of bad documents covers.
  EXPECT_EQ(call.skillid, 1);
}

// What a document leaves out takes the defaults docs/scenario.md gives: the
// first fighter "caster" at (200, 400) facing +x with hero_a, the second
// "target" at (600, 400) facing -x with hero_b, whatever the first is given,
// and a limit of 120000 ms.
TEST(ScenarioParse, WhatADocumentLeavesOutTakesItsDefaults) {
  // A null `fighters` leaves the field out of the document altogether, which is not the same input
  // as a list of two empty objects but must give the same defaults.
  struct Case {
    const char* name;
    const char* fighters;  // the "fighters" field, if any
    int first_side;
  };
  const Case cases[] = {
      {"no fighters", nullptr, 1},
      {"two empty fighters", R"([{}, {}])", 1},
      {"the first turned about", R"([{"side": -1}, {}])", -1},
  };
  for (const Case& c : cases) {
    // In the fmt string a doubled brace prints one brace and the lone {} takes the fighters list.
    // The plain raw string in the other branch is not formatted, so its braces stand single.
    const std::string doc = c.fighters == nullptr ? R"({"call": {"callback": "obj_idle"}})"
                                                  : fmt::format(R"({{"call": {{"callback": "obj_idle"}}, "fighters": {}}})",
                                                                c.fighters);
    const Scenario s = parse(doc);
    EXPECT_EQ(s.plan.limit, 120000) << c.name;
    ASSERT_EQ(s.fighters.size(), 2u) << c.name;
    const FighterSetup& first = s.fighters[0].setup;
    const FighterSetup& second = s.fighters[1].setup;
    EXPECT_EQ(s.fighters[0].name, "caster") << c.name;
    EXPECT_EQ(s.fighters[1].name, "target") << c.name;
    EXPECT_EQ(first.side, c.first_side) << c.name;
    // The second fighter's side is a fixed default, not the opposite of the first's. In the third
    // case both face -x: the first is set to -1 and the second stays at -1.
    EXPECT_EQ(second.side, -1) << c.name;
    EXPECT_EQ(std::make_pair(first.x, first.y), std::make_pair(200.0, 400.0)) << c.name;
    EXPECT_EQ(std::make_pair(second.x, second.y), std::make_pair(600.0, 400.0)) << c.name;
    EXPECT_EQ(first.figure_set, "hero_a") << c.name;
    EXPECT_EQ(second.figure_set, "hero_b") << c.name;
    for (const FighterSetup* f : {&first, &second}) EXPECT_EQ(f->actor_key, "hero/hero_default") << c.name;
  }
}

// Four steps cover the three kinds: actor, skill and effect, with the kind following from the
// callback or from the script that the key names.
TEST(ScenarioParse, ABattlePlanReadsItsSteps) {
  const Scenario s = parse(R"({
    "stage": ["scene/fb_002", "scene/fb_001_bg"],
    "battle": {"steps": [
      {"fighter": "target", "callback": "obj_new_skill", "args": ["attack_1"], "skillid": 4},
      {"key": "skill/test_beam", "skillid": 3, "at": 2500},
      {"key": "effect/test_burst", "args": [1, 2, 3, 0, 1, 0.5, 0.5, 0.5], "wait": false},
      {"key": "hero/hero_default", "callback": "obj_idle"}
    ]}
  })");
  EXPECT_TRUE(s.battle);
  EXPECT_EQ(s.stage.keys, (std::vector<std::string>{"scene/fb_002", "scene/fb_001_bg"}));
  ASSERT_EQ(s.plan.steps.size(), 4u);
  const auto& st = s.plan.steps;
  EXPECT_EQ(st[0].kind, BattleStep::Kind::actor);
  EXPECT_EQ(st[0].fighter, "target");
  // A string argument, here the attack animation key, goes to `text` and the numbers go to `args`,
  // so a call holding only the string leaves `args` empty.
  EXPECT_EQ(st[0].call.text, "attack_1");
  EXPECT_TRUE(st[0].call.args.empty());
  EXPECT_EQ(st[0].skillid, 4);
  EXPECT_EQ(st[1].kind, BattleStep::Kind::skill);
  // The step names no fighter, so it belongs to the first one, "caster".
  EXPECT_EQ(st[1].fighter, "caster");
  EXPECT_EQ(st[1].skillid, 3);
  EXPECT_EQ(st[1].at, std::optional<Time>(2500));
  // The step's key is entered as the script of skill 3. It is checked on the target although the
  // caster runs the step, because the entry has to reach both fighters.
  EXPECT_EQ(s.fighters[1].setup.skills.at(3).script, "skill/test_beam");
  EXPECT_EQ(st[2].kind, BattleStep::Kind::effect);
  EXPECT_FALSE(st[2].wait);
  EXPECT_EQ(st[2].args, (std::vector<double>{1, 2, 3, 0, 1, 0.5, 0.5, 0.5}));
  EXPECT_EQ(st[3].call.name, "obj_idle");
}

// Each row pairs a document with the start of its message. A message opens with the path to the
// field: dots join object keys and brackets hold list positions counted from 0, so a wrong side on
// the second fighter reads "fighters[1].side".
TEST(ScenarioParse, ABadDocumentIsToldWhichFieldIsWrong) {
  struct Case {
    const char* doc;
    // Only the start is compared, so a row can stop before the wording that follows, such as a
    // list of known fields.
    const char* error;  // the start of the message
  };
  // Several rows pick numbers that would look valid once squeezed into a smaller type. 4294967297
  // is 2^32 + 1 and becomes 1 in 32 bits, which is a legal side; 18446744073709551615 becomes -1
  // as a signed 64-bit value. The range therefore has to be checked on the number as written,
  // before it is converted.
  const std::vector<Case> cases{
      {R"([1])", "scenario: must be an object"},
      {R"({"call": {"key": "hero/hero_default", "callback": "obj_idle"}, "sede": 3})", "sede: unknown field"},
      {R"({"call": {"key": "skill/none"}})", "call.key: no script is registered under \"skill/none\""},
      {R"({"call": {"callback": "obj_fly"}})", "call.callback: \"obj_fly\" is no actor callback"},
      {R"({"call": {"key": "hero/hero_default"}})", "call.callback: missing"},
      {R"({"call": {"key": "hero/hero_default", "callback": "obj_enter", "args": [1, 2]}})",
       "call.args: obj_enter takes 6 arguments (begin_x, begin_y, end_x, end_y, scale, layer), not 2"},
      {R"({"call": {"callback": "obj_attack", "args": [1, 2, "x", 4, 5]}})", "call.args[2]: must be a number"},
      {R"({"call": {"callback": "obj_new_skill"}})", "call.args: obj_new_skill needs at least its attack animation key"},
      {R"({"call": {"callback": "obj_skill", "args": [1.5, 0, 0, 1]}})", "call.args[0]: must be a whole number"},
      {R"({"call": {"callback": "obj_skill", "args": [1, 0, 0, 1], "skillid": 1}})", "call.skillid: the skill id is given"},
      {R"({"call": {"callback": "obj_enter", "skillid": 1, "args": [0, 0, 0, 0, 1, 2]}})", "call.skillid: obj_enter takes no skill id"},
      {R"({"call": {"key": "skill/test_beam", "callback": "obj_hurt"}})", "call.callback: a skill runs with obj_launch"},
      {R"({"call": {"key": "skill/test_beam", "args": [1, 2]}})", "call.args: obj_launch takes 5 arguments"},
      {R"({"call": {"key": "effect/test_burst", "callback": "obj_launch"}})", "call.callback: \"effect/test_burst\" has no obj_launch"},
      {R"({"call": {"key": "effect/test_burst", "args": [1, 2, 1, 5, 0, 1, 1, 1]}})", "call.args[3]: obj_creat's time"},
      {R"({"call": {"key": "effect/test_burst", "fighter": "caster"}})", "call.fighter: an effect or stage script belongs to no fighter"},
      {R"({"call": {"key": "scene/fb_001", "args": [0, 0, 1]}})", "call.args: obj_creat takes 8 arguments"},
      {R"({"call": {"callback": "obj_idle"}, "stage_params": {"posz": 1}})", "stage_params.posz: unknown parameter"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"objects": [{"content": "redcircle"}]}, {}]})", "fighters[0].objects[0].kind: missing"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"objects": [{"kind": "sprite", "content": "redcircle"}]}, {}]})", "fighters[0].objects[0].kind: unknown object kind \"sprite\""},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"objects": [{"kind": "image", "content": "nosuch"}]}, {}]})", "fighters[0].objects[0].content: the catalogue has no image \"nosuch\""},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"objects": [{"kind": "changeimage", "content": "redcircle"}]}, {}]})", "fighters[0].objects[0].content: a \"changeimage\" takes a list of two"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{}, {"objects": [{"kind": "smart_obj", "content": "nosuch"}]}]})", "fighters[1].objects[0].content: figure set \"hero_b\" has no animation \"nosuch\""},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"objects": [{"kind": "image", "content": "redcircle", "layer": 1.5}]}, {}]})", "fighters[0].objects[0].layer: must be a whole number"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"objects": [{"kind": "image", "content": "redcircle", "plays": 1}]}, {}]})", "fighters[0].objects[0].plays: unknown field"},
      {R"({"call": {"callback": "obj_idle", "fighter": "green"}})", "call.fighter: no fighter is named \"green\""},
      {R"({"call": {"callback": "obj_idle", "at": 5}})", "call.at: unknown field"},
      {R"({"call": {"key": "skill/test_beam", "callback": "obj_skill"}, "skills": {"1": {"script": "skill/late_hit"}}})",
       "call.key: skill 1 of fighter \"caster\" runs \"skill/late_hit\", not \"skill/test_beam\""},
      {R"({"call": {"key": "hero/test_actor", "callback": "obj_idle"}, "fighters": [{"actor": "hero/hero_default"}, {}]})",
       "call.key: fighter \"caster\" runs \"hero/hero_default\" (from fighters[0].actor), not \"hero/test_actor\""},
      {R"({})", "call: missing"},
      {R"({"call": {"callback": "obj_idle"}, "battle": {"steps": []}})", "battle: a scenario has either"},
      {R"({"battle": {"steps": []}})", "battle.steps: must hold at least one step"},
      {R"({"battle": {}})", "battle.steps: missing"},
      {R"({"battle": {"steps": [{"callback": "obj_idle", "fighter": "nobody"}]}})", "battle.steps[0].fighter: no fighter is named \"nobody\""},
      {R"({"battle": {"steps": [{"callback": "obj_idle", "at": 5, "wait": true}]}})", "battle.steps[0].wait: a step given a time"},
      {R"({"battle": {"steps": [{"callback": "obj_idle", "at": -5}]}})", "battle.steps[0].at: must be at least 0"},
      {R"({"battle": {"steps": [{"callback": "obj_idle", "wait": "yes"}]}})", "battle.steps[0].wait: must be true or false"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{}]})", "fighters: must list two fighters, not 1"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{}, {"side": 2}]})", "fighters[1].side: must be 1 (facing +x) or -1 (facing -x), not 2"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{}, {"name": "caster"}]})", "fighters[1].name: both fighters are named \"caster\""},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"figure_set": "hero_z"}, {}]})", "fighters[0].figure_set: the catalogue has no figure set \"hero_z\""},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"figure_set": {"figure": {"w": "wide"}}}, {}]})", "fighters[0].figure_set.figure.w: must be a number"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"root_params": {"sizex": 2}}, {}]})", "fighters[0].root_params.sizex: unknown parameter"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{}, {"body_params": {"alpha": "half"}}]})", "fighters[1].body_params.alpha: must be a number"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"actor": "skill/test_beam"}, {}]})", "fighters[0].actor: no actor script is registered under \"skill/test_beam\""},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"x": null}, {}]})", "fighters[0].x: must be a number"},
      {R"({"call": {"callback": "obj_idle"}, "skills": {"one": {}}})", "skills.one: a skill id must be a whole number"},
      {R"({"call": {"callback": "obj_idle"}, "skills": {"12345678901": {}}})",
       "skills.12345678901: a skill id must be a whole number from 0 to 2147483647"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{}, {"skills": {"2147483648": {}}}]})",
       "fighters[1].skills.2147483648: a skill id must be a whole number from 0 to 2147483647"},
      {R"({"call": {"callback": "obj_idle"}, "skills": {"1": {"attack": [1]}}})", "skills.1.attack: must be a list of two numbers"},
      {R"({"call": {"callback": "obj_idle"}, "skills": {"1": {"bear": 1}}})", "skills.1.bear: unknown field"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"skills": {"2": {"launch_action": 0.5}}}, {}]})", "fighters[0].skills.2.launch_action: must be a whole number"},
      {R"({"call": {"callback": "obj_idle"}, "screen": {"w": 0, "h": 480}})", "screen.w: must be above 0"},
      {R"({"call": {"callback": "obj_idle"}, "screen": {"w": 800}})", "screen.h: missing"},
      {R"({"call": {"callback": "obj_idle"}, "seed": -1})", "seed: must be a whole number from 0 up"},
      {R"({"call": {"callback": "obj_idle"}, "random": [1, "a"]})", "random[1]: must be a number"},
      {R"({"call": {"callback": "obj_idle"}, "wall_clock": 1.5})", "wall_clock: must be a whole number"},
      {R"({"call": {"callback": "obj_idle"}, "limit": 0})", "limit: must be at least 1"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"images": {"redcircle": 5}}})", "catalogue.images.redcircle: must be an object, not 5"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": [{}, {"particles": "x"}]})", "catalogue[1].particles: must be a list"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"images": {"redcircle": {"w": -5}}}})",
       "catalogue.images.redcircle.w: must be at least 0, not -5"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"images": {"redcircle": {"wdth": 5}}}})",
       "catalogue.images.redcircle.wdth: unknown field (known: w, h)"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"imgs": {}}})", "catalogue.imgs: unknown field"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"animations": {"a": {"play_ms": 1e300}}}})",
       "catalogue.animations.a.play_ms: must be at most 1000000000000000, not 1e+300"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"animations": {"a": {"play_ms": -1}}}})",
       "catalogue.animations.a.play_ms: must be at least 0, not -1"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"animations": {"a": {"h": -0.5}}}})",
       "catalogue.animations.a.h: must be at least 0"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"figure_sets": {"hero_a": {"figure": {"origin": [1]}}}}})",
       "catalogue.figure_sets.hero_a.figure.origin: must be [x, y]"},
      {R"({"call": {"callback": "obj_idle"}, "catalogue": {"figure_sets": {"hero_a": {"figur": {}}}}})",
       "catalogue.figure_sets.hero_a.figur: unknown field (known: figure, animations)"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"figure_set": {"animatons": {}}}, {}]})",
       "fighters[0].figure_set.animatons: unknown field"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"figure_set": {"animations": {"attack_1": {"play": 5}}}}, {}]})",
       "fighters[0].figure_set.animations.attack_1.play: unknown field (known: w, h, play_ms, origin)"},
      // Whole numbers outside what the host keeps them in.
      {R"({"call": {"key": "skill/test_beam", "callback": "obj_skill", "skillid": 4294967297}})",
       "call.skillid: must be at most 2147483647, not 4294967297"},
      {R"({"call": {"key": "skill/test_beam", "callback": "obj_skill", "skillid": -7}})", "call.skillid: must be at least 0, not -7"},
      {R"({"call": {"key": "skill/test_beam", "skillid": 1e10}})", "call.skillid: must be at most 2147483647, not 10000000000.0"},
      {R"({"call": {"callback": "obj_skill", "args": [1e15, 0, 0, 1]}})", "call.args[0]: must be at most 2147483647, not 1e+15"},
      {R"({"call": {"callback": "obj_idle"}, "skills": {"1": {"launch_action": 5000000000}}})",
       "skills.1.launch_action: must be at most 2147483647, not 5000000000"},
      {R"({"call": {"callback": "obj_idle"}, "skills": {"1": {"bear_action": -5000000000}}})",
       "skills.1.bear_action: must be at least -2147483648, not -5000000000"},
      {R"({"call": {"callback": "obj_idle"}, "fighters": [{"side": 4294967297}, {}]})", "fighters[0].side: must be at most 2147483647"},
      {R"({"call": {"callback": "obj_idle"}, "limit": 1e300})", "limit: must be at most 1000000000000000, not 1e+300"},
      {R"({"battle": {"steps": [{"callback": "obj_idle", "at": 18446744073709551615}]}})",
       "battle.steps[0].at: must be at most 1000000000000000, not 18446744073709551615"},
      {R"({"call": {"callback": "obj_idle"}, "stage": ["scene/fb_404"]})", "stage[0]: no stage script is registered under \"scene/fb_404\""},
      {R"({"call": {"callback": "obj_idle"}, "stage": 5})", "stage: must be a stage name or a list"},
      {R"({"call": )", "test: not a JSON document"},
  };
  for (const Case& c : cases) {
    try {
      parse(c.doc);
      // Reached only when parse() threw nothing. ADD_FAILURE does not end the test, so the rows
      // after this one are still checked.
      ADD_FAILURE() << "accepted: " << c.doc;
    } catch (const ScenarioError& e) {
      // rfind with position 0 can match only at the very start, so a result of 0 means "begins
      // with"; a message that holds the text further on gives npos and fails.
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << "document: " << c.doc << "\nerror: " << e.what();
    }
  }
}

// Builds a valid JSON value of empty lists inside each other: nested(3) is "[[[]]]". The depth
// equals `levels`, and the text is twice as long.
std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// These documents are extreme in depth, in repeated keys or in the size of a number. The depth
// limit has to act while the text is being read, since code that recursed 300000 levels deep could
// run out of stack before any check on the finished value.
TEST(ScenarioParse, AHostileDocumentIsRefusedWithWhereItGoesWrong) {
  struct Case {
    std::string doc;
    std::string error;  // the whole message
  };
  const std::string call = R"("call": {"callback": "obj_idle"})";
  std::string objects;
  // The 100000 objects are opened and never closed, so the text is also broken JSON. Expecting the
  // depth message shows that reading stops at the limit and does not go on to the missing end.
  for (int i = 0; i < 100000; ++i) objects += R"({"a": )";
  // The first row gets past the depth check and fails on its type instead, with the value cut to
  // 60 characters. Repeated keys are refused rather than letting the last one win. The columns
  // count from 1 and name the last character of the number: in the second line of the 1e400 row
  // the number fills columns 13 to 17.
  const std::vector<Case> cases{
      // The document object is level 1: 255 lists inside it are 256 levels and parse.
      {"{\"description\": " + nested(255) + ", " + call + "}", "description: must be a string, not " + std::string(60, '[') + "..."},
      {"{\"description\": " + nested(256) + ", " + call + "}", "test: nested deeper than 256 levels"},
      {"{\"description\": " + nested(300000) + ", " + call + "}", "test: nested deeper than 256 levels"},
      {objects, "test: nested deeper than 256 levels"},
      {R"({"seed": 1, "seed": 2, )" + call + "}", "test: seed: the key is given twice in one object"},
      {R"({"skills": {"1": {"launch_action": 1, "launch_action": 2}}, )" + call + "}",
       "test: skills.1.launch_action: the key is given twice in one object"},
      {R"({"fighters": [{}, {"x": 1, "y": 2, "x": 3}], )" + call + "}", "test: fighters[1].x: the key is given twice in one object"},
      {"{" + call + ",\n \"random\": [1e400]}",
       "test: not a JSON document: at line 2, column 17: the number 1e400 is beyond the range of a double"},
      {R"({"random": [-1e400], )" + call + "}",
       "test: not a JSON document: at line 1, column 18: the number -1e400 is beyond the range of a double"},
  };
  for (const Case& c : cases) {
    try {
      parse(c.doc);
      // Some of these documents run to hundreds of thousands of characters, so only the first 80
      // are printed.
      ADD_FAILURE() << "accepted: " << c.doc.substr(0, 80);
    } catch (const ScenarioError& e) {
      // The message is compared whole. The right side is a std::string, so this compares the text
      // and not the addresses of two C strings.
      EXPECT_EQ(e.what(), c.error) << "document: " << c.doc.substr(0, 80);
    }
  }
}

TEST(ScenarioParse, AFileNestedTooDeeplyIsRefusedByName) {
  const std::string path = testing::TempDir() + "bfx_deep.json";
  // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
  // the file before read_json_file opens it.
  std::ofstream(path) << "{\"images\": " << nested(50000) << "}";
  try {
    read_json_file(path);
    ADD_FAILURE() << "accepted";
  } catch (const ScenarioError& e) {
    // For a file, its path stands where parse() has "test", so the message tells which file is
    // nested too deeply.
    EXPECT_EQ(e.what(), path + ": nested deeper than 256 levels");
  }
  // Neither the failure above nor the caught error leaves the test early, so the file is removed
  // in both cases.
  std::remove(path.c_str());
}

// A merge is all or nothing. The entry for "redcircle" is good and comes before the bad "ring", so
// a merge that applied entries as it read them would throw with the width already changed to 1.
TEST(ScenarioParse, ARefusedCatalogueOverrideChangesNothing) {
  Catalogue c = Catalogue::builtin();
  EXPECT_THROW(c.merge(parse_document(R"({"images": {"redcircle": {"w": 1}, "ring": {"h": -1}}})", "test")), ScenarioError);
  ASSERT_NE(c.image("redcircle"), nullptr);
  EXPECT_EQ(c.image("redcircle")->w, 128);
  // "ring" is not in the built-in catalogue, so finding it here would mean that the refused entry
  // had been added.
  EXPECT_EQ(c.image("ring"), nullptr);
}

TEST(ScenarioParse, ALargeObjectIsReadWhole) {
  // 40,000 skills under one object, each found under its own key. How the
  // time grows with the size is measured by BM_ScenarioWithSkills.
  std::string doc = R"({"call": {"callback": "obj_idle"}, "skills": {)";
  // The comma goes before every entry but the first, and doubled braces print single ones. Entry 8
  // comes out as "8": {"launch_action": 1}, since 8 % 7 is 1.
  for (int i = 0; i < 40000; ++i) doc += fmt::format("{}\"{}\": {{\"launch_action\": {}}}", i == 0 ? "" : ",", i, i % 7);
  doc += "}}";
  const Scenario s = parse(doc);
  // The exact count shows that no key was lost or merged with another, and that the obj_idle call
  // put in no skill of its own. It is read from the second fighter and the values from the first,
  // so both have the shared skills.
  ASSERT_EQ(s.fighters[1].setup.skills.size(), 40000u);
  // This is the last entry, and the next check takes one from the middle. Their values differ,
  // 39999 % 7 = 1 and 12345 % 7 = 4, so a lookup that always gave the same entry would fail.
  EXPECT_EQ(s.fighters[0].setup.skills.at(39999).launch_action, 39999 % 7);
  EXPECT_EQ(s.fighters[0].setup.skills.at(12345).launch_action, 12345 % 7);
}

// The timed callbacks one instance was called with: "callback@called-end".
std::vector<std::string> actions_of(const RefHost& host, InstanceId inst) {
  std::vector<std::string> out;
  for (const ActionRecord& a : host.actions()) {
    // Both times are battle milliseconds, so a callback made at 0 that ends at 500 reads
    // "obj_attack@0-500".
    if (a.inst == inst) out.push_back(fmt::format("{}@{}-{}", a.callback, a.called_at, a.end_at));
  }
  return out;
}

TEST(ScenarioRun, AnActorCallbackRunsOnTheCasterAfterItsParametersAreSet) {
  const Scenario s = parse(R"({
    "fighters": [{"root_params": {"scalex": 0.5}, "body_params": {"visible": 0}}, {}],
    "call": {"key": "hero/test_actor", "callback": "obj_attack", "args": [200, 400, 1, 400, 400]}
  })");
  // make_battle sets up the host, the fighters and their parameters without moving the clock; time
  // passes in finish(). That leaves room to look at the starting state in between.
  auto b = make_battle(s, standin_scripts());
  const RefHost& host = b->host();
  // Before any time passes the parameters are in place.
  EXPECT_EQ(host.param(host.fighter_root(0), "scalex"), 0.5);
  EXPECT_EQ(host.param(host.fighter_body(0), "visible"), 0);
  // No fighter is given an "actor" here. The call's key makes the caster run "hero/test_actor",
  // and the target keeps the default actor.
  EXPECT_EQ(host.instance(host.fighter_instance(0)).key, "hero/test_actor");
  EXPECT_EQ(host.instance(host.fighter_instance(1)).key, "hero/hero_default");
  // finish() runs the battle and returns the time at which it stopped, here the end of the 500 ms
  // attack and far below the limit.
  EXPECT_EQ(b->finish(), 500);
  EXPECT_EQ(actions_of(host, host.fighter_instance(0)), (std::vector<std::string>{"obj_attack@0-500"}));
  EXPECT_TRUE(actions_of(host, host.fighter_instance(1)).empty());
  const auto& trace = host.trace();
  // Each trace entry is one line of JSON text. The search looks for the exact characters, so it
  // depends on the trace being written without spaces around the colon.
  const auto call = std::find_if(trace.begin(), trace.end(),
                                 [](const std::string& l) { return l.find("\"cb\":\"obj_attack\"") != std::string::npos; });
  ASSERT_NE(call, trace.end());
  // Both sides are parsed before comparing, and JSON numbers compare by value, so it makes no
  // difference whether the trace writes 200 or 200.0.
  EXPECT_EQ(nlohmann::json::parse(*call)["args"], nlohmann::json::parse("[200, 400, 1, 400, 400]"));
  EXPECT_TRUE(host.diagnostics().empty());
}

// Without a "limit" the run stops at 120000 ms: a step due later never runs,
// and the second fighter, facing -x, is drawn mirrored.
TEST(ScenarioRun, WithoutALimitTheRunStopsAt120000Ms) {
  // The second step is due at 120001, one millisecond after the default limit, so a limit that was
  // even slightly longer would let it run.
  const Scenario s = parse(R"({"battle": {"steps": [
    {"fighter": "caster", "callback": "obj_idle"},
    {"fighter": "target", "callback": "obj_idle", "at": 120001}
  ]}})");
  auto b = make_battle(s, standin_scripts());
  EXPECT_EQ(b->finish(), 120000);
  // A start time of -1 marks a step that was never started.
  EXPECT_EQ(b->steps()[1].at, -1);
  ASSERT_FALSE(b->notes().empty());
  // The note has to name the limit, so that a reader of the result can tell a run that was cut off
  // from one that finished.
  EXPECT_NE(b->notes()[0].find("the limit of 120000 ms"), std::string::npos) << b->notes()[0];
  // Mirroring follows the side: the caster has the default side 1 and is drawn as it is, the
  // target has -1.
  EXPECT_FALSE(b->host().drawn_mirrored(b->host().fighter_body(0)));
  EXPECT_TRUE(b->host().drawn_mirrored(b->host().fighter_body(1)));
}

// Parameters are doubles while battle times are whole milliseconds. Converting 1e300 to an integer
// type is undefined in C++, so a life that long has to be handled before any such conversion.
TEST(ScenarioRun, HugeParametersAreKeptAsGivenAndMeanLaterThanAnyBattle) {
  const Scenario s = parse(R"({
    "fighters": [{"body_params": {"life": 1e300}}, {"root_params": {"layer": -1e15, "posx": 1e15}}],
    "call": {"key": "hero/test_actor", "callback": "obj_attack", "args": [200, 400, 1, 400, 400]}
  })");
  auto b = make_battle(s, standin_scripts());
  // The run still ends with the attack at 500: an object whose life has not run out does not hold
  // the battle open.
  EXPECT_EQ(b->finish(), 500);
  const RefHost& host = b->host();
  EXPECT_TRUE(host.present(host.fighter_body(0))) << "a life of 1e300 outlasts the battle";
  EXPECT_EQ(host.info(host.fighter_body(0)).removed_at, -1);
  // 1e15 is below 2^53, so a double holds it exactly and plain equality is right here. Passing the
  // value through a float or a 32-bit integer on the way would change it.
  EXPECT_EQ(host.param(host.fighter_root(1), "layer"), -1e15);
  EXPECT_EQ(host.param(host.fighter_root(1), "posx"), 1e15);
}

TEST(ScenarioRun, AnEffectsObjCreatGetsTheCallsValues) {
  const Scenario s = parse(R"({
    "call": {"key": "effect/test_burst", "args": [300, 200, 0.5, 0, 1, 1, 0.5, 0.25]}
  })");
  auto b = make_battle(s, standin_scripts());
  b->finish();
  const RefHost& host = b->host();
  const InstanceId inst = b->steps()[0].inst;
  // Later lines look up the instance by this id. ASSERT ends the test here if the step started
  // nothing, where the id would be 0.
  ASSERT_NE(inst, 0u);
  EXPECT_EQ(host.instance(inst).key, "effect/test_burst");
  EXPECT_EQ(host.instance(inst).args, (std::vector<double>{300, 200, 0.5, 0, 1, 1, 0.5, 0.25}));
  const auto burst = host.objects_with_content("redcircle");
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(host.info(burst[0]).parent, host.instance(inst).root);
  EXPECT_EQ(host.info(burst[0]).attached_at, 100);
  // The first two arguments of the call, 300 and 200, come out as the burst's place, so a shift in
  // the argument order would show here.
  EXPECT_EQ(host.param(burst[0], "posx"), 300);
  EXPECT_EQ(host.param(burst[0], "posy"), 200);
  std::vector<std::string> messages;
  for (const MessageRecord& m : host.messages()) {
    // The fighters have instances of their own, so messages are picked by sender.
    if (m.sender == inst) messages.push_back(fmt::format("{}@{}", m.name, m.delivered_at));
  }
  // The burst object was attached at 100, between the script's "begin" at 0 and its "end" at 200.
  EXPECT_EQ(messages, (std::vector<std::string>{"begin@0", "end@200"}));
}

TEST(ScenarioRun, ASkillKeyRunsThroughTheCastersWindUp) {
  // The call gives a skill id but no "args", so obj_skill's arguments are filled in from the
  // caster's setup. The key supplies the script for skill 3, whose entry names none.
  const Scenario s = parse(R"({
    "skills": {"3": {"launch_action": 1, "bear_action": 1, "attack": [50, -100]}},
    "call": {"key": "skill/test_beam", "callback": "obj_skill", "skillid": 3}
  })");
  auto b = make_battle(s, standin_scripts());
  b->finish();
  const RefHost& host = b->host();
  // obj_skill (3, the caster's place, scale 1); its "skill" starts the
  // skill at (200 + 50, 400 - 100) aimed at the target's hurt point.
  EXPECT_EQ(actions_of(host, host.fighter_instance(0)), (std::vector<std::string>{"obj_skill@0-500"}));
  const auto& inst = host.instances();
  // The instance list also holds the fighters' actors, so the skill is found by its kind.
  const auto skill = std::find_if(inst.begin(), inst.end(), [](const InstanceRecord& r) { return r.kind == ScriptKind::skill; });
  ASSERT_NE(skill, inst.end());
  EXPECT_EQ(skill->key, "skill/test_beam");
  EXPECT_EQ(skill->skillid, 3);
  // The target stands at (600, 400), so its hurt point (600, 260) lies 140 px above its place. The
  // last value is the scale, 1.
  EXPECT_EQ(skill->args, (std::vector<double>{250, 300, 600, 260, 1}));
  // The whole chain shows in this one entry: the wind-up ends at 500, the skill's "hit" comes 100
  // ms later, and the target's reaction lasts 300 ms.
  EXPECT_EQ(actions_of(host, host.fighter_instance(1)), (std::vector<std::string>{"obj_hurt@600-900"}));
  EXPECT_TRUE(host.diagnostics().empty());
}

TEST(ScenarioRun, TheStageRootAndTheFightersRootsAreSetUpBeforeTheCall) {
  const Scenario s = parse(R"({
    "stage_params": {"posx": 30, "posy": -12},
    "fighters": [
      {"objects": [{"kind": "image", "content": "redcircle", "name": "halo", "layer": 1},
                   {"kind": "smart_obj", "content": "attack_1", "layer": 3}]},
      {"objects": [{"kind": "changeimage", "content": ["redcircle", "redcircle_2"]}]}
    ],
    "call": {"key": "scene/fb_001", "args": [10, 20, 0.5, 7, 1, 0.25, 0.5, 0.75]}
  })");
  auto b = make_battle(s, standin_scripts());
  const RefHost& host = b->host();
  EXPECT_EQ(host.param(host.stage_root(), "posx"), 30);
  EXPECT_EQ(host.param(host.stage_root(), "posy"), -12);
  // The actor's own "body" comes first, then the scenario's objects in order.
  const auto kids = host.children(host.fighter_root(0));
  // The checks below index `kids`, so a wrong count has to end the test here.
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0], host.fighter_body(0));
  const ObjectInfo halo = host.info(kids[1]);
  EXPECT_EQ(halo.kind, "image");
  EXPECT_EQ(halo.content, (std::vector<std::string>{"redcircle"}));
  EXPECT_EQ(halo.name, "halo");
  EXPECT_EQ(halo.attached_at, 0);
  // Creator 0 means that no script instance made the object; the scenario put it there.
  EXPECT_EQ(halo.creator, 0u);
  EXPECT_EQ(host.param(kids[1], "layer"), 1);
  EXPECT_EQ(host.width(kids[1]), 128);
  const ObjectInfo pose = host.info(kids[2]);
  // A "smart_obj" is looked up in the figure set of its own fighter. The caster has the default
  // "hero_a", so "attack_1" is recorded as "hero_a:attack_1".
  EXPECT_EQ(pose.content, (std::vector<std::string>{"hero_a:attack_1"}));
  EXPECT_EQ(host.param(kids[2], "layer"), 3);
  EXPECT_EQ(host.width(kids[2]), 320);
  const auto other = host.children(host.fighter_root(1));
  ASSERT_EQ(other.size(), 2u);
  // A "changeimage" takes two images, and both names are kept in the order given.
  EXPECT_EQ(host.info(other[1]).content, (std::vector<std::string>{"redcircle", "redcircle_2"}));
  // The stage script gets the values the scenario gives.
  b->finish();
  // The step's instance is read only after finish(), once the step has run.
  const InstanceId stage = b->steps()[0].inst;
  ASSERT_NE(stage, 0u);
  // The fourth value, 7, would be refused for a plain effect such as "effect/test_burst", whose
  // time argument is checked; a stage script gets it unchanged.
  EXPECT_EQ(host.instance(stage).args, (std::vector<double>{10, 20, 0.5, 7, 1, 0.25, 0.5, 0.75}));
  // A figure animation on a root plays without end.
  EXPECT_TRUE(host.present(kids[2]));
  EXPECT_TRUE(host.diagnostics().empty());
}

}  // namespace
}  // namespace bfx::ref
