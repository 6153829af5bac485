// ASCII import through DB_IMPORTASCII and DB_IMPORTASCIIDELIMITED: the rows it adds, the
// defaults of short lines, and every kind of bad line refused with its message while the rows
// that were in the table stay.
#include <algorithm>

#include "notify_recorder.h"
#include "transfer_fixture.h"

namespace k8test {
namespace {

class AsciiImportTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    MakeTables();
    TakeMessages();
  }
  Rows CopiedRows() { return AllRows(copies_, ContactColumns()); }
};

TEST_F(AsciiImportTest, DelimitedExportReadsBackAsTheSameRows) {
  AddContacts();
  ASSERT_EQ(DB_EXPORTASCIIDELIMITED(user_, contacts_, '|', Path("OUT.TXT").c_str()), 1);
  ASSERT_EQ(DB_IMPORTASCIIDELIMITED(user_, copies_, '|', Path("OUT.TXT").c_str()), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(CopiedRows(), AllRows(contacts_, ContactColumns()));
  EXPECT_EQ(CopiedRows().size(), 3u);
}

TEST_F(AsciiImportTest, FixedLinesAreCutByWidthAndShortLinesKeepDefaults) {
  // NAME 10, AGE 4, BORN 8 (the default date format "YYYYMMDD"), CITY 8, ACTIVE 1.
  WriteFile("IN.TXT",
            "Zed         4219991231Rome    T\r\n"
            "Kim          5\r\n"
            "Lee       ");  // the last line without CR LF
  ASSERT_EQ(DB_IMPORTASCII(user_, copies_, Path("IN.TXT").c_str()), 1) << Joined(TakeMessages());
  EXPECT_EQ(CopiedRows(), (Rows{{"Kim", "5", "", "Paris", "F"},
                                {"Lee", "", "", "Paris", "F"},
                                {"Zed", "42", "19991231", "Rome", "T"}}));
}

TEST_F(AsciiImportTest, FixedDateFieldIsAsWideAsTheDefaultDateFormat) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY"), 1);
  WriteFile("IN.TXT", "Zed         4231/12/1999Rome    T\r\n");
  ASSERT_EQ(DB_IMPORTASCII(user_, copies_, Path("IN.TXT").c_str()), 1) << Joined(TakeMessages());
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "YYYYMMDD"), 1);
  EXPECT_EQ(CopiedRows(), (Rows{{"Zed", "42", "19991231", "Rome", "T"}}));
}

TEST_F(AsciiImportTest, DelimitedLinesWithFewerFieldsKeepDefaults) {
  WriteFile("IN.TXT", "Lee,12\r\nKim,,,Oslo\r\nMay,3,20000101,Bergen,T,extra,fields\r\n");
  ASSERT_EQ(DB_IMPORTASCIIDELIMITED(user_, copies_, ',', Path("IN.TXT").c_str()), 1)
      << Joined(TakeMessages());
  // The cursor stands on the last row added, as after DB_ADDROW.
  EXPECT_EQ(Text(copies_, "NAME"), "May");
  EXPECT_EQ(CopiedRows(), (Rows{{"Kim", "", "", "Oslo", "F"},
                                {"Lee", "12", "", "Paris", "F"},
                                {"May", "3", "20000101", "Bergen", "T"}}));
}

TEST_F(AsciiImportTest, CaretEndsTheFieldsValue) {
  // "NAME = ^Max^x^, AGE = ^3^": the literal ends at the second "^", the rest up to "," is
  // not read.
  WriteFile("IN.TXT", "Max^x,3\r\n");
  ASSERT_EQ(DB_IMPORTASCIIDELIMITED(user_, copies_, ',', Path("IN.TXT").c_str()), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(CopiedRows(), (Rows{{"Max", "3", "", "Paris", "F"}}));
}

TEST_F(AsciiImportTest, SendsTheWaitWithAKeepAlivePerRow) {
  NotifyRecorder notifications(user_);
  WriteFile("IN.TXT", "A,1\r\nB,2\r\nC,3\r\n");
  ASSERT_EQ(DB_IMPORTASCIIDELIMITED(user_, copies_, ',', Path("IN.TXT").c_str()), 1);
  int keepAlives = 0;
  EXPECT_EQ(notifications.Take(&keepAlives),
            (std::vector<Notification>{{k8::kNotifyBeginWait, "Importing Ascii file..."},
                                       {k8::kNotifyEndWait, ""}}));
  EXPECT_EQ(keepAlives, 3);
}

struct BadFile {
  const char* name;
  const char* bytes;  // with its length: NUL bytes are part of the file
  size_t size;
  char delimiter;  // ' ' for fixed columns
  Messages messages;
};

class BadImportTest : public AsciiImportTest, public ::testing::WithParamInterface<BadFile> {};

// Each file has a good first line, then the bad one, then a good line never reached.
TEST_P(BadImportTest, IsRefusedAtTheBadLineAndKeepsEveryEarlierRow) {
  const BadFile& bad = GetParam();
  Add(copies_, "NAME = ^Old^, AGE = 99");
  WriteFile("BAD.TXT", std::string(bad.bytes, bad.size));
  const std::string file = Path("BAD.TXT");
  const int16_t result = bad.delimiter == ' '
                             ? DB_IMPORTASCII(user_, copies_, file.c_str())
                             : DB_IMPORTASCIIDELIMITED(user_, copies_, bad.delimiter, file.c_str());
  EXPECT_EQ(result, 0);
  Messages expected;
  for (const std::string& m : bad.messages) {
    std::string text = m;
    if (const size_t at = text.find("<file>"); at != std::string::npos) text.replace(at, 6, file);
    expected.push_back(text);
  }
  EXPECT_EQ(TakeMessages(), expected);
  Rows names;
  for (const Row& row : CopiedRows()) names.push_back({row[0], row[1]});
  EXPECT_EQ(names, (Rows{{"First", "1"}, {"Old", "99"}}));
}

#define BYTES(text) text, sizeof(text) - 1

const std::string kRefused = "Error adding row from Ascii file \"<file>\".";
const std::string kNumeric = "\"AddRow\": Invalid numeric data.";

INSTANTIATE_TEST_SUITE_P(
    Lines, BadImportTest,
    ::testing::Values(
        BadFile{"WrongWidths", BYTES("First        1\r\nSecond     x2\r\nThird        3\r\n"), ' ',
                {kNumeric, kRefused, "Error in \"DB_ImportAscii\"."}},
        BadFile{"MissingFields", BYTES("First,1\r\n\r\nThird,3\r\n"), ',',
                {"A values expression must be specified when adding a row to a table.", kRefused,
                 "Error in \"DB_ImportAsciiDelimited\"."}},
        BadFile{"OverlongLine",
                BYTES("First,1\r\nSecond,2,,Rome,T,this line is longer than any row\r\n"
                      "Third,3\r\n"),
                ',',
                {"Line 2 of Ascii file \"<file>\" is longer than a row of the table.", kRefused,
                 "Error in \"DB_ImportAsciiDelimited\"."}},
        BadFile{"NulByte", BYTES("First,1\r\nSec\0nd,2\r\nThird,3\r\n"), ',',
                {"Line 2 of Ascii file \"<file>\" contains a NUL character.", kRefused,
                 "Error in \"DB_ImportAsciiDelimited\"."}},
        BadFile{"WrongDelimiter", BYTES("First,1\r\nSecond;2;;Rome;T\r\nThird,3\r\n"), ',',
                {"Line 2 of Ascii file \"<file>\" has no \",\" between its fields.", kRefused,
                 "Error in \"DB_ImportAsciiDelimited\"."}},
        BadFile{"UnixLineEnds", BYTES("First,1\r\nSecond,2\nThird,3\n"), ',',
                {kNumeric, kRefused, "Error in \"DB_ImportAsciiDelimited\"."}}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// Enough rows to split index nodes many times while the import holds them in memory; a
// duplicate key stops it near the end. Both indexes must then find every row that was added.
TEST_F(AsciiImportTest, IndexesOfALargeImportFindEveryRow) {
  constexpr int kRows = 3000;
  constexpr int kStop = 2500;  // this line repeats the key of line 1
  std::string file;
  std::vector<std::string> names;
  for (int i = 1; i <= kRows; ++i) {
    const int key = i == kStop ? 1 : (i * 1237) % 7919;
    const std::string name = "N" + std::to_string(key);
    file += name + "," + std::to_string(i % 97) + "\r\n";
    if (i < kStop) names.push_back(name);
  }
  WriteFile("MANY.TXT", file);
  EXPECT_EQ(DB_IMPORTASCIIDELIMITED(user_, copies_, ',', Path("MANY.TXT").c_str()), 0);
  TakeMessages();
  std::sort(names.begin(), names.end());
  Rows expected;
  for (const std::string& name : names) expected.push_back({name});
  EXPECT_EQ(AllRows(copies_, {"NAME"}), expected);
  ASSERT_EQ(DB_SETORDER(user_, copies_, "AGE"), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(copies_, {"NAME"}).size(), names.size());
  for (const std::string& name : {names.front(), names[names.size() / 2], names.back()}) {
    GoTo(copies_, "NAME = ^" + name + "^");
    EXPECT_EQ(Text(copies_, "NAME"), name);
  }
}

TEST_F(AsciiImportTest, MissingFileIsNamed) {
  const std::string file = Path("NONE.TXT");
  EXPECT_EQ(DB_IMPORTASCII(user_, copies_, file.c_str()), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"Could not find/open Ascii file \"" + file + "\".",
                                      "Error in \"DB_ImportAscii\"."}));
}

TEST_F(AsciiImportTest, DerivedTableIsRefused) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "SHOP", "Rome", "Contacts RESTRICT (CITY = ^Rome^)"), 1)
      << Joined(TakeMessages());
  const K8TABLE rome = Open("Rome");
  WriteFile("IN.TXT", "Lee,12\r\n");
  EXPECT_EQ(DB_IMPORTASCIIDELIMITED(user_, rome, ',', Path("IN.TXT").c_str()), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"Importing into a derived table is not allowed.",
                                      "Error in \"DB_ImportAsciiDelimited\"."}));
}

TEST_F(AsciiImportTest, RowsOfARolledBackTransactionAreGone) {
  Add(copies_, "NAME = ^Old^");
  WriteFile("IN.TXT", "Lee,12\r\nKim,5\r\n");
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  ASSERT_EQ(DB_IMPORTASCIIDELIMITED(user_, copies_, ',', Path("IN.TXT").c_str()), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(CopiedRows().size(), 3u);
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1) << Joined(TakeMessages());
  EXPECT_EQ(CopiedRows(), (Rows{{"Old", "", "", "Paris", "F"}}));
}

}  // namespace
}  // namespace k8test
