#include "session_teardown.h"

#include "catalog/catalog_lifecycle.h"
#include "query/table_open.h"
#include "storage/journal_session.h"

namespace k8 {

void EndSession(HANDLE16 user) {
  Session* session = FindSession(user);
  if (!session) return;
  // Still to come with the multi-user side: network shutdown, first of all.
  query::CloseSessionTables(*session);
  catalog::FreeSessionCatalogs(*session);
  RollbackOnSessionEnd(*session);
  DestroySession(user);
}

}  // namespace k8
