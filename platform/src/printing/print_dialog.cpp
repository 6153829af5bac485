// The print dialog: a test hook, the K8_PRINT_TO shortcut, or Qt's own print dialog.
#include <QPrintDialog>
#include <QPrinter>

#include <cstdlib>
#include <memory>

#include "platform/message_queue.h"
#include "platform/printing.h"
#include "printing/print_job.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// The hook is made on first use and never freed, so no destructor runs for it at exit. An empty
// hook means none is set.
PrintDialogHook& Hook() {
  static auto* hook = new PrintDialogHook();
  return *hook;
}

// A variable that is set but empty counts as not set.
bool PrintToFileSet() {
  const char* setting = std::getenv("K8_PRINT_TO");
  return setting && *setting;
}

// Answers as if all pages were chosen: with nMinPage 1 and nMaxPage 12 the request comes back as
// pages 1 to 12 with both range flags cleared.
void AnswerAllPages(PRINTDLG* request) {
  request->Flags &= ~(PD_PAGENUMS | PD_SELECTION);
  request->nFromPage = request->nMinPage;
  request->nToPage = request->nMaxPage;
}

// Runs Qt's dialog while the program's messages keep being dispatched.
bool AskQtPrintDialog(PRINTDLG* request, QPrinter* printer) {
  WindowRecord* owner = FindWindowRecord(request->hwndOwner);
  QPrintDialog dialog(printer, owner && QtState(owner).widget ? QtState(owner).widget->window() : nullptr);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
  if (!(request->Flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
  if (!(request->Flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
  if (!(request->Flags & PD_HIDEPRINTTOFILE)) options |= QAbstractPrintDialog::PrintToFile;
  options |= QAbstractPrintDialog::PrintCollateCopies;
  dialog.setOptions(options);
  dialog.setMinMax(request->nMinPage, request->nMaxPage);
  if (request->Flags & PD_PAGENUMS) dialog.setFromTo(request->nFromPage, request->nToPage);
  // A cancelled dialog returns before any answer is written, so the caller's flags, pages and
  // copies stay as they were.
  if (!RunQtDialog(&dialog) || dialog.result() != QDialog::Accepted) return false;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
    request->Flags = (request->Flags & ~PD_SELECTION) | PD_PAGENUMS;
    request->nFromPage = static_cast<uint16_t>(dialog.fromPage());
    request->nToPage = static_cast<uint16_t>(dialog.toPage());
  } else {
    AnswerAllPages(request);
  }
  request->nCopies = static_cast<uint16_t>(printer->copyCount());
  return true;
}

}  // namespace
}  // namespace detail

void SetPrintDialogHook(PrintDialogHook hook) { detail::Hook() = std::move(hook); }

bool PrintDlg(PRINTDLG* request) {
  if (!request) return false;
  // Cleared before anything can fail, so a cancelled dialog leaves 0 here and not a stale handle.
  request->hDC = 0;
  bool wantDc = (request->Flags & PD_RETURNDC) != 0;
  // These cases show no Qt dialog. The hook outranks the others; with no GUI and none of the other
  // three, ok stays false and the call fails.
  if (detail::Hook() || detail::PrintToFileSet() || !detail::GuiAvailable() ||
      (request->Flags & PD_RETURNDEFAULT)) {
    bool ok = false;
    if (detail::Hook()) {
      ok = detail::Hook()(request);
    } else if (detail::PrintToFileSet() || (request->Flags & PD_RETURNDEFAULT)) {
      detail::AnswerAllPages(request);
      ok = true;
    }
    // The context is made here even when the hook answered, so a hook need not create one.
    if (ok && wantDc) {
      request->hDC = CreatePrinterDC();
      ok = request->hDC != 0;
    }
    return ok;
  }
  // The job exists before the dialog because the dialog writes its choices into the job's own
  // QPrinter. With PD_RETURNDC the context takes the job over; otherwise it is destroyed on return
  // and just the answers in request remain.
  auto job = std::make_unique<detail::PrintJob>();
  if (!detail::AskQtPrintDialog(request, job->Printer())) return false;
  if (wantDc) request->hDC = detail::MakePrinterDc(std::move(job));
  return true;
}

}  // namespace platform
