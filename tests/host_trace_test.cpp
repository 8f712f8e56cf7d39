// The trace: one JSON document per line for every host call a script makes
// and every event the host carries out. Its records are a stable interface:
// their fields are checked here by name and order. The same seed gives a
// byte-identical trace.
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/track.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

// A small battle: fighter 0 winds up skill 3 ("skill/s"), which hits
// fighter 1 and starts "effect/e"; every object kind, a clone, a finish
// binding, random draws, lives and plays. `run` plays it once it is set up.
void battle(Probe& probe, const std::function<void(ref::RefHost&)>& run = [](ref::RefHost& host) {
  host.run_until_quiet(10000);
}) {
  probe.actor("hero/p",
              {{"obj_init", [](UserData ud) {
                  const ObjId body = api_scene_obj_create(ud, "smart_obj");
                  api_scene_smart_obj_default_init(ud, body);
                  // The name is what ties the callbacks together: obj_skill and obj_hurt each look
                  // the body up with "body" under the actor's root, since no id is carried from
                  // one callback to the next.
                  api_scene_obj_set_name(ud, body, "body");
                  api_obj_addto_obj(ud, -1, body, api_my_root(ud), 2);
                }},
               {"obj_skill", [](UserData ud) {
                  api_post_msg(ud, 0, "begin");
                  const ObjId body = api_scene_obj_find_child(ud, api_my_root(ud), "body");
                  // One key at time 0 switches the body's "visible" to 0 for as long as the attack
                  // animation stands in for it. The finish binding below names the same body, so
                  // it is shown again when the animation's plays are done, at 900.
                  bind_track(ud, 0, body, {"visible"}, {{0, 0, {0}}});
                  const ObjId anim = api_scene_obj_create(ud, "smart_obj");
                  api_scene_smart_obj_init(ud, anim, "animation", "attack", 1, 1);
                  api_obj_addto_obj(ud, 0, anim, api_my_root(ud), 2);
                  api_bind_animation_finish(ud, anim, body);
                  const double x = api_scene_hero_get_attack(ud, 3, 0);
                  const double y = api_scene_hero_get_attack(ud, 3, 1);
                  // The skill script starts when this message is delivered, at 100. The delays
                  // inside that script count from there and not from 0, so its own "hit" at 250 is
                  // delivered at 350.
                  api_post_msg(ud, 100, "skill", {x, y, 1});
                  api_post_msg(ud, 1000, "end");
                }},
               {"obj_hurt", [](UserData ud) {
                  api_post_msg(ud, 0, "begin");
                  const ObjId body = api_scene_obj_find_child(ud, api_my_root(ud), "body");
                  // Both names slide together between the two keys: 75 ms after the bind, posx is
                  // -10 and color_g is 0.75.
                  bind_track(ud, 0, body, {"posx", "color_g"}, {{0, 1, {0, 0.5}}, {150, 1, {-20, 1}}});
                  api_post_msg(ud, 300, "end");
                }}});
  probe.skill("skill/s", [](UserData ud) {
    api_post_msg(ud, 0, "begin");
    const ObjId root = api_my_skill_root(ud);
    api_scene_obj_set_param(ud, root, "posx", 250);
    const ObjId ring = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, ring, "box", -1);
    // This draw and the one for "roll" below depend on the seed. They are what lets two seeds give
    // different traces, so a battle without draws would break the check that seed 22 differs from
    // seed 21.
    api_scene_obj_set_param(ud, ring, "scalex", script_random(ud, 0.5, 1.5));
    api_scene_obj_set_param(ud, ring, "roll", api_get_random(ud, 0, 359));
    // A life counts from the object's own attachment. The ring is attached at 100 + 50 and leaves
    // at 550. The clone made below carries the same life, is attached at 100 + 120 and leaves at
    // 620.
    api_scene_obj_set_param(ud, ring, "life", 400);
    api_obj_addto_obj(ud, 50, ring, root, 3);
    const ObjId bar = api_scene_obj_create(ud, "imageex");
    api_scene_imageex_init(ud, bar, "bar", -1, 0, 1);
    api_scene_obj_set_param(ud, bar, "length", 300);
    // The bar has to be inside the ring before the ring is cloned. Then the copy holds a bar of
    // its own, which gives the attach record right after the clone call and the second removal
    // with the reason "parent".
    api_obj_addto_obj(ud, -1, bar, ring, 0);
    const ObjId copy = api_scene_obj_clone(ud, ring);
    api_obj_addto_obj(ud, 120, copy, api_mgr_root(ud), 1);
    const ObjId glow = api_scene_obj_create(ud, "changeimage");
    api_scene_change_image_init(ud, glow, "box", -1, "other", -1);
    api_scene_obj_set_blend(ud, glow, "srcalpha", "one");
    api_obj_addto_obj(ud, 0, glow, api_my_skill_positive_hero_root(ud), 4);
    // Two keys make two api_auto_param_add calls in the trace, so adding a key here also changes
    // the list of calls that CallsAreRecordedInCallOrderWithTheirCallbackTime expects.
    bind_track(ud, 0, glow, {"alpha"}, {{0, 1, {1}}, {200, 1, {0}}});
    const ObjId sparks = api_scene_obj_create(ud, "partical");
    api_scene_partical_init(ud, sparks, "partical/p.xml");
    api_scene_obj_set_param(ud, sparks, "life", 300);
    api_obj_addto_obj(ud, 0, sparks, api_my_skill_launch_hero_root(ud), 3);
    // The fourth value is the key of the effect script to start. The side is asked for while the
    // arguments are put together, so its call is recorded before this api_post_msg.
    api_post_msg(ud, 200, "effect", {600, 250, 1, "effect/e", api_scene_hero_launch_get_bool_side(ud), 1, 1, 1});
    api_post_msg(ud, 250, "hit");
    api_post_msg(ud, 250, "zhendong", {2});
    api_post_msg(ud, 600, "end");
  });
  probe.effect("effect/e", [](UserData ud) {
    api_post_msg(ud, 0, "begin");
    const ObjId boom = api_scene_obj_create(ud, "animation");
    api_scene_animation_init(ud, boom, "burst", 1, 1);
    api_obj_addto_obj(ud, 0, boom, api_my_effect_root(ud), 2);
    // This call is there for the diagnostic it causes. EventsAreRecordedAsTheHostCarriesThemOut
    // takes the first "diag" record of the battle and expects it to come from here, so an earlier
    // diagnostic in another script would make that test fail.
    api_scene_obj_set_param(ud, api_my_effect_root(ud), "alpah", 1);  // a misspelt name
    api_post_msg(ud, 0, "end");
  });
  ref::FighterSetup setup;
  setup.actor_key = "hero/p";
  setup.figure_set = "probe_fig";
  setup.x = 200;
  setup.y = 400;
  // The number 3 must agree in three places: this entry, the first argument of the obj_skill call
  // below, and the skill number obj_skill passes to api_scene_hero_get_attack.
  setup.skills[3] = ref::SkillData{.launch_action = 1, .bear_action = 1, .attack_x = 30, .attack_y = -50,
                                   .script = "skill/s"};
  probe.host().add_fighter(setup);
  // The same setup serves for the second fighter, so both have the same actor script and skill
  // table and differ only in x and side.
  setup.x = 600;
  setup.side = -1;
  probe.host().add_fighter(setup);
  probe.host().call_actor(0, ref::ActorCall{.name = "obj_skill", .args = {3, 200, 400, 1}, .text = ""});
  run(probe.host());
}

// Each run gets a Probe of its own, so nothing but the seed can make two traces differ. The lines
// are returned by value and outlive the host that made them.
std::vector<std::string> run_battle(std::uint64_t seed) {
  ref::HostConfig config;
  config.seed = seed;
  Probe probe(config);
  battle(probe);
  return probe.host().trace();
}

TEST(HostTrace, TheSameSeedGivesAByteIdenticalTrace) {
  const std::vector<std::string> first = run_battle(21);
  const std::vector<std::string> second = run_battle(21);
  // Two empty traces would also be equal, so the battle must first be shown to have written a good
  // number of lines. The size check after it keeps second[i] in range.
  ASSERT_GT(first.size(), 100u);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "line " << i + 1;
  // Without this, a trace that left the random draws out would still pass the comparison above.
  EXPECT_NE(run_battle(22), first) << "the draws are in the trace";
}

TEST(HostTrace, TheStateIsTheSameForTheSameSeed) {
  std::string docs[2];
  for (std::string& doc : docs) {
    ref::HostConfig config;
    config.seed = 21;
    Probe probe(config);
    battle(probe);
    doc = probe.host().state_json().dump();
  }
  // The dumps are compared as text, so the order of the fields and the way numbers are written
  // must agree as well as the values.
  EXPECT_EQ(docs[0], docs[1]);
}

// Every record type with its fields in order; fields in brackets appear only
// when they apply.
TEST(HostTrace, RecordsHaveTheirDocumentedFields) {
  const std::map<std::string, std::vector<std::string>> fields{
      {"script_start", {"type", "t", "key", "inst", "kind", "root", "[by_msg]", "[args]"}},
      {"callback", {"type", "t", "key", "inst", "cb", "args"}},
      {"call", {"type", "t", "key", "inst", "cb", "fn", "args", "[ret]"}},
      {"attach", {"type", "t", "obj", "parent", "layer"}},
      {"track_start", {"type", "t", "track", "obj"}},
      {"deliver", {"type", "t", "msg", "name", "values", "from", "inst"}},
      {"remove", {"type", "t", "obj", "why"}},
      {"finish", {"type", "t", "obj", "show"}},
      {"diag", {"type", "t", "key", "inst", "cb", "fn", "text"}},
  };
  Probe probe;
  battle(probe);
  std::set<std::string> seen;
  for (const std::string& line : probe.host().trace()) {
    // An ordered_json keeps the fields as they stand in the line. A plain nlohmann::json would
    // sort them by name, and the check of their order would mean nothing.
    const auto rec = nlohmann::ordered_json::parse(line);
    const std::string type = rec.at("type");
    // This must stop the test, as fields.at(type) below throws for a type that is not in the map.
    ASSERT_TRUE(fields.contains(type)) << line;
    seen.insert(type);
    // The iterator walks the record while the loop walks the documented names, and it moves on
    // only at a match. For a script_start without by_msg it waits on "args" while "[by_msg]" is
    // passed over, then matches "[args]". A field out of its place leaves the iterator stuck, and
    // the checks below report it.
    auto it = rec.begin();
    for (const std::string& f : fields.at(type)) {
      const bool optional = f.front() == '[';
      // Strips the brackets: "[ret]" has 5 characters, so substr(1, 3) gives "ret".
      const std::string name = optional ? f.substr(1, f.size() - 2) : f;
      if (it != rec.end() && it.key() == name) {
        ++it;
      } else {
        EXPECT_TRUE(optional) << type << " lacks \"" << name << "\": " << line;
      }
    }
    EXPECT_TRUE(it == rec.end()) << type << " has more fields than documented: " << line;
  }
  // Every type in seen was found in the map first, so equal sizes mean that the two sets of types
  // are the same. A new record type needs an entry in the map and something in the battle that
  // causes it.
  EXPECT_EQ(seen.size(), fields.size()) << "the battle makes every record type";
}

TEST(HostTrace, CallsAreRecordedInCallOrderWithTheirCallbackTime) {
  Probe probe;
  battle(probe);
  const auto recs = probe.records();
  // The skill starts at 100, on the delivery of fighter 0's "skill".
  std::size_t start = 0;
  while (start < recs.size() && !(recs[start]["type"] == "script_start" && recs[start]["key"] == "skill/s")) ++start;
  // The search stops at the end of the records if the skill never started, and recs[start] below
  // would then be out of range.
  ASSERT_LT(start, recs.size());
  const auto& ss = recs[start];
  EXPECT_EQ(ss["t"], 100);
  EXPECT_EQ(ss["kind"], "skill");
  EXPECT_EQ(ss["args"], nlohmann::json::parse("[230.0, 350.0, 600.0, 340.0, 1.0]"))
      << "launch point 200 + 30, 400 - 50; hurt point 600, 400 - 120 / 2";
  // Message numbers in the trace count from 1 and messages() from 0, hence the - 1.
  const auto& by = probe.host().messages().at(ss["by_msg"].get<std::size_t>() - 1);
  EXPECT_EQ(by.name, "skill");
  EXPECT_EQ(by.delivered_at, 100);
  const int inst = ss["inst"];
  std::vector<std::string> fns;
  for (std::size_t i = start; i < recs.size(); ++i) {
    // Records of other scripts may lie in between, so the calls are picked out by the instance
    // number that script_start gave.
    if (recs[i]["type"] != "call" || recs[i]["inst"] != inst) continue;
    // A call is recorded with the time of the callback that makes it, not the time it asks for:
    // the post of "end" for 600 ms later stands at 100 too.
    EXPECT_EQ(recs[i]["t"], 100) << recs[i].dump();
    EXPECT_EQ(recs[i]["cb"], "obj_launch") << recs[i].dump();
    EXPECT_EQ(recs[i]["key"], "skill/s") << recs[i].dump();
    fns.push_back(recs[i]["fn"]);
  }
  // A bind_track counts as the host calls it makes: here api_auto_create, api_auto_param_begin,
  // one api_auto_param_add a key, api_auto_param_end and api_obj_bind_auto.
  const std::vector<std::string> want{
      "api_post_msg",                  "api_my_skill_root",         "api_scene_obj_set_param",
      "api_scene_obj_create",          "api_scene_image_init",      "script_random",
      "api_scene_obj_set_param",       "api_get_random",            "api_scene_obj_set_param",
      "api_scene_obj_set_param",       "api_obj_addto_obj",         "api_scene_obj_create",
      "api_scene_imageex_init",        "api_scene_obj_set_param",   "api_obj_addto_obj",
      "api_scene_obj_clone",           "api_mgr_root",              "api_obj_addto_obj",
      "api_scene_obj_create",          "api_scene_change_image_init", "api_scene_obj_set_blend",
      "api_my_skill_positive_hero_root", "api_obj_addto_obj",       "api_auto_create",
      "api_auto_param_begin",          "api_auto_param_add",        "api_auto_param_add",
      "api_auto_param_end",            "api_obj_bind_auto",         "api_scene_obj_create",
      "api_scene_partical_init",       "api_scene_obj_set_param",   "api_my_skill_launch_hero_root",
      "api_obj_addto_obj",             "api_scene_hero_launch_get_bool_side", "api_post_msg",
      "api_post_msg",                  "api_post_msg",              "api_post_msg"};
  EXPECT_EQ(fns, want);
}

TEST(HostTrace, EventsAreRecordedAsTheHostCarriesThemOut) {
  Probe probe;
  battle(probe);
  const auto recs = probe.records();
  // Gives the first match in trace order, or null if there is none. The type is tested first
  // because the records are const: r[field] may only be asked of a record that has the field, so
  // the field must be one that every record of that type carries.
  auto find = [&](const std::string& type, const std::string& field, const nlohmann::json& value) {
    for (const auto& r : recs) {
      if (r["type"] == type && r[field] == value) return r;
    }
    return nlohmann::json();
  };
  // The clone's record comes before the attachment of the copy of the bar
  // inside it.
  const auto clone = find("call", "fn", "api_scene_obj_clone");
  // A null would match no record, and the loop below would then run past the last one.
  ASSERT_FALSE(clone.is_null());
  std::size_t clone_at = 0;
  while (probe.records()[clone_at] != clone) ++clone_at;
  const auto next = recs.at(clone_at + 1);
  EXPECT_EQ(next["type"], "attach");
  // The copy's id is known only from the call's return value, yet the record already holds it
  // ahead of the attachment made during the call.
  EXPECT_EQ(next["parent"], clone["ret"]);
  EXPECT_EQ(next["t"], 100);

  const auto hit = find("deliver", "name", "hit");
  EXPECT_EQ(hit["t"], 350);
  EXPECT_EQ(hit["from"], "skill/s");
  const auto effect = find("deliver", "name", "effect");
  EXPECT_EQ(effect["t"], 300);
  EXPECT_EQ(effect["values"], nlohmann::json::parse(R"([600.0, 250.0, 1.0, "effect/e", 0.0, 1.0, 1.0, 1.0])"));
  const auto e_start = find("script_start", "key", "effect/e");
  EXPECT_EQ(e_start["by_msg"], effect["msg"]);
  EXPECT_EQ(e_start["t"], 300);
  // Asking for the type by its own name gives the first record of that type, whatever its other
  // fields hold. The same is done for "diag" below.
  const auto finish = find("finish", "type", "finish");
  EXPECT_EQ(finish["t"], 900) << "the attack animation plays 900 ms from 0";
  std::map<std::string, int> why;
  for (const auto& r : recs) {
    if (r["type"] == "remove") ++why[r["why"]];
  }
  EXPECT_EQ(why["plays"], 2) << "the attack animation and the burst";
  EXPECT_EQ(why["life"], 3) << "the ring, its copy and the sparks";
  EXPECT_EQ(why["parent"], 2) << "the bar and its copy";
  const auto diag = find("diag", "type", "diag");
  EXPECT_EQ(diag["key"], "effect/e");
  EXPECT_EQ(diag["cb"], "obj_creat");
  EXPECT_EQ(diag["fn"], "api_scene_obj_set_param");
  EXPECT_EQ(diag["t"], 300);
}

// A trace stream gets the lines of trace() in their order, also for a call
// that answers, whose record is written when it returns but goes before what
// it caused.
TEST(HostTrace, TheStreamGetsTheLinesInTheirPlaces) {
  Probe probe;
  std::ostringstream out;
  // The stream is set before the launch, so that it misses no line that trace() holds.
  probe.host().set_trace_stream(&out);
  probe.launch("skill/held", [](UserData ud) {
    const ObjId root = api_my_skill_root(ud);
    const ObjId bar = api_scene_obj_create(ud, "image");
    api_scene_image_init(ud, bar, "bar", -1);
    const ObjId box = api_scene_obj_create(ud, "image");
    api_obj_addto_obj(ud, -1, bar, box, 1);
    api_scene_obj_clone(ud, box);  // answers; the copy of the bar is attached inside it
    // The lower bound is above the upper one, which is what draws the diagnostic.
    api_get_random(ud, 5, 1);      // answers; its diagnostic follows it
    api_obj_addto_obj(ud, -1, box, root, 2);
  });
  std::string streamed;
  for (const std::string& line : probe.host().trace()) streamed += line + "\n";
  EXPECT_EQ(out.str(), streamed);
  const auto recs = probe.records({"call", "attach", "diag"});
  std::vector<std::string> order;
  // Calls go in by function name and other records by type, so one list shows each effect next to
  // the call that caused it.
  for (const auto& r : recs) order.push_back(r["type"] == "call" ? r["fn"].get<std::string>() : r["type"].get<std::string>());
  // The skill root's attachment comes first.
  EXPECT_EQ(order, (std::vector<std::string>{"attach", "api_my_skill_root", "api_scene_obj_create", "api_scene_image_init",
                                             "api_scene_obj_create", "api_obj_addto_obj", "attach",
                                             "api_scene_obj_clone", "attach", "api_get_random", "diag",
                                             "api_obj_addto_obj", "attach"}));
}

// The lines made within callbacks reach the stream together, when the
// host's entry that ran them returns: whenever the host has returned to its
// caller, the stream holds every line made so far.
TEST(HostTrace, TheStreamHoldsEveryLineWhenTheHostReturns) {
  Probe probe;
  std::ostringstream out;
  probe.host().set_trace_stream(&out);
  std::vector<ref::Time> behind;  // the times after which the stream lacked lines
  // Short steps take the place of the single run to the end, because the stream has to be looked
  // at after many returns of the host. The 1500 ms reach past the last message, the "end" due at
  // 1000.
  battle(probe, [&](ref::RefHost& host) {
    for (ref::Time t = 0; t <= 1500; t += 10) {
      host.advance_to(t);
      std::string made;
      for (const std::string& line : host.trace()) made += line + "\n";
      // Times are collected rather than asserted one by one, so a failure names every step at
      // which the stream was behind.
      if (out.str() != made) behind.push_back(t);
    }
  });
  EXPECT_GT(probe.host().trace().size(), 100u);
  EXPECT_EQ(behind, std::vector<ref::Time>{});
}

// Not kept, the records still reach the stream and a sink whole and in their
// places, numbered without a gap, and the host holds none of them afterwards.
TEST(HostTrace, RecordsNotKeptStillReachTheStreamAndTheSink) {
  auto held = [](Probe& probe) {
    probe.launch("skill/held", [](UserData ud) {
      const ObjId bar = api_scene_obj_create(ud, "image");
      api_scene_image_init(ud, bar, "bar", -1);
      const ObjId box = api_scene_obj_create(ud, "image");
      api_obj_addto_obj(ud, -1, bar, box, 1);
      // The second clone copies the first copy, bar included, so each of the two calls brings an
      // attachment of a bar's copy that has to come after its own call's record.
      api_scene_obj_clone(ud, api_scene_obj_clone(ud, box));  // a call that answers, inside one
      api_get_random(ud, 5, 1);
      api_obj_addto_obj(ud, -1, box, api_my_skill_root(ud), 2);
    });
  };
  const std::vector<std::function<void(Probe&)>> runs = {[](Probe& probe) { battle(probe); }, held};
  for (std::size_t run = 0; run < runs.size(); ++run) {
    Probe kept;
    // The same script runs first on a host that keeps its trace, and those lines are the measure
    // for the host that keeps none.
    runs[run](kept);
    std::string expected;
    for (const std::string& line : kept.host().trace()) expected += line + "\n";

    ref::HostConfig config;
    config.keep_trace = false;
    Probe probe(config);
    std::ostringstream out;
    std::vector<std::size_t> numbers;
    probe.host().set_trace_stream(&out);
    // Only the index is noted. The indexes must come out as 0, 1, 2 and so on up to the kept
    // trace's size, which shows that no record is skipped, repeated or handed over out of turn.
    probe.host().set_record_sink(
        [&](const ref::TraceLog&, std::size_t index, const ref::Record&) { numbers.push_back(index); });
    runs[run](probe);
    EXPECT_EQ(out.str(), expected) << "run " << run;
    ASSERT_EQ(numbers.size(), kept.host().trace().size()) << "run " << run;
    for (std::size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], i) << "run " << run;
    EXPECT_TRUE(probe.host().records().empty()) << "run " << run;
    EXPECT_TRUE(probe.host().trace().empty()) << "run " << run;
  }
}

}  // namespace
}  // namespace bfx
