// mailbox-report: prints the addresses of the address book's catalog "mailbox" as a banded
// report through the engine's report calls (bound by ordinal): the addresses in Internet type
// order, a footer per type with the number of addresses and their visits summed, the grand
// totals at the end, the page number at the bottom of every page.
//
//   mailbox-report [--pdf FILE] [DIRECTORY]    (DIRECTORY holds mailbox.sc; default ".")
//
// With --pdf the report goes into FILE (the printing layer's K8_PRINT_TO) instead of the
// default printer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "K8DBN200.h"
#include "catalog_schema.h"
#include "platform/module.h"

namespace {

// The calls of the report, by ordinal.
#define REPORT_EXPORTS(X)    \
  X(DB_INIT, 1)              \
  X(DB_LOADCATALOG, 21)      \
  X(DB_GETTEXT, 42)          \
  X(DB_EXIT, 55)             \
  X(RPT_INIT, 301)           \
  X(RPT_DESTROY, 302)        \
  X(RPT_CREATEGROUP, 303)    \
  X(RPT_SETPAGESIZE, 304)    \
  X(RPT_SETSECTIONSIZE, 305) \
  X(RPT_SETDLGTEXT, 308)     \
  X(RPT_ADDLINE, 309)        \
  X(RPT_ADDRECT, 310)        \
  X(RPT_ADDTEXT, 313)        \
  X(RPT_ADDDBCOL, 314)       \
  X(RPT_ADDPAGENUM, 315)     \
  X(RPT_ADDDATE, 316)        \
  X(RPT_ADDSUM, 318)         \
  X(RPT_ADDCOUNT, 319)       \
  X(RPT_ADDUSERFUNC, 323)    \
  X(RPT_PRINTREPORT, 324)    \
  X(RPT_OPENCATALOG, 351)    \
  X(RPT_CLOSECATALOG, 352)   \
  X(RPT_SETORDER, 354)

// Each member gets its type from the declaration of the same name in K8DBN200.h through decltype,
// so a call is checked against the header although nothing is linked. A call added to the list
// above becomes both a member here and a lookup in Bind.
struct Calls {
#define REPORT_FIELD(name, ordinal) decltype(&::name) name = nullptr;
  REPORT_EXPORTS(REPORT_FIELD)
#undef REPORT_FIELD
};
// Shared by the whole program, with every pointer null until Bind has returned true. TypeName
// reads it too, since its signature leaves no room to pass it in.
Calls db;

// Fills db by ordinal and stops at the first one that is not found, leaving the later members
// null, so nothing in db may be used after false. A missing DB_GETTEXT, for example, gives
// "K8DBN200 has no ordinal 42 (DB_GETTEXT)".
bool Bind(std::string* problem) {
  platform::HMODULE module = platform::LoadLibrary("K8DBN200");
  if (!module) {
    *problem = "cannot load K8DBN200: " + platform::LastLoadError();
    return false;
  }
// The return inside the macro leaves Bind itself, and # turns the ordinal and the name into the
// text of the message.
#define REPORT_BIND(name, ordinal)                                          \
  db.name = platform::GetProcByOrdinal<decltype(&::name)>(module, ordinal); \
  if (!db.name) {                                                           \
    *problem = "K8DBN200 has no ordinal " #ordinal " (" #name ")";          \
    return false;                                                           \
  }
  REPORT_EXPORTS(REPORT_BIND)
#undef REPORT_BIND
  return true;
}

// Writes the font record byte by byte. The weight takes two bytes, low one first: 700 is 0x02BC,
// so byte 8 gets 0xBC and byte 9 gets 0x02. The size has one byte here, which limits points to
// 255. Bytes not set stay zero.
K8LogFont Font(int points, int weight = 400, uint8_t italic = 0) {
  K8LogFont font{};
  font.bytes[0] = static_cast<uint8_t>(points);
  font.bytes[8] = static_cast<uint8_t>(weight & 0xFF);
  font.bytes[9] = static_cast<uint8_t>(weight >> 8);
  font.bytes[10] = italic;
  std::strcpy(reinterpret_cast<char*>(font.bytes + 18), "Arial");
  return font;
}

constexpr uint16_t kLeft = 0x0020 | 0x0800;  // single line, no prefix
constexpr uint16_t kRight = kLeft | 0x0002;  // right-aligned
constexpr int32_t kBlack = 0x000000;
// Colors hold blue in the high byte and red in the low one, as a Windows COLORREF does: 0x800000
// is a dark blue, not a dark red.
constexpr int32_t kNavy = 0x800000;
constexpr int32_t kShade = 0xF0E8E0;
constexpr int16_t kReportHeader = 1, kPageHeader = 2, kDetail = 3, kPageFooter = 4,
                  kReportFooter = 5;

// The name of the row's Internet type, for the footer of its group.
int16_t TypeName(K8USER user, K8TABLE table, char* buffer) {
  static const char* const kNames[] = {"World Wide Web", "Gopher", "E-Mail", "News Groups", "FTP"};
  char code[16] = {};
  if (!db.DB_GETTEXT(user, table, "INTERNET_T", code)) return 0;
  // atoi gives 0 for empty or non-numeric text, so the range check turns that away along with
  // unknown codes. Code "3" picks index 2, "E-Mail".
  const int type = std::atoi(code);
  if (type < 1 || type > 5) return 0;
  std::snprintf(buffer, 500, "%s", kNames[type - 1]);
  return 1;
}

// The layout, on a page of 800 x 1000 units.
bool Define(K8REPORT report) {
  int16_t ok = 1;
  const K8LogFont title = Font(16, 700);
  const K8LogFont heading = Font(9, 700);
  const K8LogFont body = Font(9);
  const K8LogFont small = Font(8, 400, 1);
  db.RPT_SETPAGESIZE(report, 800, 1000, 0);
  db.RPT_SETDLGTEXT(report, "Internet Addresses");

  db.RPT_SETSECTIONSIZE(report, kReportHeader, 800, 60);
  db.RPT_ADDTEXT(report, kReportHeader, "Internet Addresses by Type", 0, 0, 560, 40, kLeft, kNavy,
                 &title, &ok);
  db.RPT_ADDDATE(report, kReportHeader, "DD Mmmm YYYY", 560, 10, 240, 30, kRight, kBlack, &small,
                 &ok);

  db.RPT_SETSECTIONSIZE(report, kPageHeader, 800, 36);
  // The headings use the same left edges and widths as the columns of the detail section (0, 310
  // and 700), so a change to one has to be made in both.
  db.RPT_ADDTEXT(report, kPageHeader, "Description", 0, 6, 300, 24, kLeft, kBlack, &heading, &ok);
  db.RPT_ADDTEXT(report, kPageHeader, "Address", 310, 6, 380, 24, kLeft, kBlack, &heading, &ok);
  db.RPT_ADDTEXT(report, kPageHeader, "Visits", 700, 6, 100, 24, kRight, kBlack, &heading, &ok);
  db.RPT_ADDLINE(report, kPageHeader, 0, 32, 800, 32, 2, 0, kNavy, &ok);

  db.RPT_SETSECTIONSIZE(report, kDetail, 800, 26);
  db.RPT_ADDDBCOL(report, kDetail, "DESCRIPTIO", "Asis", 0, 2, 300, 22, kLeft, kBlack, &body, &ok);
  db.RPT_ADDDBCOL(report, kDetail, "ADDRESS", "Lower case", 310, 2, 380, 22, kLeft, kBlack, &body,
                  &ok);
  db.RPT_ADDDBCOL(report, kDetail, "NUM_VISITS", "#,##0", 700, 2, 100, 22, kRight, kBlack, &body,
                  &ok);

  // The returned number serves twice: as the section that holds the group's footer, and as the
  // group over which the count and the sum below run.
  const int16_t byType = db.RPT_CREATEGROUP(report, "INTERNET_T", 0);
  db.RPT_SETSECTIONSIZE(report, byType, 800, 50);
  db.RPT_ADDRECT(report, byType, 0, 6, 800, 30, 1, 0, kShade, &ok);
  // Passed as a function pointer, because the table stores only the type's code and the footer
  // needs its name.
  db.RPT_ADDUSERFUNC(report, byType, &TypeName, 10, 10, 290, 22, kLeft, kNavy, &heading, &ok);
  db.RPT_ADDCOUNT(report, byType, "LIST_ID", "0 (General)", 310, 10, 60, 22, kRight, kBlack,
                  &heading, byType, &ok);
  db.RPT_ADDTEXT(report, byType, "addresses", 380, 10, 200, 22, kLeft, kBlack, &body, &ok);
  db.RPT_ADDSUM(report, byType, "NUM_VISITS", "#,##0", 690, 10, 100, 22, kRight, kBlack, &heading,
                byType, &ok);

  db.RPT_SETSECTIONSIZE(report, kReportFooter, 800, 50);
  db.RPT_ADDLINE(report, kReportFooter, 0, 6, 800, 6, 2, 0, kNavy, &ok);
  db.RPT_ADDTEXT(report, kReportFooter, "All types", 10, 14, 290, 24, kLeft, kNavy, &heading, &ok);
  // Group 0 in place of byType makes this count, and the sum below, run over the whole report.
  db.RPT_ADDCOUNT(report, kReportFooter, "LIST_ID", "0 (General)", 310, 14, 60, 24, kRight, kBlack,
                  &heading, 0, &ok);
  db.RPT_ADDTEXT(report, kReportFooter, "addresses", 380, 14, 200, 24, kLeft, kBlack, &body, &ok);
  db.RPT_ADDSUM(report, kReportFooter, "NUM_VISITS", "#,##0", 690, 14, 100, 24, kRight, kBlack,
                &heading, 0, &ok);

  db.RPT_SETSECTIONSIZE(report, kPageFooter, 800, 30);
  db.RPT_ADDTEXT(report, kPageFooter, "Page", 640, 6, 100, 22, kRight, kBlack, &small, &ok);
  db.RPT_ADDPAGENUM(report, kPageFooter, "0 (General)", 750, 6, 50, 22, kRight, kBlack, &small,
                    &ok);
  return ok == 1;
}

int Usage() {
  std::fprintf(stderr, "usage: mailbox-report [--pdf FILE] [DIRECTORY]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string directory = ".";
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    // A trailing --pdf without a file name fails this test and reaches the next branch, where its
    // dash leads to the usage text.
    if (std::strcmp(argv[i], "--pdf") == 0 && i + 1 < argc) {
      // Set before Bind loads the engine, so the setting is already in the environment when the
      // library starts. The final 1 replaces an inherited value.
      setenv("K8_PRINT_TO", argv[++i], 1);
      // The final 0 keeps a platform the user has already chosen; otherwise Qt runs without a
      // display.
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    } else if (argv[i][0] == '-' || positional++ > 0) {
      return Usage();
    } else {
      directory = argv[i];
    }
  }
  std::string problem;
  if (!Bind(&problem)) {
    std::fprintf(stderr, "mailbox-report: %s\n", problem.c_str());
    return 1;
  }
  const K8USER user = db.DB_INIT("MBXREPT", K8Init_SingleUser);
  if (!user) return 1;
  // Stays 1 until the end of the innermost block, so a failing step just falls through to the
  // cleanup.
  int status = 1;
  const std::string catalogFile = mailbox::CatalogFileIn(directory);
  if (db.DB_LOADCATALOG(user, mailbox::kCatalogName, catalogFile.c_str())) {
    const K8REPORT report = db.RPT_INIT(nullptr, 0);
    // The chain stops at the first failure. Ordering by INTERNET_T brings the rows of one type
    // together, which the group needs: unsorted rows would split a type over several footers.
    if (report && Define(report) &&
        db.RPT_OPENCATALOG(report, user, mailbox::kCatalogName, "List") &&
        db.RPT_SETORDER(report, "INTERNET_T")) {
      db.RPT_PRINTREPORT(report, 1);
      db.RPT_CLOSECATALOG(report);
      status = 0;
    }
    // Reached whether or not the report was printed, and ahead of DB_EXIT, so the report is gone
    // before the session it read from ends.
    if (report) db.RPT_DESTROY(report);
  }
  db.DB_EXIT(user);
  return status;
}
