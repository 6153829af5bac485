// Reports printed for real into a PDF and read back: band order, group breaks and totals, page
// numbers and page totals, the print range, copies across, drawn shapes, the Cancel button, and
// the failures that must leave no document behind.
#include "platform/printing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "query/relational_analyzer.h"
#include "report_fixture.h"
#include "reports/report_printing.h"

namespace k8test {
namespace {

// Prints reports into a PDF and compares what is read back, as words line by line or as pixels for
// shapes and bitmaps. A typical test fills the Sales table with MakeShop, binds a report with
// NewReport, sizes sections and adds fields, calls Print and then reads pdf_. The table must exist
// before the report is bound to it, and a group must be created before its code is used.
// Application text routines run while a row is composed and have no parameter for test data, so
// they share the globals gCalls, gDuring and gPrinted with the test, which sets them before Print.
constexpr int16_t kFirstGroup = 0x4001;

// The amounts as the report prints them ("0 (General)" with 2 decimals).
std::string Money(double value) {
  char buffer[32];
  // Two decimals match the printed AMOUNT column, so the result serves both as the value put into
  // the table and as the text expected on the page.
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Adds to the fixture a grouped layout and a generator for enough rows to fill several pages.
class PrintingTest : public ReportTest {
 protected:
  // Page header "Sales Report"; detail REGION, ITEM, AMOUNT; a footer group on REGION with the
  // region, its sum and count; a report footer with the grand total; a page footer "Page" n.
  void DefineGroupedReport() {
    NewReport();
    Size(kPageHeader, 40);
    Text(kPageHeader, "Sales Report", 0);
    Size(kDetail, 30);
    Column(kDetail, "REGION", "Asis", 0, 150);
    Column(kDetail, "ITEM", "Asis", 160, 250);
    Column(kDetail, "AMOUNT", "0 (General)", 420, 150);
    // The last argument 0 makes a footer group, 1 a header group. A failed ASSERT leaves just this
    // helper, not the test that called it.
    ASSERT_EQ(RPT_CREATEGROUP(report_, "REGION", 0), kFirstGroup);
    Size(kFirstGroup, 30);
    Text(kFirstGroup, "Total", 0, 100);
    Column(kFirstGroup, "REGION", "Upper case", 110, 150);
    // The last argument of a sum or count names the section at which it restarts: the group's own
    // code gives a total per region, 0 in the report footer a total over the whole report.
    Sum(kFirstGroup, "AMOUNT", 420, kFirstGroup);
    Count(kFirstGroup, "ITEM", 600, kFirstGroup);
    Size(kReportFooter, 40);
    Text(kReportFooter, "Grand", 0, 100);
    Sum(kReportFooter, "AMOUNT", 420, 0);
    Size(kPageFooter, 30);
    Text(kPageFooter, "Page", 0, 100);
    PageNumber(kPageFooter, 110);
  }

  // Makes rows sorted by region in three nearly equal blocks. The item and amount texts live in
  // static vectors, so pointers to them hold until the next call, which replaces them; rows of an
  // earlier call must not be used after that.
  std::vector<SaleRow> ManyRows(int count) {
    static std::vector<std::string> items;
    static std::vector<std::string> amounts;
    items.clear();
    amounts.clear();
    items.reserve(count);
    amounts.reserve(count);
    std::vector<SaleRow> rows;
    const char* regions[] = {"East", "North", "South"};
    for (int i = 0; i < count; ++i) {
      items.push_back("Item" + std::to_string(i));
      // Row 18 gets 1.25 * 1 + 18 = 19.25. The amounts are multiples of 0.25, which a double holds
      // exactly, so sums in the tests carry no rounding error.
      amounts.push_back(Money(1.25 * (i % 17) + i));
    }
    // Pointers are taken in a second loop, once both vectors are full: growing a vector moves its
    // strings, and a short string may keep its characters inside itself.
    for (int i = 0; i < count; ++i) {
      // Integer division picks the region. With 75 rows, 0 to 24 are East, 25 to 49 North and 50
      // to 74 South; i is below count, so the index never exceeds 2.
      rows.push_back(SaleRow{regions[i * 3 / count], items[i].c_str(), amounts[i].c_str(), i});
    }
    return rows;
  }
};

// The footer is printed when the next region has already been met, yet must show the region and
// totals of the rows above it: NORTH with 10.00 + 20.25 = 30.25 and 2 items, not SOUTH.
TEST_F(PrintingTest, FooterGroupFollowsTheLastRowOfItsValue) {
  MakeShop({{"North", "Apples", "10.00", 1},
            {"North", "Pears", "20.25", 2},
            {"South", "Plums", "5.50", 3}});
  DefineGroupedReport();
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::vector<std::string>> expected = {
      {"Sales", "Report"},         {"North", "Apples", "10.00"},
      {"North", "Pears", "20.25"}, {"Total", "NORTH", "30.25", "2"},
      {"South", "Plums", "5.50"},  {"Total", "SOUTH", "5.50", "1"},
      {"Grand", "35.75"},          {"Page", "1"},
  };
  // The sizes must agree before the loop, which indexes the printed lines by the expected ones.
  ASSERT_EQ(pages[0].size(), expected.size()) << ::testing::PrintToString(pages[0]);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Words(pages[0][i]), expected[i]);
  EXPECT_TRUE(ReportWarnings().empty()) << ::testing::PrintToString(ReportWarnings());
}

// Recomputes all totals from the rows and walks the pages in order, so a row lost, repeated or
// moved at a page break shows up at once.
TEST_F(PrintingTest, GroupTotalsPageNumbersAndPageTotalsOverSeveralPages) {
  const std::vector<SaleRow> rows = ManyRows(75);
  MakeShop(rows);
  DefineGroupedReport();
  // Each page's own total in the page footer (restarted by every page header).
  Sum(kPageFooter, "AMOUNT", 420, kPageHeader);
  Print();
  const auto pages = PdfPages(pdf_);
  // A page has room for 31 bands of 30 between header and footer. The 75 rows and three region
  // totals make 78 such bands, which need a third page.
  ASSERT_GE(pages.size(), 3u);

  std::map<std::string, double> regionTotals;
  std::map<std::string, int> regionCounts;
  double grand = 0;
  for (const SaleRow& row : rows) {
    regionTotals[row.region] += std::stod(row.amount);
    regionCounts[row.region] += 1;
    grand += std::stod(row.amount);
  }
  // Runs on across the pages: each detail line must be the next row of the table, wherever the
  // page breaks fall.
  size_t nextRow = 0;
  std::map<std::string, std::string> printedTotals;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const auto& lines = pages[p];
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(Words(lines.front()), (std::vector<std::string>{"Sales", "Report"}));
    double pageSum = 0;
    // Skips the page header in front and the page footer at the end, which are checked separately.
    // The first word tells the remaining lines apart, as no region is called Total or Grand.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      const auto words = Words(lines[i]);
      if (words[0] == "Total") {
        ASSERT_EQ(words.size(), 4u);
        // Collected here and compared after the loop, because a region's rows and its total may
        // lie on different pages.
        printedTotals[words[1]] = words[2] + " " + words[3];
      } else if (words[0] == "Grand") {
        EXPECT_EQ(words, (std::vector<std::string>{"Grand", Money(grand)}));
        EXPECT_EQ(p + 1, pages.size());
      } else {
        ASSERT_LT(nextRow, rows.size());
        const SaleRow& row = rows[nextRow++];
        EXPECT_EQ(words, (std::vector<std::string>{row.region, row.item, row.amount}));
        // Just detail rows count towards the page total. A region total that lands on this page
        // must not be added to it.
        pageSum += std::stod(row.amount);
      }
    }
    EXPECT_EQ(Words(lines.back()),
              (std::vector<std::string>{"Page", std::to_string(p + 1), Money(pageSum)}));
  }
  EXPECT_EQ(nextRow, rows.size());
  for (const auto& [region, total] : regionTotals) {
    std::string upper = region;
    // The group prints REGION in the Upper case format, so the key is folded the same way. The
    // cast is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(printedTotals[upper], Money(total) + " " + std::to_string(regionCounts[region]))
        << region;
  }
}

// Covers text, number, yes/no and date columns with their formats, then the average, minimum,
// maximum and sum in the report footer.
TEST_F(PrintingTest, AveragesMinimaMaximaAndTheValueFormatsOfEachColumnType) {
  // The fifth value sets further columns. T and Y both print as Yes, and the third row sets no
  // SOLD, so its line has five words instead of six.
  MakeShop({{"North", "Apples", "1234.50", 3, ", Sales.PAID = ^T^, Sales.SOLD = ^20240105^"},
            {"North", "Pears", "-20.25", 12, ", Sales.PAID = ^F^, Sales.SOLD = ^20231231^"},
            {"South", "Plums", "7.00", 5, ", Sales.PAID = ^Y^"}});
  NewReport();
  Size(kDetail, 30);
  Column(kDetail, "ITEM", "Upper case", 0, 120);
  Column(kDetail, "AMOUNT", "$#,##0.00", 130, 150);
  Column(kDetail, "QTY", "#,##0", 290, 60);
  Column(kDetail, "PAID", "Yes / No", 360, 60);
  Column(kDetail, "SOLD", "DD.MM.YYYY", 430, 150);
  Column(kDetail, "SALE_ID", "0 (General)", 600, 60);
  Size(kReportFooter, 30);
  const K8LogFont font = Font();
  int16_t* ok = &ok_;
  RPT_ADDAVG(report_, kReportFooter, "AMOUNT", "0 (General)", 0, 0, 180, 25, kSingleLine, 0, &font,
             0, ok);
  RPT_ADDMIN(report_, kReportFooter, "AMOUNT", "$#,##0.00", 200, 0, 180, 25, kSingleLine, 0, &font,
             0, ok);
  // The maximum has to compare numbers: 12 is greater than 5, whereas as text "5" would come out
  // on top.
  RPT_ADDMAX(report_, kReportFooter, "QTY", "0 (General)", 400, 0, 100, 25, kSingleLine, 0, &font,
             0, ok);
  // The sum is 1221.25, and the format without decimals prints it as $1221.
  RPT_ADDSUM(report_, kReportFooter, "AMOUNT", "$###0", 520, 0, 180, 25, kSingleLine, 0, &font, 0,
             ok);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::vector<std::string>> expected = {
      {"APPLES", "$1,234.50", "3", "Yes", "05.01.2024", "1"},
      {"PEARS", "-$20.25", "12", "No", "31.12.2023", "2"},
      {"PLUMS", "$7.00", "5", "Yes", "3"},
      // (1234.50 - 20.25 + 7.00) / 3 = 407.083..., the column's 2 decimals.
      {"407.08", "-$20.25", "12", "$1221"},
  };
  ASSERT_EQ(pages[0].size(), expected.size()) << ::testing::PrintToString(pages[0]);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Words(pages[0][i]), expected[i]);
}

// The second memo is much longer than the first, so room measured on the first row would cut it
// short. Whole lines are compared here, not words, to catch a lost tail.
TEST_F(PrintingTest, MemoTextsLongerThanTheFirstRowsArePrintedWhole) {
  MakeShop(
      {{"North", "a", "1.00", 1, ", Sales.STORY = ^short^"},
       {"North", "b", "2.00", 2, ", Sales.STORY = ^a much longer memo text than the first one^"}});
  NewReport();
  Size(kDetail, 30);
  Column(kDetail, "STORY", "Upper case", 0, 700);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0],
            (std::vector<std::string>{"SHORT", "A MUCH LONGER MEMO TEXT THAN THE FIRST ONE"}));
  EXPECT_TRUE(ReportWarnings().empty()) << ::testing::PrintToString(ReportWarnings());
}

// Follows a snapshot through its life: created, bound to the report, filled by the import,
// printed, closed and dropped. The import is not told the table name and works on the table the
// report is bound to, so the binding comes before it.
TEST_F(PrintingTest, ASnapshotTableMadeImportedPrintedAndDropped) {
  // The static engine of the tests installs the relational analysis as the library does.
  k8::query::InstallRelationalExpressions();
  MakeShop({{"North", "a", "1.00", 1}, {"South", "b", "2.00", 2}, {"North", "c", "4.00", 3}});
  NewReport(false);
  ASSERT_EQ(RPT_CREATESNAPSHOTTABLE(report_, user_, "SHOP", "Norths",
                                    "Sales RESTRICT (REGION = ^North^) PROJECT (ITEM, AMOUNT)",
                                    K8Format_dBase3),
            1)
      << ::testing::PrintToString(TakeReported());
  ASSERT_EQ(RPT_OPENCATALOG(report_, user_, "SHOP", "Norths"), 1)
      << ::testing::PrintToString(TakeReported());
  ASSERT_EQ(RPT_IMPORTSNAPSHOT(report_, user_, "SHOP",
                               "Sales RESTRICT (REGION = ^North^) PROJECT (ITEM, AMOUNT)"),
            1)
      << ::testing::PrintToString(TakeReported());
  // The restriction keeps rows a and c of North, whose amounts give 1.00 + 4.00 = 5.00 in the
  // report footer.
  Size(kDetail, 30);
  Column(kDetail, "ITEM", "Asis", 0);
  Size(kReportFooter, 30);
  Sum(kReportFooter, "AMOUNT", 0, 0);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"a", "c", "5.00"}));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("Norths.DBF")));
  EXPECT_EQ(RPT_CLOSECATALOG(report_), 1);
  // Empties the list so that the check after RPT_DROPTABLE sees the messages of the drop alone.
  TakeReported();
  // The drop still finds its table after RPT_CLOSECATALOG.
  EXPECT_EQ(RPT_DROPTABLE(report_), 1);
  EXPECT_TRUE(TakeReported().empty());
  // Dropping a snapshot deletes its files.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    // The name is folded to upper case to find a leftover file in any spelling; rfind at position
    // 0 tests whether the name starts with NORTHS.
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(name.rfind("NORTHS", 0), 0u) << name;
  }
  EXPECT_EQ(DB_K8TABLEHANDLE("Norths"), 0);
  EXPECT_NE(DB_K8TABLEHANDLE("Sales"), 0);
}

// When North changes to South, the footer of the old region must come before the header of the new
// one, each with its own region.
TEST_F(PrintingTest, AHeaderAndAFooterGroupOnOneColumnBreakTogether) {
  MakeShop({{"North", "a", "1.00", 1}, {"North", "b", "2.00", 2}, {"South", "c", "4.00", 3}});
  NewReport();
  Size(kDetail, 30);
  Column(kDetail, "ITEM", "Asis", 0);
  ASSERT_EQ(RPT_CREATEGROUP(report_, "REGION", 1), kFirstGroup);
  Size(kFirstGroup, 30);
  Text(kFirstGroup, "Begin", 0, 100);
  Column(kFirstGroup, "REGION", "Asis", 110);
  ASSERT_EQ(RPT_CREATEGROUP(report_, "REGION", 0), kFirstGroup + 1);
  Size(kFirstGroup + 1, 30);
  Text(kFirstGroup + 1, "End", 0, 100);
  Column(kFirstGroup + 1, "REGION", "Asis", 110);
  // The sum restarts with the footer group, the second code, and gives 1.00 + 2.00 = 3.00 for
  // North and 4.00 for South.
  Sum(kFirstGroup + 1, "AMOUNT", 300, kFirstGroup + 1);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].size(), 7u);
  const std::vector<std::vector<std::string>> expected = {
      {"Begin", "North"},       {"a"}, {"b"}, {"End", "North", "3.00"}, {"Begin", "South"}, {"c"},
      {"End", "South", "4.00"},
  };
  // The line count above is an EXPECT and lets the test go on, so the loop stops at the shorter
  // list.
  for (size_t i = 0; i < std::min(expected.size(), pages[0].size()); ++i) {
    EXPECT_EQ(Words(pages[0][i]), expected[i]);
  }
}

// The rows are stored as South, North, South. Ordered by REGION they print n1, s1, s2, so South is
// one group with one footer; in stored order it would break into two.
TEST_F(PrintingTest, TheReportsOrderAndItsBreaksBeforeAndAfter) {
  MakeShop({{"South", "s1", "1.00", 1}, {"North", "n1", "2.00", 2}, {"South", "s2", "3.00", 3}});
  NewReport();
  ASSERT_EQ(RPT_SETORDER(report_, "REGION"), 1);
  Size(kReportHeader, 30);
  Text(kReportHeader, "Cover", 0);
  ASSERT_EQ(RPT_SETBREAKAFTER(report_, kReportHeader), 1);
  Size(kDetail, 30);
  Column(kDetail, "ITEM", "Asis", 0);
  ASSERT_EQ(RPT_CREATEGROUP(report_, "REGION", 0), kFirstGroup);
  Size(kFirstGroup, 30);
  Column(kFirstGroup, "REGION", "Asis", 0);
  ASSERT_EQ(RPT_SETBREAKAFTER(report_, kFirstGroup), 1);
  Size(kPageFooter, 30);
  PageNumber(kPageFooter, 600);
  Print();
  const auto pages = PdfPages(pdf_);
  // The break after the last group starts a page of its own, which holds the last page footer.
  ASSERT_EQ(pages.size(), 4u);
  // The cover prints without its page footer but still counts as page 1: the next page shows 2.
  EXPECT_EQ(pages[0], (std::vector<std::string>{"Cover"}));
  EXPECT_EQ(Words(pages[1][0]), std::vector<std::string>{"n1"});
  EXPECT_EQ(Words(pages[1][1]), std::vector<std::string>{"North"});
  EXPECT_EQ(Words(pages[1][2]), std::vector<std::string>{"2"});
  EXPECT_EQ(Words(pages[2][0]), std::vector<std::string>{"s1"});
  EXPECT_EQ(Words(pages[2][1]), std::vector<std::string>{"s2"});
  EXPECT_EQ(Words(pages[2][2]), std::vector<std::string>{"South"});
  EXPECT_EQ(Words(pages[2][3]), std::vector<std::string>{"3"});
  EXPECT_EQ(pages[3], std::vector<std::string>{"4"});
}

// Pages 1 and 2 must still be composed, or the first page in the PDF would not know it is number
// 3. The 140 rows and three totals need 143 bands of 30, more than the 124 of four pages, so a
// fifth page is left out too.
TEST_F(PrintingTest, APrintRangeComposesTheEarlierPagesWithoutDrawingThem) {
  MakeShop(ManyRows(140));
  DefineGroupedReport();
  // The hook plays the user who enters pages 3 to 4 in the printer dialog and confirms with true.
  // The flag is added to those already set.
  platform::SetPrintDialogHook([](platform::PRINTDLG* request) {
    request->Flags |= platform::PD_PAGENUMS;
    request->nFromPage = 3;
    request->nToPage = 4;
    return true;
  });
  Print();
  // The hook is not tied to this report, so it is taken out again before other tests print.
  platform::SetPrintDialogHook(nullptr);
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Words(pages[0].back()), (std::vector<std::string>{"Page", "3"}));
  EXPECT_EQ(Words(pages[1].back()), (std::vector<std::string>{"Page", "4"}));
}

TEST_F(PrintingTest, TheFirstPageNumberShiftsEveryPageNumber) {
  MakeShop({{"North", "Apples", "10.00", 1}});
  DefineGroupedReport();
  // The argument is the number of the first page, so a report of one page shows 7.
  Print(7);
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Words(pages[0].back()), (std::vector<std::string>{"Page", "7"}));
}

// A detail section narrower than the page repeats across it: 770 / 250 gives 3 whole copies with
// 20 left over, so five rows print as a line of three and a line of two.
TEST_F(PrintingTest, CopiesAcrossPrintThreeRowsSideBySide) {
  MakeShop({{"North", "r1", "1.00", 1},
            {"North", "r2", "2.00", 2},
            {"North", "r3", "3.00", 3},
            {"North", "r4", "4.00", 4},
            {"North", "r5", "5.00", 5}});
  NewReport();
  ASSERT_EQ(RPT_SETPAGESIZE(report_, 770, 1000, 0), 1);
  Size(kDetail, 30, 250);
  Column(kDetail, "ITEM", "Asis", 0, 240);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 2u) << ::testing::PrintToString(pages[0]);
  EXPECT_EQ(Words(pages[0][0]), (std::vector<std::string>{"r1", "r2", "r3"}));
  EXPECT_EQ(Words(pages[0][1]), (std::vector<std::string>{"r4", "r5"}));
}

TEST_F(PrintingTest, AGroupHeaderNeverEndsAPage) {
  // 29 rows of one region fill the page body (970 - 40 header - 29 * 30 = 60 left); the next
  // region's header (40) fits, a detail row after it (30) would not: both move on.
  std::vector<SaleRow> rows(29, SaleRow{"East", "e", "1.00", 1});
  rows.push_back(SaleRow{"West", "w", "2.00", 2});
  MakeShop(rows);
  NewReport();
  Size(kPageHeader, 40);
  Text(kPageHeader, "Head", 0);
  Size(kDetail, 30);
  Column(kDetail, "ITEM", "Asis", 0);
  ASSERT_EQ(RPT_CREATEGROUP(report_, "REGION", 1), kFirstGroup);
  Size(kFirstGroup, 40);
  Column(kFirstGroup, "REGION", "Upper case", 0);
  // This footer holds no field, so the last text read from page 1 is the detail row above it.
  Size(kPageFooter, 30);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][1], "EAST");
  EXPECT_EQ(pages[0].back(), "e");
  // The page header is repeated on page 2, and the region header and its row follow it there.
  EXPECT_EQ(Words(pages[1][0]), (std::vector<std::string>{"Head"}));
  EXPECT_EQ(pages[1][1], "WEST");
  EXPECT_EQ(pages[1][2], "w");
}

// The shapes are checked by the colour of single points, given in the report's logical units.
// Colours are written as 0x00BBGGRR, so 0x000000FF is red and 0x00FF0000 blue.
TEST_F(PrintingTest, ShapesAreDrawnInTheirBands) {
  MakeShop({{"North", "Apples", "10.00", 1}});
  NewReport();
  Size(kPageHeader, 100);
  int16_t ok = 1;
  // A red rectangle at logical 100..300 x 10..40; an ellipse without fill around 500,50.
  RPT_ADDRECT(report_, kPageHeader, 100, 10, 200, 30, 1, 0, 0x000000FF, &ok);
  // The circle takes a corner and a size, which puts its centre at 450 + 100 / 2 = 500 and 10 + 80
  // / 2 = 50. The line below takes two end points instead.
  RPT_ADDCIRCLE(report_, kPageHeader, 450, 10, 100, 80, 2, 0, 0x00FFFFFF, &ok);
  RPT_ADDLINE(report_, kPageHeader, 0, 90, 700, 90, 3, 0, 0x00FF0000, &ok);
  ASSERT_EQ(ok, 1);
  Print();
  const Picture page = RenderFirstPage();
  ASSERT_GT(page.width, 0);
  auto at = [&](int lx, int ly) { return LogicalPixel(page, lx, ly); };
  // The middle of the rectangle; the point at y 60 lies 20 below its lower edge. Limits are used
  // in place of exact colours, since rendering can shift them slightly.
  const auto inside = at(200, 25);
  EXPECT_GT(inside[0], 200);
  EXPECT_LT(inside[1], 60);
  EXPECT_LT(inside[2], 60);
  const auto outside = at(200, 60);
  EXPECT_GT(outside[1], 200);
  const auto ellipseCentre = at(500, 50);
  EXPECT_GT(ellipseCentre[0] + ellipseCentre[1] + ellipseCentre[2], 700);
  // The blue line at y 90, and white just above it.
  const auto line = at(350, 90);
  EXPECT_GT(line[2], 150);
  EXPECT_LT(line[0], 100);
}

// A BMP file of one colour: 40-byte information header, 8 bits per pixel with a palette, or 24.
void WriteBitmap(const std::string& path, int bits, uint8_t r, uint8_t g, uint8_t b) {
  const int width = 4, height = 4;
  const int palette = bits == 8 ? 256 * 4 : 0;
  // BMP rows are padded to a multiple of 4 bytes. Four pixels take 4 bytes at 8 bits and 12 at 24
  // bits, so neither needs padding here.
  const int rowBytes = ((width * bits / 8) + 3) & ~3;
  // 14 bytes of file header and 40 of information header make 54. With the palette of 1024 bytes
  // the pixels of an 8-bit file start at 1078.
  const int offset = 54 + palette;
  // The zeros do part of the work: in an 8-bit file they make every pixel point to palette entry
  // 0, so setting that entry colours the whole picture.
  std::vector<uint8_t> file(offset + rowBytes * height, 0);
  // BMP numbers are stored lowest byte first, whatever the byte order of the machine.
  auto le32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  le32(2, static_cast<uint32_t>(file.size()));
  le32(10, offset);
  le32(14, 40);
  le32(18, width);
  le32(22, height);
  file[26] = 1;
  file[28] = static_cast<uint8_t>(bits);
  if (bits == 8) {
    file[54] = b;  // palette entry 0: blue, green, red, 0
    file[55] = g;
    file[56] = r;
  } else {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t at = offset + y * rowBytes + x * 3;
        file[at] = b;
        file[at + 1] = g;
        file[at + 2] = r;
      }
    }
  }
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when the function returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// The 4 x 4 picture must fill its whole rectangle. A bitmap that cannot be drawn is left out and
// the rest of the page still prints.
TEST_F(PrintingTest, BitmapsOfOneToEightBitsAreDrawnStretchedIntoTheirRectangle) {
  MakeShop({{"North", "Apples", "10.00", 1}});
  const std::string green = dir_.file("green.bmp");
  const std::string deep = dir_.file("deep.bmp");
  WriteBitmap(green, 8, 0, 200, 0);
  WriteBitmap(deep, 24, 200, 0, 0);
  NewReport();
  Size(kPageHeader, 200);
  int16_t ok = 1;
  // The four numbers are two corners, not a corner and a size: the rectangle runs from 100,20 to
  // 300,120, and the point 200,70 checked later is its centre.
  RPT_ADDBITMAP(report_, kPageHeader, 100, 20, 300, 120, green.c_str(), 0, &ok);
  RPT_ADDBITMAP(report_, kPageHeader, 400, 20, 600, 120, deep.c_str(), 0, &ok);
  RPT_ADDBITMAP(report_, kPageHeader, 400, 140, 600, 190, dir_.file("missing.bmp").c_str(), 0, &ok);
  // Adding does not judge the files: the 24-bit picture and the missing one are accepted too and
  // are passed over when the page is drawn.
  ASSERT_EQ(ok, 1);
  Print();
  const Picture page = RenderFirstPage();
  ASSERT_GT(page.width, 0);
  auto at = [&](int lx, int ly) { return LogicalPixel(page, lx, ly); };
  const auto drawn = at(200, 70);
  EXPECT_LT(drawn[0], 60);
  EXPECT_GT(drawn[1], 150);
  EXPECT_LT(drawn[2], 60);
  // 24 bits per pixel is not a bitmap the report draws.
  const auto skipped = at(500, 70);
  // Drawn, the picture would be red with green and blue at 0; high values in both mean the paper
  // shows through.
  EXPECT_GT(skipped[1], 200);
  EXPECT_GT(skipped[2], 200);
}

// A face that does not exist must neither lose the text nor cause a warning.
TEST_F(PrintingTest, AnUnknownFontFacePrintsInTheSubstituteFace) {
  MakeShop({{"North", "Apples", "10.00", 1}});
  NewReport();
  Size(kDetail, 30);
  const K8LogFont font = Font(12, "No Such Face At All", 700);
  RPT_ADDDBCOL(report_, kDetail, "ITEM", "Asis", 0, 0, 300, 25, kSingleLine, 0, &font, &ok_);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], std::vector<std::string>{"Apples"});
  EXPECT_TRUE(ReportWarnings().empty());
}

// With no table there are no rows, so the detail text Never must not appear, while the report
// header, report footer and page footer print as usual.
TEST_F(PrintingTest, AReportWithoutATablePrintsItsSectionsOnce) {
  NewReport(false);
  Size(kReportHeader, 40);
  Text(kReportHeader, "Opening", 0);
  Size(kDetail, 30);
  Text(kDetail, "Never", 0);
  Size(kReportFooter, 40);
  Text(kReportFooter, "Closing", 0);
  // A text of no size is measured when it is drawn.
  const K8LogFont font = Font();
  ASSERT_EQ(
      RPT_ADDTEXT(report_, kReportFooter, "Measured", 300, 0, 0, 0, kSingleLine, 0, &font, &ok_),
      1);
  Size(kPageFooter, 30);
  PageNumber(kPageFooter, 0);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 3u);
  EXPECT_EQ(pages[0][0], "Opening");
  EXPECT_EQ(Words(pages[0][1]), (std::vector<std::string>{"Closing", "Measured"}));
  EXPECT_EQ(pages[0][2], "1");
}

// Counts the calls of CountingText and CancellingText. A test sets it to 0 before Print, as the
// value survives from one test to the next.
int16_t gCalls = 0;
// Returns 1 to have the text printed. The 500 passed to snprintf leaves room for 499 characters
// and the closing zero, the longest text the report accepts.
int16_t CountingText(K8USER, K8TABLE, char* buffer) {
  ++gCalls;
  std::snprintf(buffer, 500, "call %d", gCalls);
  return 1;
}
// Returning 0 means there is no text for this row; the buffer is left untouched.
int16_t NothingText(K8USER, K8TABLE, char*) { return 0; }
// Writes 600 characters, beyond the limit of 499, to bring about the warning that ApplicationTexts
// expects.
int16_t OverlongText(K8USER, K8TABLE, char* buffer) {
  std::memset(buffer, 'x', 600);
  buffer[600] = '\0';
  return 1;
}
// Clicks Cancel in the printing dialog while the 40th row (page 2) is composed.
int16_t CancellingText(K8USER, K8TABLE, char* buffer) {
  // Page 1 holds 31 rows, so the 40th call falls within page 2. The click is posted, not sent: it
  // waits in the queue until the job next handles messages, and this row is still completed.
  if (++gCalls == 40) {
    const platform::HWND dialog = k8::reports::CurrentPrintingDialog();
    platform::PostMessage(platform::GetDlgItem(dialog, platform::IDCANCEL), platform::BM_CLICK, 0,
                          0);
  }
  std::snprintf(buffer, 500, "row %d", gCalls);
  return 1;
}

// Two rows must give call 1 and call 2, which shows that the routine runs once per row and not a
// second time for measuring.
TEST_F(PrintingTest, ApplicationTexts) {
  MakeShop({{"North", "a", "1.00", 1}, {"North", "b", "2.00", 2}});
  NewReport();
  Size(kDetail, 30);
  const K8LogFont font = Font();
  RPT_ADDUSERFUNC(report_, kDetail, &CountingText, 0, 0, 200, 25, kSingleLine, 0, &font, &ok_);
  RPT_ADDUSERFUNC(report_, kDetail, &NothingText, 300, 0, 200, 25, kSingleLine, 0, &font, &ok_);
  Size(kReportFooter, 30);
  RPT_ADDUSERFUNC(report_, kReportFooter, &OverlongText, 0, 0, 700, 25, kSingleLine, 0, &font,
                  &ok_);
  gCalls = 0;
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 3u);
  EXPECT_EQ(pages[0][0], "call 1");
  EXPECT_EQ(pages[0][1], "call 2");
  // The overlong text is still printed and consists of x alone; the report footer prints once, so
  // there is one warning.
  EXPECT_EQ(pages[0][2].find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(ReportWarnings(),
            std::vector<std::string>{
                "RPT_AddUserFunc: The application text is longer than 499 characters."});
}

// What the printing dialog and the owner window look like while a row is composed.
struct DuringTheJob {
  // The test sets owner and other before printing; the remaining fields are filled in by
  // LookAtTheJob.
  platform::HWND owner = 0;
  bool seen = false;
  std::string caption, output, printer, port, pageLabel, pageCounter;
  bool pageShown = false;
  // Starts as true, the opposite of what the test expects, so that a false can only come from a
  // look at the window during the job.
  bool ownerEnabled = true;
  K8REPORT other = 0;
};
DuringTheJob gDuring;
// Looks at the first row alone and keeps the findings for the test, since the dialog is gone by
// the time Print returns.
int16_t LookAtTheJob(K8USER, K8TABLE, char* buffer) {
  if (!gDuring.seen) {
    gDuring.seen = true;
    const platform::HWND dialog = k8::reports::CurrentPrintingDialog();
    gDuring.caption = platform::GetWindowText(dialog);
    gDuring.output = platform::GetDlgItemText(dialog, 101);
    gDuring.printer = platform::GetDlgItemText(dialog, 102);
    gDuring.port = platform::GetDlgItemText(dialog, 103);
    gDuring.pageLabel = platform::GetDlgItemText(dialog, 104);
    gDuring.pageCounter = platform::GetDlgItemText(dialog, 105);
    gDuring.pageShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 105));
    gDuring.ownerEnabled = platform::IsWindowEnabled(gDuring.owner);
    // A second job while this one runs prints nothing.
    if (gDuring.other) RPT_PRINTREPORT(gDuring.other, 1);
  }
  std::snprintf(buffer, 500, "seen");
  return 1;
}
// The owner needs no behaviour of its own, but a window class must have a procedure.
platform::LRESULT OwnerProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                            platform::LPARAM lParam) {
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(PrintingTest, ThePrintingDialogShowsTheJobAndHoldsItsOwner) {
  MakeShop({{"North", "a", "1.00", 1}});
  platform::WNDCLASS owner;
  owner.lpfnWndProc = &OwnerProc;
  owner.lpszClassName = "ReportOwner";
  platform::RegisterClass(owner);
  // Clears the findings of any earlier run, seen above all: left at true it would keep
  // LookAtTheJob from looking.
  gDuring = DuringTheJob();
  gDuring.owner = platform::CreateWindow("ReportOwner", "Owner", platform::WS_OVERLAPPEDWINDOW, 0,
                                         0, 300, 200, 0, 0, 0, nullptr);
  ASSERT_NE(gDuring.owner, 0);
  // The report is set up by hand to pass the owner window to RPT_INIT, so that the job has a
  // window to disable.
  report_ = RPT_INIT(&RecordReportWarning, gDuring.owner);
  ASSERT_EQ(RPT_SETPAGESIZE(report_, 750, 1000, 0), 1);
  ASSERT_EQ(RPT_OPENCATALOG(report_, user_, "SHOP", "Sales"), 1);
  ASSERT_EQ(RPT_SETDLGTEXT(report_, "Sales of the year 2026, all regions, final"), 1);
  Size(kDetail, 30);
  const K8LogFont font = Font();
  RPT_ADDUSERFUNC(report_, kDetail, &LookAtTheJob, 0, 0, 200, 25, kSingleLine, 0, &font, &ok_);
  gDuring.other = RPT_INIT(&RecordReportWarning, 0);
  ASSERT_EQ(RPT_SETPAGESIZE(gDuring.other, 750, 1000, 0), 1);
  Print();
  RPT_DESTROY(gDuring.other);
  // Must hold before the rest is compared, as otherwise the fields would just show their starting
  // values.
  ASSERT_TRUE(gDuring.seen);
  EXPECT_EQ(gDuring.caption, "Printing");
  EXPECT_EQ(gDuring.output, "Sales of the year 2026, all reg");  // the first 31 characters
  EXPECT_EQ(gDuring.printer, "PDF");
  EXPECT_EQ(gDuring.port, pdf_);
  EXPECT_EQ(gDuring.pageLabel, "Page");
  EXPECT_EQ(gDuring.pageCounter, "1");
  EXPECT_TRUE(gDuring.pageShown);
  EXPECT_FALSE(gDuring.ownerEnabled);
  // The owner must be enabled again after the job, or its user could not go on working in it.
  EXPECT_TRUE(platform::IsWindowEnabled(gDuring.owner));
  EXPECT_EQ(k8::reports::CurrentPrintingDialog(), 0);
  // A single page with one line also shows that the second report, started during the job, added
  // nothing to the document.
  EXPECT_EQ(PdfPages(pdf_), (std::vector<std::vector<std::string>>{{"seen"}}));
  platform::DestroyWindow(gDuring.owner);
}

TEST_F(PrintingTest, TodaysDateAndTheTime) {
  NewReport(false);
  Size(kReportHeader, 30);
  const K8LogFont font = Font();
  RPT_ADDDATE(report_, kReportHeader, "YYYY-MM-DD", 0, 0, 300, 25, kSingleLine, 0, &font, &ok_);
  RPT_ADDTIME(report_, kReportHeader, "hh:mm:ss", 400, 0, 300, 25, kSingleLine, 0, &font, &ok_);
  // The clock is read on both sides of Print because the moment at which the report takes the time
  // is not known exactly.
  const std::time_t before = std::time(nullptr);
  Print();
  const std::time_t after = std::time(nullptr);
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 1u);
  const auto words = Words(pages[0][0]);
  ASSERT_EQ(words.size(), 2u);
  auto shown = [](std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return std::string(text);
  };
  // The date may change while the report prints, so the day before and the day after are both
  // accepted.
  EXPECT_TRUE(words[0] == shown(before, "%Y-%m-%d") || words[0] == shown(after, "%Y-%m-%d"));
  // Hours, minutes and seconds have two digits each, so comparing the texts compares the times.
  EXPECT_GE(words[1], shown(before, "%H:%M:%S"));
  EXPECT_LE(words[1], shown(after, "%H:%M:%S"));
}

// A missing column does not end the job: ITEM, which comes before it, prints for both rows.
TEST_F(PrintingTest, AColumnTheTableLacksIsWarnedAndPrintsNothing) {
  MakeShop({{"North", "a", "1.00", 1}, {"South", "b", "2.00", 2}});
  NewReport();
  Size(kDetail, 30);
  Column(kDetail, "ITEM", "Asis", 0);
  Column(kDetail, "NOSUCH", "Asis", 200);
  Column(kDetail, "REGION", "Asis", 400);
  Print();
  const auto pages = PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  // Preparing stops at the missing column: the one after it stays unprepared too.
  EXPECT_EQ(pages[0], (std::vector<std::string>{"a", "b"}));
  // Each row warns twice, for NOSUCH and for REGION behind it, which makes four warnings for the
  // two rows.
  const std::vector<std::string> perRow(2, "Database error running report - invalid memory handle");
  std::vector<std::string> expected;
  for (int row = 0; row < 2; ++row) expected.insert(expected.end(), perRow.begin(), perRow.end());
  EXPECT_EQ(ReportWarnings(), expected);
}

// The report that DestroyingText tries to destroy; the test sets it just before printing.
K8REPORT gPrinted = 0;
// Prints the result of RPT_DESTROY, so the PDF itself shows 0 for each refused attempt.
int16_t DestroyingText(K8USER, K8TABLE, char* buffer) {
  std::snprintf(buffer, 500, "%d", RPT_DESTROY(gPrinted));
  return 1;
}

TEST_F(PrintingTest, AReportCannotBeDestroyedWhileItPrints) {
  MakeShop({{"North", "a", "1.00", 1}, {"North", "b", "2.00", 2}});
  NewReport();
  Size(kDetail, 30);
  const K8LogFont font = Font();
  RPT_ADDUSERFUNC(report_, kDetail, &DestroyingText, 0, 0, 200, 25, kSingleLine, 0, &font, &ok_);
  gPrinted = report_;
  Print();
  EXPECT_EQ(PdfPages(pdf_), (std::vector<std::vector<std::string>>{{"0", "0"}}));
  EXPECT_EQ(ReportWarnings(),
            std::vector<std::string>(2, "RPT_Destroy: The report is being printed."));
  EXPECT_EQ(RPT_DESTROY(report_), 1);
  // The handle is used up, so it is not left behind in the fixture.
  report_ = 0;
}

// Cancelling halfway must remove the document altogether, including page 1, which was already
// finished.
TEST_F(PrintingTest, CancelStopsTheJobAndLeavesNoDocument) {
  MakeShop(ManyRows(140));
  DefineGroupedReport();
  const K8LogFont font = Font();
  RPT_ADDUSERFUNC(report_, kDetail, &CancellingText, 600, 0, 150, 25, kSingleLine, 0, &font, &ok_);
  gCalls = 0;
  Print();
  // Page 1 held 31 rows; page 2 was being drawn when Cancel came: nothing after it was made.
  EXPECT_GE(gCalls, 40);
  // Page 2 ends with row 61, since the total of East after row 47 takes one of its 31 bands. A job
  // that ignored the click would go on to 140 calls.
  EXPECT_LT(gCalls, 70);
  EXPECT_FALSE(PdfExists());
  EXPECT_EQ(k8::reports::CurrentPrintingDialog(), 0);
  // The report stays finished.
  EXPECT_EQ(RPT_NEXTPAGE(report_), 0);
}

// Summing the text column ITEM fails at its first value. Unlike a missing column, this ends the
// job and no PDF remains.
TEST_F(PrintingTest, ANonNumericValueEndsTheReportWithItsWarning) {
  MakeShop({{"North", "a", "1.00", 1}, {"North", "b", "2.00", 2}});
  NewReport();
  Size(kDetail, 30);
  Column(kDetail, "ITEM", "Asis", 0);
  Size(kReportFooter, 30);
  Sum(kReportFooter, "ITEM", 0, 0);
  Print();
  ASSERT_FALSE(ReportWarnings().empty());
  EXPECT_EQ(ReportWarnings()[0],
            "Database value \"a\" is not a valid numeric item for a report sum.");
  EXPECT_FALSE(PdfExists());
}

TEST_F(PrintingTest, ATableClosedBeforePrintingPrintsNothing) {
  MakeShop({{"North", "a", "1.00", 1}});
  DefineGroupedReport();
  // Unloads the catalog behind the back of a report already bound to it. The failure then comes
  // from the database, so it is looked for in TakeReported and not among the report's warnings.
  ASSERT_EQ(DB_UNLOADCATALOG(user_, "SHOP"), 1);
  Print();
  EXPECT_FALSE(PdfExists());
  EXPECT_FALSE(TakeReported().empty());
}

TEST_F(PrintingTest, CancelInThePrinterDialogPrintsNothing) {
  MakeShop({{"North", "a", "1.00", 1}});
  DefineGroupedReport();
  // Returning false stands for Cancel in the printer dialog. That is the user's choice and not a
  // failure, so no warning may follow.
  platform::SetPrintDialogHook([](platform::PRINTDLG*) { return false; });
  Print();
  platform::SetPrintDialogHook(nullptr);
  EXPECT_FALSE(PdfExists());
  EXPECT_TRUE(ReportWarnings().empty());
}

TEST_F(PrintingTest, AReportIsPrintedOnce) {
  MakeShop({{"North", "a", "1.00", 1}});
  DefineGroupedReport();
  Print();
  ASSERT_TRUE(PdfExists());
  // The first PDF is removed so that a file found after the second Print could only have come from
  // it.
  std::filesystem::remove(pdf_);
  Print();
  EXPECT_FALSE(PdfExists());
  EXPECT_EQ(ReportWarnings(),
            std::vector<std::string>{"RPT_PrintReport: The report has been printed already."});
}

}  // namespace
}  // namespace k8test
