// The JSON shapes the trace and the state document share, so that each is
// spelt once (json_out.h writes them):
//  1. an object is "objN" in a trace record, N its creation index; a track
//     "trackN"; none is null;
//  2. a message's values are an array of its numbers and texts, in order;
//  3. a diagnostic is its "t", "key", "inst", "cb", "fn" and "text", in this
//     order (a trace record puts "type" before them);
//  4. a script's kind is shown_kind() (kinds.h): "stage" for a stage script.
#pragma once

#include <cstdint>
#include <vector>

#include "battlefx/host/types.h"
#include "battlefx/refhost/kinds.h"
#include "battlefx/refhost/records.h"
#include "refhost/json_out.h"

namespace bfx::ref::shape {

// Rule 1.
inline void obj(JsonOut& out, std::uint32_t index) { out.named("obj", index); }
inline void track(JsonOut& out, std::uint32_t index) { out.named("track", index); }
inline void obj_or_null(JsonOut& out, ObjId id) {
  if (id) {
    obj(out, id.index);
  } else {
    out.null();
  }
}

// Rule 2.
inline void values(JsonOut& out, const std::vector<MsgValue>& values) {
  out.begin_array();
  for (const MsgValue& v : values) {
    if (v.is_number()) {
      out.value(v.number());
    } else {
      out.value(v.text());
    }
  }
  out.end_array();
}

// Rule 3, after what goes before.
inline void diagnostic(JsonOut& out, const Diagnostic& d) {
  out.field("t", d.t).field("key", d.key).field("inst", d.inst).field("cb", d.callback).field("fn", d.call);
  out.field("text", d.text);
}

}  // namespace bfx::ref::shape
