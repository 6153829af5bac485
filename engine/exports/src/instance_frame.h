// The frame of exported calls on an open table: the checked session and instance, and the
// work run so that a failed allocation becomes "Out of memory." instead of leaving the call.
#pragma once
#include "export_frame.h"
#include "query/table_instance.h"
#include "query/table_network.h"

namespace k8 {

// The session and the instance of a checked table handle (the checks report on failure).
inline query::TableInstance* CheckedInstance(const char* routine, K8USER user, K8TABLE table,
                                             Session** session) {
  *session = SessionForTable(routine, user, table);
  if (*session == nullptr) return nullptr;
  query::TableInstance* instance = query::InstanceFromHandle(table);
  if (instance == nullptr) CheckTableHandle(**session, routine, 0);
  return instance;
}

// The work's result; an exception (a failed allocation) adds "Out of memory." and fails.
template <typename Work>
bool RunGuarded(Session& session, Work work) {
  try {
    return work();
  } catch (...) {
    AddMessage(session, "Out of memory.");
    return false;
  }
}

// Runs the work of a checked call; a failure adds "Error in "<summary>"." and reports, unless
// the user declined to retry a conflicting lock.
template <typename Work>
bool Run(Session& session, const char* summary, Work work) {
  const bool ok = RunGuarded(session, work);
  if (!ok && !query::DeclinedLockRetry(session)) {
    AddErrorIn(session, summary);
    Report(session);
  }
  return ok;
}

}  // namespace k8
