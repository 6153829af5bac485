// The engine's own exports the report engine calls, each bound by its ordinal. Every call goes
// through the full exported function, with its handle checks and its reporting, as an
// application's call would.
#pragma once
#include <cstdint>

#include "K8DBN200.h"
#include "platform/module.h"

namespace k8::reports {

// Export, ordinal.
#define K8_REPORT_DATABASE_CALLS(X) \
  X(DB_OPENCATALOG, 26)             \
  X(DB_OPENTABLE, 29)               \
  X(DB_SETORDER, 32)                \
  X(DB_GETFIRSTROW, 40)             \
  X(DB_GETNEXTROW, 41)              \
  X(DB_GETTEXT, 42)                 \
  X(DB_GETTEXTLENGTH, 43)           \
  X(DB_EXIT, 55)                    \
  X(DB_DROPTABLE, 59)               \
  X(DB_GETPREVROW, 65)              \
  X(DB_GETLASTROW, 66)              \
  X(DB_K8TABLEHANDLE, 81)           \
  X(DB_K8COLWIDTH, 84)              \
  X(DB_K8COLTYPE, 86)               \
  X(DB_K8COLDECIMALS, 87)           \
  X(DB_CLOSECATALOG, 88)            \
  X(DB_K8COLPOS, 89)                \
  X(DB_CREATESNAPSHOTTABLE, 102)    \
  X(DB_IMPORTFROM, 103)             \
  X(DB_DROPINDEX, 106)

struct DatabaseCalls {
#define K8_REPORT_DATABASE_FIELD(name, ordinal) decltype(&::name) name = nullptr;
  K8_REPORT_DATABASE_CALLS(K8_REPORT_DATABASE_FIELD)
#undef K8_REPORT_DATABASE_FIELD
};

// Binds every call through `resolve` (an ordinal to the export's address); false when one is
// missing.
using OrdinalResolver = platform::FARPROC (*)(uint16_t ordinal);
bool BindDatabaseCalls(OrdinalResolver resolve, DatabaseCalls* calls);

}  // namespace k8::reports
