// The locks a network session's table layer takes, through the lock manager of engine/network.
// The network side of a session implements TableLocks; a single-user session has none, and then
// every step below is skipped.
//
// Rules the table layer keeps in a network session:
//  1. Opening a table registers each of its base tables (the table number) and places the
//     session's table lock of type 0x11 on it; closing removes the table's locks.
//  2. A found row is locked before it becomes the current row: type 2 when the session's own
//     table lock has the bit 0x10, none when it has the bit 0x04, else 1. Each table cursor holds
//     at most one row lock outside a transaction; moving to another row releases the old one
//     first, so a session waiting for a row holds no other row of that table.
//  3. A row is changed only under the session's update lock (type 3) on it; inside a transaction
//     update locks are written with the transaction flag and stay until the transaction ends.
//  4. A refused lock asks the lock-conflict question; Retry tries again, Cancel fails the call
//     with the pending messages discarded (UserCancelled then answers true).
//  5. Index pages are read and written under the table's writer lock: shared for one read step,
//     exclusive from a transaction's first change of the table until the transaction ends (its
//     own, for a change outside one). A newly granted lock means the files may have changed: what
//     the table keeps of them is taken again before it goes on.
#pragma once
#include <cstdint>
#include <string>

#include "frame/session.h"

namespace k8::query {

constexpr uint8_t kOpenTableLockType = 0x11;
constexpr uint8_t kRowReadLockType = 1;
constexpr uint8_t kRowSharedLockType = 2;
constexpr uint8_t kRowUpdateLockType = 3;

class TableLocks {
 public:
  virtual ~TableLocks() = default;
  // The table number of a table key (a data file's full path, or Derived "<name>"), registered
  // in the control directory when new.
  virtual bool RegisterTable(Session& session, const std::string& key, uint16_t* number) = 0;
  // Places the session's lock (row 0: the table lock), replacing its own lock on the same row.
  // False when another user's lock conflicts (the conflict flag set) or on an error (reported).
  virtual bool Acquire(Session& session, uint16_t table, uint32_t row, uint8_t type) = 0;
  // Releases the session's lock on `release` (0: none) and places `type` on `row`, under one
  // holding of the lock file. The release stands even when the new lock is refused.
  virtual bool Move(Session& session, uint16_t table, uint32_t release, uint32_t row,
                    uint8_t type) = 0;
  // Removes the session's lock on the row (row 0: its table lock).
  virtual bool Release(Session& session, uint16_t table, uint32_t row) = 0;
  // Removes every lock of the session on the table.
  virtual bool ReleaseTable(Session& session, uint16_t table) = 0;
  // The session's writer lock of the table (rule 5), through a handle of its own on the data
  // file, attached once per table number and counted; the last detach closes it.
  virtual bool AttachTableFile(Session& session, uint16_t table, const std::string& dataFile) = 0;
  virtual void DetachTableFile(uint16_t table) = 0;
  // Shared for one read step (paired with EndTableRead); fresh when the table may have changed
  // since the session last saw it. False on a conflict (the conflict flag set) or an error.
  virtual bool BeginTableRead(Session& session, uint16_t table, bool* fresh) = 0;
  virtual void EndTableRead(uint16_t table) = 0;
  // Exclusive until the transaction ends; fresh when newly taken.
  virtual bool BeginTableChange(Session& session, uint16_t table, bool* fresh) = 0;
  // Outside a transaction: the writer locks taken since go again.
  virtual void EndTableChanges() = 0;
  // The type of the session's own lock on the row, 0 when it holds none.
  virtual bool FindOwn(Session& session, uint16_t table, uint32_t row, uint8_t* type) = 0;
  // The lock-conflict question after a refusal: true to try again. Without a conflict caused
  // by another user it answers false at once.
  virtual bool AskToRetry(Session& session) = 0;
  // The user answered the last question with Cancel.
  virtual bool UserCancelled() const = 0;
};

// The lock side of a network session; nullptr for a single-user session.
inline TableLocks* TableLocksOf(Session& session) {
  if (!IsNetworkSession(session)) return nullptr;
  return dynamic_cast<TableLocks*>(session.networkPart.get());
}

// The row lock type a read asks for under the session's own table lock (0: none).
constexpr uint8_t ReadLockTypeUnder(uint8_t tableLock) {
  if (tableLock & 0x10) return kRowSharedLockType;
  if (tableLock & 0x04) return 0;
  return kRowReadLockType;
}

}  // namespace k8::query
