#include "app/run_document.h"

#include <charconv>
#include <functional>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "app/values.h"
#include "battlefx/refhost/document.h"

namespace bfx::app {

using Doc = nlohmann::ordered_json;
using ref::ScenarioError;

std::int64_t whole_of(const std::string& text) {
  return whole_value(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()).value();
}

Doc read_json(const std::string& path, std::istream& in) {
  if (path != standard_stream) return ref::read_json_file(path);
  std::ostringstream text;
  text << in.rdbuf();
  return ref::parse_document(text.str(), "standard input");
}

namespace {

double number_of(const std::string& text) { return number_value(text).value(); }

// The object at `key` of `parent` (made when missing), or a document error
// naming `path` when it is something else.
Doc& member(Doc& parent, const std::string& key, const std::string& path) {
  if (!parent.contains(key)) parent[key] = Doc::object();
  ref::require_object(parent[key], path);
  return parent[key];
}

Doc& call_of(Doc& doc) { return member(doc, "call", "call"); }

// --args: the items between the commas, each a number; the first may be
// obj_new_skill's attack animation key when the call is obj_new_skill.
Doc call_args(const std::string& text, bool key_first) {
  Doc args = Doc::array();
  std::string_view rest = text;
  for (std::size_t n = 1;; ++n) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (item.empty()) {
      throw UsageError(
          fmt::format("--args: item {} is empty; give the arguments comma-separated, e.g. "
                      "240,320,600,260,0.8",
                      n));
    }
    if (const auto v = number_value(item)) {
      args.push_back(*v);
    } else if (n == 1 && key_first) {
      args.push_back(std::string(item));
    } else {
      throw UsageError(fmt::format("--args: item {}, {}, is not a number", n, ref::quote(item)));
    }
    if (comma == std::string_view::npos) return args;
    rest.remove_prefix(comma + 1);
  }
}

// An option of `run` that writes a field of the scenario document: the
// field's path, as the document's errors name it, and the writing. A
// document error at the field (or under it) is the option's.
struct WrittenField {
  std::string option;  // "--args"; "run" for the KEY
  std::string path;    // "call.args"
  std::function<void(Doc&)> write;
};

// The table, in the order the fields are written (--args reads the callback).
std::vector<WrittenField> written_fields(const RunOptions& o, const Registry& scripts) {
  const std::string id = std::to_string(whole_of(o.skill_id));
  const std::string skill = ref::field("skills", id);
  auto skill_data = [id, skill](Doc& doc) -> Doc& { return member(member(doc, "skills", "skills"), id, skill); };
  // A fighter's entry, when the document's list of fighters has two (the
  // reader refuses any other).
  auto fighter = [](Doc& doc, std::size_t i) -> Doc* {
    if (!doc.contains("fighters")) doc["fighters"] = Doc::array({Doc::object(), Doc::object()});
    Doc& fighters = doc["fighters"];
    if (!fighters.is_array() || fighters.size() != 2) return nullptr;
    ref::require_object(fighters[i], ref::item("fighters", i));
    return &fighters[i];
  };
  return {
      {"run", "call.key", [&o](Doc& d) { call_of(d)["key"] = o.key; }},
      {"--callback", "call.callback", [&o](Doc& d) { call_of(d)["callback"] = o.callback; }},
      {"--wind-up", "call.callback",
       [&o, &scripts](Doc& d) {
         Doc& call = call_of(d);
         const std::string key = call.contains("key") && call["key"].is_string() ? call["key"].get<std::string>() : "";
         const ScriptEntry* entry = scripts.find(key);
         if (entry == nullptr || entry->kind != ScriptKind::skill) {
           throw UsageError(fmt::format("--wind-up: {} is no skill script", ref::quote(key)));
         }
         if (!o.callback.empty() && o.callback != "obj_skill") {
           throw UsageError("--wind-up runs obj_skill; it does not go with --callback " + ref::quote(o.callback));
         }
         call["callback"] = "obj_skill";
       }},
      {"--args", "call.args",
       [&o](Doc& d) {
         Doc& call = call_of(d);
         const bool new_skill = call.contains("callback") && call["callback"] == "obj_new_skill";
         call["args"] = call_args(o.args, new_skill);
       }},
      {"--fighter", "call.fighter", [&o](Doc& d) { call_of(d)["fighter"] = o.fighter; }},
      {"--skill-id", "call.skillid", [&o](Doc& d) { call_of(d)["skillid"] = whole_of(o.skill_id); }},
      {"--launch-action", ref::field(skill, "launch_action"),
       [&o, skill_data](Doc& d) { skill_data(d)["launch_action"] = whole_of(o.launch_action); }},
      {"--bear-action", ref::field(skill, "bear_action"),
       [&o, skill_data](Doc& d) { skill_data(d)["bear_action"] = whole_of(o.bear_action); }},
      {"--attack", ref::field(skill, "attack"),
       [&o, skill_data](Doc& d) {
         skill_data(d)["attack"] = Doc::array({number_of(o.attack[0]), number_of(o.attack[1])});
       }},
      {"--caster-side", "fighters[0].side",
       [&o, fighter](Doc& d) {
         if (Doc* f = fighter(d, 0)) (*f)["side"] = whole_of(o.caster_side);
       }},
      {"--target-side", "fighters[1].side",
       [&o, fighter](Doc& d) {
         if (Doc* f = fighter(d, 1)) (*f)["side"] = whole_of(o.target_side);
       }},
      {"--seed", "seed", [&o](Doc& d) { d["seed"] = word_value(o.seed).value(); }},
      {"--random", "random",
       [&o](Doc& d) {
         Doc& r = d["random"] = Doc::array();
         for (const std::string& v : o.random) r.push_back(number_of(v));
       }},
      {"--screen", "screen",
       [&o](Doc& d) {
         d["screen"] = Doc{{"w", number_of(o.screen[0])}, {"h", number_of(o.screen[1])}};
       }},
      {"--stage", "stage", [&o](Doc& d) { d["stage"] = o.stage; }},
      {"--limit", "limit", [&o](Doc& d) { d["limit"] = whole_of(o.limit); }},
  };
}

// Whether `path` is `field` or a field under it.
bool within(std::string_view path, std::string_view field) {
  return path.starts_with(field) &&
         (path.size() == field.size() || path[field.size()] == '.' || path[field.size()] == '[');
}

// --catalogue: its overrides, checked on their own (an error names the
// file), go after the document's own.
void add_catalogue(Doc& doc, const std::string& path, std::istream& in) {
  Doc overrides = read_json(path, in);
  try {
    ref::Catalogue::builtin().merge(overrides);
  } catch (const std::exception& e) {
    throw ScenarioError(fmt::format("--catalogue {}: {}", path, e.what()));
  }
  if (!doc.contains("catalogue")) {
    doc["catalogue"] = std::move(overrides);
  } else if (doc["catalogue"].is_array()) {
    doc["catalogue"].push_back(std::move(overrides));
  } else {
    doc["catalogue"] = Doc::array({doc["catalogue"], std::move(overrides)});
  }
}

// The scenario `run` describes: the --scenario document (or an empty one)
// with the command line's fields written over it (written_fields), and its
// --catalogue overrides.
Doc run_document(const RunOptions& o, const std::vector<WrittenField>& fields, const CLI::App& run,
                 const Registry& scripts, std::istream& in) {
  auto given = [&](const std::string& name) { return run.count(name == "run" ? "KEY" : name) > 0; };
  if (o.key.empty() && o.scenario.empty()) throw UsageError("run: give a script KEY or --scenario FILE");
  if (o.scenario == standard_stream && o.catalogue == standard_stream) {
    throw UsageError("--scenario - and --catalogue -: only one of them can read standard input");
  }
  if (!o.key.empty() && scripts.find(o.key) == nullptr) {
    throw UsageError(fmt::format("run: no script is registered under {}{} (battlefx list shows the keys)",
                                 ref::quote(o.key), ref::did_you_mean(o.key, scripts.keys())));
  }
  if (given("--stage")) {
    if (const std::string e = ref::unknown_stage(scripts, o.stage); !e.empty()) throw UsageError("--stage: " + e);
  }
  Doc doc = o.scenario.empty() ? Doc::object() : read_json(o.scenario, in);
  const std::string source = o.scenario == standard_stream ? "standard input" : o.scenario;
  if (!doc.is_object()) throw ScenarioError(fmt::format("{}: must be a JSON object", source));
  const bool call_options = !o.key.empty() || given("--callback") || given("--args") || given("--fighter") ||
                            given("--wind-up") || given("--skill-id");
  if (call_options && doc.contains("battle")) {
    throw UsageError(
        fmt::format("{}: holds a battle; KEY, --callback, --args, --fighter, --wind-up and "
                    "--skill-id set up a call",
                    source));
  }
  for (const WrittenField& f : fields) {
    if (given(f.option)) f.write(doc);
  }
  if (given("--catalogue")) add_catalogue(doc, o.catalogue, in);
  return doc;
}

// Where `path` lies under `field`, as the option's error says it: "" for the
// field itself, " item 2:" for "[1]" (lists count from 1 on the command
// line), " .w:" otherwise.
std::string below(std::string_view path, std::string_view field) {
  std::string_view rest = path.substr(field.size());
  if (rest.empty()) return {};
  std::size_t index = 0;
  const char* end = rest.data() + rest.size() - 1;
  if (rest.front() == '[' && rest.back() == ']' && std::from_chars(rest.data() + 1, end, index).ptr == end) {
    return fmt::format(" item {}:", index + 1);
  }
  return fmt::format(" {}:", rest);
}

}  // namespace

// The scenario of `run`. An error at a field the command line wrote names
// the option instead (a usage error); with no --scenario, every field the
// table names is the command line's, given or not.
ref::Scenario run_scenario(const RunOptions& o, const CLI::App& run, const Registry& scripts, std::istream& in) {
  const std::vector<WrittenField> fields = written_fields(o, scripts);
  auto given = [&](const std::string& name) { return run.count(name == "run" ? "KEY" : name) > 0; };
  auto option_at = [&](const std::string& path) -> const WrittenField* {
    if (path.empty()) return nullptr;
    for (const WrittenField& f : fields) {
      if (given(f.option) && within(path, f.path)) return &f;
    }
    if (!o.scenario.empty()) return nullptr;
    for (const WrittenField& f : fields) {
      if (within(path, f.path)) return &f;
    }
    return nullptr;
  };
  try {
    return ref::parse_scenario(run_document(o, fields, run, scripts, in), scripts);
  } catch (const ScenarioError& e) {
    if (const WrittenField* f = option_at(e.path())) {
      throw UsageError(fmt::format("{}:{} {}", f->option, below(e.path(), f->path), e.reason()));
    }
    throw;
  }
}

}  // namespace bfx::app
