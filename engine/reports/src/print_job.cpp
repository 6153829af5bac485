/*
 * Runs one print job from the printer dialog to the end of its document, with its state held in
 * the single JobState that Job() returns. StartPrintJob fills that state and opens the first page,
 * NextPhysicalPage moves from sheet to sheet, and EndPrintJob closes or abandons the document and
 * resets the state. Cancelling works through the shared aborted flag: the dialog procedure sets it
 * while AbortProc pumps messages, and the paging and ending functions act on it.
 */
#include "print_job.h"

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"
#include "platform/printing.h"

namespace k8::reports {
namespace {

using namespace platform;

constexpr const char* kPrintingTemplate = "PRINTING";
// These ids tie the template's controls to the calls that fill or show them; captions that no call
// addresses use -1.
constexpr int kOutputText = 101;
constexpr int kPrinterText = 102;
constexpr int kPortText = 103;
constexpr int kPageLabel = 104;
constexpr int kPageCounter = 105;

// The state of the one job of the library.
struct JobState {
  // A non-zero dc marks the job as running; starting, paging and ending test it before anything
  // else.
  HDC dc = 0;
  HWND dialog = 0;
  HWND owner = 0;
  bool aborted = false;
  int32_t option = 0;
  // Counts sheets started, not report pages: with a print range of 3 to 5, report page 3 is shown
  // as 1.
  int physicalPage = 0;
};
JobState& Job() {
  static JobState job;
  return job;
}

void RegisterPrintingTemplate() {
  if (FindDialogTemplate(kPrintingTemplate)) return;
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
  dialog.caption = "Printing";
  dialog.x = 40;
  dialog.y = 40;
  dialog.cx = 180;
  dialog.cy = 86;
  dialog.fontFace = "Helv";
  dialog.pointSize = 8;
  using Control = DialogItemTemplate;
  // The page label and counter start hidden; StartPrintJob shows them when bit 0 of the option is
  // set.
  dialog.items = {
      Control{"STATIC", "", -1, SS_BLACKFRAME, 6, 6, 168, 54},
      Control{"STATIC", "Output :", -1, SS_LEFT, 12, 11, 36, 8},
      Control{"STATIC", "", kOutputText, SS_LEFT, 50, 11, 120, 8},
      Control{"STATIC", "Printer :", -1, SS_LEFT, 12, 23, 36, 8},
      Control{"STATIC", "", kPrinterText, SS_LEFT, 50, 23, 120, 8},
      Control{"STATIC", "Port :", -1, SS_LEFT, 12, 35, 36, 8},
      Control{"STATIC", "", kPortText, SS_LEFT, 50, 35, 120, 8},
      Control{"STATIC", "Page", kPageLabel, SS_LEFT, 12, 47, 36, 8, false},
      Control{"STATIC", "", kPageCounter, SS_LEFT, 50, 47, 40, 8, false},
      Control{"BUTTON", "&Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 65, 66, 50, 14},
  };
  RegisterDialogTemplate(kPrintingTemplate, dialog);
}

// Any command stops the job; the owner is enabled again when the dialog goes.
BOOL PrintingDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND:
      Job().aborted = true;
      // DestroyWindow sends WM_DESTROY before it returns, so the case below has by then enabled
      // the owner and cleared the stored handle. ReleaseJob therefore does not destroy the dialog
      // a second time.
      DestroyWindow(dialog);
      return 1;
    case WM_DESTROY:
      if (Job().owner) EnableWindow(Job().owner, true);
      if (Job().dialog == dialog) Job().dialog = 0;
      return 1;
    default: return 0;
  }
}

// Handles the waiting messages (the dialog's through the dialog manager); go on unless aborted.
bool AbortProc(HDC, int) {
  MSG msg;
  // The flag is tested before each message, so a Cancel ends the loop at once and the false result
  // tells GDI to stop printing.
  while (!Job().aborted && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (!Job().dialog || !IsDialogMessage(Job().dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return !Job().aborted;
}

void ShowPhysicalPage() {
  if (Job().dialog && (Job().option & 1)) {
    SetDlgItemInt(Job().dialog, kPageCounter, Job().physicalPage, false);
  }
}

void SetPageMapping(HDC dc, int pageWidth, int pageHeight) {
  POINT offset;
  // When the driver reports no offset, the page starts at the device origin.
  if (Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) offset = POINT{};
  const int printableWidth = GetDeviceCaps(dc, HORZRES) - 2 * offset.x;
  const int printableHeight = GetDeviceCaps(dc, VERTRES) - 2 * offset.y;
  // The mode must be set before the extents, which Windows ignores in the fixed-scale modes. With
  // a page 1000 units wide and 2000 printable pixels, logical x 500 lands 1000 pixels to the right
  // of offset.x.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, pageWidth, pageHeight, nullptr);
  SetViewportOrgEx(dc, offset.x, offset.y, nullptr);
  SetViewportExtEx(dc, printableWidth, printableHeight, nullptr);
}

void ReleaseJob() {
  JobState& job = Job();
  if (job.dc) DeleteDC(job.dc);
  if (job.owner) {
    // The owner is enabled before the dialog goes; with its owner still disabled, Windows could
    // activate another application's window instead.
    EnableWindow(job.owner, true);
    SetFocus(job.owner);
  }
  if (job.dialog) DestroyWindow(job.dialog);
  // The reset comes last because destroying the dialog runs PrintingDialogProc, which still reads
  // the owner and dialog from the job.
  job = JobState();
}

}  // namespace

bool StartPrintJob(const PrintJobRequest& request, uint16_t* first, uint16_t* last) {
  JobState& job = Job();
  if (job.dc) return false;
  PRINTDLG print;
  print.hwndOwner = request.owner;
  print.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  print.nFromPage = 1;
  print.nToPage = 0xFFFE;
  print.nMinPage = 1;
  print.nMaxPage = 0xFFFE;
  // The job is still untouched here, so a cancelled dialog needs no cleanup and leaves *first and
  // *last as they were.
  if (!PrintDlg(&print) || !print.hDC) return false;
  *first = (print.Flags & PD_PAGENUMS) ? print.nFromPage : 1;
  *last = (print.Flags & PD_PAGENUMS) ? print.nToPage : 0xFFFE;

  job.dc = print.hDC;
  job.owner = request.owner;
  job.option = request.option;
  RegisterPrintingTemplate();
  job.dialog = CreateDialog(0, kPrintingTemplate, request.owner, PrintingDialogProc);
  // Disabling the owner makes the modeless dialog behave like a modal one: AbortProc dispatches
  // input during printing, and the owner must not receive any.
  if (job.owner) EnableWindow(job.owner, false);
  if (job.dialog) {
    SetDlgItemText(job.dialog, kOutputText, request.documentName);
    SetDlgItemText(job.dialog, kPrinterText, GetPrinterName(job.dc));
    SetDlgItemText(job.dialog, kPortText, GetPrinterPort(job.dc));
    if (job.option & 1) {
      ShowWindow(GetDlgItem(job.dialog, kPageLabel), SW_SHOW);
      ShowWindow(GetDlgItem(job.dialog, kPageCounter), SW_SHOW);
    }
  }
  // From here on, a failure has to undo what was started: ReleaseJob is enough until StartDoc
  // succeeds, after which EndDoc must come first.
  if (SetAbortProc(job.dc, AbortProc) <= 0) {
    ReleaseJob();
    return false;
  }
  DOCINFO doc;
  doc.lpszDocName = request.documentName;
  if (StartDoc(job.dc, doc) <= 0) {
    ReleaseJob();
    return false;
  }
  if (StartPage(job.dc) <= 0) {
    EndDoc(job.dc);
    ReleaseJob();
    return false;
  }
  SetPageMapping(job.dc, request.pageWidth, request.pageHeight);
  job.physicalPage = 1;
  ShowPhysicalPage();
  return true;
}

bool NextPhysicalPage() {
  JobState& job = Job();
  // QueryAbort runs AbortProc, so a Cancel click still waiting in the queue is noticed here,
  // before another sheet is started.
  if (!job.dc || job.aborted || !QueryAbort(job.dc, 0)) return false;
  // The mapping is read before EndPage and restored after StartPage, since starting a page can
  // reset the device context's attributes.
  const int mode = GetMapMode(job.dc);
  POINT windowOrg, viewportOrg;
  SIZE windowExt, viewportExt;
  GetWindowOrgEx(job.dc, &windowOrg);
  GetWindowExtEx(job.dc, &windowExt);
  GetViewportOrgEx(job.dc, &viewportOrg);
  GetViewportExtEx(job.dc, &viewportExt);
  EndPage(job.dc);
  if (StartPage(job.dc) <= 0) {
    // Setting the flag makes EndPrintJob call AbortDoc rather than EndPage for a page that never
    // started.
    job.aborted = true;
    return false;
  }
  SetMapMode(job.dc, mode);
  SetWindowOrgEx(job.dc, windowOrg.x, windowOrg.y, nullptr);
  SetWindowExtEx(job.dc, windowExt.cx, windowExt.cy, nullptr);
  SetViewportOrgEx(job.dc, viewportOrg.x, viewportOrg.y, nullptr);
  SetViewportExtEx(job.dc, viewportExt.cx, viewportExt.cy, nullptr);
  ++job.physicalPage;
  ShowPhysicalPage();
  return true;
}

void AbortPrintJob() { Job().aborted = true; }

void EndPrintJob() {
  JobState& job = Job();
  if (!job.dc) return;
  if (job.aborted) {
    AbortDoc(job.dc);
  } else {
    EndPage(job.dc);
    EndDoc(job.dc);
  }
  ReleaseJob();
}

HDC PrintJobDc() { return Job().dc; }
HWND PrintJobOwner() { return Job().owner; }
bool PrintJobAborted() { return Job().aborted; }
HWND PrintingDialogWindow() { return Job().dialog; }

}  // namespace k8::reports
