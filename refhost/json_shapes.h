// The JSON shapes the trace and the state document share, so that each is
// spelt once:
//  1. an object is "objN" in a trace record, N its creation index; a track
//     "trackN"; none is null;
//  2. a message's values are an array of its numbers and texts, in order;
//  3. a diagnostic is its "t", "key", "inst", "cb", "fn" and "text", in this
//     order (a trace record puts "type" before them);
//  4. a script's kind is shown_kind() (kinds.h): "stage" for a stage script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battlefx/host/types.h"
#include "battlefx/refhost/kinds.h"
#include "battlefx/refhost/ref_host.h"

namespace bfx::ref::shape {

using nlohmann::ordered_json;

// Rule 1.
inline std::string obj(std::uint32_t index) { return fmt::format("obj{}", index); }
inline std::string track(std::uint32_t index) { return fmt::format("track{}", index); }

// Rule 2.
inline ordered_json values(const std::vector<MsgValue>& values) {
  ordered_json out = ordered_json::array();
  for (const MsgValue& v : values) {
    if (v.is_number()) {
      out.push_back(v.number());
    } else {
      out.push_back(v.text());
    }
  }
  return out;
}

// Rule 3, after what goes before.
inline void diagnostic(ordered_json& into, const Diagnostic& d) {
  into["t"] = d.t;
  into["key"] = d.key;
  into["inst"] = d.inst;
  into["cb"] = d.callback;
  into["fn"] = d.call;
  into["text"] = d.text;
}

// Rule 4.
inline std::string kind(const InstanceRecord& r) { return std::string(shown_kind(r.kind, r.stage)); }

}  // namespace bfx::ref::shape
