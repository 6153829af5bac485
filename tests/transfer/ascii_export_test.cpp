// ASCII export through DB_EXPORTASCII and DB_EXPORTASCIIDELIMITED: the bytes of the file, the
// refusals and their messages.
#include <filesystem>

#include "transfer_fixture.h"

namespace k8test {
namespace {

using AsciiExportTest = FilledTransferTest;

TEST_F(AsciiExportTest, DelimitedLinesDropTrailingBlanksAndKeepLeadingOnes) {
  ASSERT_EQ(DB_EXPORTASCIIDELIMITED(user_, contacts_, ',', Path("OUT.TXT").c_str()), 1)
      << Joined(TakeMessages());
  // Rows in the primary key's order; the date as stored, a number with its leading blanks.
  EXPECT_EQ(ReadFile("OUT.TXT"),
            "Ann,   7,,Oslo,F\r\n"
            "Bob,1234,20011231,Paris,F\r\n"
            "Smith,  30,19500416,Rome,T\r\n");
}

TEST_F(AsciiExportTest, FixedColumnsArePaddedToTheirWidths) {
  ASSERT_EQ(DB_EXPORTASCII(user_, contacts_, Path("OUT.TXT").c_str()), 1)
      << Joined(TakeMessages());
  // NAME 10, AGE 4, BORN 10 (the stored date and two blanks), CITY 8, ACTIVE 1.
  EXPECT_EQ(ReadFile("OUT.TXT"),
            "Ann          7          Oslo    F\r\n"
            "Bob       123420011231  Paris   F\r\n"
            "Smith       3019500416  Rome    T\r\n");
}

TEST_F(AsciiExportTest, RowsFollowTheInstanceOrderAndOverwriteTheFile) {
  WriteFile("OUT.TXT", std::string(500, 'x'));
  ASSERT_EQ(DB_SETORDER(user_, contacts_, "AGE"), 1) << Joined(TakeMessages());
  ASSERT_EQ(DB_EXPORTASCIIDELIMITED(user_, contacts_, ';', Path("OUT.TXT").c_str()), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(ReadFile("OUT.TXT"),
            "Ann;   7;;Oslo;F\r\nSmith;  30;19500416;Rome;T\r\nBob;1234;20011231;Paris;F\r\n");
}

TEST_F(AsciiExportTest, MemoColumnRefusesBeforeTheFileIsCreated) {
  const K8TABLE people = Open("People");
  EXPECT_EQ(DB_EXPORTASCII(user_, people, Path("MEMO.TXT").c_str()), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Cannot carry out an ASCII export on a table with Memo columns.",
                      "Error in \"DB_ExportAscii\"."}));
  EXPECT_FALSE(std::filesystem::exists(Path("MEMO.TXT")));
}

TEST_F(AsciiExportTest, FileThatCannotBeCreatedIsAWriteError) {
  EXPECT_EQ(DB_EXPORTASCIIDELIMITED(user_, contacts_, ',', Path("NO/SUCH/OUT.TXT").c_str()), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"Disk write error in Ascii export.",
                                      "Error in \"DB_ExportAsciiDelimited\"."}));
}

TEST_F(AsciiExportTest, EmptyTableGivesAnEmptyFile) {
  ASSERT_EQ(DB_EXPORTASCII(user_, copies_, Path("EMPTY.TXT").c_str()), 1)
      << Joined(TakeMessages());
  EXPECT_TRUE(std::filesystem::exists(Path("EMPTY.TXT")));
  EXPECT_EQ(ReadFile("EMPTY.TXT"), "");
}

TEST_F(AsciiExportTest, BadTableHandleIsRefused) {
  EXPECT_EQ(DB_EXPORTASCII(user_, 0, Path("X.TXT").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("X.TXT")));
}

}  // namespace
}  // namespace k8test
