// The table layer's network locks (rules in query/table_locks.h): what opening, reading,
// changing and closing an instance take and give back in a network session. Every call does
// nothing and succeeds in a single-user session.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/session.h"
#include "query/table_instance.h"
#include "storage/table_hooks.h"

namespace k8::query {

// The locks a table cursor holds: its table number, its own table lock, the row lock of its
// current row, and the update locks kept for the running transaction.
struct CursorLocks {
  uint16_t tableNumber = 0;  // 0: not registered (a single-user session)
  uint8_t tableLock = 0;
  bool tableLockTaken = false;  // placed by this cursor (a temporary instance may find one)
  uint32_t row = 0;  // the current row's lock (0: none)
  uint8_t rowType = 0;
  std::vector<uint32_t> keptRows;  // update locks written inside the running transaction
  // The writer lock the cursor's data file asks before its reads and changes.
  std::unique_ptr<FileCoordination> coordination;
};

// The cursor of the instance's own base table, with its data file open (internal failure
// otherwise).
TableCursor* OwnBaseCursor(Session& session, TableInstance& instance);

// Opening: registers every base table of the instance and places the table lock 0x11 on each
// (asking the lock-conflict question on a conflict).
bool LockTablesAtOpen(Session& session, TableInstance& instance);
// Closing: the instance's row locks and table locks go (update locks of a running transaction
// stay until it ends).
void ReleaseLocksAtClose(Session& session, TableInstance& instance);

// A temporary instance of the integrity rules: registers its table and places the table lock
// 0x11 unless the session holds a lock on the table already; at its close it gives back its row
// lock and the table lock it placed.
bool LockTemporaryInstance(Session& session, TableInstance& instance);
void ReleaseTemporaryLocks(Session& session, TableInstance& instance);

// Locks the row the cursor found for reading, by the type its table lock asks for; the row is
// read again when the lock is new. False when the lock is refused and not retried.
bool LockFoundRow(Session& session, TableCursor& cursor);
// The instance's base table's current row under the read lock of LockFoundRow.
bool LockCurrentRow(Session& session, TableInstance& instance);
// The current row of the instance's base table under the session's update lock (a refusal adds
// "Current row is not locked for update."). reread: the row is read again when the lock is new.
bool LockRowForUpdate(Session& session, TableInstance& instance, bool reread);
// The record number an appended row will get, under the session's update lock.
bool LockRowToAppend(Session& session, TableInstance& instance);

// DBNET_LOCKTABLE: places (type not 0) or removes (0) the session's table lock on each base
// table of the instance, the next only when the one before succeeded.
bool LockInstanceTables(Session& session, TableInstance& instance, uint8_t type);
// DBNET_READROWLOCKED: reads each base table's current row again under a row lock of that type.
bool ReadRowLocked(Session& session, TableInstance& instance, uint8_t type);

// After a transaction: the open tables forget the update locks kept for it.
void ForgetTransactionLocks(Session& session);

// The call failed because the user answered the lock-conflict question with Cancel: the
// summary of the exported call is left out (nothing is left to report).
bool DeclinedLockRetry(Session& session);

}  // namespace k8::query
