// The library's one print job: the printer dialog, the modeless "PRINTING" dialog with its
// Cancel button, the abort procedure, and the mapping of the report's logical page onto the
// printable area. Only one job runs at a time in the library.
#pragma once
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace k8::reports {

struct PrintJobRequest {
  platform::HWND owner = 0;
  std::string documentName;
  int pageWidth = 0;  // logical units
  int pageHeight = 0;
  int32_t option = 0;  // bit 0: the page counter is shown in the printing dialog
};

// Starts the job: false when one is running already, the printer dialog was cancelled, or the
// abort procedure, the document or its first page could not be started (nothing is printed,
// no message). The print range chosen lands in *first, *last.
bool StartPrintJob(const PrintJobRequest& request, uint16_t* first, uint16_t* last);
// Ends the page and starts the next, keeping the mapping; false when the job is aborted.
bool NextPhysicalPage();
// Marks the job aborted: its document is abandoned when it ends.
void AbortPrintJob();
// Aborts (after Cancel) or ends the document, frees the job and gives the owner back its focus.
void EndPrintJob();

// The running job's printer context, 0 when none runs.
platform::HDC PrintJobDc();
platform::HWND PrintJobOwner();
// Cancel was chosen or the driver's abort query said to stop.
bool PrintJobAborted();
// The printing dialog of the running job (0 when none).
platform::HWND PrintingDialogWindow();

}  // namespace k8::reports
