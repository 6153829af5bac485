// One print job: a QPrinter, the painter on it while a document runs, and the page state.
#pragma once
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <string>

#include "platform/printing.h"
#include "platform/window.h"

namespace platform::detail {

class PrintJob {
 public:
  // Letter, 300 dots per inch, quarter-inch margins; to K8_PRINT_TO when that is set.
  PrintJob();
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  QPrinter* Printer() { return printer_.get(); }
  // In device pixels of the paper.
  QRect PrintableArea() const;
  QRect PaperArea() const;
  std::string PrinterName() const;
  std::string PortName() const;

  int StartDoc(const DOCINFO& doc);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();
  // The painter while a page is open.
  QPainter* Painter();
  bool DeviceCaps(int index, int* value) const;

  void SetAbortProc(ABORTPROC proc) { abortProc_ = proc; }
  ABORTPROC AbortProc() const { return abortProc_; }

 private:
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  bool started_ = false;
  bool pageOpen_ = false;
  int pagesEnded_ = 0;
  ABORTPROC abortProc_ = nullptr;
};

// A printer context owning the job.
HDC MakePrinterDc(std::unique_ptr<PrintJob> job);
PrintJob* JobOf(HDC hdc);

}  // namespace platform::detail
