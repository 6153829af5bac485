/*
 * Runs a pack or re-index through the instance's cursor, with a wait message shown meanwhile, and
 * refuses either one inside a transaction before anything is touched.
 */
#include "query/table_maintenance.h"

#include "frame/notify.h"
#include "frame/warnings.h"

namespace k8::query {
namespace {

bool Maintain(Session& session, TableInstance& instance, Cursor::Maintenance what,
              const char* waitText) {
  if (session.transactionInProgress) {
    AddMessage(session, kMaintenanceInTransaction);
    return false;
  }
  BeginWait(session, waitText);
  const bool ok = instance.cursor->Maintain(session, what);
  // Cleared even when the work failed, because a pack can renumber the rows and the old position
  // can no longer be relied on.
  instance.positioned = false;
  EndWait(session);
  return ok;
}

}  // namespace

bool PackTable(Session& session, TableInstance& instance) {
  return Maintain(session, instance, Cursor::Maintenance::kPack, kPackingText);
}

bool ReindexTable(Session& session, TableInstance& instance) {
  return Maintain(session, instance, Cursor::Maintenance::kReindex, kReindexingText);
}

}  // namespace k8::query
