// Exports whose subsystems are not in this build yet. Each runs its handle checks and fails
// with a plain message; the file shrinks as the subsystems arrive.
#include "export_frame.h"

using namespace k8;

extern "C" {

/* Packing and re-indexing */
int16_t DB_PACK(K8USER user, K8TABLE table) {
  return NotAvailableForTable(routine::DB_PACK, user, table);
}
int16_t DB_REINDEX(K8USER user, K8TABLE table) {
  return NotAvailableForTable(routine::DB_REINDEX, user, table);
}

}  // extern "C"
