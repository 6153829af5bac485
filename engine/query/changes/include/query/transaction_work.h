// The ends of a session's transaction as callers reach them (DB_COMMITWORK, DB_ROLLBACKWORK, the
// statements and the one-change work of row changes): the instances the integrity checks keep
// for the transaction are closed, then the journal's commit or rollback runs
// (storage/journal_session.h).
#pragma once
#include "frame/session.h"

namespace k8::query {

bool CommitWork(Session& session);
bool RollbackWork(Session& session);

}  // namespace k8::query
