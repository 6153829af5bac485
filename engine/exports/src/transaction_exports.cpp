// Transactions: begin, commit and rollback of the session's journal. Their messages go into the
// session's warnings text without being shown; the answer tells the caller.
#include "export_frame.h"
#include "query/transaction_work.h"
#include "storage/journal_session.h"

using namespace k8;

extern "C" {

int16_t DB_BEGINWORK(K8USER user) {
  Session* session = CheckUserHandle(routine::DB_BEGINWORK, user);
  return session != nullptr && BeginTransaction(*session) ? 1 : 0;
}

int16_t DB_COMMITWORK(K8USER user) {
  Session* session = CheckUserHandle(routine::DB_COMMITWORK, user);
  return session != nullptr && query::CommitWork(*session) ? 1 : 0;
}

int16_t DB_ROLLBACKWORK(K8USER user) {
  Session* session = CheckUserHandle(routine::DB_ROLLBACKWORK, user);
  return session != nullptr && query::RollbackWork(*session) ? 1 : 0;
}

int16_t DB_TRANSACTIONINPROGRESS(K8USER user) {
  Session* session = CheckUserHandle(routine::DB_TRANSACTIONINPROGRESS, user);
  return session != nullptr && TransactionInProgress(*session) ? 1 : 0;
}

}  // extern "C"
