// Damaged, truncated and missing data files: the "Database Error" box, no table, no file changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dbf_golden.h"
#include "storage/dbf_table.h"
#include "storage/table_file.h"
#include "storage_fixture.h"

namespace {

using k8test::Bytes;
using k8test::GoldenDbf;
using k8test::LocalToday;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace dbf = k8::dbf;

// Opens tables whose files are damaged, cut short or missing, and checks that each is either
// refused with an error or read only as far as its data goes. The tests spoil an image from
// GoodFile, write it, open it and compare the bytes on disk afterwards, so a write during opening,
// reading or closing shows up. Boxes collect in boxes_ and warnings are fetched with TakeWarnings,
// both from the shared fixture. This function gives the exact box text for a code, including its
// line breaks.
std::string DatabaseErrorText(int code) {
  return "A fatal database error " + std::to_string(code) +
         " has occurred. \r\n\r\nPlease contact Tessel Technical Support for assistance.";
}

class DamagedTableTest : public k8test::StorageTest {
 protected:
  // Each record is 1 delete mark + 20 for the name + 3 for the age = 24 bytes. The header takes
  // 97, so the records start at bytes 97 and 121.
  Bytes GoodFile() {
    return GoldenDbf(dbf::kVersionNoMemo, {{"NAME", 'C', 20, 0}, {"AGE", 'N', 3, 0}},
                     {" " + std::string("Ann").append(17, ' ') + " 31",
                      " " + std::string("Bob").append(17, ' ') + " 42"}, LocalToday());
  }
};

// There is no result field, since these cases all end in the same error, 1001.
struct DamageCase {
  const char* name;
  void (*damage)(Bytes&);
};

class DamagedHeaderTest : public DamagedTableTest,
                          public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedHeaderTest, RefusesWithTheBoxAndChangesNoFile) {
  Bytes bytes = GoodFile();
  GetParam().damage(bytes);
  WriteBytes(Path("BAD.DBF"), bytes);
  auto table = k8::OpenTableFile(user_, Path("BAD"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  EXPECT_FALSE(table);
  // A fatal check, because the lines below index the first box. Exactly one box also means that
  // the failure is not reported twice.
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Database Error");
  EXPECT_EQ(boxes_.boxes()[0].text, DatabaseErrorText(1001));
  EXPECT_EQ(boxes_.boxes()[0].style, platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  EXPECT_EQ(ReadBytes(Path("BAD.DBF")), bytes);
  EXPECT_EQ(TakeWarnings(), "");
}

// The limits follow from the good file. A record length of 23 is one less than the 24 bytes its
// fields need, and a header length of 32 leaves no room for the descriptors. Byte 32 + 16 is the
// width of the first field, and 255 there exceeds the whole record. A cut at 70 falls inside the
// second descriptor, which covers bytes 64 to 95.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedHeaderTest,
    ::testing::Values(
        DamageCase{"UnknownVersion", [](Bytes& b) { b[0] = 0x30; }},
        DamageCase{"VersionZero", [](Bytes& b) { b[0] = 0; }},
        DamageCase{"Empty", [](Bytes& b) { b.clear(); }},
        DamageCase{"ShortHeader", [](Bytes& b) { b.resize(31); }},
        DamageCase{"CutInDescriptors", [](Bytes& b) { b.resize(70); }},
        DamageCase{"RecordLengthZero", [](Bytes& b) { k8::WriteLE16(&b[10], 0); }},
        DamageCase{"HeaderLengthTooSmall", [](Bytes& b) { k8::WriteLE16(&b[8], 32); }},
        DamageCase{"HeaderLengthBeyondFile", [](Bytes& b) { k8::WriteLE16(&b[8], 60000); }},
        DamageCase{"FieldsWiderThanRecord", [](Bytes& b) { k8::WriteLE16(&b[10], 23); }},
        DamageCase{"FieldWidthHuge", [](Bytes& b) { b[32 + 16] = 255; }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// No field is of type M and no memo file is written, so hasMemo follows the version byte alone and
// memo stays null. ReadFieldList, in contrast, refuses the same version byte.
TEST_F(DamagedTableTest, VersionF5IsAcceptedAsHavingMemo) {
  Bytes bytes = GoodFile();
  bytes[0] = 0xF5;
  WriteBytes(Path("F5.DBF"), bytes);
  auto table = k8::OpenTableFile(user_, Path("F5"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->hasMemo());
  EXPECT_EQ(table->memo(), nullptr);
  EXPECT_EQ(table->recordCount(), 2);
  EXPECT_TRUE(boxes_.boxes().empty());
}

// A missing file is told apart from a damaged one by its code, 2 instead of 1001.
TEST_F(DamagedTableTest, MissingFileShowsErrorTwoAndGivesNoTable) {
  auto table = k8::OpenTableFile(user_, Path("NONE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  EXPECT_FALSE(table);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, DatabaseErrorText(2));
}

// Unlike OpenTableFile, Construct hands back an object even when there is no file. Moving, reading
// and blanking leave error at 0, and the append is what sets kFileNotOpen.
TEST_F(DamagedTableTest, MissingFileObjectIsUnusableAndItsTransfersFail) {
  auto table = k8::DbfTable::Construct(Path("NONE.DBF"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->state(), k8::TableState::kMissing);
  EXPECT_EQ(table->fieldCount(), 0);
  EXPECT_EQ(table->error(), 0);
  table->OpenTable();
  EXPECT_EQ(table->state(), k8::TableState::kMissing);
  table->GoTo(k8::move_code::kFirst);
  EXPECT_TRUE(table->atEnd());
  EXPECT_EQ(table->FieldGet(uint16_t{1}), "");
  table->BlankRecord();
  EXPECT_FALSE(k8::AppendRecord(*table));
  EXPECT_EQ(table->error(), k8::file_error::kFileNotOpen);
  EXPECT_EQ(TakeWarnings(), "File not open");
  // The table is closed before the disk is checked, so a file written by closing would be noticed
  // too.
  table.reset();
  EXPECT_TRUE(ReadBytes(Path("NONE.DBF")).empty());
}

TEST_F(DamagedTableTest, TruncatedRecordsReadAsTheEnd) {
  Bytes bytes = GoodFile();
  bytes.resize(bytes.size() - 10);  // the second record is cut short
  WriteBytes(Path("CUT.DBF"), bytes);
  auto table = k8::OpenTableFile(user_, Path("CUT"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(table);
  // The cut leaves 15 of the second record's 24 bytes. Only whole records count, so the result is
  // 1.
  EXPECT_EQ(table->recordCount(), 1);
  table->GoTo(k8::move_code::kFirst);
  EXPECT_EQ(table->TextGet("NAME"), "Ann");
  table->GoTo(k8::move_code::kNext);
  EXPECT_TRUE(table->atEnd());
  table->GoTo(2);
  EXPECT_TRUE(table->atEnd());
  // A move to a record that is not there reports the end but leaves the current record number at
  // the last one read.
  EXPECT_EQ(table->currentRecord(), 1);
  table.reset();
  EXPECT_EQ(ReadBytes(Path("CUT.DBF")), bytes);
}

// The table was opened with two good records, so the moves below must go by the file as it is now.
// Its 40 bytes end inside the first descriptor, which gives zero records and no error.
TEST_F(DamagedTableTest, FileShortenedWhileOpenReadsAsTheEnd) {
  Bytes bytes = GoodFile();
  WriteBytes(Path("SHRINK.DBF"), bytes);
  auto table = k8::OpenTableFile(user_, Path("SHRINK"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(table);
  // Another program cuts the file inside the header.
  bytes.resize(40);
  WriteBytes(Path("SHRINK.DBF"), bytes);
  table->GoTo(2);
  EXPECT_TRUE(table->atEnd());
  table->GoTo(k8::move_code::kLast);
  EXPECT_TRUE(table->atEnd());
  EXPECT_EQ(k8::RecordCount(*table), 0);
  EXPECT_EQ(table->error(), 0);
}

}  // namespace

namespace {

// The replacement procedure below captures nothing, so it needs a place outside the test to record
// its calls.
std::vector<std::pair<uint16_t, uint16_t>> gErrors;

TEST_F(DamagedTableTest, TheErrorProcedureIsReplaceable) {
  Bytes bytes = GoodFile();
  bytes[0] = 0x30;
  WriteBytes(Path("BAD.DBF"), bytes);
  // Entries from an earlier run in the same process would spoil the comparison at the end.
  gErrors.clear();
  k8::Storage().databaseError = [](uint16_t code, uint16_t location) {
    gErrors.emplace_back(code, location);
  };
  auto table = k8::OpenTableFile(user_, Path("BAD"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  auto missing = k8::OpenTableFile(user_, Path("NONE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  // The procedure is kept in k8::Storage() and not in this test, so it is removed as soon as both
  // opens are done.
  k8::Storage().databaseError = nullptr;
  EXPECT_FALSE(table);
  EXPECT_FALSE(missing);
  EXPECT_TRUE(boxes_.boxes().empty());
  // The calls come in the order of the two opens, with the same location for both. The empty box
  // list above shows that the procedure replaces the box and does not add to it.
  EXPECT_EQ(gErrors, (std::vector<std::pair<uint16_t, uint16_t>>{{1001, 1204}, {2, 1204}}));
}

}  // namespace

namespace {

// Opens the file, walks every record forward and backward reading every field, and closes it
// without changing anything.
void ReadEverything(K8USER user, const std::string& base) {
  auto table = k8::OpenTableFile(user, base, k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  // A refusal is an accepted outcome. The callers check only that the file is unchanged.
  if (!table) return;
  // The first pass goes from the first record with kNext, the second from the last record with
  // kPrevious.
  for (int32_t code : {k8::move_code::kFirst, k8::move_code::kLast}) {
    int32_t step = code == k8::move_code::kFirst ? k8::move_code::kNext : k8::move_code::kPrevious;
    // A damaged header could describe a very large number of records, so each pass stops after 100
    // steps.
    int guard = 0;
    for (table->GoTo(code); !table->atEnd() && !table->atStart() && guard < 100;
         table->GoTo(step), ++guard) {
      // Fields are numbered from 1, so 0 and fieldCount + 1 test the numbers just outside on both
      // sides.
      for (uint16_t f = 0; f <= table->fieldCount() + 1; ++f) {
        table->TextGet(f);
        table->NumberGet(f);
        table->DateGet(f);
        table->LogicGet(f);
      }
    }
  }
  // These moves may run past either end of the two-record file, and the last ones repeat the
  // reading with buffering on.
  table->Skip(3);
  table->Skip(-7);
  table->SetBuffering(true);
  table->GoTo(k8::move_code::kFirst);
  table->GoTo(k8::move_code::kNext);
}

// The 97 positions are the whole header with its terminator. Each one gets five values in a fresh
// copy, so only one byte is wrong at a time, and 485 files are tried.
TEST_F(DamagedTableTest, EveryDamagedHeaderByteIsReadOrRefusedWithoutChangingTheFile) {
  const Bytes good = GoodFile();
  for (size_t at = 0; at < 97; ++at) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x20}, uint8_t{0x7F}, uint8_t{0xFF}}) {
      Bytes bytes = good;
      bytes[at] = value;
      WriteBytes(Path("FUZZ.DBF"), bytes);
      ReadEverything(user_, Path("FUZZ"));
      ASSERT_EQ(ReadBytes(Path("FUZZ.DBF")), bytes) << "byte " << at << " = " << int(value);
    }
  }
  // The number of boxes and warnings is not checked here, so those collected on the way are
  // dropped.
  boxes_.clear();
  TakeWarnings();
}

// The lengths run from 0 to the full size inclusive, so the last round is the undamaged file.
TEST_F(DamagedTableTest, EveryTruncationIsReadOrRefusedWithoutChangingTheFile) {
  const Bytes good = GoodFile();
  for (size_t length = 0; length <= good.size(); ++length) {
    Bytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    WriteBytes(Path("CUT.DBF"), bytes);
    ReadEverything(user_, Path("CUT"));
    ASSERT_EQ(ReadBytes(Path("CUT.DBF")), bytes) << "length " << length;
  }
}

}  // namespace
