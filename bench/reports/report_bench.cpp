// Printing a grouped report of 10,000 rows (K8_BENCH_ROWS to change it) into a PDF: pages per
// second, and where the time goes. Each figure is the median of five runs in this process:
//   full      the report printed (rows walked, pages composed and drawn);
//   compose   the same report with a print range past its end: every page composed, none drawn;
//   walk      the peer of the composition: the same rows walked with DB_GETNEXTROW and the same
//             three columns read with DB_GETTEXT, as an application's own loop would;
//   draw      the peer of the drawing: the same texts drawn with DrawText on a printer context,
//             paged the same way, without the report engine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "platform/gdi.h"
#include "platform/printing.h"

namespace {

// Times one grouped report and its two peers over a table built once in a temporary directory.
// Make writes the catalog and rows and must come first, because PrintReport and Walk read them
// through the session that Session opens for each run. Draw needs no session: it regenerates the
// same texts from the row number. Median repeats each piece of work and main combines the results.
// Drawing is never timed directly in the report but taken as full minus compose.
constexpr uint16_t kLeft = 0x0020 | 0x0800;
// Odd, so that times[kRuns / 2] is the true middle: 5 / 2 = 2, the third of five sorted times.
constexpr int kRuns = 5;
// Shared by PrintReport and Draw, so a change to either height moves the paging of both.
constexpr int kDetailHeight = 25;
constexpr int kPageHeight = 1000;

// atoi gives 0 for text that is not a number, so such a setting, like zero or a negative one,
// falls back to 10000.
int RowCount() {
  const char* setting = std::getenv("K8_BENCH_ROWS");
  return setting && std::atoi(setting) > 0 ? std::atoi(setting) : 10000;
}

// The face name starts at byte 18 of the structure and the other bytes stay zero. Draw builds its
// font with the same 9 and "Arial", so change both together.
K8LogFont Font() {
  K8LogFont font{};
  font.bytes[0] = 9;
  std::strcpy(reinterpret_cast<char*>(font.bytes + 18), "Arial");
  return font;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// For the report and the walk, the opening and closing of the session are inside the measured
// time. In full minus compose that shared cost cancels out.
double Median(const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) times.push_back(Seconds(work));
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

// The row count is read once, at construction, so the table made by Make and the lines drawn by
// Draw agree.
struct Bench {
  std::string directory;
  std::string pdf;
  K8USER user = 0;
  int rows = RowCount();
  int pages = 0;

  bool Make() {
    directory = (std::filesystem::temp_directory_path() / "k8-report-bench").string();
    // The directory name is fixed, so files left by an interrupted run would otherwise be mixed
    // with the new table.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    pdf = directory + "/report.pdf";
    user = DB_INIT("RPTBENCH", K8Init_SingleUser);
    const std::string file = directory + "/SHOP.SC";
    const K8CAT catalog = DB_CREATECATALOG(user, "SHOP", file.c_str());
    const K8TDEF sales = DB_DEFINETABLE(user, catalog, "Sales", "SALES.DBF", "SALE",
                                        K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user, sales, "SALE_ID", K8Column_AutoKey, 6, 0, "", 1);
    DB_DEFINECOLUMN(user, sales, "REGION", K8Column_Character, 10, 0, "", 2);
    DB_DEFINECOLUMN(user, sales, "ITEM", K8Column_Character, 20, 0, "", 3);
    DB_DEFINECOLUMN(user, sales, "AMOUNT", K8Column_Numeric, 10, 2, "", 4);
    DB_DEFINEPK(user, sales, "SALE_ID");
    // The definitions are written to the file and then loaded back from it, since each later
    // session loads the same SHOP.SC. The first step that fails ends the chain.
    if (!DB_WRITECATALOG(user, catalog) || !DB_LOADCATALOG(user, "SHOP", file.c_str()) ||
        !DB_OPENCATALOG(user, "SHOP")) {
      return false;
    }
    const K8TABLE table = DB_OPENTABLE(user, "Sales");
    if (!table) return false;
    char values[200];
    for (int i = 0; i < rows; ++i) {
      // Carets enclose the text values. Row 1234 becomes region R024 (1234 / 50), Item 1234 and
      // amount 237.34 (1234 % 997 and 1234 % 100). Rows are thus added in region order, 50 to a
      // region.
      std::snprintf(values, sizeof values,
                    "Sales.REGION = ^R%03d^, Sales.ITEM = ^Item %d^, Sales.AMOUNT = %d.%02d",
                    i / 50, i, i % 997, i % 100);
      if (!DB_ADDROW(user, table, values)) return false;
    }
    // The result is kept so that the session ends before it is returned, whether or not the table
    // closed.
    const bool closed = DB_CLOSETABLE(user, table) == 1;
    DB_EXIT(user);
    return closed;
  }

  // Every run has a session of its own: the report's table stays open until the session ends.
  void Session(const std::function<void()>& work) {
    // The member is overwritten with the new session's handle, which the work then reads.
    // PrintReport and Walk are therefore valid only inside this call.
    user = DB_INIT("RPTBENCH", K8Init_SingleUser);
    const std::string file = directory + "/SHOP.SC";
    DB_LOADCATALOG(user, "SHOP", file.c_str());
    DB_OPENCATALOG(user, "SHOP");
    work();
    DB_EXIT(user);
  }

  // Detail: region, item, amount; a footer per region with its sum and count; page numbers.
  void PrintReport(bool draw) {
    const K8REPORT report = RPT_INIT(nullptr, 0);
    int16_t ok = 1;
    const K8LogFont font = Font();
    RPT_SETPAGESIZE(report, 800, kPageHeight, 0);
    RPT_SETSECTIONSIZE(report, 2, 800, 30);
    RPT_ADDTEXT(report, 2, "Sales", 0, 0, 300, 25, kLeft, 0, &font, &ok);
    RPT_SETSECTIONSIZE(report, 3, 800, kDetailHeight);
    RPT_ADDDBCOL(report, 3, "REGION", "Asis", 0, 0, 150, 22, kLeft, 0, &font, &ok);
    RPT_ADDDBCOL(report, 3, "ITEM", "Asis", 160, 0, 300, 22, kLeft, 0, &font, &ok);
    RPT_ADDDBCOL(report, 3, "AMOUNT", "#,##0", 500, 0, 150, 22, kLeft, 0, &font, &ok);
    // The returned number serves twice below: as the section that holds the footer, and as the
    // last group argument of the sum and the count.
    const int16_t group = RPT_CREATEGROUP(report, "REGION", 0);
    RPT_SETSECTIONSIZE(report, group, 800, 30);
    RPT_ADDSUM(report, group, "AMOUNT", "$#,##0.00", 500, 0, 200, 22, kLeft, 0, &font, group, &ok);
    RPT_ADDCOUNT(report, group, "ITEM", "0 (General)", 160, 0, 100, 22, kLeft, 0, &font, group,
                 &ok);
    // This section and section 2 take 30 each, the 60 that Draw subtracts from the page height.
    RPT_SETSECTIONSIZE(report, 4, 800, 30);
    RPT_ADDPAGENUM(report, 4, "0 (General)", 700, 0, 100, 22, kLeft, 0, &font, &ok);
    RPT_OPENCATALOG(report, user, "SHOP", "Sales");
    if (!draw) {
      platform::SetPrintDialogHook([](platform::PRINTDLG* request) {
        request->Flags |= platform::PD_PAGENUMS;
        // Pages 65520 to 65534 lie far past the end of a report of a few hundred pages, so none
        // falls in the range.
        request->nFromPage = 0xFFF0;
        request->nToPage = 0xFFFE;
        return true;
      });
    }
    RPT_PRINTREPORT(report, 1);
    // The hook is set on the platform, not on the report, so it would outlast this report if it
    // were not cleared.
    platform::SetPrintDialogHook(nullptr);
    RPT_DESTROY(report);
  }

  void Walk() {
    const K8TABLE table = DB_OPENTABLE(user, "Sales");
    uint8_t found = 0;
    // Room for the widest column, 20 characters, and its terminator. Each text overwrites the
    // last, as only the cost of fetching counts.
    char text[64];
    for (DB_GETFIRSTROW(user, table, &found); found; DB_GETNEXTROW(user, table, &found)) {
      DB_GETTEXT(user, table, "REGION", text);
      DB_GETTEXT(user, table, "ITEM", text);
      DB_GETTEXT(user, table, "AMOUNT", text);
    }
    DB_CLOSETABLE(user, table);
  }

  // The same number of lines, three texts each, paged as the report pages them.
  void Draw() {
    const platform::HDC dc = platform::CreatePrinterDC();
    platform::DOCINFO doc;
    doc.lpszDocName = "peer";
    platform::StartDoc(dc, doc);
    platform::StartPage(dc);
    // (1000 - 60) / 25 gives 37 whole lines, so 10,000 rows take 271 pages.
    const int perPage = (kPageHeight - 60) / kDetailHeight;
    // The device height is split into 1000 / 25 = 40 lines. Only 37 are used, so the last one ends
    // well inside the page.
    const int lineHeight =
        platform::GetDeviceCaps(dc, platform::VERTRES) / (kPageHeight / kDetailHeight);
    // A negative height asks for the character height without internal leading. At 600 dots per
    // inch, 9 points become 9 * 600 / 72 = 75 pixels.
    const platform::HFONT font = platform::CreateFont(
        -platform::MulDiv(9, platform::GetDeviceCaps(dc, platform::LOGPIXELSY), 72), 0, 0, 0, 400,
        0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    const platform::HGDIOBJ old = platform::SelectObject(dc, font);
    char text[64];
    for (int i = 0, line = 0; i < rows; ++i, ++line) {
      // Tested before a row is drawn, so a new page starts only when a row is left for it: 37 rows
      // fill one page and leave no empty second one.
      if (line == perPage) {
        platform::EndPage(dc);
        platform::StartPage(dc);
        line = 0;
      }
      const int y = line * lineHeight;
      std::snprintf(text, sizeof text, "R%03d", i / 50);
      // The horizontal edges are the report's column positions times three: 0 to 150 becomes 0 to
      // 450, 160 to 460 becomes 480 to 1380, and 500 to 650 becomes 1500 to 1950.
      platform::RECT r{0, y, 450, y + lineHeight};
      platform::DrawText(dc, text, &r, kLeft);
      std::snprintf(text, sizeof text, "Item %d", i);
      r = platform::RECT{480, y, 1380, y + lineHeight};
      platform::DrawText(dc, text, &r, kLeft);
      std::snprintf(text, sizeof text, "%d.%02d", i % 997, i % 100);
      r = platform::RECT{1500, y, 1950, y + lineHeight};
      platform::DrawText(dc, text, &r, kLeft);
    }
    // The font must be out of the context before it is deleted.
    platform::SelectObject(dc, old);
    platform::DeleteObject(font);
    platform::EndPage(dc);
    platform::EndDoc(dc);
    platform::DeleteDC(dc);
  }

  // Gives 0 when pdfinfo is not installed or the file cannot be read, as the pipe then yields no
  // number. The pages per second then print as 0.
  int PdfPages() {
    const std::string command = "pdfinfo '" + pdf + "' 2>/dev/null | awk '/^Pages:/ {print $2}'";
    FILE* pipe = popen(command.c_str(), "r");
    int count = 0;
    if (pipe && std::fscanf(pipe, "%d", &count) != 1) count = 0;
    if (pipe) pclose(pipe);
    return count;
  }
};

}  // namespace

int main() {
  // The final 0 keeps a platform already chosen in the environment, while K8_PRINT_TO below is
  // always replaced.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Bench bench;
  if (!bench.Make()) {
    std::fprintf(stderr, "reports_bench: could not make the table\n");
    return 1;
  }
  setenv("K8_PRINT_TO", bench.pdf.c_str(), 1);
  const double full = Median([&] { bench.Session([&] { bench.PrintReport(true); }); });
  // Counted before the compose runs, which print under the same K8_PRINT_TO but draw no pages.
  bench.pages = bench.PdfPages();
  const double compose = Median([&] { bench.Session([&] { bench.PrintReport(false); }); });
  const double walk = Median([&] { bench.Session([&] { bench.Walk(); }); });
  const double draw = Median([&] { bench.Draw(); });
  // A difference of two medians from separate runs, so noise in either one lands here. With 2.0 s
  // full and 1.2 s compose, drawing is 0.8 s, or 40% of the report.
  const double drawing = full - compose;
  std::printf("rows %d, pages %d\n", bench.rows, bench.pages);
  std::printf("full report       %8.3f s   %8.1f pages/s\n", full, bench.pages / full);
  std::printf("composition only  %8.3f s   %5.1f%% of the report\n", compose,
              100.0 * compose / full);
  std::printf("drawing (rest)    %8.3f s   %5.1f%% of the report\n", drawing,
              100.0 * drawing / full);
  std::printf("peer: plain walk  %8.3f s   composition / walk = %.2f\n", walk, compose / walk);
  std::printf("peer: DrawText    %8.3f s   drawing / DrawText = %.2f\n", draw, drawing / draw);
  std::filesystem::remove_all(bench.directory);
  return 0;
}
