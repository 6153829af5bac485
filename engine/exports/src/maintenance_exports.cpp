// Table maintenance: packing and re-indexing an open table. No summary message is added; the
// messages of a failure are reported.
#include "instance_frame.h"
#include "query/table_maintenance.h"

using namespace k8;

namespace {

template <typename Work>
int16_t Maintain(const char* routine, K8USER user, K8TABLE table, Work work) {
  Session* session = nullptr;
  query::TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  const bool ok = RunGuarded(*session, [&] { return work(*session, *instance); });
  if (!ok) Report(*session);
  return ok ? 1 : 0;
}

}  // namespace

extern "C" {

int16_t DB_PACK(K8USER user, K8TABLE table) {
  return Maintain(routine::DB_PACK, user, table, query::PackTable);
}

int16_t DB_REINDEX(K8USER user, K8TABLE table) {
  return Maintain(routine::DB_REINDEX, user, table, query::ReindexTable);
}

}  // extern "C"
