// The definition calls of a report: page and section sizes, breaks, the dialog text, groups,
// the items, and the binding to a table. The report handle has been checked by the caller
// (except where a call says otherwise); every other problem is a warning (report.h) and the
// call's result 0.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "reports/report.h"

namespace k8::reports {

int16_t SetPageSize(Report& report, int width, int height, int32_t option);
int16_t SetSectionSize(Report& report, int16_t code, int width, int height);
// `routine` names the call in the warnings ("RPT_SetBreakBefore", "RPT_SetBreakAfter").
int16_t SetBreak(Report& report, const char* routine, int16_t code, bool before);
int16_t SetDialogText(Report& report, const char* text);
// The new group's section code, or 0.
int16_t CreateGroup(Report& report, const char* column, int16_t header);

// One RPT_ADD... call. `required` is the text argument the call cannot do without (the text,
// the column name, the routine), with the warning tail for its absence; `item` is filled from
// the other arguments.
struct ItemRequest {
  const char* routine = "";
  int16_t section = 0;
  bool requiredMissing = false;
  const char* missingWarning = "";  // after "<routine>: "
  bool sizeNegative = false;
  std::unique_ptr<Item> item;
};
// The whole RPT_ADD... sequence: the shared success flag (0 on entry: nothing happens), the
// report handle, the section code, the required argument; the item is appended and the flag
// set back to 1 only when all passed.
int16_t AddItem(HANDLE16 handle, ItemRequest request, int16_t* success);

// Binding to a table through the engine's own calls.
int16_t OpenCatalog(Report& report, K8USER user, const char* catalogName, const char* tableName);
int16_t CloseCatalog(Report& report);
int16_t ExitDatabase(Report& report);
int16_t SetOrder(Report& report, const char* order);
int16_t ImportSnapshot(Report& report, K8USER user, const char* catalogName,
                       const char* expression);
// DB_CREATESNAPSHOTTABLE runs first; then the handle is checked and the binding noted.
int16_t CreateSnapshotTable(const DatabaseCalls& db, HANDLE16 handle, K8USER user,
                            const char* catalogName, const char* tableName, const char* expression,
                            uint16_t format);
// No handle check: a handle that is not a report does nothing.
int16_t DropTable(HANDLE16 handle);

}  // namespace k8::reports
