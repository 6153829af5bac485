// PieceMap: the interval map of recorded pieces, against a byte model and in named cases.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "storage/journal_pieces.h"

namespace {

using k8::DataRef;
using k8::JournalData;
using k8::PieceMap;

// A map of pieces and its model: for every file byte written, the last byte written there.
class ModelledMap {
 public:
  void Record(uint32_t position, const std::string& text) {
    DataRef where;
    // A failed store returns here, before the map or the model has changed, so the two stay in
    // step.
    ASSERT_TRUE(data_.Store(text.data(), static_cast<uint32_t>(text.size()), &where));
    map_.Record(position, static_cast<uint32_t>(text.size()), where);
    for (size_t i = 0; i < text.size(); ++i) model_[position + i] = text[i];
  }

  // The map's pieces as (position, text), in order.
  std::vector<std::pair<uint32_t, std::string>> Pieces() const {
    std::vector<std::pair<uint32_t, std::string>> pieces;
    for (const auto& [position, piece] : map_) {
      const char* bytes = reinterpret_cast<const char*>(data_.At(piece.data));
      // The length is passed explicitly because a piece's bytes have no terminator and may be
      // followed by those of another piece.
      pieces.emplace_back(position, std::string(bytes, piece.length));
    }
    return pieces;
  }

  // Pieces are non-empty, ordered, non-overlapping, and hold exactly the model's bytes.
  void ExpectMatchesModel() const {
    std::map<uint64_t, char> seen;
    uint64_t previousEnd = 0;
    for (const auto& [position, text] : Pieces()) {
      ASSERT_FALSE(text.empty());
      // This one check covers both order and overlap. Equality is allowed, since touching pieces
      // are legal: one at 0 of length 3 may be followed by one at 3.
      ASSERT_GE(position, previousEnd) << "pieces overlap at " << position;
      // Widened before adding, because a piece may end exactly at 4 GB, where a 32-bit sum would
      // wrap to 0 and let any later position pass.
      previousEnd = uint64_t{position} + text.size();
      for (size_t i = 0; i < text.size(); ++i) seen[position + i] = text[i];
    }
    // Comparing whole maps catches bytes the pieces lost as well as bytes they hold but nobody
    // wrote.
    ASSERT_EQ(seen, model_);
    EXPECT_EQ(map_.End(), model_.empty() ? 0 : model_.rbegin()->first + 1);
  }

  bool ModelCovers(uint32_t position, uint32_t count) const {
    // An empty range never enters the loop and counts as covered, the same answer the probe {0, 0}
    // expects of the map.
    for (uint64_t i = position; i < uint64_t{position} + count; ++i) {
      if (!model_.count(i)) return false;
    }
    return true;
  }

  // The bytes an overlay of the range gives over a buffer of '.'.
  std::string Overlaid(uint32_t position, uint32_t count) const {
    std::string buffer(count, '.');
    map_.Overlay(position, count, data_, reinterpret_cast<uint8_t*>(buffer.data()));
    return buffer;
  }
  // Whether the overlay of the range supplied every byte.
  bool Covers(uint32_t position, uint32_t count) const {
    std::string buffer(count, '.');
    return map_.Overlay(position, count, data_, reinterpret_cast<uint8_t*>(buffer.data()));
  }
  std::string ModelOverlaid(uint32_t position, uint32_t count) const {
    std::string buffer(count, '.');
    for (uint32_t i = 0; i < count; ++i) {
      auto byte = model_.find(uint64_t{position} + i);
      if (byte != model_.end()) buffer[i] = byte->second;
    }
    return buffer;
  }

  const PieceMap& map() const { return map_; }

 private:
  JournalData data_;
  PieceMap map_;
  // Keys are 64 bits wide so that one past the last byte can still be expressed when a piece ends
  // at 4 GB.
  std::map<uint64_t, char> model_;
};

struct RecordCase {
  const char* name;
  std::vector<std::pair<uint32_t, std::string>> writes;
  std::vector<std::pair<uint32_t, std::string>> pieces;  // expected afterwards
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class PieceMapCases : public ::testing::TestWithParam<RecordCase> {};

TEST_P(PieceMapCases, RecordingReplacesWhatItCovers) {
  ModelledMap map;
  for (const auto& [position, text] : GetParam().writes) map.Record(position, text);
  // Compares piece boundaries, which the model cannot see: a single piece "aaabbb" would satisfy
  // the model but fail the Touching case.
  EXPECT_EQ(map.Pieces(), GetParam().pieces);
  map.ExpectMatchesModel();
}

// In CoversSeveral the X's take 2..9: aa at 0..1 only touches them and stays, cc and dd vanish,
// and ee at 9..10 keeps its second byte. InsideASplitPiece first cuts the a's into 0..3 and 6..9,
// then c at 7 cuts the right part again into 6 and 8..9. In AtTheLastPosition both writes end
// exactly at 4 GB.
INSTANTIATE_TEST_SUITE_P(
    Cases, PieceMapCases,
    ::testing::Values(
        RecordCase{"Disjoint", {{10, "bbb"}, {0, "aaa"}}, {{0, "aaa"}, {10, "bbb"}}},
        RecordCase{"Touching", {{0, "aaa"}, {3, "bbb"}}, {{0, "aaa"}, {3, "bbb"}}},
        RecordCase{"SameRange", {{4, "aaaa"}, {4, "bbbb"}}, {{4, "bbbb"}}},
        RecordCase{"Inside", {{0, "aaaaaaaaaa"}, {3, "bb"}}, {{0, "aaa"}, {3, "bb"}, {5, "aaaaa"}}},
        RecordCase{"InsideAtStart", {{0, "aaaaaa"}, {0, "bb"}}, {{0, "bb"}, {2, "aaaa"}}},
        RecordCase{"InsideAtEnd", {{0, "aaaaaa"}, {4, "bb"}}, {{0, "aaaa"}, {4, "bb"}}},
        RecordCase{"OverLeftEnd", {{4, "aaaa"}, {2, "bbbb"}}, {{2, "bbbb"}, {6, "aa"}}},
        RecordCase{"OverRightEnd", {{0, "aaaa"}, {2, "bbbb"}}, {{0, "aa"}, {2, "bbbb"}}},
        RecordCase{"CoversSeveral",
                   {{0, "aa"}, {3, "cc"}, {6, "dd"}, {9, "ee"}, {2, "XXXXXXXX"}},
                   {{0, "aa"}, {2, "XXXXXXXX"}, {10, "e"}}},
        RecordCase{"CoversAll", {{1, "a"}, {3, "b"}, {5, "c"}, {0, "XXXXXXXX"}}, {{0, "XXXXXXXX"}}},
        RecordCase{"InsideASplitPiece",
                   {{0, "aaaaaaaaaa"}, {4, "bb"}, {7, "c"}},
                   {{0, "aaaa"}, {4, "bb"}, {6, "a"}, {7, "c"}, {8, "aa"}}},
        RecordCase{"AtTheLastPosition",
                   {{0xFFFFFFF0u, "aaaaaaaaaaaaaaaa"}, {0xFFFFFFF8u, "bbbbbbbb"}},
                   {{0xFFFFFFF0u, "aaaaaaaa"}, {0xFFFFFFF8u, "bbbbbbbb"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PieceMapModel, RandomWritesKeepTheLastValueOfEveryByte) {
  std::mt19937 random(20240611);
  // Writes of 1 to 120 bytes over little more than 3000 positions, 4000 times, overwrite a typical
  // byte dozens of times, so pieces are trimmed, split and replaced throughout.
  std::uniform_int_distribution<uint32_t> position(0, 3000);
  std::uniform_int_distribution<uint32_t> length(1, 120);
  std::uniform_int_distribution<int> letter('A', 'Z');
  ModelledMap map;
  for (int step = 0; step < 4000; ++step) {
    map.Record(position(random), std::string(length(random), static_cast<char>(letter(random))));
    if (step % 97 == 0) {
      // The ASSERTs inside the helper only leave the helper. This wrapper stops the test as well,
      // so that the step reported is the first one checked that went wrong.
      ASSERT_NO_FATAL_FAILURE(map.ExpectMatchesModel()) << "step " << step;
    }
    const uint32_t at = position(random);
    const uint32_t count = length(random);
    ASSERT_EQ(map.Covers(at, count), map.ModelCovers(at, count)) << at << "+" << count;
    ASSERT_EQ(map.Overlaid(at, count), map.ModelOverlaid(at, count)) << at << "+" << count;
  }
  // The last periodic check falls on step 3977, so this one covers the 22 writes after it.
  map.ExpectMatchesModel();
}

TEST(PieceMapCoverage, GapsAndEdges) {
  ModelledMap map;
  map.Record(10, "aaaa");  // 10..13
  map.Record(14, "bb");    // 14..15, touching
  map.Record(20, "cc");    // 20..21
  struct Probe {
    uint32_t position, count;
    bool covered;
  };
  // {12, 3} crosses the seam between two touching pieces and still counts as covered. {14, 7}
  // starts and ends on recorded bytes but has a hole at 16..19, so checking only the two ends
  // would not be enough.
  for (const Probe& probe : {Probe{10, 6, true}, Probe{12, 3, true}, Probe{9, 2, false},
                             Probe{15, 2, false}, Probe{14, 7, false}, Probe{20, 2, true},
                             Probe{21, 2, false}, Probe{0, 0, true}, Probe{30, 1, false}}) {
    EXPECT_EQ(map.Covers(probe.position, probe.count), probe.covered)
        << probe.position << "+" << probe.count;
  }
  // The range is 8..23: two dots, the six bytes at 10..15, the hole at 16..19, cc at 20..21, then
  // two more dots.
  EXPECT_EQ(map.Overlaid(8, 16), "..aaaabb....cc..");
}

TEST(JournalDataBlocks, SmallWritesShareBlocksAndLargeOnesGetTheirOwn) {
  JournalData data;
  const std::string small(1000, 's');
  DataRef first, second;
  ASSERT_TRUE(data.Store(small.data(), 1000, &first));
  ASSERT_TRUE(data.Store(small.data(), 1000, &second));
  EXPECT_EQ(second.block, first.block);
  EXPECT_EQ(second.offset, 1000u);
  // 63 writes of 1000 fill a block to 63000: the 64th (63000 + 1000 > 63998) starts a new one.
  DataRef last;
  // These 62 stores follow the two above, so the last one is the 64th.
  for (int i = 2; i < 64; ++i) ASSERT_TRUE(data.Store(small.data(), 1000, &last));
  EXPECT_EQ(last.block, first.block + 1);
  EXPECT_EQ(last.offset, 0u);

  const std::string large(JournalData::kBlockCapacity + 5000, 'L');
  DataRef big, after;
  ASSERT_TRUE(data.Store(large.data(), static_cast<uint32_t>(large.size()), &big));
  ASSERT_TRUE(data.Store(small.data(), 1000, &after));
  // Reading the full length from a single address shows that a write larger than a block is kept
  // in one contiguous run.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.At(big)), large.size()), large);
  EXPECT_EQ(after.block, last.block);  // small writes keep filling their block
  EXPECT_EQ(after.offset, 1000u);
  // 64 small writes, the one after the large write, and the large one itself: 65000 + 68998 =
  // 133998. The 998 bytes left unused at the end of the first block are not counted.
  EXPECT_EQ(data.storedBytes(), 65 * 1000u + large.size());
}

}  // namespace
