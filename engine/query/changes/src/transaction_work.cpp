/*
 * Ends a transaction, closing the session's kept instances before committing or rolling back.
 */
#include "query/transaction_work.h"

#include "query/table_open.h"
#include "storage/journal_session.h"

namespace k8::query {

bool CommitWork(Session& session) {
  CloseKeptInstances(session);
  return CommitTransaction(session);
}

// RunAsOneChange also calls this after CommitWork fails.
bool RollbackWork(Session& session) {
  CloseKeptInstances(session);
  return RollbackTransaction(session);
}

}  // namespace k8::query
