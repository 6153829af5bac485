// A session with a small sales catalog, reports printed for real into a PDF (K8_PRINT_TO), and
// the PDF read back: its text with pdftotext -layout, its pixels with pdftoppm.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "message_box_recorder.h"
#include "pdf_reading.h"
#include "temp_dir.h"
#include "warning_recorder.h"

namespace k8test {

// Section codes and text flags as callers pass them.
constexpr int16_t kReportHeader = 1;
constexpr int16_t kPageHeader = 2;
constexpr int16_t kDetail = 3;
constexpr int16_t kPageFooter = 4;
constexpr int16_t kReportFooter = 5;
constexpr uint16_t kSingleLine = 0x0020 | 0x0800;  // DT_SINGLELINE | DT_NOPREFIX

inline std::vector<std::string>& ReportWarnings() {
  static std::vector<std::string> warnings;
  return warnings;
}
inline void RecordReportWarning(const char* text) { ReportWarnings().push_back(text); }

// A LOGFONT image: size in points, weight, face.
inline K8LogFont Font(int points = 10, const char* face = "Arial", int weight = 400) {
  K8LogFont font{};
  font.bytes[0] = static_cast<uint8_t>(points & 0xFF);
  font.bytes[1] = static_cast<uint8_t>((points >> 8) & 0xFF);
  font.bytes[8] = static_cast<uint8_t>(weight & 0xFF);
  font.bytes[9] = static_cast<uint8_t>((weight >> 8) & 0xFF);
  std::strncpy(reinterpret_cast<char*>(font.bytes + 18), face, 31);
  return font;
}

struct SaleRow {
  const char* region;
  const char* item;
  const char* amount;
  int quantity;
  const char* more = "";  // further assignments: ", Sales.PAID = ^T^"
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    pdf_ = dir_.file("report.pdf");
    setenv("K8_PRINT_TO", pdf_.c_str(), 1);
    user_ = DB_INIT("REPORTS", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_SETWARNINGPROC(user_, &RecordWarnings);
    DB_SETDEFAULTDATEFORMAT(user_, "YYYYMMDD");
    ReportedMessages().clear();
    ReportWarnings().clear();
  }

  void TearDown() override {
    if (report_) RPT_DESTROY(report_);
    DB_EXIT(user_);
    unsetenv("K8_PRINT_TO");
    ReportedMessages().clear();
    ReportWarnings().clear();
  }

  // The catalog "SHOP" with the table "Sales": SALE_ID AutoKey 6 (the primary key), REGION C 10,
  // ITEM C 20, AMOUNT N 10.2, QTY N 4, PAID L, NOTE C 12, SOLD D, STORY M; an index on REGION. Rows
  // may add assignments of their own. Loaded, opened, and filled with the rows.
  void MakeShop(const std::vector<SaleRow>& rows) {
    const std::string file = dir_.file("SHOP.SC");
    const K8CAT catalog = DB_CREATECATALOG(user_, "SHOP", file.c_str());
    ASSERT_NE(catalog, 0);
    const K8TDEF sales = DB_DEFINETABLE(user_, catalog, "Sales", "SALES.DBF", "SALE",
                                        K8Format_dBase3 | K8Format_NDX, nullptr);
    ASSERT_NE(sales, 0);
    int32_t id = 0;
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "SALE_ID", K8Column_AutoKey, 6, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "REGION", K8Column_Character, 10, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "ITEM", K8Column_Character, 20, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "AMOUNT", K8Column_Numeric, 10, 2, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "QTY", K8Column_Numeric, 4, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "PAID", K8Column_Logical, 0, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "NOTE", K8Column_Character, 12, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "SOLD", K8Column_Date, 0, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, sales, "STORY", K8Column_Memo, 0, 0, "", ++id), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, sales, "SALE_ID"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, sales, "REGION"), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
    ASSERT_EQ(DB_LOADCATALOG(user_, "SHOP", file.c_str()), 1);
    ASSERT_EQ(DB_OPENCATALOG(user_, "SHOP"), 1);
    const K8TABLE table = DB_OPENTABLE(user_, "Sales");
    ASSERT_NE(table, 0);
    for (const SaleRow& row : rows) {
      const std::string values = std::string("Sales.REGION = ^") + row.region +
                                 "^, Sales.ITEM = ^" + row.item +
                                 "^, Sales.AMOUNT = " + row.amount +
                                 ", Sales.QTY = " + std::to_string(row.quantity) + row.more;
      ASSERT_EQ(DB_ADDROW(user_, table, values.c_str()), 1) << values;
    }
    ASSERT_EQ(DB_CLOSETABLE(user_, table), 1);
  }

  // A report on "Sales" with a page of 750 x 1000 logical units.
  void NewReport(bool bind = true) {
    report_ = RPT_INIT(&RecordReportWarning, 0);
    ASSERT_NE(report_, 0);
    ASSERT_EQ(RPT_SETPAGESIZE(report_, 750, 1000, 0), 1);
    if (bind) {
      ASSERT_EQ(RPT_OPENCATALOG(report_, user_, "SHOP", "Sales"), 1);
    }
  }

  void Size(int16_t section, int16_t height, int16_t width = 750) {
    ASSERT_EQ(RPT_SETSECTIONSIZE(report_, section, width, height), 1);
  }

  void Text(int16_t section, const char* text, int16_t left, int16_t width = 200) {
    const K8LogFont font = Font();
    RPT_ADDTEXT(report_, section, text, left, 0, width, 25, kSingleLine, 0, &font, &ok_);
  }

  void Column(int16_t section, const char* column, const char* format, int16_t left,
              int16_t width = 200) {
    const K8LogFont font = Font();
    RPT_ADDDBCOL(report_, section, column, format, left, 0, width, 25, kSingleLine, 0, &font, &ok_);
  }

  void Sum(int16_t section, const char* column, int16_t left, int16_t reset,
           const char* format = "0 (General)") {
    const K8LogFont font = Font();
    RPT_ADDSUM(report_, section, column, format, left, 0, 200, 25, kSingleLine, 0, &font, reset,
               &ok_);
  }

  void Count(int16_t section, const char* column, int16_t left, int16_t reset) {
    const K8LogFont font = Font();
    RPT_ADDCOUNT(report_, section, column, "0 (General)", left, 0, 150, 25, kSingleLine, 0, &font,
                 reset, &ok_);
  }

  void PageNumber(int16_t section, int16_t left) {
    const K8LogFont font = Font();
    RPT_ADDPAGENUM(report_, section, "0 (General)", left, 0, 100, 25, kSingleLine, 0, &font, &ok_);
  }

  void Print(int16_t firstPage = 1) {
    ASSERT_EQ(ok_, 1) << "a definition call failed";
    RPT_PRINTREPORT(report_, firstPage);
  }

  // The engine's messages reported to the session since the last call.
  std::vector<std::string> TakeReported() {
    std::vector<std::string> messages;
    messages.swap(ReportedMessages());
    return messages;
  }

  // The first page rendered; LogicalPixel reads it at a point of the 750 x 1000 logical page. At
  // 300 dpi the logical page fills the printable area less the printing offsets on both sides,
  // so a paper pixel is 150 + 3 * logical.
  static constexpr int kRenderDpi = 60;
  Picture RenderFirstPage() const { return RenderPage(pdf_, 1, kRenderDpi, dir_.path()); }
  static std::array<int, 3> LogicalPixel(const Picture& page, int lx, int ly) {
    return page.At((150 + 3 * lx) * kRenderDpi / 300, (150 + 3 * ly) * kRenderDpi / 300);
  }

  bool PdfExists() const { return std::filesystem::exists(pdf_); }

  TempDir dir_;
  std::string pdf_;
  K8USER user_ = 0;
  K8REPORT report_ = 0;
  int16_t ok_ = 1;
};

}  // namespace k8test
