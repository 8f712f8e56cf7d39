// An object as the reference host describes it: its drawn box, its
// description, and its words as views into the host's tables (RefHost's
// info(), box() and words(); the state document reads them too).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battlefx/host/host.h"
#include "battlefx/host/types.h"
#include "battlefx/refhost/limits.h"

namespace bfx::ref {

// The drawn box of an object in stage coordinates (axis-aligned bounds of its
// transformed content rectangle).
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// A description of one object, live or removed.
struct ObjectInfo {
  ObjId id;
  std::string kind;
  std::vector<std::string> content;
  std::string name;
  ObjId parent;
  std::string role;
  std::uint32_t created = 0;  // creation index
  Time created_at = 0;
  InstanceId creator = 0;
  Time attached_at = -1;
  Time removed_at = -1;
  bool loaded = false;  // its content was loaded (an object with content only)
  std::string blend_src;
  std::string blend_dst;
};

// An object's kind, resource keys and name as ObjectInfo gives them, but as
// views into the host's own tables (valid while the host lives), with no
// copy; all empty for an index no object has.
struct ObjectWords {
  std::string_view kind;
  std::array<std::string_view, 2> content{};
  std::size_t content_count = 0;
  std::string_view name;
};

}  // namespace bfx::ref
