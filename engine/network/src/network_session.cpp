/*
 * Gives a session its view of the shared control files and of the tables' writer locks. Table and
 * row locks are records in Locks.dat, changed inside WithFile while the file is held, whereas the
 * writer locks are passed on to tableFiles_. A refusal by another user sets the conflict flag and,
 * when known, the user's name. AskToRetry turns that state into a question and clears it, and
 * callers loop on its answer.
 */
#include "network/network_session.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "catalog/names.h"
#include "frame/byte_order.h"
#include "frame/warnings.h"
#include "network/control_file_format.h"
#include "network/registration.h"
#include "platform/msgbox.h"
#include "query/table_network.h"

namespace k8::network {
namespace {

// A control file is held only for the length of one engine operation, so a refused open is
// tried again for a short while before it counts as a conflict.
constexpr int kHoldAttempts = 60;
// The pause doubles from 20 microseconds up to 20 milliseconds. The first ten add up to about 20
// ms and the other fifty take 20 ms each, so the 60 attempts last about one second.
constexpr long kFirstPauseNanoseconds = 20'000;
constexpr long kLongestPauseNanoseconds = 20'000'000;

// The value goes into the nanosecond field alone and must stay below one second. An interrupted
// sleep only brings the next attempt forward.
void Pause(long nanoseconds) {
  timespec pause{0, nanoseconds};
  nanosleep(&pause, nullptr);
}

}  // namespace

NetworkSession::NetworkSession(std::string controlDirectory)
    : controlDirectory_(std::move(controlDirectory)),
      users_(ControlFileKind::kUsers, users::kRecordSize),
      tables_(ControlFileKind::kTables, tables::kRecordSize),
      locks_(ControlFileKind::kLocks, locks::kRecordSize) {
  users_.SetPath(ControlPath(kUsersFileName));
  tables_.SetPath(ControlPath(kTablesFileName));
  locks_.SetPath(ControlPath(kLocksFileName));
  // The default is a message box; AskToRetry takes an empty question as a refusal to retry.
  question = &AskConflictQuestionBox;
}

// Closes the tag file but does not delete it. A tag file that exists and can be opened is how
// ClaimTagFile recognizes a session that did not deregister.
NetworkSession::~NetworkSession() {
  if (tagFile != 0) platform::DosClose(tagFile);
}

std::string NetworkSession::ControlPath(const std::string& name) const {
  return controlDirectory_ + "\\" + name;
}

uint8_t NetworkSession::TransactionFlag(const Session& session) const {
  return session.transactionInProgress ? 1 : 0;
}

// False has two meanings that callers tell apart by the conflict flag: set here when the file
// stayed busy through all attempts, left as it was after an I/O error, which is not tried again.
bool NetworkSession::HoldFile(Session& session, ControlFile& file) {
  long pause = kFirstPauseNanoseconds;
  for (int attempt = 0; attempt < kHoldAttempts; ++attempt) {
    const HoldOutcome outcome = file.Hold(session);
    if (outcome == HoldOutcome::kHeld) return true;
    if (outcome == HoldOutcome::kFailed) return false;
    Pause(pause);
    pause = std::min(pause * 2, kLongestPauseNanoseconds);
  }
  conflict = true;
  // Nothing tells who has the file open, so a name from an earlier conflict must not remain.
  conflictingUser.clear();
  return false;
}

// Without a holder the question speaks of "another user".
void NetworkSession::SetConflict(Session& session, std::optional<uint16_t> holder) {
  conflict = true;
  conflictingUser.clear();
  if (!holder) return;
  // The name is a courtesy for the question: a lookup that fails reports nothing.
  users_.SetReportFlag(false);
  WithFile(session, users_, false, [&] {
    conflictingUser = FindUserName(users_, *holder);
    return true;
  });
  users_.SetReportFlag(true);
  // A refused hold of Users.dat set the flag again; the holder is known either way.
  conflict = true;
}

// Sessions that register the same path, in whatever case, get the same number, so their lock
// records refer to the same table. The key must be shorter than its field to leave room for the
// closing zero.
bool NetworkSession::RegisterTable(Session& session, const std::string& key, uint16_t* number) {
  if (key.size() >= tables::kKeySize) {
    AddMessage(session, "The table path \"" + key +
                            "\" is too long to be registered in the network control files.");
    return false;
  }
  return WithFile(session, tables_, true, [&] {
    std::vector<uint16_t> used;
    const size_t count = tables_.RecordCount();
    if (count > kMaxRegisteredRecords) {
      AddMessage(session, "The maximum number of tables is currently in use across the system.");
      return false;
    }
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* record = tables_.Record(i);
      const std::string stored(reinterpret_cast<const char*>(record),
                               strnlen(reinterpret_cast<const char*>(record), tables::kKeySize - 1));
      const uint16_t n = ReadLE16(record + tables::kNumberOffset);
      if (catalog::EqualsNoCase(stored, key)) {
        *number = n;
        return true;
      }
      used.push_back(n);
    }
    // Choosing the number and adding the record happen in one hold, so no other session can pick
    // the same number in between.
    const uint16_t free = SmallestFreeNumber(std::move(used));
    uint8_t* record = tables_.AppendRecord();
    // AppendRecord delivers zeros, so the copied key is already terminated.
    std::copy(key.begin(), key.end(), record + tables::kKeyOffset);
    WriteLE16(record + tables::kNumberOffset, free);
    *number = free;
    return true;
  });
}

bool NetworkSession::Acquire(Session& session, uint16_t table, uint32_t row, uint8_t type) {
  // A release row of 0 means there is nothing to give up.
  return Move(session, table, 0, row, type);
}

// Gives up one row and takes another within a single hold of Locks.dat.
bool NetworkSession::Move(Session& session, uint16_t table, uint32_t release, uint32_t row,
                          uint8_t type) {
  std::optional<uint16_t> holder;
  const LockRecord lock{type, TransactionFlag(session), userNumber, table, row};
  const bool written = WithFile(session, locks_, true, [&] {
    if (release != 0) {
      // The old row's lock is removed before the new one is tried, and a refusal does not put it
      // back.
      RemoveLocks(locks_, pattern::kUser | pattern::kTable | pattern::kRow,
                  LockRecord{0, 0, userNumber, table, release});
    }
    holder = PlaceLock(locks_, lock);
    return true;
  });
  // Looked up only after the Locks.dat step. DeleteUser takes Locks.dat inside its hold of
  // Users.dat, so opening Users.dat inside a hold of Locks.dat could make two sessions wait for
  // each other.
  if (holder) SetConflict(session, holder);
  return written && !holder;
}

bool NetworkSession::Release(Session& session, uint16_t table, uint32_t row) {
  // After the session's end every lock of it is gone already.
  if (!registered) return true;
  return WithFile(session, locks_, true, [&] {
    RemoveLocks(locks_, pattern::kUser | pattern::kTable | pattern::kRow,
                LockRecord{0, 0, userNumber, table, row});
    return true;
  });
}

// The row is left out of the pattern, so the table lock (row 0) and all the user's row locks in
// the table go together.
bool NetworkSession::ReleaseTable(Session& session, uint16_t table) {
  if (!registered) return true;
  return WithFile(session, locks_, true, [&] {
    RemoveLocks(locks_, pattern::kUser | pattern::kTable, LockRecord{0, 0, userNumber, table, 0});
    return true;
  });
}

// The number need not be the session's own: ClearStaleUser and DeleteUser pass that of another
// registration.
bool NetworkSession::RemoveUserLocks(Session& session, uint16_t user) {
  return WithFile(session, locks_, true, [&] {
    RemoveLocks(locks_, pattern::kUser, LockRecord{0, 0, user, 0, 0});
    return true;
  });
}

// Type 0 means that the session has no lock there. False means that the file step failed.
bool NetworkSession::FindOwn(Session& session, uint16_t table, uint32_t row, uint8_t* type) {
  *type = 0;
  return WithFile(session, locks_, false, [&] {
    if (auto own = FindLock(locks_, userNumber, table, row)) *type = own->type;
    return true;
  });
}

// Returns true only when a conflict was flagged and the answer is to retry. Any other error ends
// the caller's loop without a question.
bool NetworkSession::AskToRetry(Session& session) {
  if (!IsNetworkSession(session) || !conflict) {
    cancelled_ = false;
    return false;
  }
  const bool retry = question ? question(conflictingUser) : false;
  cancelled_ = !retry;
  // A cancelled request leaves no messages behind; the caller can learn of the cancellation
  // through UserCancelled.
  if (!retry) ClearWarnings(session);
  conflict = false;
  conflictingUser.clear();
  return retry;
}

bool NetworkSession::AttachTableFile(Session& session, uint16_t table,
                                     const std::string& dataFile) {
  const platform::DosError error = tableFiles_.Attach(table, dataFile);
  if (error == platform::dos::kOk) return true;
  AddMessage(session, "File error " + std::to_string(error) + " opening \"" + dataFile +
                          "\" for the table's writer lock.");
  return false;
}

void NetworkSession::DetachTableFile(uint16_t table) { tableFiles_.Detach(table); }

// A conflict sets the flag and adds no message, because the question will speak for it. A failure
// adds a message and does not touch the flag, so it raises no question of its own.
bool NetworkSession::TableLockAnswer(Session& session, TableLockOutcome outcome, uint16_t table) {
  switch (outcome) {
    case TableLockOutcome::kGranted:
      return true;
    case TableLockOutcome::kConflict:
      // Who writes is not recorded anywhere: the question names nobody.
      conflict = true;
      conflictingUser.clear();
      return false;
    case TableLockOutcome::kFailed:
      break;
  }
  AddMessage(session, "Could not lock table number " + std::to_string(table) +
                          " for reading or writing.");
  return false;
}

// A granted read must be closed with EndTableRead, or the shared lock keeps writers of other
// sessions out.
bool NetworkSession::BeginTableRead(Session& session, uint16_t table, bool* fresh) {
  return TableLockAnswer(session, tableFiles_.BeginRead(table, fresh), table);
}

void NetworkSession::EndTableRead(uint16_t table) { tableFiles_.EndRead(table); }

bool NetworkSession::BeginTableChange(Session& session, uint16_t table, bool* fresh) {
  return TableLockAnswer(session, tableFiles_.BeginChange(table, fresh), table);
}

// Call it only after the commit, because the writer locks go first and other sessions may then
// read the tables. If the user gives up the retry, the result is false and the row locks are still
// recorded in Locks.dat.
bool NetworkSession::EndOfTransaction(Session& session) {
  // The transaction's writes are on disk: the tables it changed are free again.
  tableFiles_.EndChanges();
  query::ForgetTransactionLocks(session);
  // Picks the update locks placed with the transaction flag 1. Locks of another type, or placed
  // outside a transaction, stay.
  const LockRecord match{query::kRowUpdateLockType, 1, userNumber, 0, 0};
  for (;;) {
    if (WithFile(session, locks_, true, [&] {
          RemoveLocks(locks_, pattern::kUser | pattern::kTransaction | pattern::kType, match);
          return true;
        })) {
      return true;
    }
    if (!AskToRetry(session)) return false;
  }
}

// Null for a session without a network part, so callers have to check.
NetworkSession* NetworkOf(Session& session) {
  if (!IsNetworkSession(session)) return nullptr;
  return dynamic_cast<NetworkSession*>(session.networkPart.get());
}

bool AskConflictQuestionBox(const std::string& conflictingUser) {
  std::string text = "Request for access to the database has been denied. ";
  text += conflictingUser.empty()
              ? std::string("Another user is holding a conflicting lock.")
              : "User \"" + conflictingUser + "\" is holding a conflicting lock.";
  text += "\r\r";
  text += "Do you wish to retry?";
  const int answer = platform::MessageBox(
      0, text, kRdbmsCaption,
      platform::MB_TASKMODAL | platform::MB_ICONSTOP | platform::MB_RETRYCANCEL);
  // Any answer other than Retry, including a closed box, counts as giving up.
  return answer == platform::IDRETRY;
}

}  // namespace k8::network
