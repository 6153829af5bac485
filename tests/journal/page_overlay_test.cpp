// PageOverlay: the journal's page-granular copy of the last recorded bytes, against a byte
// model over random writes that cross pages, and at the edges of pages and masks.
#include "storage/journal_pages.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using k8::PageOverlay;
constexpr uint32_t kPage = PageOverlay::kPageSize;

// Sends each write both to the real overlay and to a map with one entry per byte, so that a test
// can read a range from both and compare. Overlaid() and Modelled() return the same pair, the
// bytes and whether all of them were found, and one EXPECT_EQ checks both.
class ModelledOverlay {
 public:
  void Record(uint32_t position, const std::string& text) {
    overlay_.Record(position, static_cast<uint32_t>(text.size()),
                    reinterpret_cast<const uint8_t*>(text.data()));
    // A later write replaces the earlier entry, so the map holds the last value of each position.
    // The key is summed in 64 bits and cannot wrap round to 0 at the top of the 32-bit range.
    for (size_t i = 0; i < text.size(); ++i) model_[uint64_t{position} + i] = text[i];
  }
  // The overlay over a buffer of '.', and whether it supplied every byte.
  std::pair<std::string, bool> Overlaid(uint32_t position, uint32_t count) const {
    std::string buffer(count, '.');
    const bool whole =
        overlay_.Overlay(position, count, reinterpret_cast<uint8_t*>(buffer.data()));
    return {buffer, whole};
  }
  std::pair<std::string, bool> Modelled(uint32_t position, uint32_t count) const {
    // The same '.' filler as in Overlaid() makes unrecorded bytes compare equal; no test records a
    // '.', so a missing byte cannot pass for a recorded one.
    std::string buffer(count, '.');
    // A count of 0 skips the loop and stays true: an empty read is whole.
    bool whole = true;
    for (uint32_t i = 0; i < count; ++i) {
      auto byte = model_.find(uint64_t{position} + i);
      if (byte == model_.end()) {
        whole = false;
      } else {
        buffer[i] = byte->second;
      }
    }
    return {buffer, whole};
  }

 private:
  PageOverlay overlay_;
  std::map<uint64_t, char> model_;
};

TEST(PageOverlayModel, RandomWritesAcrossPagesKeepTheLastValueOfEveryByte) {
  std::mt19937 random(20270101);
  // Three pages and a little more, writes up to longer than a page.
  std::uniform_int_distribution<uint32_t> position(0, 3 * kPage + 100);
  std::uniform_int_distribution<uint32_t> shortLength(1, 130);
  std::uniform_int_distribution<uint32_t> longLength(1, kPage + 300);
  std::uniform_int_distribution<int> letter('A', 'Z');
  ModelledOverlay overlay;
  for (int step = 0; step < 3000; ++step) {
    // Steps 0, 50, 100 and so on may write more than a page; the other writes have at most 130
    // bytes.
    const uint32_t length = step % 50 == 0 ? longLength(random) : shortLength(random);
    overlay.Record(position(random), std::string(length, static_cast<char>(letter(random))));
    const uint32_t at = position(random);
    const uint32_t count = step % 7 == 0 ? longLength(random) : shortLength(random);
    // Reading after every write, at an unrelated position, stops the test at the first step where
    // bytes or flag differ.
    ASSERT_EQ(overlay.Overlaid(at, count), overlay.Modelled(at, count)) << at << "+" << count;
  }
  // In the end the first pages are recorded whole: full pages answer like the others.
  overlay.Record(0, std::string(3 * kPage, 'z'));
  // The range takes the last 10 bytes of page 0, all of page 1 and the first 10 of page 2.
  EXPECT_EQ(overlay.Overlaid(kPage - 10, kPage + 20), overlay.Modelled(kPage - 10, kPage + 20));
  EXPECT_EQ(overlay.Overlaid(kPage - 10, kPage + 20).second, true);
}

struct EdgeCase {
  const char* name;
  std::vector<std::pair<uint32_t, std::string>> writes;
  uint32_t position, count;
};

class PageOverlayEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PageOverlayEdges, ReadsMatchTheModel) {
  ModelledOverlay overlay;
  for (const auto& [position, text] : GetParam().writes) overlay.Record(position, text);
  EXPECT_EQ(overlay.Overlaid(GetParam().position, GetParam().count),
            overlay.Modelled(GetParam().position, GetParam().count));
}

// With GapAtAMaskWordEdge, bytes 0 to 62 and 64 are recorded, so a read of 66 gives 63 'a', '.',
// 'b', '.' and false. AtTheLastPosition ends its write exactly at 0xFFFFFFFF, and its read starts
// 4 unrecorded bytes earlier.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageOverlayEdges,
    ::testing::Values(
        EdgeCase{"AcrossAPageBoundary", {{kPage - 3, "abcdef"}}, kPage - 4, 8},
        EdgeCase{"GapAtAMaskWordEdge", {{0, std::string(63, 'a')}, {64, "b"}}, 0, 66},
        EdgeCase{"WholeMaskWord", {{64, std::string(64, 'w')}}, 60, 72},
        EdgeCase{"NothingRecorded", {}, 100, 10},
        EdgeCase{"PageNeverWritten", {{0, "a"}, {3 * kPage, "c"}}, kPage, 10},
        EdgeCase{"PastTheLastPage", {{0, "a"}}, 5 * kPage, 4},
        EdgeCase{"EmptyRead", {{0, "a"}}, 0, 0},
        EdgeCase{"AtTheLastPosition", {{0xFFFFFFF0u, "0123456789abcdef"}}, 0xFFFFFFECu, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
