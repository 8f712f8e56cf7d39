// The writer of the state document (state_writer.cpp, docs/scenario.md) and
// what it reads: the moment, the screen, the host's records and what the
// host shows of each object, through a const view the core gives
// (Core::state_view()), as the trace's writer reads through RecordView.
#pragma once

#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "battlefx/host/types.h"
#include "battlefx/refhost/object_info.h"
#include "battlefx/refhost/params.h"
#include "battlefx/refhost/records.h"
#include "battlefx/refhost/trace.h"

namespace bfx::ref {

// What the host shows of one object, as its queries give it (ref_host.h).
struct ObjectState {
  ObjectInfo info;
  ParamValues params;     // brought to the moment
  bool present = false;   // attached along its chain, alive
  bool shown = false;     // present and "visible" along its chain
  bool emitting = false;  // a present emitter with "shoot" not 0; asked of an emitter only
  double width = 0;       // px; its content's
  double height = 0;      // px
  Box box;                // as drawn, in stage coordinates
  bool mirrored = false;  // drawn mirrored
};

// The objects as the host shows them (the core, ref_host_view.cpp).
class ShownObjects {
 public:
  virtual ~ShownObjects() = default;
  virtual std::vector<ObjId> made() const = 0;   // every object made, by creation index
  virtual std::vector<ObjId> drawn() const = 0;  // the objects drawn, back to front
  virtual ObjectState state_of(ObjId id) const = 0;
};

struct StateView {
  Time t;           // ms; the host's clock
  double screen_w;  // px
  double screen_h;  // px
  const ShownObjects& objects;
  const Instances& instances;  // by id; 0 is the host's own
  const Messages& messages;    // by id - 1
  const std::vector<ShakeRecord>& shakes;
  const std::vector<Diagnostic>& diagnostics;
};

// The document, written to a stream; and read back as a document.
void write_state_document(std::ostream& out, const StateView& view);
nlohmann::ordered_json state_document(const StateView& view);

}  // namespace bfx::ref
