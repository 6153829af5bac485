#include "session_teardown.h"

#include "catalog/catalog_lifecycle.h"
#include "frame/warnings.h"
#include "network/registration.h"
#include "query/table_open.h"
#include "storage/journal_session.h"

namespace k8 {

void EndSession(HANDLE16 user) {
  Session* session = FindSession(user);
  if (!session) return;
  if (IsNetworkSession(*session) && !network::EndNetworkSession(*session)) {
    AddMessage(*session, "An error occurred closing down the network for this user.");
    Report(*session);
  }
  query::CloseSessionTables(*session);
  catalog::FreeSessionCatalogs(*session);
  RollbackOnSessionEnd(*session);
  DestroySession(user);
}

}  // namespace k8
