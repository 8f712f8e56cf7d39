/*
 * Builds the reference host that tests run in and turns what it observes into values and strings
 * they can compare. The World constructor sets up the host and, by default, two fighters; starting
 * a script yields an instance id, and the readers use that id to pick out its objects, messages
 * and trace records. Parameters, boxes and emitter states are read at the host's present time, so
 * helpers that advance the clock, such as expect_values and emitter_windows, change what later
 * reads see. Messages become text through describe, while host calls can be read as JSON or as
 * typed values.
 */
#include "tests/support.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battlefx/scripts/registration.h"

namespace bfx::test {

World::World(WorldOptions o) {
  ref::Catalogue catalogue = ref::Catalogue::builtin();
  // Overrides are merged over the built-in entries, and this must come before the catalogue is
  // moved into the host below. A default WorldOptions holds null JSON, which leaves the built-in
  // catalogue as it is.
  if (!o.catalogue.is_null()) catalogue.merge(o.catalogue);
  ref::HostConfig config;
  config.screen_w = o.screen_w;
  config.screen_h = o.screen_h;
  config.seed = o.seed;
  config.scripted_random = o.random;
  config.wall_clock = o.wall_clock;
  host_ = std::make_unique<ref::RefHost>(builtin_scripts(), std::move(catalogue), config);
  if (!o.fighters) return;
  ref::FighterSetup caster;
  caster.x = o.caster_x;
  caster.y = o.caster_y;
  caster.side = o.caster_side;
  caster.figure_set = o.caster_figure;
  caster.skills = o.skills;
  // Copied after the skills are set, so both fighters hold the same skill data; position, side and
  // figure are then replaced.
  ref::FighterSetup target = caster;
  target.x = o.target_x;
  target.y = o.target_y;
  target.side = o.target_side;
  target.figure_set = o.target_figure;
  // The order matters: the caster becomes fighter 0 and the target fighter 1, the defaults that
  // launch relies on.
  host_->add_fighter(caster);
  host_->add_fighter(target);
}

InstanceId World::actor(int fighter, std::string name, std::vector<double> args, std::string text) {
  host_->call_actor(fighter, ref::ActorCall{std::move(name), std::move(args), std::move(text)});
  return host_->fighter_instance(fighter);
}

InstanceId World::launch(std::string_view key, double src_x, double src_y, double dst_x, double dst_y,
                         double scale, int skillid, int caster, int target) {
  // The host takes the fighters and the skill id before the positions, a different order from this
  // method's own parameters.
  return host_->start_skill(key, caster, target, skillid, src_x, src_y, dst_x, dst_y, scale);
}

InstanceId World::effect(std::string_view key, double x, double y, double scale, double mirror, double r,
                         double g, double b) {
  return host_->start_effect(key, x, y, scale, mirror, r, g, b);
}

std::vector<ObjId> World::created_by(InstanceId inst, std::string_view content) const {
  std::vector<ObjId> out;
  for (ObjId id : host_->objects_created_by(inst)) {
    const auto info = host_->info(id);
    // Empty content keeps each object of the instance. Otherwise one entry of the object's content
    // list must equal it in full; a partial match does not count.
    if (content.empty() || std::find(info.content.begin(), info.content.end(), content) != info.content.end()) {
      out.push_back(id);
    }
  }
  return out;
}

ObjId World::only(std::string_view content) const {
  const auto found = host_->objects_with_content(content);
  EXPECT_EQ(found.size(), 1u) << "objects loaded with \"" << content << "\"";
  // EXPECT_EQ does not stop the test, so a handle is returned even after a failure: a default one
  // when nothing was found, the first when there were several.
  return found.empty() ? ObjId{} : found.front();
}

ObjId World::one(InstanceId inst, std::string_view content) const {
  // The search is limited to one instance, so the same content loaded by another instance does not
  // disturb the count, as it would in only().
  const auto found = created_by(inst, content);
  EXPECT_EQ(found.size(), 1u) << "objects created with \"" << content << "\"";
  return found.empty() ? ObjId{} : found.front();
}

double param_of(const ref::RefHost& host, ObjId obj, std::string_view name) {
  EXPECT_TRUE(ref::param_from_name(name).has_value()) << "the host has no parameter \"" << name << "\"";
  EXPECT_TRUE(host.exists(obj)) << "reading \"" << name << "\" of an object that does not exist (obj" << obj.index
                                << (obj ? ")" : ", a null handle)");
  // Reached even when an expectation above has failed, since those record the failure and carry
  // on.
  return host.param(obj, name);
}

WorldOptions caster_facing_minus_x() {
  WorldOptions o;
  o.caster_x = 600;
  o.caster_side = -1;
  o.target_x = 200;
  o.target_side = 1;
  return o;
}

ref::Point centre(World& w, ObjId obj) {
  const ref::Box b = w.host().box(obj);
  return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

std::vector<ObjId> World::drawn(const std::vector<ObjId>& among) const {
  std::vector<ObjId> out;
  // Walking the host's draw order rather than the given list is what puts the result from back to
  // front. Objects that are not drawn drop out.
  for (ObjId id : host_->draw_order()) {
    if (std::find(among.begin(), among.end(), id) != among.end()) out.push_back(id);
  }
  return out;
}

std::vector<ref::MessageRecord> World::posted_by(InstanceId inst) const {
  std::vector<ref::MessageRecord> out;
  for (const auto& m : host_->messages()) {
    if (m.sender == inst) out.push_back(m);
  }
  return out;
}

std::vector<ref::MessageRecord> World::delivered_from(InstanceId inst) const {
  auto out = posted_by(inst);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    // A negative order marks a message not delivered, and the largest key sends it to the end. The
    // sort is stable, so such messages keep their posting order: orders 2, -1, 0 come out as 0, 2,
    // -1.
    const auto ka = a.order < 0 ? INT64_MAX : a.order;
    const auto kb = b.order < 0 ? INT64_MAX : b.order;
    return ka < kb;
  });
  return out;
}

std::vector<nlohmann::json> trace_records(const ref::RefHost& host, std::initializer_list<std::string_view> types) {
  std::vector<nlohmann::json> out;
  for (const ref::Record& r : host.records()) {
    // Each record is converted before its type is checked, so a narrow filter saves no conversion
    // work; traced_calls avoids the JSON altogether.
    nlohmann::json rec = ref::to_json(host.record_view(), r);
    const bool wanted = types.size() == 0 || std::find(types.begin(), types.end(), rec["type"].get<std::string>()) != types.end();
    if (wanted) out.push_back(std::move(rec));
  }
  return out;
}

std::vector<nlohmann::json> calls_of(const ref::RefHost& host, InstanceId inst, std::string_view cb,
                                     std::string_view fn) {
  std::vector<nlohmann::json> out;
  // The vector returned here lives until the loop ends, so matching records can be moved out of it
  // instead of copied.
  for (nlohmann::json& j : trace_records(host, {"call"})) {
    if (j["inst"] != inst) continue;
    if (!cb.empty() && j["cb"] != cb) continue;
    if (!fn.empty() && j["fn"] != fn) continue;
    out.push_back(std::move(j));
  }
  return out;
}

std::vector<std::string> TracedArg::texts() const {
  std::vector<std::string> out;
  // An item that is not text adds an empty string, so positions still match those in items;
  // numbers() likewise adds 0 for an item that is not a number.
  for (const TracedArg& a : items) out.push_back(a.text);
  return out;
}

std::vector<double> TracedArg::numbers() const {
  std::vector<double> out;
  for (const TracedArg& a : items) out.push_back(a.number);
  return out;
}

namespace {

// The entry at i of the records' argument store, a list with its items;
// moves i past it.
TracedArg read_arg(const ref::TraceLog& log, std::uint32_t& i) {
  const ref::Arg& a = log.arg(i++);
  TracedArg out;
  out.kind = a.kind;
  switch (a.kind) {
    case ref::Arg::Kind::whole:
    case ref::Arg::Kind::real: out.number = a.number; break;
    case ref::Arg::Kind::text: out.text = std::string(log.text(a)); break;
    case ref::Arg::Kind::obj:
    case ref::Arg::Kind::track: out.index = a.a; break;
    case ref::Arg::Kind::list:
      // A list entry holds its item count, and the items follow it in the store. For a list of two
      // plain items at 10, the items are read at 11 and 12 and i ends at 13; a nested list
      // consumes its own items through the recursion.
      for (std::uint32_t k = 0; k < a.a; ++k) out.items.push_back(read_arg(log, i));
      break;
    case ref::Arg::Kind::none: break;
  }
  return out;
}

std::vector<TracedArg> read_args(const ref::TraceLog& log, ref::Args args) {
  std::vector<TracedArg> out;
  // There is no increment because read_arg advances i. The count is taken as store entries, not
  // arguments: a number followed by a list of two numbers fills four entries and yields two
  // arguments.
  for (std::uint32_t i = args.first; i < args.first + args.count;) out.push_back(read_arg(log, i));
  return out;
}

}  // namespace

std::vector<TracedCall> traced_calls(const ref::RefHost& host, InstanceId inst, std::string_view cb,
                                     std::string_view fn) {
  std::vector<TracedCall> out;
  const ref::TraceLog& log = host.trace_log();
  for (const ref::Record& r : host.records()) {
    const auto* c = std::get_if<ref::rec::HostCall>(&r.body);
    if (c == nullptr || c->inst != inst) continue;
    if (!cb.empty() && c->cb != cb) continue;
    if (!fn.empty() && ref::name_of(c->fn) != fn) continue;
    TracedCall call{r.t, c->inst, std::string(c->cb), std::string(ref::name_of(c->fn)), read_args(log, c->args), {}};
    // With no stored result, ret stays empty, which keeps it distinct from a result whose kind is
    // none.
    if (c->ret.count > 0) {
      std::uint32_t i = c->ret.first;
      call.ret = read_arg(log, i);
    }
    out.push_back(std::move(call));
  }
  return out;
}

void expect_values(World& w, ObjId obj, std::initializer_list<Value> table, const std::string& what) {
  for (const Value& v : table) {
    // The world is left at the last row's time, so checks that follow a table start from there.
    w.at(v.t);
    EXPECT_NEAR(w.p(obj, v.param), v.value, 1e-9) << what << " " << v.param << " at " << v.t;
  }
}

std::string describe(const ref::MessageRecord& m, Shown shown) {
  const auto& v = m.values;
  if (shown == Shown::values) {
    std::string out = fmt::format("{}@{}", m.name, m.due);
    if (v.empty()) return out;
    std::vector<std::string> parts;
    for (const MsgValue& x : v) parts.push_back(x.is_number() ? fmt::format("{}", x.number()) : x.text());
    return out + "(" + fmt::format("{}", fmt::join(parts, ",")) + ")";
  }
  // The values a form reads must be there, with the kinds it reads.
  auto has = [&](std::size_t n, std::size_t text_at) {
    bool ok = v.size() >= n;
    // The value at text_at must be text and the others among the first n must be numbers. Values
    // beyond n are ignored, and the loop stops at the first mismatch.
    for (std::size_t i = 0; ok && i < n; ++i) ok = (i == text_at) != v[i].is_number();
    if (!ok) ADD_FAILURE() << "message \"" << m.name << "\"@" << m.due << " lacks the values it is described by";
    return ok;
  };
  // The largest size_t equals no index the check visits, so each value must be a number.
  constexpr std::size_t no_text = static_cast<std::size_t>(-1);
  if (m.name == "effect") {
    const bool colour = shown == Shown::effect_colour;
    // Returning the short form after a failed check keeps the indexing below within the values
    // that exist.
    if (!has(colour ? 8 : 5, 3)) return fmt::format("{}@{}", m.name, m.due);
    // The message holds x, y, scale, key, mirror and then the colour, while the text leads with
    // the key and scale; hence the indices 3, 2, 0, 1, 4.
    std::string out = fmt::format("{} {:g} ({:g}, {:g}) m{:g}", v[3].text(), v[2].number(), v[0].number(),
                                  v[1].number(), v[4].number());
    if (colour) out += fmt::format(" c({:g}, {:g}, {:g})", v[5].number(), v[6].number(), v[7].number());
    return fmt::format("{}@{}", out, m.due);
  }
  if (m.name == "zhendong") {
    if (!has(1, no_text)) return fmt::format("{}@{}", m.name, m.due);
    return fmt::format("zhendong {:g}@{}", v[0].number(), m.due);
  }
  return fmt::format("{}@{}", m.name, m.due);
}

std::vector<std::string> described(const std::vector<ref::MessageRecord>& messages, Shown shown) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(describe(m, shown));
  return out;
}

std::vector<std::string> timeline(const std::vector<ref::MessageRecord>& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(fmt::format("{}@{}", m.name, m.due));
  return out;
}

std::vector<std::string> emitter_windows(World& w, InstanceId inst, ref::Time last) {
  std::vector<ObjId> emitters;
  // The emitters are gathered before the clock moves, so one created during the scan is not
  // reported.
  for (ObjId obj : w.created_by(inst)) {
    if (w.host().info(obj).kind == "partical") emitters.push_back(obj);
  }
  std::vector<ref::Time> from(emitters.size(), -1), until(emitters.size(), -1);
  // The scan goes forward from the host's present time in steps of 1 ms, so each change is caught
  // at its exact moment.
  for (ref::Time t = w.host().now(); t <= last; ++t) {
    w.at(t);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      const bool on = w.host().emitting(emitters[i]);
      if (on && from[i] < 0) from[i] = t;
      // Only the first window is kept. An emitter on from 600 through 1599 gives 600-1600, and
      // emitting again later changes neither number.
      if (!on && from[i] >= 0 && until[i] < 0) until[i] = t;
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    const ObjId e = emitters[i];
    // Position and layer are read after the scan, so for a moving emitter they are those at its
    // end, not at the start of its window.
    out.push_back(fmt::format("{} ({:g}, {:g}) {:g} {}-{}", w.host().info(e).content.at(0), w.p(e, "posx"),
                              w.p(e, "posy"), w.p(e, "layer"), from[i], until[i]));
  }
  return out;
}

std::vector<std::string> events_at(World& w, InstanceId inst, ref::Time t) {
  std::map<std::string, std::string> names;
  for (ObjId id : w.created_by(inst)) {
    const auto info = w.host().info(id);
    // Keyed by the name the trace gives an object, so the records below can be matched to this
    // instance's objects.
    names[ref_of(id)] = info.content.empty() ? info.kind : info.content.front();
  }
  std::vector<std::string> out;
  for (const nlohmann::json& j : trace_records(w.host(), {"attach", "track_start", "deliver"})) {
    // The trace is read as it stands and the clock is not moved, so the world must already have
    // reached t.
    if (j.value("t", ref::Time{-1}) != t) continue;
    const std::string type = j.value("type", "");
    if (type == "attach" || type == "track_start") {
      const auto found = names.find(j.value("obj", ""));
      // Attach and bind records are assigned to the instance through the object they name, and
      // those for other objects are skipped; deliveries are matched by the instance id in the
      // record.
      if (found != names.end()) out.push_back((type == "attach" ? "attach " : "bind ") + found->second);
    } else if (type == "deliver" && j.value("inst", 0u) == inst) {
      const std::string name = j.value("name", "");
      out.push_back(name == "effect" ? "effect " + j["values"][3].get<std::string>() : name);
    }
  }
  return out;
}

}  // namespace bfx::test
