// Printing a report: RPT_PRINTREPORT runs a print job and produces the pages one by one with
// RPT_NEXTPAGE. Each page is composed from the rows of the report's table (sections placed,
// their item texts evaluated), then drawn when it lies in the print range chosen.
#pragma once
#include <cstdint>

#include "reports/report.h"

namespace k8::reports {

// RPT_PRINTREPORT: nothing is printed when the job does not start (a job running, the printer
// dialog cancelled, a start failure), or when the report has no page size.
void PrintReport(Report& report, int16_t firstPageNumber);

// RPT_NEXTPAGE: 1 while more pages within the print range may follow, else 0.
int16_t NextPage(Report& report);

// The printing dialog of the running job, 0 when no job runs.
platform::HWND CurrentPrintingDialog();

}  // namespace k8::reports
