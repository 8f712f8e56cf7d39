// What must hold of the reference host after any input, however hostile:
// checked by both fuzz targets through the host's public state queries.
#pragma once

#include <string>

#include "battlefx/refhost/ref_host.h"

namespace bfx::fuzz {

// Watches one host: call check() after each step of an input. A broken rule
// aborts the run with a message (the fuzzer keeps the input).
class Invariants {
 public:
  explicit Invariants(const ref::RefHost& host) : host_(host), last_now_(host.now()) {}

  // - the clock never goes back;
  // - no object is reachable from two parents, and every child an object
  //   lists names that object as its parent;
  // - no chain of parents loops;
  // - no present object hangs under a removed one;
  // - the state document is produced without throwing.
  void check(bool with_state = false);

 private:
  [[noreturn]] void broken(const std::string& what) const;

  const ref::RefHost& host_;
  ref::Time last_now_;
};

}  // namespace bfx::fuzz
