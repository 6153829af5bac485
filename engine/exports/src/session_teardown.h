// Ending a session releases what it owns in a fixed order: the network side, open tables, loaded
// catalogs, catalogs under definition, a running transaction, then the session itself.
#pragma once
#include "frame/session.h"

namespace k8 {

void EndSession(HANDLE16 user);

}  // namespace k8
