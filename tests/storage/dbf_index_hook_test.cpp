// Movement, seeks and key upkeep through the index hook, against a model index kept in a sorted
// vector; and the built-in key expressions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dbf_golden.h"
#include "storage/dbf_table.h"
#include "storage/table_file.h"
#include "storage_fixture.h"

namespace {

using k8::DbfTable;
using k8test::GoldenDbf;
using k8test::LocalToday;
using k8test::WriteBytes;
namespace dbf = k8::dbf;
namespace move_code = k8::move_code;

// An index as the NDX file behaves: entries in key order, equal keys in insertion order, a
// search compares stored keys cut to the search key's length.
class ModelIndex : public k8::TableIndex {
 public:
  // The expression is parsed before loading because Load builds its keys through key_. The table
  // must already be open, since loading reads its records.
  ModelIndex(DbfTable& table, const std::string& expression, const std::string& path)
      : table_(table), file_(path, k8::kOpenModeReadWrite) {
    table.ParseKeyExpression(expression, key_);
    Load();
  }
  ~ModelIndex() override { ++destroyed; }

  k8::PhysicalFile& File() override { return file_; }
  const k8::KeyDefinition& Key() const override { return key_; }
  // Stops on the first entry whose key, cut to the search key's length, is not below the search
  // key, and leaves position_ there even when the result is 0. For "Dz" the scan passes Anna,
  // Bert, Carl and Dora, as "Do" is below "Dz", and stops on Emil: the result is 0, but a Move
  // with kSearchStop then gives record 5.
  int32_t Find(std::string_view key) override {
    atEnd_ = atStart_ = false;
    position_ = 0;
    while (position_ < entries_.size() &&
           std::string_view(entries_[position_].first).substr(0, key.size()) < key) {
      ++position_;
    }
    if (position_ == entries_.size()) {
      atEnd_ = true;
      return 0;
    }
    bool equal = std::string_view(entries_[position_].first).substr(0, key.size()) == key;
    return equal ? entries_[position_].second : 0;
  }
  // The end flags describe the latest call, so they are cleared first. A step off either side
  // returns 0 and leaves position_ as it was; an empty index reports both ends at once.
  int32_t Move(int32_t code) override {
    atEnd_ = atStart_ = false;
    if (entries_.empty()) {
      atEnd_ = atStart_ = true;
      return 0;
    }
    switch (code) {
      case move_code::kFirst:
        position_ = 0;
        break;
      case move_code::kLast:
        position_ = entries_.size() - 1;
        break;
      case move_code::kNext:
        if (position_ + 1 >= entries_.size()) {
          atEnd_ = true;
          return 0;
        }
        ++position_;
        break;
      case move_code::kPrevious:
        if (position_ == 0) {
          atStart_ = true;
          return 0;
        }
        --position_;
        break;
      // Gives the entry at position_ without moving, which right after a Find is the equal or next
      // higher key. A Find that ran past the last key left no entry there, so the result is 0.
      case move_code::kSearchStop:
        if (position_ >= entries_.size()) return 0;
        break;
      default:
        return 0;
    }
    return entries_[position_].second;
  }
  bool AtEnd() const override { return atEnd_; }
  bool AtStart() const override { return atStart_; }
  // The key is built from the table's record buffer, so the buffer must already hold the record's
  // new content when this is called.
  void UpdateFromRecord(int32_t record, bool add) override {
    std::string key = table_.KeyValue(key_);
    if (!add) {
      // The old entry is looked up by record number, because the buffer no longer holds the old
      // key.
      auto old = std::find_if(entries_.begin(), entries_.end(),
                              [&](const auto& e) { return e.second == record; });
      // An unchanged key returns before the counter, so updates counts real insertions and
      // replacements.
      if (old == entries_.end() || old->first == key) return;
      entries_.erase(old);
    }
    // upper_bound places the entry behind those with an equal key, which keeps equal keys in
    // insertion order.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), key,
                               [](const std::string& k, const auto& e) { return k < e.first; });
    entries_.insert(at, {key, record});
    ++updates;
  }
  bool Rebuild() override {
    ++rebuilds;
    Load();
    return true;
  }

  std::vector<int32_t> Records() const {
    std::vector<int32_t> records;
    for (const auto& e : entries_) records.push_back(e.second);
    return records;
  }

  int updates = 0;
  int rebuilds = 0;
  // Static, so that it can still be read once the table has destroyed the index. It adds up over
  // the tests, so a test that checks it must set it to zero first.
  static int destroyed;

 private:
  // Every record, deleted ones included, by key then record number.
  void Load() {
    entries_.clear();
    int32_t count = table_.CountRecords();
    // KeyValue works on the table's own record buffer, which the loop overwrites with one record
    // after another. The caller's record is saved here and copied back at the end.
    std::vector<uint8_t> saved = table_.recordBytes();
    for (int32_t n = 1; n <= count; ++n) {
      // Records are numbered from 1, hence n - 1. With a 97-byte header and 12-byte records,
      // record 3 starts at 97 + 2 * 12 = 121.
      table_.ReadAt(table_.headerLength() + (n - 1) * table_.recordLength(), table_.recordBuffer(),
                    table_.recordLength());
      entries_.emplace_back(table_.KeyValue(key_), n);
    }
    // The entries were added in record order, and the stable sort keeps that order among equal
    // keys.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::copy(saved.begin(), saved.end(), table_.recordBuffer());
    position_ = 0;
  }

  DbfTable& table_;
  k8::PhysicalFile file_;
  k8::KeyDefinition key_;
  std::vector<std::pair<std::string, int32_t>> entries_;
  // Index into entries_; it equals entries_.size() after a Find beyond the last key.
  size_t position_ = 0;
  bool atEnd_ = false;
  bool atStart_ = false;
};
int ModelIndex::destroyed = 0;

// Record numbers 1..6 hold names whose key order is 4, 2, 6, 1, 5, 3.
const char* kNames[] = {"Dora", "Bert", "Fritz", "Anna", "Emil", "Carl"};

class IndexHookTest : public k8test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    std::vector<std::string> records;
    for (int i = 0; i < 6; ++i) {
      std::string name = kNames[i];
      // Deletion flag, name padded to 10, then the record number as one digit: record 6 becomes
      // "*Carl      6", the one deleted record.
      records.push_back(std::string(1, i == 5 ? '*' : ' ') + name + std::string(10 - name.size(), ' ') +
                        std::to_string(i + 1));
    }
    WriteBytes(Path("NAMES.DBF"),
               GoldenDbf(dbf::kVersionNoMemo, {{"NAME", 'C', 10, 0}, {"NO", 'N', 1, 0}}, records,
                         LocalToday()));
    table_ = k8::OpenTableFile(user_, Path("NAMES"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
    ASSERT_TRUE(table_);
    auto index = std::make_unique<ModelIndex>(*table_, "NAME", Path("NAMES.NDX"));
    // The table takes ownership on the next line. This plain pointer lets the tests look inside
    // the index and is valid until the table closes.
    index_ = index.get();
    ASSERT_EQ(table_->AttachIndex(std::move(index)), 1);
    ASSERT_TRUE(k8::SetOrder(*table_, 1));
  }
  std::vector<std::string> Forward() {
    std::vector<std::string> names;
    // Stepping past the last visible record sets atEnd and keeps that record in the buffer, so the
    // condition has to be tested before each read.
    for (table_->GoTo(move_code::kFirst); !table_->atEnd(); table_->GoTo(move_code::kNext)) {
      names.push_back(table_->TextGet("NAME"));
    }
    return names;
  }

  std::unique_ptr<DbfTable> table_;
  ModelIndex* index_ = nullptr;
};

TEST_F(IndexHookTest, MovementFollowsTheIndexAndSkipsDeleted) {
  // Carl (record 6) is deleted.
  EXPECT_EQ(Forward(), (std::vector<std::string>{"Anna", "Bert", "Dora", "Emil", "Fritz"}));
  std::vector<std::string> backward;
  for (table_->GoTo(move_code::kLast); !table_->atStart(); table_->GoTo(move_code::kPrevious)) {
    backward.push_back(table_->TextGet("NAME"));
  }
  EXPECT_EQ(backward, (std::vector<std::string>{"Fritz", "Emil", "Dora", "Bert", "Anna"}));
}

TEST_F(IndexHookTest, SkipMovesInIndexOrderAndStopsAtTheBoundary) {
  table_->GoTo(move_code::kFirst);  // Anna
  ASSERT_TRUE(k8::Skip(*table_, 2));
  EXPECT_EQ(table_->TextGet("NAME"), "Dora");  // Bert, then Carl (deleted) is passed over
  // Only Emil and Fritz lie ahead, so a skip of 10 runs out. That still counts as success: atEnd
  // is set and the last record stays current.
  ASSERT_TRUE(k8::Skip(*table_, 10));
  EXPECT_TRUE(table_->atEnd());
  EXPECT_EQ(table_->TextGet("NAME"), "Fritz");
  ASSERT_TRUE(k8::Skip(*table_, -10));
  EXPECT_TRUE(table_->atStart());
  EXPECT_EQ(table_->TextGet("NAME"), "Anna");
}

TEST_F(IndexHookTest, SetOrderKeepsTheCurrentRecord) {
  // Order 0 is plain record order.
  ASSERT_TRUE(k8::SetOrder(*table_, 0));
  table_->GoTo(2);  // Bert
  // Switching the order must also place the index on record 2. Otherwise the next move would not
  // lead from Bert past the deleted Carl to Dora.
  ASSERT_TRUE(k8::SetOrder(*table_, 1));
  EXPECT_EQ(table_->currentRecord(), 2);
  table_->GoTo(move_code::kNext);
  EXPECT_EQ(table_->TextGet("NAME"), "Dora");
  EXPECT_FALSE(k8::SetOrder(*table_, 2));  // no index in slot 2
  EXPECT_FALSE(k8::SetOrder(*table_, 65));
  // The two refused calls leave the earlier choice in force.
  EXPECT_EQ(table_->orderNumber(), 1);
}

TEST_F(IndexHookTest, GoToRecordPositionsTheIndex) {
  // A move by record number has to carry the index along. The following steps go from Dora to
  // Emil, back to Dora, then over the deleted Carl to Bert.
  ASSERT_TRUE(k8::GoToRecord(*table_, 1));  // Dora
  table_->GoTo(move_code::kNext);
  EXPECT_EQ(table_->TextGet("NAME"), "Emil");
  table_->GoTo(move_code::kPrevious);
  table_->GoTo(move_code::kPrevious);
  EXPECT_EQ(table_->TextGet("NAME"), "Bert");
}

// name is the record expected in the buffer after the seek, whether or not the key was found.
struct SeekCase {
  const char* key;
  bool found;
  const char* name;
  bool atEnd;
};

class SeekTest : public IndexHookTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, SeekKeyStopsOnTheEqualOrNextKey) {
  // Starts as the opposite of the expected answer, so the test fails if SeekKey does not write it.
  bool found = !GetParam().found;
  ASSERT_TRUE(k8::SeekKey(*table_, GetParam().key, &found));
  EXPECT_EQ(found, GetParam().found);
  EXPECT_EQ(table_->TextGet("NAME"), GetParam().name);
  EXPECT_EQ(table_->atEnd(), GetParam().atEnd);
}

// "Em" matches by its two characters alone. Carl's key is in the index, but his record is deleted:
// found is false, yet the seek stays on him. "Zed" lies past the last key and leaves Fritz current
// with atEnd set.
INSTANTIATE_TEST_SUITE_P(Keys, SeekTest,
                         ::testing::Values(SeekCase{"Emil", true, "Emil", false},
                                           SeekCase{"Em", true, "Emil", false},
                                           SeekCase{"Dz", false, "Emil", false},
                                           SeekCase{"Carl", false, "Carl", false},  // deleted
                                           SeekCase{"Zed", false, "Fritz", true}));

TEST_F(IndexHookTest, SeekExactGoesToTheEndWhenNothingIsEqual) {
  table_->SeekExact("Bert");
  EXPECT_TRUE(table_->found());
  EXPECT_EQ(table_->currentRecord(), 2);
  // "Bz" falls between Bert and Carl. SeekKey would stop on the next key, while SeekExact goes to
  // the end and leaves the last record current.
  table_->SeekExact("Bz");
  EXPECT_FALSE(table_->found());
  EXPECT_TRUE(table_->atEnd());
  EXPECT_EQ(table_->TextGet("NAME"), "Fritz");
}

TEST_F(IndexHookTest, SeeksWithoutAnIndexDoNotMove) {
  ASSERT_TRUE(k8::SetOrder(*table_, 0));
  table_->GoTo(3);
  bool found = true;
  // The call succeeds without an index to search; the miss is reported through found, and the
  // current record stays.
  ASSERT_TRUE(k8::SeekKey(*table_, "Anna", &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(table_->currentRecord(), 3);
}

TEST_F(IndexHookTest, AppendAndWriteKeepEveryOpenIndexUpToDate) {
  // Attached after the table was filled, this index loads the six existing records itself, so its
  // update counter starts at 0.
  auto second = std::make_unique<ModelIndex>(*table_, "NO", Path("NO.NDX"));
  ModelIndex* byNumber = second.get();
  ASSERT_EQ(table_->AttachIndex(std::move(second)), 2);
  table_->BlankRecord();
  table_->TextPut("NAME", "Bea");
  table_->TextPut("NO", "0");
  ASSERT_TRUE(k8::AppendRecord(*table_));
  // Record 7, Bea, sorts between Anna and Bert; in the other index its number "0" comes before
  // "1".
  EXPECT_EQ(index_->Records(), (std::vector<int32_t>{4, 7, 2, 6, 1, 5, 3}));
  EXPECT_EQ(byNumber->Records(), (std::vector<int32_t>{7, 1, 2, 3, 4, 5, 6}));
  // Rename Dora (record 1) to Abel: its key moves to the front.
  table_->GoTo(1);
  table_->TextPut("NAME", "Abel");
  ASSERT_TRUE(k8::WriteCurrent(*table_));
  EXPECT_EQ(index_->Records(), (std::vector<int32_t>{1, 4, 7, 2, 6, 5, 3}));
  EXPECT_EQ(byNumber->updates, 1);  // the number did not change: no replacement
  // In record order the indexes still receive the keys.
  ASSERT_TRUE(k8::SetOrder(*table_, 0));
  table_->BlankRecord();
  table_->TextPut("NAME", "Zoe");
  table_->TextPut("NO", "9");
  ASSERT_TRUE(k8::AppendRecord(*table_));
  EXPECT_EQ(index_->Records().back(), 8);
  EXPECT_EQ(byNumber->Records().back(), 8);
}

TEST_F(IndexHookTest, DeleteAndRecallLeaveTheIndexAlone) {
  table_->GoTo(1);
  ASSERT_TRUE(k8::DeleteRecord(*table_));
  table_->RecallRecord();
  // The key holds no deletion flag and the index lists deleted records too, so changing the flag
  // needs no key update.
  EXPECT_EQ(index_->updates, 0);
}

TEST_F(IndexHookTest, PackRebuildsTheIndexes) {
  ASSERT_TRUE(k8::Pack(*table_));
  EXPECT_EQ(index_->rebuilds, 1);
  EXPECT_EQ(index_->updates, 0);  // no key updates while records move
  EXPECT_EQ(table_->orderNumber(), 1);
  EXPECT_EQ(table_->controllingIndex(), index_);
  // The removed Carl was the last record, so the others keep their numbers and 6 simply drops out
  // of the order.
  EXPECT_EQ(index_->Records(), (std::vector<int32_t>{4, 2, 1, 5, 3}));
  EXPECT_EQ(Forward(), (std::vector<std::string>{"Anna", "Bert", "Dora", "Emil", "Fritz"}));
}

TEST_F(IndexHookTest, CloseDestroysTheIndexes) {
  // Earlier tests in the same process may have destroyed indexes already.
  ModelIndex::destroyed = 0;
  table_->Close();
  EXPECT_EQ(ModelIndex::destroyed, 1);
  EXPECT_EQ(table_->IndexAt(1), nullptr);
  EXPECT_EQ(table_->controllingIndex(), nullptr);
  // The same value a table has when it was opened without an index. index_ is no longer usable
  // here.
  EXPECT_EQ(table_->orderNumber(), -1);
}

// An empty table is enough for parsing. The expected field numbers follow the order below, from 1
// for NAME to 5 for BORN.
class KeyExpressionTest : public k8test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    WriteBytes(Path("KEYS.DBF"),
               GoldenDbf(dbf::kVersionNoMemo,
                         {{"NAME", 'C', 20, 0},
                          {"LASTNAME", 'C', 15, 0},
                          {"FIRSTNAME", 'C', 10, 0},
                          {"AMOUNT", 'N', 10, 2},
                          {"BORN", 'D', 8, 0}},
                         {}, LocalToday()));
    table_ = k8::OpenTableFile(user_, Path("KEYS"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
    ASSERT_TRUE(table_);
  }
  std::unique_ptr<DbfTable> table_;
};

struct KeyCase {
  const char* expression;
  char type;
  uint8_t decimals;
  uint16_t length;
  std::vector<uint16_t> fields;
};

class KeyParseTest : public KeyExpressionTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyParseTest, GivesTheKeyDefinition) {
  const KeyCase& c = GetParam();
  k8::KeyDefinition key;
  table_->ParseKeyExpression(c.expression, key);
  EXPECT_EQ(key.keyType, c.type);
  EXPECT_EQ(key.decimals, c.decimals);
  EXPECT_EQ(key.keyLength, c.length);
  std::vector<uint16_t> fields;
  // The field list ends at the first 0, which is no valid field number.
  for (uint16_t f : key.fields) {
    if (f == 0) break;
    fields.push_back(f);
  }
  EXPECT_EQ(fields, c.fields);
  EXPECT_TRUE(boxes_.boxes().empty());
}

// The first term decides type and decimals. "AMOUNT + NAME" stays numeric with length 10, while
// "NAME + AMOUNT" is text with length 20 + 10 = 30. The doubled plus leaves a 0 between its
// fields, so the list ends after NAME although the length counts both: 20 + 15 = 35.
INSTANTIATE_TEST_SUITE_P(
    Expressions, KeyParseTest,
    ::testing::Values(KeyCase{"name", 'C', 0, 20, {1}},
                      KeyCase{"LASTNAME + FIRSTNAME", 'C', 0, 25, {2, 3}},
                      KeyCase{"AMOUNT", 'N', 2, 10, {4}},
                      KeyCase{"AMOUNT + NAME", 'N', 2, 10, {4}},
                      KeyCase{"NAME + AMOUNT", 'C', 0, 30, {1, 4}},
                      KeyCase{"STR(AMOUNT, 10, 2)", 'C', 0, 10, {4}},
                      KeyCase{"DTOS(BORN)", 'C', 0, 8, {5}}, KeyCase{"dtoc( born )", 'C', 0, 8, {5}},
                      KeyCase{"BORN", 'D', 0, 8, {5}},
                      KeyCase{"NAME++LASTNAME", 'C', 0, 35, {1}},
                      KeyCase{"", 'C', 0, 0, {}}));

TEST_F(KeyExpressionTest, UnknownFieldShowsTheBoxAndParsingGoesOn) {
  k8::KeyDefinition key;
  table_->ParseKeyExpression("NOSUCH + NAME", key);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text.substr(0, 28), "A fatal database error 1006 ");
  // The length counts NAME alone, as the unknown term adds nothing.
  EXPECT_EQ(key.keyLength, 20);
  EXPECT_EQ(key.fields[0], 0);  // the unknown term ends the fields KeyValue uses
  EXPECT_EQ(key.fields[1], 1);
}

TEST_F(KeyExpressionTest, KeyValueConcatenatesTheRawFields) {
  table_->BlankRecord();
  table_->TextPut("LASTNAME", "Smith");
  table_->TextPut("FIRSTNAME", "Jo");
  table_->NumberPut("AMOUNT", 12.5);
  k8::KeyDefinition key;
  table_->ParseKeyExpression("LASTNAME+FIRSTNAME+AMOUNT", key);
  // Each field enters at full width: 15 for the last name, 10 for the first name and 10 for the
  // right-aligned amount, 35 characters in all.
  EXPECT_EQ(table_->KeyValue(key), "Smith          Jo             12.50");
  // A procedure that returns true replaces the built-in key value; the one set below does the same
  // for parsing.
  table_->SetKeyValueProc([](DbfTable&, const k8::KeyDefinition&, std::string& value) {
    value = "custom";
    return true;
  });
  EXPECT_EQ(table_->KeyValue(key), "custom");
  table_->SetKeyProc([](DbfTable&, std::string_view, k8::KeyDefinition& definition) {
    definition.keyLength = 77;
    return true;
  });
  table_->ParseKeyExpression("NAME", key);
  EXPECT_EQ(key.keyLength, 77);
}

}  // namespace
