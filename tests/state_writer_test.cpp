// The state document is written to its stream as it is made: a long
// document reaches the stream in pieces no larger than a few kilobytes, and
// the pieces make the document.
#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "tests/host_probe.h"

namespace bfx {
namespace {

// Keeps what it is given, and the size of the largest piece.
class Pieces : public std::streambuf {
 public:
  std::string text;
  std::size_t pieces = 0;
  std::size_t largest = 0;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text.append(s, static_cast<std::size_t>(n));
    ++pieces;
    largest = std::max(largest, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) xsputn(reinterpret_cast<const char*>(&c), 1);
    return traits_type::not_eof(c);
  }
};

TEST(StateWriter, ALongDocumentReachesItsStreamInSmallPieces) {
  test::Probe probe;
  probe.launch("skill/many", [](UserData ud) {
    for (int i = 0; i < 3000; ++i) {
      const ObjId o = api_scene_obj_create(ud, "image");
      api_scene_image_init(ud, o, "box", -1);
      api_obj_addto_obj(ud, -1, o, api_my_skill_root(ud), 1);
    }
  });
  Pieces pieces;
  std::ostream out(&pieces);
  probe.host().write_state(out);
  ASSERT_GT(pieces.text.size(), 1'500'000u) << "about 570 bytes an object";
  EXPECT_EQ(pieces.text, probe.host().state_json().dump());
  EXPECT_GT(pieces.pieces, 100u);
  EXPECT_LE(pieces.largest, 32u * 1024) << "one object's part and the 16 KiB the writer holds before it hands on";
}

}  // namespace
}  // namespace bfx
