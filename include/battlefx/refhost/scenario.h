// A scenario: one JSON document that sets up everything a run depends on (the
// two fighters, their skill data, the screen, the catalogue, the random
// draws, the wall clock, the stage) and names what runs: one call under test
// or a battle plan. docs/scenario.md describes the document field by field.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battlefx/host/registry.h"
#include "battlefx/refhost/battle.h"
#include "battlefx/refhost/catalogue.h"
#include "battlefx/refhost/document.h"
#include "battlefx/refhost/ref_host.h"

namespace bfx::ref {

// A document that cannot be run; the message names the field first
// ("fighters[1].side: must be 1 or -1, not 2").
using ScenarioError = DocumentError;

struct Scenario {
  std::string description;
  HostConfig config;
  Catalogue catalogue;  // the base catalogue with the overrides and the fighters' figure sets
  std::vector<BattleFighter> fighters;
  StageSetup stage;
  // The battle plan; for a call under test, a plan of that one step.
  BattlePlan plan;
  bool battle = false;  // the plan came from "battle" rather than "call"
};

// Reads a scenario document. Keys are looked up in `registry`, figure sets in
// `base` with the document's overrides. Throws ScenarioError.
Scenario parse_scenario(const nlohmann::ordered_json& doc, const Registry& registry,
                        const Catalogue& base = Catalogue::builtin());
// The same from JSON text; `source` names it in errors about the syntax.
Scenario parse_scenario(std::string_view text, std::string_view source, const Registry& registry,
                        const Catalogue& base = Catalogue::builtin());

// Reads a JSON file (parse_document). Throws ScenarioError when it cannot be
// read or parsed.
nlohmann::ordered_json read_json_file(const std::string& path);

// The battle a scenario sets up: the host (writing its trace to `trace` as
// it goes, when given), the fighters, the stage, and its plan started but not
// yet run (Battle::advance_to, Battle::finish).
std::unique_ptr<Battle> make_battle(const Scenario& scenario, const Registry& registry, std::ostream* trace = nullptr);
// The same battle keeping no trace records: each goes to `trace` (when
// given) and to `sink` once in its place, and is then forgotten. With no
// `trace`, the host calls scripts make are not recorded at all: the sink
// gets every other record.
std::unique_ptr<Battle> make_battle(const Scenario& scenario, const Registry& registry, std::ostream* trace,
                                    RecordSink sink);

// " (did you mean \"x\"?)" naming the one of `known` closest to `given`
// when it is a likely misspelling of it, otherwise "".
std::string did_you_mean(std::string_view given, const std::vector<std::string>& known);

// The error for a stage name that starts no registered stage script, or ""
// when it starts one: `no stage is named "fb_099" (did you mean "fb_009"?)`.
std::string unknown_stage(const Registry& registry, std::string_view name);

// Stage scripts by their keys: everything under "scene/", "background",
// "bg_lizi" and "front_lizi".
bool is_stage_key(std::string_view key);

}  // namespace bfx::ref
