/*
 * Drives a report through its print job, one report page at a time. PrintReport starts the job,
 * stores the chosen range and calls NextPage until it returns 0. NextPage composes each page in
 * turn, even those before the range, but draws only those inside it.
 */
#include "reports/report_printing.h"

#include <algorithm>

#include "composition.h"
#include "page_drawing.h"
#include "print_job.h"

namespace k8::reports {

void PrintReport(Report& report, int16_t firstPageNumber) {
  if (report.pageWidth <= 0 || report.pageHeight <= 0) {
    Warn(report, "RPT_PrintReport: The page size has not been set.");
    return;
  }
  if (!report.firstPage) {
    Warn(report, "RPT_PrintReport: The report has been printed already.");
    return;
  }
  PrintJobRequest request;
  request.owner = report.owner;
  request.documentName = report.dialogText;
  request.pageWidth = report.pageWidth;
  request.pageHeight = report.pageHeight;
  // Bit 0 is always added, so the printing dialog shows its page counter whatever option was set
  // with the page size.
  request.option = report.pageOption | 1;
  uint16_t first = 1;
  uint16_t last = kLastPrintablePage;
  if (!StartPrintJob(request, &first, &last)) return;
  report.firstPageNumber = firstPageNumber;
  report.firstPrintedPage = first;
  report.lastPrintedPage = last;
  report.printing = true;
  while (NextPage(report)) {
  }
  report.printing = false;
  EndPrintJob();
}

int16_t NextPage(Report& report) {
  if (report.finished || report.aborted || !PrintJobDc()) return 0;
  const int previous = report.lastProduced;
  const int page = previous + 1;
  report.lastProduced = page;
  auto& items = report.pageItems;
  // Items placed on pages already passed are dropped; those placed on this page or a later one
  // stay.
  items.erase(std::remove_if(items.begin(), items.end(),
                             [page](const PageItem& placed) { return placed.page < page; }),
              items.end());
  if (!ComposePage(report)) {
    // A report that failed before anything was drawn leaves no document behind.
    if (previous < report.firstPrintedPage) AbortPrintJob();
    report.finished = true;
    return 0;
  }
  const bool drawn = page >= report.firstPrintedPage && page <= report.lastPrintedPage;
  if (drawn) {
    // StartPrintJob has already opened the first sheet, so only later pages need a new one. For a
    // range of 3 to 5, page 3 uses the open sheet and pages 4 and 5 each start another.
    if (previous >= report.firstPrintedPage && !NextPhysicalPage()) {
      report.aborted = report.finished = true;
      return 0;
    }
    DrawPage(report, page);
  }
  return page <= report.lastPrintedPage ? 1 : 0;
}

platform::HWND CurrentPrintingDialog() { return PrintingDialogWindow(); }

}  // namespace k8::reports
