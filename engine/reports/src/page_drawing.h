// Drawing the composed items of one page onto the print job's context.
#pragma once
#include "reports/report.h"

namespace k8::reports {

// Draws the page items of `page` in placing order. When the job is not the report's, is
// aborted, or the driver's abort query says to stop, drawing ends and the report is marked
// aborted and finished.
void DrawPage(Report& report, int page);

}  // namespace k8::reports
