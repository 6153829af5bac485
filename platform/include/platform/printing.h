// Printing: printer device contexts over QPrinter, the document and page calls, abort
// procedures, and the print dialog.
//
// The setting K8_PRINT_TO=<file.pdf> sends every printer context's output to that PDF file and
// makes the print dialog answer OK without asking (for tests and headless use). Otherwise the
// context prints to the system's default printer, or to the printer the print dialog chose.
// Pages are US Letter at 300 dots per inch with a quarter inch margin; device coordinates start at
// the printable area's top left corner, as on Windows, and the printing offset is that margin.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;

struct DOCINFO {
  std::string lpszDocName;
  std::string lpszOutput;  // a PDF file to print into instead, when not empty
};

// A context on the default printer (K8_PRINT_TO when set); 0 when there is none. DeleteDC ends
// it (an unfinished document is ended first).
K8_PLATFORM_API HDC CreatePrinterDC();
// Answers a job number (> 0) or SP_ERROR.
K8_PLATFORM_API int StartDoc(HDC hdc, const DOCINFO& doc);
// StartPage resets the mapping (mode, origins, extents); objects stay selected.
K8_PLATFORM_API int StartPage(HDC hdc);
K8_PLATFORM_API int EndPage(HDC hdc);
K8_PLATFORM_API int EndDoc(HDC hdc);
// Ends the document without finishing it; a PDF output is removed.
K8_PLATFORM_API int AbortDoc(HDC hdc);

// The abort procedure answers false to stop the job; QueryAbort calls it (true: go on).
using ABORTPROC = bool (*)(HDC hdc, int error);
K8_PLATFORM_API int SetAbortProc(HDC hdc, ABORTPROC proc);
K8_PLATFORM_API bool QueryAbort(HDC hdc, int reserved);

// Printer escapes still in use.
constexpr int QUERYESCSUPPORT = 8;    // in: int escape; answers whether it is supported
constexpr int GETPHYSPAGESIZE = 12;   // out: POINT, the paper in device pixels
constexpr int GETPRINTINGOFFSET = 13; // out: POINT, the printable area's offset
K8_PLATFORM_API int Escape(HDC hdc, int escape, int inCount, const void* in, void* out);

// The printer's name and port as the print dialog shows them.
K8_PLATFORM_API std::string GetPrinterName(HDC hdc);
K8_PLATFORM_API std::string GetPrinterPort(HDC hdc);

// The print dialog.
constexpr uint32_t PD_ALLPAGES = 0x00000000;
constexpr uint32_t PD_SELECTION = 0x00000001;
constexpr uint32_t PD_PAGENUMS = 0x00000002;
constexpr uint32_t PD_NOSELECTION = 0x00000004;
constexpr uint32_t PD_NOPAGENUMS = 0x00000008;
constexpr uint32_t PD_COLLATE = 0x00000010;
constexpr uint32_t PD_PRINTTOFILE = 0x00000020;
constexpr uint32_t PD_RETURNDC = 0x00000100;
constexpr uint32_t PD_RETURNDEFAULT = 0x00000400;
constexpr uint32_t PD_HIDEPRINTTOFILE = 0x00100000;

struct PRINTDLG {
  HWND hwndOwner = 0;
  HDC hDC = 0;  // with PD_RETURNDC: the chosen printer's context, the caller's to delete
  uint32_t Flags = 0;
  uint16_t nFromPage = 1;
  uint16_t nToPage = 1;
  uint16_t nMinPage = 1;
  uint16_t nMaxPage = 1;
  uint16_t nCopies = 1;
};

// A test hook answers instead of the dialog: it may change the page fields and flags and
// answers OK (true) or Cancel. Install an empty function to remove it.
using PrintDialogHook = std::function<bool(PRINTDLG* request)>;
K8_PLATFORM_API void SetPrintDialogHook(PrintDialogHook hook);
// The hook, or with K8_PRINT_TO an OK for all pages, or Qt's print dialog when a GUI
// application runs; false (Cancel) otherwise.
K8_PLATFORM_API bool PrintDlg(PRINTDLG* request);

}  // namespace platform
