#include "app/demo.h"

#include "battlefx/refhost/document.h"

namespace bfx::app {

// examples/scenarios/demo.json, built in. Stage fb_001; red enters on the
// left facing +x, blue on the right facing -x. They clash: red wins, blue is
// thrown out and enters again. Then they take turns winding up skills, one
// for each wind-up (launch actions 1, 2, 3, 11 and the default one through
// obj_new_skill), whose hits make the other react by each hurt reaction
// (bear actions 1, 2, 5, the default 0, and 3).
extern const char* const demo_scenario_json;

// Read as every other document is, with the reader's limits.
nlohmann::ordered_json demo_scenario() {
  return ref::parse_document(demo_scenario_json, "examples/scenarios/demo.json");
}

}  // namespace bfx::app
