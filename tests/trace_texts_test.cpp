// The texts of the trace's arguments: stored end to end in chunks that never
// move, a text of any length read back as it was stored, before and after
// the store is cleared, whatever lay around it.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battlefx/refhost/trace.h"

namespace bfx::ref {
namespace {

TEST(TraceTexts, TextsOfEveryLengthReadBackAsStored) {
  // Empty, short, a chunk less one, a chunk, a chunk and one, several chunks.
  const std::vector<std::size_t> lengths{0, 1, 7, 511, 512, 513, 1500, 5000};
  std::mt19937 random(7);
  TraceTexts texts;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::pair<std::uint32_t, std::string>> stored;
    for (int n = 0; n < 20000; ++n) {
      const std::size_t length = lengths[random() % lengths.size()];
      std::string text(length, '\0');
      for (char& c : text) c = static_cast<char>('a' + random() % 26);
      stored.emplace_back(texts.put(text), std::move(text));
    }
    for (const auto& [at, text] : stored) {
      ASSERT_EQ(texts.at(at, static_cast<std::uint32_t>(text.size())), text) << "pass " << pass;
    }
    texts.clear();  // the second pass stores into what the first left
  }
}

}  // namespace
}  // namespace bfx::ref
