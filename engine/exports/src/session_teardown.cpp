#include "session_teardown.h"

namespace k8 {

void EndSession(HANDLE16 user) {
  // Subsystems release their records here as they are built: network shutdown, open table
  // instances, loaded catalogs and catalogs under definition, the running transaction.
  DestroySession(user);
}

}  // namespace k8
