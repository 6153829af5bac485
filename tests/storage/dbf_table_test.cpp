// DbfTable records: counts from the file size, appends, movement, changes, pack, read-ahead.
#include "storage/dbf_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbf_golden.h"
#include "storage/dbf_builder.h"
#include "storage/file_names.h"
#include "storage/table_file.h"
#include "storage_fixture.h"

namespace {

using k8::DbfTable;
using k8test::Bytes;
using k8test::GoldenDbf;
using k8test::GoldenField;
using k8test::LocalToday;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace dbf = k8::dbf;
namespace move_code = k8::move_code;

// Checks DbfTable, and the k8 functions that work on it, against real files. A test writes a byte
// image built by GoldenDbf, opens it, moves through or changes the records, and then compares
// fields or rereads the whole file. Field values are put into a record buffer and reach the file
// when the record is written or appended; the header may follow later, at the close. Most tests
// share this layout, whose sizes recur as plain numbers: a record is 1 + 20 + 3 = 24 bytes and the
// header 32 + 2 * 32 + 1 = 97.
const std::vector<GoldenField> kPeople = {{"NAME", 'C', 20, 0}, {"AGE", 'N', 3, 0}};

// " " + NAME padded to 20 + AGE right-aligned in 3.
std::string PersonRecord(const std::string& name, int age, bool deleted = false) {
  // The name may have at most 20 characters and the age at most 3; beyond that the unsigned
  // subtraction wraps and the string constructor throws. ("Ann", 31) gives a blank, "Ann", 17
  // blanks and " 31".
  std::string record(1, deleted ? '*' : ' ');
  record += name + std::string(20 - name.size(), ' ');
  std::string number = std::to_string(age);
  record += std::string(3 - number.size(), ' ') + number;
  return record;
}

class DbfTableTest : public k8test::StorageTest {
 protected:
  // A people table with the given records, written byte for byte.
  std::string WritePeople(const std::vector<std::string>& records, bool endMarker = true,
                          const std::string& trailer = "") {
    Bytes bytes = GoldenDbf(dbf::kVersionNoMemo, kPeople, records, LocalToday(), endMarker);
    // The trailer lands behind the end marker when there is one, so a partial record needs
    // endMarker false to follow the records directly.
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    WriteBytes(Path("PEOPLE.DBF"), bytes);
    return Path("PEOPLE.DBF");
  }
  std::unique_ptr<DbfTable> OpenPeople() {
    // The path has no extension, yet the file written is PEOPLE.DBF: the open adds it. The result
    // can be null, so callers assert it before use.
    return k8::OpenTableFile(user_, Path("PEOPLE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  }
  // The numbers in deleted are record numbers counted from 1, hence the i + 1 below. Record n has
  // the age 19 + n, so Ann is 20 and Fay 25.
  std::vector<std::string> SixPeople(const std::vector<int>& deleted = {}) {
    std::vector<std::string> records;
    const char* names[] = {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay"};
    for (int i = 0; i < 6; ++i) {
      bool isDeleted = std::find(deleted.begin(), deleted.end(), i + 1) != deleted.end();
      records.push_back(PersonRecord(names[i], 20 + i, isDeleted));
    }
    return records;
  }
  static std::string Name(DbfTable& table) { return table.TextGet("NAME"); }
};

TEST_F(DbfTableTest, OpeningReadsTheStructure) {
  WritePeople({PersonRecord("Ann", 31)});
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->state(), k8::TableState::kOpen);
  EXPECT_EQ(table->version(), dbf::kVersionNoMemo);
  EXPECT_EQ(table->headerLength(), 97);
  EXPECT_EQ(table->recordLength(), 24);
  EXPECT_EQ(table->fieldCount(), 2);
  EXPECT_EQ(table->recordCount(), 1);
  // Opening reads no record: the number stays 0 until the first move, and the buffer holds a blank
  // record.
  EXPECT_EQ(table->currentRecord(), 0);
  EXPECT_EQ(table->alias(), "PEOPLE");
  EXPECT_EQ(table->orderNumber(), -1);
  EXPECT_FALSE(table->hasMemo());
  ASSERT_EQ(table->descriptors().size(), 2u);
  EXPECT_EQ(table->descriptors()[1].name, "AGE");
  // Offsets count from the deletion flag at 0: NAME fills 1 to 20, so AGE starts at 21.
  EXPECT_EQ(table->descriptors()[1].offset, 21);
  EXPECT_EQ(table->descriptors()[1].number, 2);
  // The buffer is one byte longer than the 24 of the record, and that last byte holds the end
  // marker.
  EXPECT_EQ(table->recordBytes().size(), 25u);
  EXPECT_EQ(table->recordBytes().back(), 0x1A);
  EXPECT_EQ(table->FieldName(2), "AGE");
  EXPECT_EQ(table->FieldType(1), 'C');
  EXPECT_EQ(table->FieldWidth(1), 20);
  // Field numbers run from 1; outside 1 to 2 the table answers with an empty name or a zero width
  // instead of failing.
  EXPECT_EQ(table->FieldName(3), "");
  EXPECT_EQ(table->FieldWidth(0), 0);
}

TEST_F(DbfTableTest, AppendToTheNewTableGives122Bytes) {
  k8::DbfBuilder builder(Path("PEOPLE"), k8::kTableKindDbase3);
  builder.AddField("NAME", 'C', 20, 0);
  builder.AddField("AGE", 'N', 3, 0);
  ASSERT_TRUE(builder.Done());
  // An empty table is the 97 header bytes and the end marker.
  ASSERT_EQ(ReadBytes(Path("PEOPLE.DBF")).size(), 98u);
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  ASSERT_TRUE(k8::BlankRecord(*table));
  // Field names match in any case: "Name" and "age" reach the fields NAME and AGE.
  ASSERT_TRUE(k8::PutText(*table, "Name", "Smith"));
  ASSERT_TRUE(k8::PutNumber(*table, "age", 42));
  ASSERT_TRUE(k8::AppendRecord(*table));
  EXPECT_EQ(table->currentRecord(), 1);
  EXPECT_EQ(table->recordCount(), 1);
  Bytes bytes = ReadBytes(Path("PEOPLE.DBF"));
  // The new record overwrites the old end marker and brings its own: 98 - 1 + 24 + 1 = 122.
  ASSERT_EQ(bytes.size(), 122u);
  EXPECT_EQ(bytes.back(), 0x1A);
  EXPECT_EQ(k8::ReadLE32(&bytes[dbf::kRecordCountOffset]), 1u);
  EXPECT_EQ(bytes, GoldenDbf(dbf::kVersionNoMemo, kPeople, {PersonRecord("Smith", 42)},
                             LocalToday()));
  // The append has already written the count to the header, so the table is not left in the
  // changed state.
  EXPECT_EQ(table->state(), k8::TableState::kOpen);
  EXPECT_EQ(TakeWarnings(), "");
}

// A file to build and the record count that must come out of its size.
struct CountCase {
  int records;
  const char* trailer;  // bytes after the records
  bool endMarker;
  int count;
};

class RecordCountTest : public DbfTableTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RecordCountTest, ComesFromTheFileSize) {
  const CountCase& c = GetParam();
  std::vector<std::string> records;
  for (int i = 0; i < c.records; ++i) records.push_back(PersonRecord("P" + std::to_string(i), i));
  WritePeople(records, c.endMarker, c.trailer);
  // The header's own count is deliberately wrong: it is never read back.
  Bytes bytes = ReadBytes(Path("PEOPLE.DBF"));
  k8::WriteLE32(&bytes[dbf::kRecordCountOffset], 999);
  WriteBytes(Path("PEOPLE.DBF"), bytes);
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->recordCount(), c.count);
  EXPECT_EQ(k8::RecordCount(*table), c.count);
}

// The count is the number of whole 24-byte records behind the header, so a rest shorter than a
// record drops out. Three records and the 11 bytes of " half a rec" make 83 bytes, and 83 / 24
// gives 3; one or several end markers vanish in the same way.
INSTANTIATE_TEST_SUITE_P(Sizes, RecordCountTest,
                         ::testing::Values(CountCase{0, "", true, 0}, CountCase{0, "", false, 0},
                                           CountCase{3, "", true, 3}, CountCase{3, "", false, 3},
                                           CountCase{3, " half a rec", false, 3},
                                           CountCase{2, "\x1A\x1A\x1A", false, 2},
                                           CountCase{5, "", true, 5}));

TEST_F(DbfTableTest, AppendWithoutEndMarkerWritesAtTheVeryEnd) {
  WritePeople({PersonRecord("Ann", 31), PersonRecord("Bob", 32)}, false);
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->BlankRecord();
  table->TextPut("NAME", "Cid");
  table->NumberPut("AGE", 33);
  // With no marker to overwrite, record 3 starts at 97 + 2 * 24 = 145, the very end of the file.
  // Taking one byte off for a marker would damage Bob's last digit.
  ASSERT_TRUE(k8::AppendRecord(*table));
  EXPECT_EQ(table->currentRecord(), 3);
  EXPECT_EQ(ReadBytes(Path("PEOPLE.DBF")),
            GoldenDbf(dbf::kVersionNoMemo, kPeople,
                      {PersonRecord("Ann", 31), PersonRecord("Bob", 32), PersonRecord("Cid", 33)},
                      LocalToday()));
}

TEST_F(DbfTableTest, AppendOverwritesAPartialRecord) {
  WritePeople({PersonRecord("Ann", 31)}, false, " Half writ");
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->recordCount(), 1);
  table->BlankRecord();
  table->TextPut("NAME", "Bob");
  table->NumberPut("AGE", 7);
  // The position comes from the count, not from the file length: record 2 starts at 97 + 24 = 121,
  // where the 10 stray bytes lie, and its 24 bytes cover them all.
  ASSERT_TRUE(k8::AppendRecord(*table));
  EXPECT_EQ(table->currentRecord(), 2);
  EXPECT_EQ(ReadBytes(Path("PEOPLE.DBF")),
            GoldenDbf(dbf::kVersionNoMemo, kPeople, {PersonRecord("Ann", 31), PersonRecord("Bob", 7)},
                      LocalToday()));
}

TEST_F(DbfTableTest, GoToPastTheEndKeepsThePreviousRecord) {
  WritePeople(SixPeople());
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->GoTo(4);
  EXPECT_EQ(Name(*table), "Dan");
  // Moving past the last record is no error: it sets the end flag, while number and buffer stay on
  // record 4. Code that loops must therefore test atEnd and not the record number.
  table->GoTo(7);
  EXPECT_TRUE(table->atEnd());
  EXPECT_EQ(table->currentRecord(), 4);
  EXPECT_EQ(Name(*table), "Dan");
  EXPECT_EQ(table->error(), 0);
}

TEST_F(DbfTableTest, MovementCodesVisitTheLiveRecords) {
  WritePeople(SixPeople({1, 3, 6}));
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  std::vector<std::string> forward;
  // First and next pass over deleted records: 1 is skipped to reach 2, then 3 to reach 4. After 5
  // just the deleted 6 is left, so the move sets atEnd and the loop stops.
  for (table->GoTo(move_code::kFirst); !table->atEnd(); table->GoTo(move_code::kNext)) {
    forward.push_back(Name(*table));
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"Bob", "Dan", "Eve"}));
  std::vector<std::string> backward;
  for (table->GoTo(move_code::kLast); !table->atStart(); table->GoTo(move_code::kPrevious)) {
    backward.push_back(Name(*table));
  }
  EXPECT_EQ(backward, (std::vector<std::string>{"Eve", "Dan", "Bob"}));
  // An explicit number is taken as it is, deleted or not.
  table->GoTo(3);
  EXPECT_EQ(Name(*table), "Cid");
  EXPECT_TRUE(table->currentDeleted());
  EXPECT_TRUE(k8::IsDeleted(*table));
}

TEST_F(DbfTableTest, ShowDeletedMakesDeletedRecordsVisible) {
  WritePeople(SixPeople({1}));
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  // The setting is global to the storage layer, so it is switched back right after the one move
  // that needs it; otherwise it would reach the rest of this test and later ones.
  k8::Storage().showDeleted = true;
  table->GoTo(move_code::kFirst);
  k8::Storage().showDeleted = false;
  EXPECT_EQ(table->currentRecord(), 1);
  // The filter returns true for records to keep. It works together with the deletion flag: Ann is
  // deleted again, Bob is filtered out, and the first visible record is Cid.
  table->SetFilter([](DbfTable& t) { return t.TextGet("NAME") != "Bob"; });
  table->GoTo(move_code::kFirst);
  EXPECT_EQ(Name(*table), "Cid");
}

TEST_F(DbfTableTest, FirstOnAllDeletedRecordsEndsAtEnd) {
  WritePeople(SixPeople({1, 2, 3, 4, 5, 6}));
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  // Finding no live record still counts as success; the caller learns of it from atEnd, or from
  // atStart after GoBottom.
  ASSERT_TRUE(k8::GoTop(*table));
  EXPECT_TRUE(table->atEnd());
  ASSERT_TRUE(k8::GoBottom(*table));
  EXPECT_TRUE(table->atStart());
}

TEST_F(DbfTableTest, EmptyTableIsAtBothEnds) {
  WritePeople({});
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  // With no records, whatever the move, both flags are set, so loops in either direction end at
  // once.
  for (int32_t code : {move_code::kFirst, move_code::kLast, move_code::kNext, int32_t{1}}) {
    table->GoTo(code);
    EXPECT_TRUE(table->atEnd());
    EXPECT_TRUE(table->atStart());
    EXPECT_EQ(table->currentRecord(), 0);
  }
}

TEST_F(DbfTableTest, RecordNumberBelowOneShowsTheDatabaseError) {
  WritePeople(SixPeople());
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->GoTo(2);
  // Unlike a number past the end, one below 1 brings up a message box, which the fixture captures.
  // The position stays at record 2.
  table->GoTo(0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Database Error");
  EXPECT_EQ(boxes_.boxes()[0].text,
            "A fatal database error 1002 has occurred. \r\n\r\nPlease contact Tessel Technical "
            "Support for assistance.");
  EXPECT_EQ(table->currentRecord(), 2);
}

// A start record, a number of visible records to move by, the deleted record numbers, and the
// position and flags expected afterwards.
struct SkipCase {
  int from;
  int by;
  std::vector<int> deleted;
  int record;
  bool atEnd;
  bool atStart;
};

class SkipTest : public DbfTableTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, MovesByVisibleRecords) {
  const SkipCase& c = GetParam();
  WritePeople(SixPeople(c.deleted));
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->GoTo(c.from);
  // Returns true even when the move runs into an end; the flags tell that apart from a full move.
  ASSERT_TRUE(k8::Skip(*table, c.by));
  EXPECT_EQ(table->currentRecord(), c.record);
  EXPECT_EQ(table->atEnd(), c.atEnd);
  EXPECT_EQ(table->atStart(), c.atStart);
}

// Deleted records do not count as steps: from 1 by 1 with 2 deleted gives 3. A move that runs out
// stops at the first or last record and sets the flag, so 3 by 5 ends on 6. With 5 and 6 deleted,
// 4 by 1 also ends on 6, so at the end the current record may be a deleted one.
INSTANTIATE_TEST_SUITE_P(Moves, SkipTest,
                         ::testing::Values(SkipCase{3, 5, {}, 6, true, false},
                                           SkipCase{3, -5, {}, 1, false, true},
                                           SkipCase{3, 2, {}, 5, false, false},
                                           SkipCase{3, -1, {}, 2, false, false},
                                           SkipCase{1, 1, {2}, 3, false, false},
                                           SkipCase{4, -1, {3, 2}, 1, false, false},
                                           SkipCase{4, 1, {5, 6}, 6, true, false},
                                           SkipCase{3, 0, {}, 3, false, false},
                                           SkipCase{6, 1, {}, 6, true, false}));

TEST_F(DbfTableTest, GoToRecordIgnoresNumbersOutsideTheRange) {
  WritePeople(SixPeople());
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  ASSERT_TRUE(k8::GoToRecord(*table, 5));
  EXPECT_EQ(k8::RecordNumber(*table), 5);
  // A number outside 1 to 6 is passed over and still reported as success, with no message box,
  // where GoTo(0) would show one. Callers have to compare RecordNumber to learn whether the move
  // took place.
  EXPECT_TRUE(k8::GoToRecord(*table, 9));
  EXPECT_TRUE(k8::GoToRecord(*table, 0));
  EXPECT_EQ(k8::RecordNumber(*table), 5);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(DbfTableTest, WriteDeleteAndRecallChangeOnlyTheirRecord) {
  WritePeople(SixPeople());
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->GoTo(2);
  table->TextPut("NAME", "Bert");
  ASSERT_TRUE(k8::WriteCurrent(*table));
  // The record is in the file, but the header is still due; this state marks that until the close.
  EXPECT_EQ(table->state(), k8::TableState::kChanged);
  table->GoTo(4);
  ASSERT_TRUE(k8::DeleteRecord(*table));
  EXPECT_TRUE(table->currentDeleted());
  table->GoTo(5);
  ASSERT_TRUE(k8::DeleteRecord(*table));
  // Takes back the deletion of record 5 just made, so record 4 is the one left deleted in the
  // expected file.
  table->RecallRecord();
  EXPECT_FALSE(table->currentDeleted());
  EXPECT_EQ(table->recordCount(), 6);
  std::vector<std::string> expected = SixPeople({4});
  // Index 1 is record 2. The age stays 21, because the write sends the whole buffer with just NAME
  // changed.
  expected[1] = PersonRecord("Bert", 21);
  Bytes before = ReadBytes(Path("PEOPLE.DBF"));
  Bytes golden = GoldenDbf(dbf::kVersionNoMemo, kPeople, expected, LocalToday());
  // The header is not rewritten until the close.
  EXPECT_EQ(Bytes(before.begin() + 32, before.end()), Bytes(golden.begin() + 32, golden.end()));
  // Writes the pending header and also resets the pointer, so the table cannot be used after this
  // call.
  k8::CloseTableFile(table);
  EXPECT_FALSE(table);
  EXPECT_EQ(ReadBytes(Path("PEOPLE.DBF")), golden);
}

TEST_F(DbfTableTest, WriteRecordBeyondTheCountAppends) {
  WritePeople(SixPeople());
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->BlankRecord();
  table->TextPut("NAME", "Gus");
  // A number beyond the count does not leave a gap up to 99: the record becomes number 7, right
  // behind the sixth.
  table->WriteRecord(99);
  EXPECT_EQ(table->currentRecord(), 7);
  EXPECT_EQ(table->recordCount(), 7);
  table->GoTo(7);
  EXPECT_EQ(Name(*table), "Gus");
}

TEST_F(DbfTableTest, DeleteWithoutACurrentRecordWritesNothing) {
  std::string path = WritePeople(SixPeople());
  Bytes before = ReadBytes(path);
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  // Nothing is current right after the open, so there is no record to mark; the call fails and the
  // later close leaves the bytes as they were.
  EXPECT_FALSE(k8::DeleteRecord(*table));
  table->Close();
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(DbfTableTest, UpdateHeaderRewritesOnlyTheFirstEightBytes) {
  std::string path = WritePeople(SixPeople());
  Bytes bytes = ReadBytes(path);
  bytes[1] = 80;  // an old date
  bytes[2] = 1;
  bytes[3] = 2;
  bytes[20] = 0x55;  // a reserved byte another program set
  WriteBytes(path, bytes);
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  // Writes today's date to bytes 1 to 3 and the count to bytes 4 to 7, although no record has
  // changed. The rest, including the reserved byte set above, has to survive.
  table->UpdateHeader();
  EXPECT_EQ(table->state(), k8::TableState::kOpen);
  Bytes after = ReadBytes(path);
  k8test::GoldenDate today = LocalToday();
  EXPECT_EQ(after[1], today.year - 1900);
  EXPECT_EQ(after[2], today.month);
  EXPECT_EQ(after[3], today.day);
  EXPECT_EQ(k8::ReadLE32(&after[4]), 6u);
  EXPECT_EQ(Bytes(after.begin() + 8, after.end()), Bytes(bytes.begin() + 8, bytes.end()));
}

// A date and the year byte it must be stored as, which is the year less 1900: 2001 gives 101 and
// 1900 gives 0.
struct DateBytesCase {
  int year;
  int month;
  int day;
  uint8_t stored;
};

// Needs no table file, since EncodeUpdateDate works on a plain header buffer; so it does not
// derive from the storage fixture.
class UpdateDateTest : public ::testing::TestWithParam<DateBytesCase> {};

TEST_P(UpdateDateTest, StoresYearMinus1900) {
  uint8_t header[32] = {};
  k8::EncodeUpdateDate(header, GetParam().year, GetParam().month, GetParam().day);
  EXPECT_EQ(header[1], GetParam().stored);
  EXPECT_EQ(header[2], GetParam().month);
  EXPECT_EQ(header[3], GetParam().day);
}

INSTANTIATE_TEST_SUITE_P(Years, UpdateDateTest,
                         ::testing::Values(DateBytesCase{2001, 1, 31, 101},
                                           DateBytesCase{1999, 12, 1, 99},
                                           DateBytesCase{1900, 6, 15, 0},
                                           DateBytesCase{2024, 2, 29, 124}));

TEST_F(DbfTableTest, PackRemovesDeletedRecords) {
  std::string path = WritePeople(SixPeople({2, 4, 5}));
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  // Live records move up in their old order: 1, 3 and 6 become 1, 2 and 3. The file is cut to 97 +
  // 3 * 24 + 1 = 170 bytes, which the comparison of the whole file below checks.
  ASSERT_TRUE(k8::Pack(*table));
  EXPECT_EQ(table->recordCount(), 3);
  k8::CloseTableFile(table);
  EXPECT_EQ(ReadBytes(path), GoldenDbf(dbf::kVersionNoMemo, kPeople,
                                       {PersonRecord("Ann", 20), PersonRecord("Cid", 22),
                                        PersonRecord("Fay", 25)},
                                       LocalToday()));
}

TEST_F(DbfTableTest, PackWithoutDeletedRecordsKeepsTheLength) {
  // No end marker and a partial record: a pack that removes nothing leaves both.
  std::string path = WritePeople(SixPeople(), false, "xyz");
  // 97 + 6 * 24 + 3 = 244 bytes. Rewriting the tail with a marker would give 242.
  size_t length = ReadBytes(path).size();
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  ASSERT_TRUE(k8::Pack(*table));
  k8::CloseTableFile(table);
  EXPECT_EQ(ReadBytes(path).size(), length);
}

// The progress hook below captures nothing, so its reports are gathered in this global; a test has
// to clear it before packing.
std::vector<std::pair<k8::ProgressStage, int32_t>> gProgress;

TEST_F(DbfTableTest, PackReportsProgress) {
  WritePeople(SixPeople({6}));
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  gProgress.clear();
  k8::Storage().progress = [](k8::ProgressStage stage, int16_t code, int32_t value) {
    EXPECT_EQ(code, 11);
    gProgress.emplace_back(stage, value);
  };
  EXPECT_TRUE(table->Pack());
  // The hook is global as well, and would go on recording the packs of later tests if it stayed
  // set.
  k8::Storage().progress = nullptr;
  // Six records give 1 start, 6 steps and 1 end. The deleted record counts in the total and as a
  // step.
  ASSERT_EQ(gProgress.size(), 8u);
  EXPECT_EQ(gProgress.front(), std::make_pair(k8::ProgressStage::kStart, 6));
  EXPECT_EQ(gProgress[6], std::make_pair(k8::ProgressStage::kStep, 6));
  EXPECT_EQ(gProgress.back().first, k8::ProgressStage::kEnd);
}

// A memo object that records what the table asks of it.
class RecordingMemo : public k8::TableMemo {
 public:
  // Gets the table's file name and derives the memo file from it, so MEMOS.DBF leads to MEMOS.DBT.
  explicit RecordingMemo(std::string tableFile)
      : file_(k8::CompanionPath(tableFile, ".DBT"), k8::kOpenModeReadWriteShared) {}
  k8::PhysicalFile& File() override { return file_; }
  void OpenMemo() override { calls.push_back("open"); }
  void CloseMemo() override { calls.push_back("close"); }
  void SetLineWidth(uint16_t width) override { calls.push_back("width " + std::to_string(width)); }
  void PutLine(int16_t line, std::string_view text) override {
    calls.push_back("line " + std::to_string(line) + " " + std::string(text));
  }
  void ReleaseBlocks(int32_t block) override { calls.push_back("release " + std::to_string(block)); }
  // Static because the table owns the object that the factory makes; the test can read the log
  // without reaching into it. It outlives the object, so a test clears it first.
  static std::vector<std::string> calls;

 private:
  k8::PhysicalFile file_;
};
std::vector<std::string> RecordingMemo::calls;

TEST_F(DbfTableTest, MemoObjectIsOpenedSizedAndReleasedByPack) {
  // Records here are 1 + 4 + 10 = 15 bytes. NOTES holds a block number aligned to the right, or
  // blanks for no memo.
  const std::vector<GoldenField> fields = {{"NAME", 'C', 4, 0}, {"NOTES", 'M', 10, 0}};
  WriteBytes(Path("MEMOS.DBF"),
             GoldenDbf(dbf::kVersionDbase3Memo, fields,
                       {" Ann          7", "*Bob         12", "*Cid           ", " Dan          3"},
                       LocalToday()));
  RecordingMemo::calls.clear();
  // Called while the table opens, for its memo object. It is taken out again right after the open,
  // so later tables are not given a recording memo.
  k8::Storage().memoFactory = [](std::string_view name,
                                 uint8_t version) -> std::unique_ptr<k8::TableMemo> {
    EXPECT_EQ(version, 0x83);
    return std::make_unique<RecordingMemo>(std::string(name));
  };
  auto table =
      k8::OpenTableFile(user_, Path("MEMOS.DBF"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  k8::Storage().memoFactory = nullptr;
  ASSERT_TRUE(table);
  ASSERT_NE(table->memo(), nullptr);
  EXPECT_EQ(table->memo()->File().fileName(), Path("MEMOS.DBT"));
  EXPECT_TRUE(table->hasMemo());
  table->MemoLinePut(-1, "hello");
  EXPECT_EQ(table->TextGet("NOTES"), "---memo---");  // the blank record buffer
  table->GoTo(1);
  // Record 1 refers to block 7, so the placeholder is in capitals; the blank buffer above has no
  // block and shows it in small letters.
  EXPECT_EQ(table->TextGet("NOTES"), "---MEMO---");
  ASSERT_TRUE(k8::Pack(*table));
  // Pack releases block 12 of the deleted Bob. Cid is deleted too but has no block, and blocks 7
  // and 3 belong to live records. There is no "close" in the log, because the table is still open.
  EXPECT_EQ(RecordingMemo::calls,
            (std::vector<std::string>{"open", "width 250", "line -1 hello", "release 12"}));
  EXPECT_EQ(table->recordCount(), 2);
}

TEST_F(DbfTableTest, ReadAheadServesRecordsAndSeesAppends) {
  // Enough records for several buffer windows.
  std::vector<std::string> records;
  // The remainder keeps the age within its three columns; PersonRecord cannot take four digits. At
  // 1365 records a window, 3000 records need three.
  for (int i = 0; i < 3000; ++i) records.push_back(PersonRecord("N" + std::to_string(i), i % 1000));
  WritePeople(records);
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->SetBuffering(true);
  EXPECT_TRUE(table->buffering());
  EXPECT_EQ(table->bufferSize(), 32760u);  // 1365 whole records of 24 bytes
  EXPECT_EQ(table->recordsPerBuffer(), 1365);
  int seen = 0;
  for (table->GoTo(move_code::kFirst); !table->atEnd(); table->GoTo(move_code::kNext)) {
    ASSERT_EQ(Name(*table), "N" + std::to_string(seen));
    ++seen;
  }
  EXPECT_EQ(seen, 3000);
  // Appends land after the window; the next read fetches them.
  for (int i = 0; i < 3; ++i) {
    table->BlankRecord();
    table->TextPut("NAME", "New" + std::to_string(i));
    ASSERT_TRUE(k8::AppendRecord(*table));
  }
  table->GoTo(3000);
  table->GoTo(move_code::kNext);
  EXPECT_EQ(Name(*table), "New0");
  table->GoTo(move_code::kNext);
  EXPECT_EQ(Name(*table), "New1");
  // A rewrite of a record inside the window is seen at once.
  table->GoTo(1);
  table->TextPut("NAME", "Changed");
  table->WriteCurrent();
  // Leaves record 1 and comes back, so the name is read anew and does not just come from the
  // record buffer, which would hold "Changed" in any case.
  table->GoTo(2);
  table->GoTo(1);
  EXPECT_EQ(Name(*table), "Changed");
  table->SetBuffering(false);
  EXPECT_FALSE(table->buffering());
  EXPECT_EQ(table->bufferSize(), 0u);
}

// Appends with the header writes deferred leave the header as it was until the deferral ends,
// by switching it off or by closing the table; the file is then byte for byte the file that
// appends writing the header each time give.
TEST_F(DbfTableTest, DeferredHeaderWritesEndWithTheFileOfPlainAppends) {
  // The fatal assertion leaves just this lambda and not the test, so after a failed append the
  // comparisons below still run.
  const auto appendThree = [](DbfTable& table) {
    for (const char* name : {"Gil", "Hal", "Ivy"}) {
      table.BlankRecord();
      table.TextPut("NAME", name);
      ASSERT_TRUE(k8::AppendRecord(table));
    }
  };
  WritePeople(SixPeople());
  const Bytes before = ReadBytes(Path("PEOPLE.DBF"));
  {
    // The table lives in a scope of its own, so it is gone before its file is read as the
    // reference.
    auto table = OpenPeople();
    ASSERT_TRUE(table);
    appendThree(*table);
  }
  const Bytes plain = ReadBytes(Path("PEOPLE.DBF"));
  // This is the low byte of the little-endian count: 6 records and 3 appended.
  ASSERT_EQ(plain[dbf::kRecordCountOffset], 9);
  for (bool byClosing : {false, true}) {
    // Both rounds must start from the same six records, as the round before has left nine in the
    // file.
    WriteBytes(Path("PEOPLE.DBF"), before);
    auto table = OpenPeople();
    ASSERT_TRUE(table);
    table->DeferHeaderWrites(true);
    appendThree(*table);
    EXPECT_EQ(table->recordCount(), 9);
    const Bytes during = ReadBytes(Path("PEOPLE.DBF"));
    // Compares just the first 32 bytes. The table itself already counts 9 while the header in the
    // file still says 6.
    EXPECT_EQ(Bytes(during.begin(), during.begin() + dbf::kFileHeaderSize),
              Bytes(before.begin(), before.begin() + dbf::kFileHeaderSize));
    if (byClosing) {
      k8::CloseTableFile(table);
    } else {
      // Switching off writes the header at once and reports success; the file is compared while
      // the table is still open.
      EXPECT_TRUE(table->DeferHeaderWrites(false));
    }
    EXPECT_EQ(ReadBytes(Path("PEOPLE.DBF")), plain) << (byClosing ? "closed" : "switched off");
  }
}

TEST_F(DbfTableTest, ReadAheadHoldsAtLeastOneRecord) {
  std::vector<GoldenField> wide;
  std::string record = " ";
  for (int i = 0; i < 200; ++i) {
    wide.push_back({"F" + std::to_string(i), 'C', 250, 0});
    record += std::string(250, static_cast<char>('a' + i % 26));
  }
  WriteBytes(Path("WIDE.DBF"), GoldenDbf(dbf::kVersionNoMemo, wide, {record, record}, LocalToday()));
  auto table = k8::OpenTableFile(user_, Path("WIDE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(table);
  table->SetBuffering(true);
  // A record is 1 + 200 * 250 = 50001 bytes, more than the 32760 used for small records, so the
  // buffer grows to one whole record. With less, the moves below could not be served.
  EXPECT_EQ(table->bufferSize(), 50001u);
  table->GoTo(move_code::kFirst);
  table->GoTo(move_code::kNext);
  EXPECT_EQ(table->currentRecord(), 2);
  // Field 200 was built with i = 199, and 199 % 26 = 17 is the letter r.
  EXPECT_EQ(table->FieldGet(uint16_t{200}), std::string(250, 'r'));
  table->GoTo(move_code::kNext);
  EXPECT_TRUE(table->atEnd());
}

TEST_F(DbfTableTest, LocksAreNoOpsThatCount) {
  WritePeople(SixPeople());
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->GoTo(1);
  EXPECT_TRUE(table->LockRecord());
  EXPECT_EQ(table->lockCount(), 1);
  EXPECT_TRUE(table->LockFile());
  EXPECT_TRUE(table->fileLocked());
  EXPECT_TRUE(table->LockAppendArea());
  EXPECT_FALSE(table->lockHeld());
  EXPECT_EQ(table->error(), 0);
  // Locks are counted, so the three calls above need three releases. The file lock mark is gone as
  // well once the count is back at 0.
  EXPECT_TRUE(table->ReleaseLock());
  EXPECT_TRUE(table->ReleaseLock());
  EXPECT_TRUE(table->ReleaseLock());
  EXPECT_EQ(table->lockCount(), 0);
  EXPECT_FALSE(table->fileLocked());
}

TEST_F(DbfTableTest, CloseAndReopen) {
  WritePeople(SixPeople());
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  table->Close();
  EXPECT_EQ(table->state(), k8::TableState::kClosed);
  EXPECT_FALSE(table->IsOpen());
  // Close keeps the object, unlike CloseTableFile, so the same table can be opened again and finds
  // its file and records.
  table->OpenTable();
  EXPECT_EQ(table->state(), k8::TableState::kOpen);
  table->GoTo(move_code::kLast);
  EXPECT_EQ(Name(*table), "Fay");
}

TEST_F(DbfTableTest, DoneLeavesTheRegistry) {
  WritePeople(SixPeople());
  // Compared with the count before the open, so files registered elsewhere do not disturb the
  // test.
  size_t before = k8::RegisteredFileCount();
  auto table = OpenPeople();
  ASSERT_TRUE(table);
  EXPECT_EQ(k8::RegisteredFileCount(), before + 1);
  k8::CloseTableFile(table);
  EXPECT_EQ(k8::RegisteredFileCount(), before);
}

}  // namespace
