// The engine's exports as the address book and its tools call them: every one bound by ordinal
// through the platform loader, never linked.
#pragma once
#include <string>

#include "K8DBN200.h"
#include "platform/module.h"

namespace mailbox {

// Export, ordinal. The types come from the engine's public header.
#define MAILBOX_ENGINE_EXPORTS(X)  \
  X(DB_INIT, 1)                    \
  X(DB_SETDEFAULTDATEFORMAT, 3)    \
  X(DB_SETNOTIFYWINDOW, 4)         \
  X(DB_ENABLEERRORHANDLING, 6)     \
  X(DB_CREATECATALOG, 9)           \
  X(DB_DEFINETABLE, 10)            \
  X(DB_DEFINECOLUMN, 12)           \
  X(DB_DEFINEPK, 13)               \
  X(DB_DEFINEINDEX, 15)            \
  X(DB_WRITECATALOG, 19)           \
  X(DB_LOADCATALOG, 21)            \
  X(DB_OPENCATALOG, 26)            \
  X(DB_CREATEDERIVEDTABLE, 28)     \
  X(DB_OPENTABLE, 29)              \
  X(DB_SETORDER, 32)               \
  X(DB_ADDROW, 37)                 \
  X(DB_GETTEXT, 42)                \
  X(DB_GETNUMROWS, 44)             \
  X(DB_CLOSETABLE, 51)             \
  X(DB_BEGINWORK, 52)              \
  X(DB_COMMITWORK, 53)             \
  X(DB_ROLLBACKWORK, 54)           \
  X(DB_EXIT, 55)                   \
  X(DB_DROPTABLE, 59)              \
  X(DB_DATATOLISTBOX, 91)          \
  X(DB_EDITATTACH, 93)             \
  X(DB_EDITDETACH, 94)             \
  X(DB_EDITSDETACH, 95)            \
  X(DB_EDITSADDTOTABLE, 96)        \
  X(DB_EDITSUPDATEROW, 97)         \
  X(DB_EDITSCLEAR, 101)            \
  X(DB_BUFFERUPDATE, 121)          \
  X(DB_PUTTEXT, 123)               \
  X(DB_PUTDATE, 131)               \
  X(DB_DELETEROW_C, 200)           \
  X(DB_GETFIRSTROW_C, 206)         \
  X(DB_GETLASTROW_C, 207)          \
  X(DB_GETNEXTROW_C, 208)          \
  X(DB_GETPREVROW_C, 209)          \
  X(DB_GETFIRSTROWWHERE_C, 210)

struct Engine {
#define MAILBOX_ENGINE_FIELD(name, ordinal) decltype(&::name) name = nullptr;
  MAILBOX_ENGINE_EXPORTS(MAILBOX_ENGINE_FIELD)
#undef MAILBOX_ENGINE_FIELD
};

// Loads "K8DBN200" once and binds every export above. Returns nullptr and says why in *problem
// when the library or one of the ordinals is missing.
const Engine* BindEngine(std::string* problem);

}  // namespace mailbox
