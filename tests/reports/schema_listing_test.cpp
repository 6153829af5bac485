// The schema listing: the text file byte for byte, the printed listing read back from a PDF,
// and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "platform/gdi.h"
#include "platform/printing.h"
#include "query/relational_analyzer.h"
#include "report_fixture.h"

namespace k8test {
namespace {

// Builds catalogs through the engine's definition calls and checks how their schema is listed,
// both as a text file and as printed pages. Each test defines its tables in memory, writes the
// catalog to a file in the temporary directory and loads it back before listing it. The text
// listing is read back as raw bytes, while the printed one goes through a printer context into the
// fixture's PDF and is compared word by word. Failed calls are expected to return 0 and leave a
// message in the session's list, which TakeReported empties, so it has to be called after each
// failure to keep messages apart.
class SchemaListingTest : public ReportTest {
 protected:
  // "MAILBOX": Accounts (every column type, a primary key, an index on CITY) and Orders (a
  // foreign key to Accounts, an index on two columns); a derived table made at run time.
  void MakeMailbox() {
    // The catalog ends up loaded but not opened, and the listings have to work from that state;
    // the derived table test opens it itself. A failed ASSERT leaves only this method, not the
    // test that called it.
    const std::string file = dir_.file("MAILBOX.SC");
    const K8CAT catalog = DB_CREATECATALOG(user_, "MAILBOX", file.c_str());
    ASSERT_NE(catalog, 0);
    const K8TDEF accounts = DB_DEFINETABLE(user_, catalog, "Accounts", "acc.dbf", "ACC",
                                           K8Format_dBase3 | K8Format_NDX, nullptr);
    // The counter runs on through both tables, so Accounts takes the ids 1 to 8 and Orders 9 to
    // 11.
    int32_t id = 0;
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "ID", K8Column_Character, 6, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "AMOUNT", K8Column_Numeric, 10, 2, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "OPENED", K8Column_Date, 0, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "SEQ", K8Column_AutoKey, 6, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "NOTE", K8Column_Memo, 0, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "ACTIVE", K8Column_Logical, 0, 0, "T", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "PICTURE", K8Column_Binary, 0, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, accounts, "CITY", K8Column_Character, 12, 0, "Paris", ++id),
              1);
    ASSERT_EQ(DB_DEFINEPK(user_, accounts, "ID"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, accounts, "CITY"), 1);
    const K8TDEF orders = DB_DEFINETABLE(user_, catalog, "Orders", "ORDERS.DBF", "ORD",
                                         K8Format_dBase3 | K8Format_NDX, nullptr);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, orders, "ORDER_NO", K8Column_AutoKey, 8, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, orders, "ID", K8Column_Character, 6, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, orders, "TOTAL", K8Column_Numeric, 8, 0, "0", ++id), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, orders, "ORDER_NO"), 1);
    // The referencing column has the same type and width as the primary key of Accounts, Character
    // 6.
    ASSERT_EQ(DB_DEFINEFK(user_, orders, "ID", "Accounts", 0), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, orders, "ID + TOTAL"), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1) << ::testing::PrintToString(TakeReported());
    ASSERT_EQ(DB_LOADCATALOG(user_, "MAILBOX", file.c_str()), 1);
  }

  // Binary mode keeps the CR LF pairs as they are on disk, which the byte comparison depends on. A
  // file that can't be opened reads as an empty string.
  std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Prints the listing of a catalog on a context started as a caller starts it.
  int16_t PrintListing(const char* catalogName) {
    // The checks here are EXPECT, since ASSERT can't be used in a function that returns a value.
    // The page, document and context are therefore closed even when the listing fails, and the
    // result is handed back for the test to judge. Only the first page is started here, yet a long
    // catalog is expected to fill several.
    const platform::HDC printer = platform::CreatePrinterDC();
    EXPECT_NE(printer, 0);
    platform::DOCINFO doc;
    doc.lpszDocName = "Schema";
    EXPECT_GT(platform::StartDoc(printer, doc), 0);
    EXPECT_GT(platform::StartPage(printer), 0);
    const int16_t result = DB_PRINTSCHEMATEXT(user_, catalogName, printer);
    platform::EndPage(printer);
    platform::EndDoc(printer);
    platform::DeleteDC(printer);
    return result;
  }
};

// A column line of the text file: three spaces, then the name filled up to 41 characters, so the
// type starts at offset 44. "ID" gets 39 spaces and "ORDER_NO" gets 33. The name must not be
// longer than 41 characters, because the unsigned subtraction would wrap around to a huge count.
std::string Padded(const std::string& name) {
  return "   " + name + std::string(41 - name.size(), ' ');
}

TEST_F(SchemaListingTest, TheTextFileAsWorded) {
  MakeMailbox();
  // The catalog is asked for in lower case, while the heading is expected to show the name as it
  // was defined.
  const std::string out = dir_.file("schema.txt");
  ASSERT_EQ(DB_WRITESCHEMATEXTFILE(user_, "mailbox", out.c_str()), 1);
  // Spacing is part of the check. A Character width is right-aligned in four places, so 6 and 12
  // end in the same column, but Numeric and AutoKey widths follow four fixed spaces. Types without
  // a width keep three trailing spaces, and a default comes two spaces after whatever precedes it,
  // which makes five after Logical.
  const std::vector<std::string> lines = {
      "Schema For Catalog \"MAILBOX\"",
      "============================",
      "",
      "Tables",
      "======",
      "",
      "Accounts   (data in acc.dbf in Tessel format)",
      "",
      Padded("ID") + "Character   6",
      Padded("AMOUNT") + "Numeric    10 2",
      Padded("OPENED") + "Date   ",
      Padded("SEQ") + "AutoKey    6",
      Padded("NOTE") + "Memo   ",
      Padded("ACTIVE") + "Logical     Default \"T\"",
      Padded("PICTURE") + "Binary   ",
      Padded("CITY") + "Character  12  Default \"Paris\"",
      "",
      "   Primary Key (ID)",
      "",
      "   Index (CITY)",
      "",
      "Orders   (data in ORDERS.DBF in Tessel format)",
      "",
      Padded("ORDER_NO") + "AutoKey    8",
      Padded("ID") + "Character   6",
      Padded("TOTAL") + "Numeric    8 0  Default \"0\"",
      "",
      "   Primary Key (ORDER_NO)",
      "",
      "   Foreign Key (ID) references Accounts",
      "",
      "   Index (ID + TOTAL)",
      "",
  };
  std::string expected;
  // The closing empty entry gets its CR LF too, so the file must end with a blank line after the
  // last index.
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(ReadText(out), expected);
}

TEST_F(SchemaListingTest, DerivedTablesAreMarkedAndOverwriteAnOldFile) {
  MakeMailbox();
  // The static engine of the tests installs the relational analysis as the library's loading does.
  k8::query::InstallRelationalExpressions();
  ASSERT_EQ(DB_OPENCATALOG(user_, "MAILBOX"), 1);
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "MAILBOX", "Rich", "Accounts RESTRICT ( AMOUNT > 100 )"),
            1)
      << ::testing::PrintToString(TakeReported());
  // The old file is far longer than the listing, so any part of it not cut off would show up as
  // '#'. The inner block closes the stream before the engine writes to the same path.
  const std::string out = dir_.file("schema.txt");
  { std::ofstream(out) << std::string(10000, '#'); }
  ASSERT_EQ(DB_WRITESCHEMATEXTFILE(user_, "MAILBOX", out.c_str()), 1);
  const std::string text = ReadText(out);
  EXPECT_EQ(text.find('#'), std::string::npos);
  // Only the title and the first column are looked for. RESTRICT picks rows and keeps the columns,
  // so the derived table begins with ID just as Accounts does.
  const size_t derived =
      text.find("Rich   (Derived Table)\r\n\r\n" + Padded("ID") + "Character   6");
  EXPECT_NE(derived, std::string::npos) << text;
}

TEST_F(SchemaListingTest, FailuresAreReportedAndLeaveNoFile) {
  MakeMailbox();
  EXPECT_EQ(DB_WRITESCHEMATEXTFILE(user_, "NOPE", dir_.file("a.txt").c_str()), 0);
  auto messages = TakeReported();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "The catalog \"NOPE\" is not currently open.");
  const std::string unwritable = dir_.file("missing/dir/schema.txt");
  EXPECT_EQ(DB_WRITESCHEMATEXTFILE(user_, "MAILBOX", unwritable.c_str()), 0);
  messages = TakeReported();
  ASSERT_FALSE(messages.empty());
  // A search from position 0 that must return 0 is a prefix test, so the rest of the message,
  // after "could not be written", is left open.
  EXPECT_EQ(
      messages[0].rfind("The schema text file \"" + unwritable + "\" could not be written", 0), 0u)
      << messages[0];
  EXPECT_FALSE(std::filesystem::exists(unwritable));
  // A full disk half way: the file is removed.
  const std::string full = dir_.file("full.txt");
  platform::SetWriteFaultAfter(0);
  EXPECT_EQ(DB_WRITESCHEMATEXTFILE(user_, "MAILBOX", full.c_str()), 0);
  // The fault has to be lifted here, because the same path is written again below and must then
  // succeed.
  platform::SetWriteFaultAfter(-1);
  EXPECT_FALSE(std::filesystem::exists(full));
  messages = TakeReported();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0],
            "The schema text file \"" + full + "\" could not be written (DOS error 39).");
  // The session goes on.
  EXPECT_EQ(DB_WRITESCHEMATEXTFILE(user_, "MAILBOX", full.c_str()), 1);
  // The printer context is valid in this call, so the unknown name alone makes it fail. The
  // wording differs from the text file's message for the same name.
  EXPECT_EQ(PrintListing("NOPE"), 0);
  messages = TakeReported();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "The catalog \"NOPE\" does not exist.");
  // A handle that is no printer context.
  EXPECT_EQ(DB_PRINTSCHEMATEXT(user_, "MAILBOX", user_), 0);
  messages = TakeReported();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "The schema cannot be printed: " + std::to_string(user_) +
                             " is not a printer device context.");
}

TEST_F(SchemaListingTest, ThePrintedListing) {
  MakeMailbox();
  ASSERT_EQ(PrintListing("MAILBOX"), 1);
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  // The printed form differs from the text file: no catalog heading, file names in capitals, and
  // width and decimals joined by a point, as in 10.2 or 8.0. Blank lines are left out, and
  // comparing words leaves the column positions unchecked.
  const std::vector<std::vector<std::string>> expected = {
      {"Accounts", "(data", "in", "ACC.DBF", "in", "dBase", "format)"},
      {"ID", "Character", "6"},
      {"AMOUNT", "Numeric", "10.2"},
      {"OPENED", "Date"},
      {"SEQ", "AutoKey", "6"},
      {"NOTE", "Memo"},
      {"ACTIVE", "Logical", "Default", "\"T\""},
      {"PICTURE", "Binary"},
      {"CITY", "Character", "12", "Default", "\"Paris\""},
      {"Primary", "Key", "(ID)"},
      {"Index", "(CITY)"},
      {"Orders", "(data", "in", "ORDERS.DBF", "in", "dBase", "format)"},
      {"ORDER_NO", "AutoKey", "8"},
      {"ID", "Character", "6"},
      {"TOTAL", "Numeric", "8.0", "Default", "\"0\""},
      {"Primary", "Key", "(ORDER_NO)"},
      {"Foreign", "Key", "(ID)", "references", "Accounts"},
      {"Index", "(ID", "+", "TOTAL)"},
  };
  // The sizes must agree before the loop, which indexes the page by the expected rows.
  ASSERT_EQ(pages[0].size(), expected.size()) << ::testing::PrintToString(pages[0]);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Words(pages[0][i]), expected[i]);
}

TEST_F(SchemaListingTest, ATableIsNeverStartedInThePageLastFiveLines) {
  const std::string file = dir_.file("MANY.SC");
  const K8CAT catalog = DB_CREATECATALOG(user_, "MANY", file.c_str());
  ASSERT_NE(catalog, 0);
  constexpr int kTables = 40;
  for (int t = 0; t < kTables; ++t) {
    const std::string name = "T" + std::to_string(t);
    const std::string dbf = name + ".DBF";
    const K8TDEF table = DB_DEFINETABLE(user_, catalog, name.c_str(), dbf.c_str(), name.c_str(),
                                        K8Format_dBase3 | K8Format_NDX, nullptr);
    ASSERT_NE(table, 0);
    // Tables of 9 or 10 lines: title, blank, 2 or 3 columns, blank, primary key, two blanks.
    for (int c = 0; c < 2 + t % 2; ++c) {
      const std::string column = "C" + std::to_string(c);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, table, column.c_str(), K8Column_Character, 5, 0, "", c + 1),
                1);
    }
    ASSERT_EQ(DB_DEFINEPK(user_, table, "C0"), 1);
  }
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  ASSERT_EQ(DB_LOADCATALOG(user_, "MANY", file.c_str()), 1);
  ASSERT_EQ(PrintListing("MANY"), 1);
  const auto pages = PdfPages(pdf_);
  // With a single page no table could be split, and the checks below would prove nothing about
  // page breaks.
  ASSERT_GE(pages.size(), 2u);
  // Runs on across pages, so a table that is missing, repeated or out of order shifts the expected
  // title.
  int next = 0;
  for (const auto& page : pages) {
    // Every page begins with a table's title and holds whole tables only.
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(Words(page[0])[0], "T" + std::to_string(next));
    // Each pass consumes one table: a title, its columns and the primary key, without blank lines.
    // T0 has two columns, so its key is at index 3 and i becomes 4; T1 has three, with its key at
    // 4 + 1 + 3 = 8, and i becomes 9.
    for (size_t i = 0; i < page.size();) {
      const int columns = 2 + next % 2;
      // Stops before the reads below could run past the page when a table's lines continue on the
      // next one.
      ASSERT_LE(i + 2 + columns, page.size()) << "table T" << next << " split";
      EXPECT_EQ(Words(page[i])[0], "T" + std::to_string(next));
      EXPECT_EQ(Words(page[i + 1 + columns])[0], "Primary");
      i += 2 + columns;
      ++next;
    }
  }
  // Catches tables lost at the end, which the page loop alone would not notice.
  EXPECT_EQ(next, kTables);
}

}  // namespace
}  // namespace k8test
