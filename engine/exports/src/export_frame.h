// Helpers for the frame of an exported call: check the user handle, then the other handles.
#pragma once
#include <string>

#include "K8DBN200.h"
#include "frame/handle_checks.h"
#include "frame/session.h"
#include "frame/warnings.h"
#include "routine_names.h"

namespace k8 {

// The session of a user handle and, when given, a checked table handle.
inline Session* SessionForTable(const char* routine, HANDLE16 user, HANDLE16 table) {
  Session* session = CheckUserHandle(routine, user);
  if (!session || !CheckTableHandle(*session, routine, table)) return nullptr;
  return session;
}

// Runs the work of a call for the session of a checked user handle. A false result is a failure
// whose messages are in the session: they are reported. No C++ exception leaves the export; the
// only one the subsystems can meet here is a failed allocation.
template <typename Work>
int16_t RunForUser(const char* routine, HANDLE16 user, Work work) {
  Session* session = CheckUserHandle(routine, user);
  if (!session) return 0;
  bool ok = false;
  try {
    ok = work(*session);
  } catch (...) {
    AddMessage(*session, "Out of memory.");
    ok = false;
  }
  if (!ok) Report(*session);
  return ok ? 1 : 0;
}

// A routine whose work is not in this build yet: it fails with a plain message.
inline void ReportNotAvailable(Session& session, const char* routine) {
  AddMessage(session, std::string("\"") + routine + "\" is not available in this version.");
  Report(session);
}

inline int16_t NotAvailable(const char* routine, HANDLE16 user) {
  if (Session* session = CheckUserHandle(routine, user)) ReportNotAvailable(*session, routine);
  return 0;
}

inline int16_t NotAvailableForTable(const char* routine, HANDLE16 user, HANDLE16 table) {
  if (Session* session = SessionForTable(routine, user, table)) {
    ReportNotAvailable(*session, routine);
  }
  return 0;
}

}  // namespace k8
