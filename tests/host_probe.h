// Probe scripts for the reference host's own tests: script tables whose
// callbacks run whatever the test puts under the script's key, on a host with
// a small catalogue of its own, so each test writes its script where it
// asserts on it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battlefx/host/api.h"
#include "battlefx/host/registry.h"
#include "battlefx/refhost/ref_host.h"

namespace bfx::test {

using Body = std::function<void(UserData)>;

// The probe catalogue: images "box" 40x20, "bar" 16x8, "other" 60x30,
// animation "burst" 100x100 playing 400 ms with its origin at (50, 50),
// figure set "probe_fig" (figure 80x120 with its origin at (40, 120),
// animation "attack" 200x120 playing 900 ms), particle file "partical/p.xml".
nlohmann::json probe_catalogue();

class Probe {
 public:
  // `more` is merged over the probe catalogue.
  explicit Probe(ref::HostConfig config = {}, const nlohmann::json& more = {});
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  ref::RefHost& host() { return *host_; }

  // Registers `key` as a skill script whose obj_launch runs `launch`.
  void skill(const std::string& key, Body launch);
  // Registers `key` as an effect (or stage) script whose obj_creat runs `creat`.
  void effect(const std::string& key, Body creat);
  // Registers `key` as an actor script; `callbacks` maps callback names
  // ("obj_init", "obj_idle", "obj_skill", "obj_hurt", ...) to bodies.
  void actor(const std::string& key, std::map<std::string, Body> callbacks);

  // Starts the skill `key` now (fighter 0 at fighter 1 when there are two).
  InstanceId launch(const std::string& key);
  // Registers and starts a skill in one go.
  InstanceId launch(const std::string& key, Body body) {
    skill(key, std::move(body));
    return launch(key);
  }
  // Starts the effect `key` now at (x, y).
  InstanceId start_effect(const std::string& key, double x = 0, double y = 0);

  void at(ref::Time t) { host_->advance_to(t); }
  // A parameter of an object; an unknown name or object fails the test.
  double p(ObjId obj, std::string_view name) const;

  // The trace records of the given types, parsed, in order.
  std::vector<nlohmann::json> records(std::initializer_list<std::string_view> types = {}) const;

 private:
  Registry registry_;
  std::unique_ptr<ref::RefHost> host_;
};

// The callback clock's owner: the host a callback runs on.
ref::RefHost& host_of(UserData ud);

}  // namespace bfx::test
