#include "session_teardown.h"

#include "catalog/catalog_lifecycle.h"
#include "storage/journal_session.h"

namespace k8 {

void EndSession(HANDLE16 user) {
  Session* session = FindSession(user);
  if (!session) return;
  // Still to come as their subsystems arrive: network shutdown and the open table instances
  // (before the catalogs).
  catalog::FreeSessionCatalogs(*session);
  RollbackOnSessionEnd(*session);
  DestroySession(user);
}

}  // namespace k8
