// Printer device contexts: a print job over QPrinter, the document and page calls, escapes.
#include "platform/printing.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdlib>
#include <memory>

#include "gdi/gdi_internal.h"
#include "printing/print_job.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

constexpr int kPrinterDpi = 300;
constexpr double kMarginInches = 0.25;

std::string PrintToSetting() {
  const char* setting = std::getenv("K8_PRINT_TO");
  return setting && *setting ? std::string(setting) : std::string();
}

}  // namespace

PrintJob::PrintJob() {
  // Comes before the QPrinter is made, because Qt's printing classes need an application object.
  EnsureGuiForDrawing();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  std::string file = PrintToSetting();
  if (!file.empty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(file));
  }
  printer_->setResolution(kPrinterDpi);
  // Puts the painter's origin at the corner of the printable area rather than of the paper.
  printer_->setFullPage(false);
  // Inches to millimetres, the unit given to the page layout: 0.25 * 25.4 = 6.35.
  double margin = kMarginInches * 25.4;
  printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(margin, margin, margin, margin),
                                      QPageLayout::Millimeter));
}

// Ends a document left open while the printer it paints on still exists.
PrintJob::~PrintJob() {
  if (painter_.isActive()) painter_.end();
}

// With the constructor's settings the paper is 2550 by 3300 pixels and this area 2400 by 3150,
// starting 75 pixels in from the left and top.
QRect PrintJob::PrintableArea() const {
  return printer_->pageLayout().paintRectPixels(printer_->resolution());
}

QRect PrintJob::PaperArea() const {
  return printer_->pageLayout().fullRectPixels(printer_->resolution());
}

std::string PrintJob::PrinterName() const {
  if (printer_->outputFormat() == QPrinter::PdfFormat) return "PDF";
  return AnsiText(printer_->printerName());
}

std::string PrintJob::PortName() const {
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    return AnsiText(printer_->outputFileName());
  }
  return "LPT1:";
}

// Opens the painter and returns a positive job number. Only one document may run at a time; after
// EndDoc or AbortDoc the same job can start another.
int PrintJob::StartDoc(const DOCINFO& doc) {
  if (started_) return SP_ERROR;
  printer_->setDocName(QtText(doc.lpszDocName));
  // An output file named in the document overrides the earlier choice. It is set before the
  // painter begins, since the output cannot be changed while printing.
  if (!doc.lpszOutput.empty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(doc.lpszOutput));
  }
  // Native output needs a printer name; without one the call fails before anything is started.
  if (printer_->outputFormat() == QPrinter::NativeFormat && printer_->printerName().isEmpty()) {
    return SP_ERROR;
  }
  if (!painter_.begin(printer_.get())) return SP_ERROR;
  started_ = true;
  pagesEnded_ = 0;
  pageOpen_ = false;
  // Shared by all jobs in the process, so the numbers keep rising from 1 and never equal each
  // other across contexts.
  static int jobs = 0;
  return ++jobs;
}

int PrintJob::StartPage() {
  if (!started_) return SP_ERROR;
  // Beginning the painter already provides the first page, so newPage is called from the second
  // page on: twice for three pages. A repeated call with a page open changes nothing and still
  // succeeds.
  if (!pageOpen_ && pagesEnded_ > 0 && !printer_->newPage()) return SP_ERROR;
  pageOpen_ = true;
  return 1;
}

// Only marks the page as ended. The paper advances at the next StartPage or at EndDoc, so no blank
// page follows the last one.
int PrintJob::EndPage() {
  if (!started_ || !pageOpen_) return SP_ERROR;
  pageOpen_ = false;
  pagesEnded_++;
  return 1;
}

int PrintJob::EndDoc() {
  if (!started_) return SP_ERROR;
  started_ = false;
  pageOpen_ = false;
  return painter_.end() ? 1 : SP_ERROR;
}

int PrintJob::AbortDoc() {
  if (!started_) return SP_ERROR;
  started_ = false;
  pageOpen_ = false;
  // The painter is ended before the PDF is deleted, as the file is still in use until then.
  painter_.end();
  if (printer_->outputFormat() == QPrinter::PdfFormat) QFile::remove(printer_->outputFileName());
  return 1;
}

// Null before StartPage and after EndPage, so drawing between pages finds no painter.
QPainter* PrintJob::Painter() { return started_ && pageOpen_ ? &painter_ : nullptr; }

// Returns false for an index it does not know and leaves the value untouched.
bool PrintJob::DeviceCaps(int index, int* value) const {
  QRect printable = PrintableArea();
  QRect paper = PaperArea();
  int dpi = printer_->resolution();
  switch (index) {
    case HORZRES: *value = printable.width(); return true;
    case VERTRES: *value = printable.height(); return true;
    // Pixels to whole millimetres, rounded down: 2400 * 254 / (300 * 10) = 203.
    case HORZSIZE: *value = printable.width() * 254 / (dpi * 10); return true;
    case VERTSIZE: *value = printable.height() * 254 / (dpi * 10); return true;
    case LOGPIXELSX:
    case LOGPIXELSY: *value = dpi; return true;
    case PHYSICALWIDTH: *value = paper.width(); return true;
    case PHYSICALHEIGHT: *value = paper.height(); return true;
    case PHYSICALOFFSETX: *value = printable.left() - paper.left(); return true;
    case PHYSICALOFFSETY: *value = printable.top() - paper.top(); return true;
    case BITSPIXEL: *value = 24; return true;
    case PLANES: *value = 1; return true;
    case NUMCOLORS: *value = -1; return true;
    case TECHNOLOGY: *value = DT_RASPRINTER; return true;
    case RASTERCAPS: *value = 0x0001 | 0x0008 | 0x0800; return true;
    default: return false;
  }
}

QPainter* PrinterPainter(PrintJob* job) { return job ? job->Painter() : nullptr; }
QPaintDevice* PrinterDevice(PrintJob* job) { return job ? job->Printer() : nullptr; }
bool PrinterDeviceCaps(PrintJob* job, int index, int* value) {
  return job && job->DeviceCaps(index, value);
}
// Frees the job whose ownership MakePrinterDc gave to the context.
void ReleasePrinterDc(PrintJob* job) { delete job; }

HDC MakePrinterDc(std::unique_ptr<PrintJob> job) {
  auto* dc = new DeviceContext();
  dc->kind = DcKind::kPrinter;
  // The resolution is read before release(), after which the unique_ptr no longer points to the
  // job.
  dc->dpiX = dc->dpiY = job->Printer()->resolution();
  dc->job = job.release();
  dc->state.pen = GetStockObject(BLACK_PEN);
  dc->state.brush = GetStockObject(WHITE_BRUSH);
  dc->state.font = GetStockObject(SYSTEM_FONT);
  HDC hdc = NewDc(dc);
  return hdc;
}

// Null for an unknown handle and for a context of another kind, which the calls below turn into
// their failure value.
PrintJob* JobOf(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc && dc->kind == DcKind::kPrinter ? dc->job : nullptr;
}

}  // namespace detail

HDC CreatePrinterDC() {
  if (!detail::EnsureGuiForDrawing()) return 0;
  auto job = std::make_unique<detail::PrintJob>();
  QPrinter* printer = job->Printer();
  // Native output is tied to the system's default printer, and without one there is no context.
  // PDF output needs no printer and skips this.
  if (printer->outputFormat() == QPrinter::NativeFormat) {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return 0;
    printer->setPrinterName(info.printerName());
  }
  return detail::MakePrinterDc(std::move(job));
}

int StartDoc(HDC hdc, const DOCINFO& doc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  return job ? job->StartDoc(doc) : SP_ERROR;
}

int StartPage(HDC hdc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  if (!job) return SP_ERROR;
  int result = job->StartPage();
  // Each started page resets the mapping to one unit per pixel from origin 0, so a program must
  // set its own mapping again after every StartPage. The selected font, pen and colours are kept.
  // LookupDc cannot fail here, because JobOf has just found the context.
  if (result > 0) {
    detail::DcState& state = detail::LookupDc(hdc)->state;
    state.mapMode = MM_TEXT;
    state.windowOrg = state.viewportOrg = POINT{};
    state.windowExt = state.viewportExt = SIZE{1, 1};
  }
  return result;
}

int EndPage(HDC hdc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  return job ? job->EndPage() : SP_ERROR;
}

int EndDoc(HDC hdc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  return job ? job->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  return job ? job->AbortDoc() : SP_ERROR;
}

// Only stores the procedure; QueryAbort is what calls it.
int SetAbortProc(HDC hdc, ABORTPROC proc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  if (!job) return SP_ERROR;
  job->SetAbortProc(proc);
  return 1;
}

// True means printing may go on, which is also the answer when no procedure is set. A handle
// without a job gives false.
bool QueryAbort(HDC hdc, int reserved) {
  detail::PrintJob* job = detail::JobOf(hdc);
  if (!job) return false;
  return !job->AbortProc() || job->AbortProc()(hdc, reserved);
}

// Answers the page-geometry escapes in device pixels; others return 0. A null output pointer is
// accepted and still returns 1.
int Escape(HDC hdc, int escape, int, const void* in, void* out) {
  detail::PrintJob* job = detail::JobOf(hdc);
  if (!job) return 0;
  switch (escape) {
    case QUERYESCSUPPORT: {
      int asked = in ? *static_cast<const int*>(in) : 0;
      // Must list the same escapes as the cases of this switch, or programs will be told the wrong
      // thing.
      return asked == QUERYESCSUPPORT || asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET;
    }
    case GETPHYSPAGESIZE:
      if (out) {
        QRect paper = job->PaperArea();
        *static_cast<POINT*>(out) = POINT{paper.width(), paper.height()};
      }
      return 1;
    case GETPRINTINGOFFSET:
      if (out) {
        QRect printable = job->PrintableArea();
        // The distance from the paper's corner to the printable area: 75 by 75 pixels with the
        // default margins at 300 dpi.
        QRect paper = job->PaperArea();
        *static_cast<POINT*>(out) =
            POINT{printable.left() - paper.left(), printable.top() - paper.top()};
      }
      return 1;
    default: return 0;
  }
}

std::string GetPrinterName(HDC hdc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  return job ? job->PrinterName() : std::string();
}

std::string GetPrinterPort(HDC hdc) {
  detail::PrintJob* job = detail::JobOf(hdc);
  return job ? job->PortName() : std::string();
}

}  // namespace platform
