// The engine's exports k8view calls, bound by ordinal.
#pragma once
#include <string>

#include "K8DBN200.h"

namespace k8view {

#define K8VIEW_ENGINE_EXPORTS(X)                                                                   \
  X(DB_INIT, 1)                                                                                    \
  X(DB_SETWARNINGPROC, 5) X(DB_ENABLEERRORHANDLING, 6) X(DB_CLEARWARNINGS, 8)                      \
      X(DB_LOADCATALOG, 21) X(DB_OPENCATALOG, 26) X(DB_UNLOADCATALOG, 27)                          \
          X(DB_CREATEDERIVEDTABLE, 28) X(DB_OPENTABLE, 29) X(DB_SETORDER, 32) X(DB_NUMCOLUMNS, 50) \
              X(DB_CLOSETABLE, 51) X(DB_EXIT, 55) X(DB_LOADLISTBOX_TABLES, 57) X(DB_DROPTABLE, 59) \
                  X(DB_COLUMNNAME, 60) X(DB_CLOSECATALOG, 88)

struct Engine {
#define K8VIEW_ENGINE_FIELD(name, ordinal) decltype(&::name) name = nullptr;
  K8VIEW_ENGINE_EXPORTS(K8VIEW_ENGINE_FIELD)
#undef K8VIEW_ENGINE_FIELD
};

// Loads K8DBN200 (once) and binds the exports; nullptr with the problem when it cannot.
const Engine* BindEngine(std::string* problem);

}  // namespace k8view
