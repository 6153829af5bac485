// Composing the pages of a report: the walk over the rows of its table, break detection, and
// the placing of sections (with their item texts evaluated) onto pages.
//
// Rules of the composition:
//   1. the detail and the footers are composed from the row before the one just read, so a
//      footer shows the values of the last detail row of its group;
//   2. a section fits when its top plus its height is at most the page height less the page
//      footer's height; a group header needs room for one detail row too;
//   3. a page break places the page footer at the bottom, starts a new page and places the page
//      header; the report header and footer start pages without them.
#pragma once
#include "reports/report.h"

namespace k8::reports {

// Composes the page the report is on (the first call also prepares the value items). False
// when a cursor call, a key column or an aggregate's value failed.
bool ComposePage(Report& report);

}  // namespace k8::reports
