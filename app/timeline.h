// The readable timeline of a run: the battle's steps, the callbacks the host
// made, the messages it delivered, the attachments and the scripts started,
// in the order they happened; then the diagnostics.
#pragma once

#include <ostream>

#include "battlefx/refhost/battle.h"

namespace bfx::app {

void write_timeline(std::ostream& out, const ref::Battle& battle);

// The host's diagnostics and the battle's own notes; "no diagnostics" when
// there are none.
void write_diagnostics(std::ostream& out, const ref::Battle& battle);

}  // namespace bfx::app
