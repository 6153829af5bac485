// Keeping the index up to date: inserts among equal keys, replacements, the position after an
// update, nodes that lose children, and searches and moves at the edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ndx_fixture.h"
#include "storage/index_files.h"
#include "storage/ndx_index.h"

namespace {

using k8::NdxIndex;
namespace move_code = k8::move_code;

class NdxUpdateTest : public k8test::NdxTest {
 protected:
  // Table NAMES with NAME C(width), one record per key, indexed on NAME (controlling).
  NdxIndex* Indexed(const std::vector<std::string>& keys, uint8_t width = 10) {
    table_ = MakeTable("NAMES", {{"NAME", 'C', width, 0}});
    for (const std::string& key : keys) Append(*table_, {key});
    EXPECT_EQ(k8::CreateIndex(*table_, Path("NAMES"), "NAME"), 1);
    return dynamic_cast<NdxIndex*>(table_->IndexAt(1));
  }
  std::vector<int32_t> Walk(NdxIndex& index) {
    std::vector<int32_t> records;
    for (int32_t r = index.Move(move_code::kFirst); r != 0; r = index.Move(move_code::kNext)) {
      records.push_back(r);
      if (records.size() > 100000) break;
    }
    return records;
  }
  std::vector<int32_t> FileRecords() {
    k8test::WalkResult walk = k8test::WalkImage(k8test::NdxImage::Read(Path("NAMES.NDX")));
    EXPECT_EQ(walk.problem, "");
    std::vector<int32_t> records;
    for (const auto& e : walk.leaves) records.push_back(static_cast<int32_t>(e.record));
    return records;
  }

  std::unique_ptr<k8::DbfTable> table_;
};

TEST_F(NdxUpdateTest, AppendedEqualKeysGoAfterTheExistingOnes) {
  // 4 keys per node (C(100)), so the equal keys span several leaves.
  NdxIndex* index = Indexed({"B", "A", "B", "C", "B", "B", "B", "A", "C"}, 100);
  ASSERT_NE(index, nullptr);
  for (int i = 0; i < 6; ++i) Append(*table_, {"B"});
  // Build order: equal keys by record number; appended ones after them.
  EXPECT_EQ(Walk(*index),
            (std::vector<int32_t>{2, 8, 1, 3, 5, 6, 7, 10, 11, 12, 13, 14, 15, 4, 9}));
  EXPECT_EQ(FileRecords(), Walk(*index));
}

TEST_F(NdxUpdateTest, FindWithAShorterTextStopsAtTheFirstKeyBeginningWithIt) {
  NdxIndex* index = Indexed({"SMYTHE", "SMITH", "SMALL", "SMITHERS", "JONES"});
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Find("SMI"), 2);
  EXPECT_EQ(index->Move(move_code::kNext), 4);
  EXPECT_EQ(index->Find("SMITHE"), 4);
  EXPECT_EQ(index->Find("SM"), 3);
  // Nothing begins with SMJ: the search stops on the next greater key.
  EXPECT_EQ(index->Find("SMJ"), 0);
  EXPECT_FALSE(index->AtEnd());
  EXPECT_EQ(index->Move(move_code::kSearchStop), 1);
  EXPECT_EQ(index->Find("ZZ"), 0);
  EXPECT_TRUE(index->AtEnd());
  EXPECT_EQ(index->Find(""), 5);
  // A search text longer than the key never equals a stored key.
  EXPECT_EQ(index->Find("SMITH     X"), 0);
}

TEST_F(NdxUpdateTest, NextAfterTheLastKeySetsAtEndAndKeepsTheLastPosition) {
  NdxIndex* index = Indexed({"A", "B", "C"});
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Move(move_code::kLast), 3);
  EXPECT_EQ(index->Move(move_code::kNext), 0);
  EXPECT_TRUE(index->AtEnd());
  EXPECT_EQ(index->currentRecord(), 3);
  EXPECT_EQ(index->Move(move_code::kPrevious), 2);
  EXPECT_FALSE(index->AtEnd());
  EXPECT_EQ(index->Move(move_code::kFirst), 1);
  EXPECT_EQ(index->Move(move_code::kPrevious), 0);
  EXPECT_TRUE(index->AtStart());
  EXPECT_EQ(index->currentRecord(), 1);
  EXPECT_EQ(index->Move(move_code::kNext), 2);
}

TEST_F(NdxUpdateTest, EmptyIndexSetsBothFlags) {
  NdxIndex* index = Indexed({});
  ASSERT_NE(index, nullptr);
  for (int32_t code : {move_code::kFirst, move_code::kLast, move_code::kNext}) {
    EXPECT_EQ(index->Move(code), 0);
    EXPECT_TRUE(index->AtStart());
    EXPECT_TRUE(index->AtEnd());
  }
  EXPECT_EQ(index->Find("A"), 0);
  EXPECT_TRUE(index->AtEnd());
}

TEST_F(NdxUpdateTest, AnInsertPutsThePositionBack) {
  NdxIndex* index = Indexed({"A", "C", "E"});
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Find("C"), 2);
  Append(*table_, {"B"});
  Append(*table_, {"D"});
  EXPECT_EQ(index->currentRecord(), 2);
  EXPECT_EQ(index->pathDepth(), 0u);
  // The next move finds the position again by key.
  EXPECT_EQ(index->Move(move_code::kNext), 5);
  EXPECT_EQ(index->Move(move_code::kPrevious), 2);
  EXPECT_EQ(index->Move(move_code::kPrevious), 4);
}

TEST_F(NdxUpdateTest, AfterItsKeyChangedTheWalkGoesOnFromTheOldPlace) {
  NdxIndex* index = Indexed({"A", "B", "C", "D"});
  ASSERT_NE(index, nullptr);
  table_->SetOrder(1);
  table_->GoTo(move_code::kFirst);
  table_->Skip(1);
  ASSERT_EQ(table_->currentRecord(), 2);
  // B becomes Z: the index stands where B was, so next is C, not D.
  table_->FieldPut(uint16_t{1}, "Z");
  table_->WriteCurrent();
  EXPECT_EQ(index->Move(move_code::kNext), 3);
  EXPECT_EQ(index->Move(move_code::kNext), 4);
  EXPECT_EQ(index->Move(move_code::kNext), 2);
  // Likewise backwards: C becomes 0 (first); previous from its old place is A.
  table_->GoTo(3);
  k8::GoToRecord(*table_, 3);
  table_->FieldPut(uint16_t{1}, "0");
  table_->WriteCurrent();
  EXPECT_EQ(index->Move(move_code::kPrevious), 1);
  EXPECT_EQ(index->Move(move_code::kPrevious), 3);
  EXPECT_EQ(index->Move(move_code::kPrevious), 0);
  EXPECT_TRUE(index->AtStart());
}

TEST_F(NdxUpdateTest, RecordWhoseKeyWasTheLastMovesAwayAtTheEnd) {
  NdxIndex* index = Indexed({"A", "B", "C"});
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Find("C"), 3);
  table_->GoTo(3);
  table_->FieldPut(uint16_t{1}, "0");
  table_->WriteCurrent();
  // C is gone from the end: nothing follows, and previous gives B, the new last entry.
  EXPECT_EQ(index->Move(move_code::kNext), 0);
  EXPECT_TRUE(index->AtEnd());
  EXPECT_EQ(index->Find("C"), 0);
  table_->GoTo(1);
  EXPECT_EQ(index->Move(move_code::kLast), 2);
}

TEST_F(NdxUpdateTest, UnchangedKeyWritesNothingAndPositionsOnTheRecord) {
  NdxIndex* index = Indexed({"A", "B", "C"});
  ASSERT_NE(index, nullptr);
  k8test::Bytes before = k8test::ReadBytes(Path("NAMES.NDX"));
  EXPECT_EQ(index->Move(move_code::kFirst), 1);
  index->UpdateKey("C", false, 3);
  EXPECT_EQ(k8test::ReadBytes(Path("NAMES.NDX")), before);
  EXPECT_EQ(index->currentRecord(), 3);
  EXPECT_EQ(index->Move(move_code::kPrevious), 2);
}

TEST_F(NdxUpdateTest, ReplacingTheKeyOfARecordNotInTheIndexDoesNothing) {
  NdxIndex* index = Indexed({"A", "B", "C"});
  ASSERT_NE(index, nullptr);
  k8test::Bytes before = k8test::ReadBytes(Path("NAMES.NDX"));
  index->UpdateKey("Q", false, 7);
  EXPECT_EQ(k8test::ReadBytes(Path("NAMES.NDX")), before);
  // The walk looked at every entry and stopped at the end.
  EXPECT_TRUE(index->AtEnd());
  EXPECT_EQ(index->currentRecord(), 3);
}

TEST_F(NdxUpdateTest, ReplacementFindsItsEntryAmongEqualKeysWhereverTheIndexStands) {
  NdxIndex* index = Indexed({"K", "K", "K", "K", "K", "K", "K", "K", "K"}, 100);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Move(move_code::kLast), 9);
  Replace(*table_, 5, {"J"});
  Replace(*table_, 8, {"L"});
  EXPECT_EQ(Walk(*index), (std::vector<int32_t>{5, 1, 2, 3, 4, 6, 7, 9, 8}));
  EXPECT_EQ(FileRecords(), Walk(*index));
  Replace(*table_, 5, {"K"});
  EXPECT_EQ(Walk(*index), (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 9, 5, 8}));
}

TEST_F(NdxUpdateTest, InteriorNodeLeftWithOnePointerKeepsItsSubtree) {
  // C(100) keys, 4 per node: 28 records make leaves 1-7, then blocks 8 (leaves 1-5) and 9
  // (leaves 6 and 7, one key) under the root.
  std::vector<std::string> keys;
  for (int r = 1; r <= 28; ++r) keys.push_back(k8test::NumberedKey("W", r, 100));
  NdxIndex* index = Indexed(keys, 100);
  ASSERT_NE(index, nullptr);
  k8test::NdxImage built = k8test::NdxImage::Read(Path("NAMES.NDX"));
  ASSERT_EQ(built.Block(9).keys, 1);
  ASSERT_EQ(built.Block(9).entries[1].child, 7u);
  // Leaf 7 holds records 25-28; their keys move in front of all others, which empties it.
  for (int r = 28; r >= 25; --r) Replace(*table_, r, {k8test::NumberedKey("A", r, 100)});
  std::vector<int32_t> expected = {25, 26, 27, 28};
  for (int r = 1; r <= 24; ++r) expected.push_back(r);
  EXPECT_EQ(Walk(*index), expected);
  EXPECT_EQ(FileRecords(), expected);
  k8test::NdxImage after = k8test::NdxImage::Read(Path("NAMES.NDX"));
  EXPECT_EQ(after.Block(9).keys, 0);  // one pointer, to leaf 6, and no key
  EXPECT_EQ(after.Block(9).entries[0].child, 6u);
  for (int r = 1; r <= 24; ++r) {
    EXPECT_EQ(index->Find(k8test::NumberedKey("W", r, 100)), r);
  }
}

TEST_F(NdxUpdateTest, NumericTextOutsideTheSyntaxShowsError207AndKeepsTheDigitsBefore) {
  table_ = MakeTable("AMOUNTS", {{"AMOUNT", 'N', 6, 0}});
  Append(*table_, {"5"});
  ASSERT_EQ(k8::CreateIndex(*table_, Path("AMOUNT"), "AMOUNT"), 1);
  auto* index = dynamic_cast<NdxIndex*>(table_->IndexAt(1));
  boxes_.clear();
  // FieldPut right-aligns the raw text: "  12x7".
  Append(*table_, {"12x7"});
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Database Error");
  EXPECT_NE(boxes_.boxes()[0].text.find("A fatal database error 207 has occurred."),
            std::string::npos);
  EXPECT_EQ(index->Find("12"), 2);
  EXPECT_EQ(index->Move(move_code::kFirst), 1);
}

}  // namespace
