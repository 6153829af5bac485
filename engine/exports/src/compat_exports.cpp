// Functions kept for compatibility with callers of older versions.
#include "export_frame.h"

using namespace k8;

namespace {

int16_t NoLongerSupported(const char* routine, K8USER user, K8TABLE table) {
  if (Session* session = SessionForTable(routine, user, table)) {
    AddMessage(*session, std::string("\"") + routine +
                             "\" is no longer supported in Version 1.5 and later.");
    Report(*session);
  }
  return 0;
}

}  // namespace

extern "C" {

int16_t DB_GETNUMDELETIONS(K8USER user, K8TABLE table, int32_t*) {
  return NoLongerSupported(routine::DB_GETNUMDELETIONS, user, table);
}

int16_t DB_IMPORTDBASE(K8USER user, K8TABLE table, const char*) {
  return NoLongerSupported(routine::DB_IMPORTDBASE, user, table);
}

// Files are opened with their table; these only check the handles.
int16_t DB_OPENPHYSICALFILES(K8USER user, K8TABLE table) {
  return SessionForTable(routine::DB_OPENPHYSICALFILES, user, table) ? 1 : 0;
}

int16_t DB_CLOSEPHYSICALFILES(K8USER user, K8TABLE table) {
  return SessionForTable(routine::DB_CLOSEPHYSICALFILES, user, table) ? 1 : 0;
}

}  // extern "C"
