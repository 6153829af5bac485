// Report exports: check the report handle (a box "Report Warning" when it is not one), call the
// report engine. The engine's database calls inside reports go through the library's own
// exports, bound by ordinal.
#include <memory>
#include <new>

#include "K8DBN200.h"
#include "own_exports.h"
#include "reports/report.h"
#include "reports/report_definition.h"
#include "reports/report_printing.h"
#include "routine_names.h"

namespace {

namespace reports = k8::reports;
using reports::Clipped;
using reports::Item;
using reports::ItemKind;
using reports::ItemRequest;
using reports::kBitmapFileLength;
using reports::kColumnNameLength;
using reports::kFormatNameLength;

// Bound once; a library without one of the ordinals cannot print reports.
const reports::DatabaseCalls* DatabaseCalls() {
  static const reports::DatabaseCalls* bound = [] {
    static reports::DatabaseCalls calls;
    return reports::BindDatabaseCalls(&k8::OwnExport, &calls) ? &calls : nullptr;
  }();
  return bound;
}

// The report of a checked handle; the invalid-handle box otherwise.
reports::Report* Checked(const char* routine, K8REPORT handle) {
  reports::Report* report = reports::ReportFromHandle(handle);
  if (!report) reports::ShowInvalidHandle(routine);
  return report;
}

template <typename Work>
int16_t WithReport(const char* routine, K8REPORT handle, Work work) {
  reports::Report* report = Checked(routine, handle);
  if (!report) return 0;
  try {
    return work(*report);
  } catch (const std::bad_alloc&) {
    reports::Warn(*report, std::string(routine) + ": Out of Memory.");
    return 0;
  }
}

std::unique_ptr<Item> NewItem(ItemKind kind, int16_t left, int16_t top, int16_t width,
                              int16_t height, int32_t colour) {
  auto item = std::make_unique<Item>();
  item->kind = kind;
  item->colour = static_cast<uint32_t>(colour);
  item->rect = platform::RECT{left, top, left + width, top + height};
  return item;
}

// Texts, column values, aggregates, page numbers, dates, times and application texts.
std::unique_ptr<Item> NewTextItem(ItemKind kind, int16_t left, int16_t top, int16_t width,
                                  int16_t height, uint16_t flags, int32_t colour,
                                  const K8LogFont* font) {
  auto item = NewItem(kind, left, top, width, height, colour);
  item->formatFlags = flags;
  item->font = reports::FontFromLogFont(font);
  return item;
}

int16_t AddShape(const char* routine, ItemKind kind, K8REPORT report, int16_t section, int16_t left,
                 int16_t top, int16_t width, int16_t height, int16_t penWidth, int16_t penStyle,
                 int32_t fill, int16_t* success) {
  ItemRequest request;
  request.routine = routine;
  request.section = section;
  request.sizeNegative = width < 0 || height < 0;
  request.item = NewItem(kind, left, top, width, height, fill);
  request.item->penWidth = penWidth;
  request.item->penStyle = penStyle;
  return reports::AddItem(report, std::move(request), success);
}

int16_t AddFormatted(const char* routine, ItemKind kind, K8REPORT report, int16_t section,
                     const char* format, int16_t left, int16_t top, int16_t width, int16_t height,
                     uint16_t flags, int32_t colour, const K8LogFont* font, int16_t* success) {
  ItemRequest request;
  request.routine = routine;
  request.section = section;
  request.sizeNegative = width < 0 || height < 0;
  request.item = NewTextItem(kind, left, top, width, height, flags, colour, font);
  request.item->formatName = Clipped(format, kFormatNameLength);
  return reports::AddItem(report, std::move(request), success);
}

int16_t AddColumnItem(const char* routine, ItemKind kind, K8REPORT report, int16_t section,
                      const char* column, const char* format, int16_t left, int16_t top,
                      int16_t width, int16_t height, uint16_t flags, int32_t colour,
                      const K8LogFont* font, int16_t resetCode, int16_t* success) {
  ItemRequest request;
  request.routine = routine;
  request.section = section;
  request.requiredMissing = column == nullptr;
  request.missingWarning = "Column name is NIL.";
  request.sizeNegative = width < 0 || height < 0;
  request.item = NewTextItem(kind, left, top, width, height, flags, colour, font);
  request.item->columnName = Clipped(column, kColumnNameLength);
  request.item->formatName = Clipped(format, kFormatNameLength);
  request.item->resetCode = resetCode;
  return reports::AddItem(report, std::move(request), success);
}

}  // namespace

extern "C" {

K8REPORT RPT_INIT(K8ReportWarningProc warning, K8HWND owner) {
  try {
    std::unique_ptr<reports::Report> report =
        reports::Report::Create(warning, owner, DatabaseCalls());
    if (report && report->db) return report.release()->ownHandle;
  } catch (const std::bad_alloc&) {
  }
  reports::Warn(warning, "RPT_Init: Out of memory.");
  return 0;
}

int16_t RPT_DESTROY(K8REPORT handle) {
  reports::Report* report = Checked(k8::routine::RPT_DESTROY, handle);
  if (!report) return 0;
  // An application routine of the report's own items cannot pull it away under the printing.
  if (report->printing) {
    reports::Warn(*report, "RPT_Destroy: The report is being printed.");
    return 0;
  }
  reports::DestroyReport(report);
  return 1;
}

int16_t RPT_CREATEGROUP(K8REPORT report, const char* column, int16_t header) {
  return WithReport(k8::routine::RPT_CREATEGROUP, report,
                    [&](reports::Report& r) { return reports::CreateGroup(r, column, header); });
}

int16_t RPT_SETPAGESIZE(K8REPORT report, int16_t width, int16_t height, int32_t option) {
  return WithReport(k8::routine::RPT_SETPAGESIZE, report, [&](reports::Report& r) {
    return reports::SetPageSize(r, width, height, option);
  });
}

int16_t RPT_SETSECTIONSIZE(K8REPORT report, int16_t section, int16_t width, int16_t height) {
  return WithReport(k8::routine::RPT_SETSECTIONSIZE, report, [&](reports::Report& r) {
    return reports::SetSectionSize(r, section, width, height);
  });
}

int16_t RPT_SETBREAKBEFORE(K8REPORT report, int16_t section) {
  return WithReport(k8::routine::RPT_SETBREAKBEFORE, report, [&](reports::Report& r) {
    return reports::SetBreak(r, k8::routine::RPT_SETBREAKBEFORE, section, true);
  });
}

int16_t RPT_SETBREAKAFTER(K8REPORT report, int16_t section) {
  return WithReport(k8::routine::RPT_SETBREAKAFTER, report, [&](reports::Report& r) {
    return reports::SetBreak(r, k8::routine::RPT_SETBREAKAFTER, section, false);
  });
}

int16_t RPT_SETDLGTEXT(K8REPORT report, const char* text) {
  return WithReport(k8::routine::RPT_SETDLGTEXT, report,
                    [&](reports::Report& r) { return reports::SetDialogText(r, text); });
}

int16_t RPT_ADDLINE(K8REPORT report, int16_t section, int16_t x1, int16_t y1, int16_t x2,
                    int16_t y2, int16_t penWidth, int16_t penStyle, int32_t colour,
                    int16_t* success) {
  ItemRequest request;
  request.routine = k8::routine::RPT_ADDLINE;
  request.section = section;
  request.item = NewItem(ItemKind::kLine, 0, 0, 0, 0, colour);
  request.item->rect = platform::RECT{x1, y1, x2, y2};
  request.item->penWidth = penWidth;
  request.item->penStyle = penStyle;
  return reports::AddItem(report, std::move(request), success);
}

int16_t RPT_ADDRECT(K8REPORT report, int16_t section, int16_t left, int16_t top, int16_t width,
                    int16_t height, int16_t penWidth, int16_t penStyle, int32_t fill,
                    int16_t* success) {
  return AddShape(k8::routine::RPT_ADDRECT, ItemKind::kRectangle, report, section, left, top, width,
                  height, penWidth, penStyle, fill, success);
}

int16_t RPT_ADDCIRCLE(K8REPORT report, int16_t section, int16_t left, int16_t top, int16_t width,
                      int16_t height, int16_t penWidth, int16_t penStyle, int32_t fill,
                      int16_t* success) {
  return AddShape(k8::routine::RPT_ADDCIRCLE, ItemKind::kEllipse, report, section, left, top, width,
                  height, penWidth, penStyle, fill, success);
}

int16_t RPT_ADDBITMAP(K8REPORT report, int16_t section, int16_t left, int16_t top, int16_t right,
                      int16_t bottom, const char* file, int32_t option, int16_t* success) {
  ItemRequest request;
  request.routine = k8::routine::RPT_ADDBITMAP;
  request.section = section;
  request.item = NewItem(ItemKind::kBitmap, 0, 0, 0, 0, 0);
  request.item->rect = platform::RECT{left, top, right, bottom};
  request.item->bitmapFile = Clipped(file, kBitmapFileLength);
  request.item->option = option;
  return reports::AddItem(report, std::move(request), success);
}

int16_t RPT_ADDTEXT(K8REPORT report, int16_t section, const char* text, int16_t left, int16_t top,
                    int16_t width, int16_t height, uint16_t flags, int32_t colour,
                    const K8LogFont* font, int16_t* success) {
  ItemRequest request;
  request.routine = k8::routine::RPT_ADDTEXT;
  request.section = section;
  request.requiredMissing = text == nullptr;
  request.missingWarning = "Text is nil.";
  request.sizeNegative = width < 0 || height < 0;
  request.item = NewTextItem(ItemKind::kText, left, top, width, height, flags, colour, font);
  request.item->text = text ? text : "";
  return reports::AddItem(report, std::move(request), success);
}

int16_t RPT_ADDDBCOL(K8REPORT report, int16_t section, const char* column, const char* format,
                     int16_t left, int16_t top, int16_t width, int16_t height, uint16_t flags,
                     int32_t colour, const K8LogFont* font, int16_t* success) {
  return AddColumnItem(k8::routine::RPT_ADDDBCOL, ItemKind::kColumnValue, report, section, column,
                       format, left, top, width, height, flags, colour, font, 0, success);
}

int16_t RPT_ADDPAGENUM(K8REPORT report, int16_t section, const char* format, int16_t left,
                       int16_t top, int16_t width, int16_t height, uint16_t flags, int32_t colour,
                       const K8LogFont* font, int16_t* success) {
  return AddFormatted(k8::routine::RPT_ADDPAGENUM, ItemKind::kPageNumber, report, section, format,
                      left, top, width, height, flags, colour, font, success);
}

int16_t RPT_ADDDATE(K8REPORT report, int16_t section, const char* format, int16_t left, int16_t top,
                    int16_t width, int16_t height, uint16_t flags, int32_t colour,
                    const K8LogFont* font, int16_t* success) {
  return AddFormatted(k8::routine::RPT_ADDDATE, ItemKind::kDate, report, section, format, left, top,
                      width, height, flags, colour, font, success);
}

int16_t RPT_ADDTIME(K8REPORT report, int16_t section, const char* format, int16_t left, int16_t top,
                    int16_t width, int16_t height, uint16_t flags, int32_t colour,
                    const K8LogFont* font, int16_t* success) {
  return AddFormatted(k8::routine::RPT_ADDTIME, ItemKind::kTime, report, section, format, left, top,
                      width, height, flags, colour, font, success);
}

#define K8_AGGREGATE_EXPORT(NAME, KIND)                                                       \
  int16_t NAME(K8REPORT report, int16_t section, const char* column, const char* format,      \
               int16_t left, int16_t top, int16_t width, int16_t height, uint16_t flags,      \
               int32_t colour, const K8LogFont* font, int16_t resetCode, int16_t* success) {  \
    return AddColumnItem(k8::routine::NAME, KIND, report, section, column, format, left, top, \
                         width, height, flags, colour, font, resetCode, success);             \
  }
K8_AGGREGATE_EXPORT(RPT_ADDSUM, ItemKind::kSum)
K8_AGGREGATE_EXPORT(RPT_ADDCOUNT, ItemKind::kCount)
K8_AGGREGATE_EXPORT(RPT_ADDAVG, ItemKind::kAverage)
K8_AGGREGATE_EXPORT(RPT_ADDMIN, ItemKind::kMinimum)
K8_AGGREGATE_EXPORT(RPT_ADDMAX, ItemKind::kMaximum)
#undef K8_AGGREGATE_EXPORT

int16_t RPT_ADDUSERFUNC(K8REPORT report, int16_t section, K8ReportTextProc routine, int16_t left,
                        int16_t top, int16_t width, int16_t height, uint16_t flags, int32_t colour,
                        const K8LogFont* font, int16_t* success) {
  ItemRequest request;
  request.routine = k8::routine::RPT_ADDUSERFUNC;
  request.section = section;
  request.requiredMissing = routine == nullptr;
  request.missingWarning = "Routine is NIL.";
  request.sizeNegative = width < 0 || height < 0;
  request.item =
      NewTextItem(ItemKind::kApplicationText, left, top, width, height, flags, colour, font);
  request.item->routine = routine;
  return reports::AddItem(report, std::move(request), success);
}

int16_t RPT_PRINTREPORT(K8REPORT report, int16_t firstPageNumber) {
  return WithReport(k8::routine::RPT_PRINTREPORT, report, [&](reports::Report& r) {
    reports::PrintReport(r, firstPageNumber);
    return int16_t{1};
  });
}

int16_t RPT_NEXTPAGE(K8REPORT report) {
  return WithReport(k8::routine::RPT_NEXTPAGE, report,
                    [&](reports::Report& r) { return reports::NextPage(r); });
}

int16_t RPT_OPENCATALOG(K8REPORT report, K8USER user, const char* catalogName,
                        const char* tableName) {
  return WithReport(k8::routine::RPT_OPENCATALOG, report, [&](reports::Report& r) {
    return reports::OpenCatalog(r, user, catalogName, tableName);
  });
}

int16_t RPT_CLOSECATALOG(K8REPORT report) {
  return WithReport(k8::routine::RPT_CLOSECATALOG, report,
                    [&](reports::Report& r) { return reports::CloseCatalog(r); });
}

int16_t RPT_EXITDATABASE(K8REPORT report) {
  return WithReport(k8::routine::RPT_EXITDATABASE, report,
                    [&](reports::Report& r) { return reports::ExitDatabase(r); });
}

int16_t RPT_SETORDER(K8REPORT report, const char* order) {
  return WithReport(k8::routine::RPT_SETORDER, report,
                    [&](reports::Report& r) { return reports::SetOrder(r, order); });
}

int16_t RPT_IMPORTSNAPSHOT(K8REPORT report, K8USER user, const char* catalogName,
                           const char* expression) {
  return WithReport(k8::routine::RPT_IMPORTSNAPSHOT, report, [&](reports::Report& r) {
    return reports::ImportSnapshot(r, user, catalogName, expression);
  });
}

int16_t RPT_CREATESNAPSHOTTABLE(K8REPORT report, K8USER user, const char* catalogName,
                                const char* tableName, const char* expression, uint16_t format) {
  const reports::DatabaseCalls* db = DatabaseCalls();
  if (!db) return 0;
  return reports::CreateSnapshotTable(*db, report, user, catalogName, tableName, expression,
                                      format);
}

int16_t RPT_DROPTABLE(K8REPORT report) { return reports::DropTable(report); }

}  // extern "C"
