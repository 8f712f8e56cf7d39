// The scenario `run` describes: the --scenario document (or an empty one)
// with the command line's fields written over it, from a table of options
// and the document paths they write. A document error at a path an option
// wrote is the option's: a usage error naming it.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "battlefx/host/registry.h"
#include "battlefx/refhost/scenario.h"

namespace bfx::app {

// A mistake on the command line (exit 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "-" for a file: standard input or output.
inline constexpr std::string_view standard_stream = "-";

// The options of `run` as given: each value is read by the rules of
// app/values.h when the scenario document is written.
struct RunOptions {
  std::string key;
  std::string scenario;
  std::string callback;
  std::string args;  // comma-separated
  std::string fighter;
  bool wind_up = false;
  std::string skill_id = "1";
  std::string launch_action;
  std::string bear_action;
  std::vector<std::string> attack;  // X, Y
  std::string caster_side;
  std::string target_side;
  std::string seed;
  std::vector<std::string> random;
  std::vector<std::string> screen;  // W, H
  std::string catalogue;
  std::string stage;
  std::string limit;
};

// A value its check has taken (values.h), as a number.
std::int64_t whole_of(const std::string& text);

// A JSON document from a file, or from `in` for "-": both through the one
// reader with its limits (refhost/document.h).
nlohmann::ordered_json read_json(const std::string& path, std::istream& in);

// The scenario of `run` (options parsed into `o` by the command `run`).
// Throws UsageError for the command line's faults, ScenarioError for the
// documents'.
ref::Scenario run_scenario(const RunOptions& o, const CLI::App& run, const Registry& scripts, std::istream& in);

}  // namespace bfx::app
