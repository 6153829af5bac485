#include "query/table_network.h"

#include <algorithm>
#include <filesystem>

#include "catalog/table_files.h"
#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "query/table_cursor.h"
#include "query/table_failures.h"
#include "query/table_locks.h"
#include "storage/journal_session.h"
#include "storage/table_file.h"

namespace k8::query {
namespace {

// The base-table cursors of the instance's tree, in the order of their columns.
std::vector<TableCursor*> BaseCursors(TableInstance& instance) {
  std::vector<TableCursor*> cursors;
  if (!instance.cursor) return cursors;
  if (const catalog::TableDefinition* base = instance.cursor->Definition()) {
    if (TableCursor* first = instance.cursor->CursorForTable(*base)) cursors.push_back(first);
  }
  for (const ColumnBinding& binding : instance.bindings) {
    if (binding.baseCursor != nullptr &&
        std::find(cursors.begin(), cursors.end(), binding.baseCursor) == cursors.end()) {
      cursors.push_back(binding.baseCursor);
    }
  }
  return cursors;
}

// The table key in Tables.dat: the data file's full path, the same for every process.
std::string TableKey(const catalog::TableDefinition& table) {
  std::error_code error;
  const std::filesystem::path host = platform::HostPath(catalog::DataFilePath(table));
  const std::filesystem::path full = std::filesystem::absolute(host, error);
  return (error ? host : full).lexically_normal().string();
}

// Tries the step until it succeeds or the lock-conflict question gives up.
template <typename Step>
bool UntilLocked(Session& session, TableLocks& locks, Step step) {
  for (;;) {
    if (step()) return true;
    if (!locks.AskToRetry(session)) return false;
  }
}

bool Kept(const CursorLocks& held, uint32_t row) {
  return std::find(held.keptRows.begin(), held.keptRows.end(), row) != held.keptRows.end();
}

// Places the cursor's row lock of type on row, giving up the lock on its previous row first.
// An update lock written inside a transaction is kept for it.
bool MoveRowLock(Session& session, TableLocks& locks, CursorLocks& held, uint32_t row,
                 uint8_t type, bool* fresh) {
  *fresh = false;
  if (Kept(held, row) || (held.row == row && held.rowType >= type)) return true;
  const bool keep = type == kRowUpdateLockType && session.transactionInProgress;
  const bool placed = UntilLocked(session, locks, [&] {
    const uint32_t release = held.row != row ? held.row : 0;
    const bool ok = locks.Move(session, held.tableNumber, release, row, type);
    // The old row's lock is gone once the file was written, whatever the new one got.
    if (ok || release != 0) held.row = 0, held.rowType = 0;
    return ok;
  });
  if (!placed) return false;
  if (keep) {
    held.keptRows.push_back(row);
    if (held.row == row) held.row = 0, held.rowType = 0;
  } else {
    held.row = row;
    held.rowType = type;
  }
  *fresh = true;
  return true;
}

// The record the data file stands on, 0 for none.
uint32_t CurrentRecordOf(DbfTable& file) {
  const int32_t record = RecordNumber(file);
  return record >= 1 && record <= RecordCount(file) ? static_cast<uint32_t>(record) : 0;
}

// The table's writer lock, asked by its data file (rule 5 of query/table_locks.h). A newly
// granted lock takes the files again: another user may have committed since the last step.
class WriterLock final : public FileCoordination {
 public:
  WriterLock(Session& session, TableLocks& locks, uint16_t table, DbfTable& file)
      : session_(session), locks_(locks), table_(table), file_(file) {}

  bool BeginRead() override {
    bool fresh = false;
    if (!UntilLocked(session_, locks_,
                     [&] { return locks_.BeginTableRead(session_, table_, &fresh); })) {
      return false;
    }
    if (!fresh || TakeFilesAgain()) return true;
    locks_.EndTableRead(table_);
    return false;
  }
  void EndRead() override { locks_.EndTableRead(table_); }
  // Outside a transaction nothing would end the lock; every change there runs as one.
  bool BeginChange() override {
    if (!session_.transactionInProgress) return true;
    bool taken = false;
    return TakeChangeLock(&taken);
  }
  // Inside a transaction the change's lock, held to its end; outside one a lock of its own for
  // the length of the memo write.
  bool BeginMemoWrite() override {
    if (session_.transactionInProgress) return BeginChange();
    if (TakeChangeLock(&memoWriteHeld_)) return true;
    EndMemoWrite();
    return false;
  }
  void EndMemoWrite() override {
    if (!memoWriteHeld_) return;
    memoWriteHeld_ = false;
    locks_.EndTableChanges();
  }

 private:
  // The writer lock exclusive (*taken once granted), and the files taken again when it is new.
  bool TakeChangeLock(bool* taken) {
    bool fresh = false;
    if (!UntilLocked(session_, locks_,
                     [&] { return locks_.BeginTableChange(session_, table_, &fresh); })) {
      return false;
    }
    *taken = true;
    return !fresh || TakeFilesAgain();
  }
  bool TakeFilesAgain() {
    file_.ForgetReadAhead();
    return TakeChangedFilesAgain(session_, file_);
  }

  Session& session_;
  TableLocks& locks_;
  uint16_t table_;
  DbfTable& file_;
  bool memoWriteHeld_ = false;  // a memo write outside a transaction holds the writer lock
};

// The cursor's data file asks the table's writer lock from now on.
bool AttachWriterLock(Session& session, TableLocks& locks, TableCursor& cursor,
                      const std::string& key) {
  CursorLocks& held = cursor.networkLocks();
  if (cursor.dataFile() == nullptr || held.coordination) return true;
  if (!locks.AttachTableFile(session, held.tableNumber, key)) return false;
  held.coordination =
      std::make_unique<WriterLock>(session, locks, held.tableNumber, *cursor.dataFile());
  cursor.dataFile()->SetCoordination(held.coordination.get());
  return true;
}

void DetachWriterLock(TableLocks& locks, TableCursor& cursor) {
  CursorLocks& held = cursor.networkLocks();
  if (!held.coordination) return;
  if (cursor.dataFile() != nullptr) cursor.dataFile()->SetCoordination(nullptr);
  held.coordination.reset();
  locks.DetachTableFile(held.tableNumber);
}

// The table's files as they are now, read under its writer lock when it has one.
bool TakeFilesUnderLock(Session& session, TableCursor& cursor) {
  DbfTable& file = *cursor.dataFile();
  FileCoordination* lock = cursor.networkLocks().coordination.get();
  if (lock == nullptr) return TakeChangedFilesAgain(session, file);
  // A granted read takes the files again unless the session's own change holds them.
  if (!lock->BeginRead()) return false;
  lock->EndRead();
  return true;
}

// Registers every base table of the instance and places the table lock 0x11 on it; with
// sessionLockServes, a lock the session holds on the table already stands in for it.
bool RegisterAndLockTables(Session& session, TableInstance& instance, bool sessionLockServes) {
  TableLocks* locks = TableLocksOf(session);
  if (locks == nullptr) return true;
  for (TableCursor* cursor : BaseCursors(instance)) {
    CursorLocks& held = cursor->networkLocks();
    const std::string key = TableKey(cursor->table());
    if (!UntilLocked(session, *locks,
                     [&] { return locks->RegisterTable(session, key, &held.tableNumber); })) {
      return false;
    }
    if (!AttachWriterLock(session, *locks, *cursor, key)) return false;
    uint8_t own = 0;
    if (sessionLockServes &&
        !UntilLocked(session, *locks,
                     [&] { return locks->FindOwn(session, held.tableNumber, 0, &own); })) {
      return false;
    }
    if (own != 0) {
      held.tableLock = own;
      continue;
    }
    if (!UntilLocked(session, *locks, [&] {
          return locks->Acquire(session, held.tableNumber, 0, kOpenTableLockType);
        })) {
      return false;
    }
    held.tableLock = kOpenTableLockType;
    held.tableLockTaken = true;
  }
  return true;
}

}  // namespace

TableCursor* OwnBaseCursor(Session& session, TableInstance& instance) {
  TableCursor* cursor = instance.cursor ? instance.cursor->CursorForTable(*instance.definition)
                                        : nullptr;
  if (cursor == nullptr || cursor->dataFile() == nullptr) {
    InternalFailure(session, failure::kMoveWithoutDataFile);
    return nullptr;
  }
  return cursor;
}

bool LockTablesAtOpen(Session& session, TableInstance& instance) {
  return RegisterAndLockTables(session, instance, false);
}

bool LockTemporaryInstance(Session& session, TableInstance& instance) {
  return RegisterAndLockTables(session, instance, true);
}

void ReleaseTemporaryLocks(Session& session, TableInstance& instance) {
  TableLocks* locks = TableLocksOf(session);
  if (locks == nullptr) return;
  for (TableCursor* cursor : BaseCursors(instance)) {
    CursorLocks& held = cursor->networkLocks();
    if (held.tableNumber == 0) continue;
    DetachWriterLock(*locks, *cursor);
    if (held.row != 0) locks->Release(session, held.tableNumber, held.row);
    if (held.tableLockTaken) locks->Release(session, held.tableNumber, 0);
    held = CursorLocks();
  }
}

void ReleaseLocksAtClose(Session& session, TableInstance& instance) {
  TableLocks* locks = TableLocksOf(session);
  if (locks == nullptr) return;
  for (TableCursor* cursor : BaseCursors(instance)) {
    CursorLocks& held = cursor->networkLocks();
    if (held.tableNumber == 0) continue;
    DetachWriterLock(*locks, *cursor);
    if (held.keptRows.empty()) {
      locks->ReleaseTable(session, held.tableNumber);
    } else {
      if (held.row != 0) locks->Release(session, held.tableNumber, held.row);
      locks->Release(session, held.tableNumber, 0);
    }
    held = CursorLocks();
  }
}

bool LockFoundRow(Session& session, TableCursor& cursor) {
  TableLocks* locks = TableLocksOf(session);
  CursorLocks& held = cursor.networkLocks();
  if (locks == nullptr || held.tableNumber == 0 || cursor.dataFile() == nullptr) return true;
  const uint8_t type = ReadLockTypeUnder(held.tableLock);
  if (type == 0) return true;
  DbfTable& file = *cursor.dataFile();
  const uint32_t row = CurrentRecordOf(file);
  if (row == 0) return true;
  bool fresh = false;
  if (!MoveRowLock(session, *locks, held, row, type, &fresh)) return false;
  // Another user may have changed the row between the read and the lock.
  return !fresh || GoToRecord(file, static_cast<int32_t>(row));
}

bool LockCurrentRow(Session& session, TableInstance& instance) {
  if (TableLocksOf(session) == nullptr) return true;
  TableCursor* cursor = OwnBaseCursor(session, instance);
  return cursor != nullptr && LockFoundRow(session, *cursor);
}

bool LockRowForUpdate(Session& session, TableInstance& instance, bool reread) {
  TableLocks* locks = TableLocksOf(session);
  if (locks == nullptr) return true;
  TableCursor* cursor = OwnBaseCursor(session, instance);
  if (cursor == nullptr) return false;
  CursorLocks& held = cursor->networkLocks();
  DbfTable& file = *cursor->dataFile();
  const uint32_t row = CurrentRecordOf(file);
  if (held.tableNumber == 0 || row == 0) return true;
  bool fresh = false;
  if (!MoveRowLock(session, *locks, held, row, kRowUpdateLockType, &fresh)) {
    if (!locks->UserCancelled()) AddMessage(session, "Current row is not locked for update.");
    return false;
  }
  if (!fresh) return true;
  // The index files may have grown under other users' changes since they were read.
  if (!TakeFilesUnderLock(session, *cursor)) return false;
  if (reread) return GoToRecord(file, static_cast<int32_t>(row));
  // The buffer holds the caller's values; only the index positions are found again.
  const std::vector<uint8_t> values = file.recordBytes();
  if (!GoToRecord(file, static_cast<int32_t>(row))) return false;
  std::copy(values.begin(), values.end(), file.recordBuffer());
  return true;
}

bool LockRowToAppend(Session& session, TableInstance& instance) {
  TableLocks* locks = TableLocksOf(session);
  if (locks == nullptr) return true;
  TableCursor* cursor = OwnBaseCursor(session, instance);
  if (cursor == nullptr) return false;
  CursorLocks& held = cursor->networkLocks();
  if (held.tableNumber == 0) return true;
  DbfTable& file = *cursor->dataFile();
  for (;;) {
    // Other users may have appended since the count was last taken, their index entries with
    // their rows.
    if (!TakeFilesUnderLock(session, *cursor)) return false;
    const auto row = static_cast<uint32_t>(RecordCount(file) + 1);
    bool fresh = false;
    if (!MoveRowLock(session, *locks, held, row, kRowUpdateLockType, &fresh)) {
      if (!locks->UserCancelled()) AddMessage(session, "Current row is not locked for update.");
      return false;
    }
    if (!TakeFilesUnderLock(session, *cursor)) return false;
    if (static_cast<uint32_t>(RecordCount(file) + 1) == row) return true;
  }
}

bool LockInstanceTables(Session& session, TableInstance& instance, uint8_t type) {
  TableLocks* locks = TableLocksOf(session);
  if (locks == nullptr) return false;
  for (TableCursor* cursor : BaseCursors(instance)) {
    CursorLocks& held = cursor->networkLocks();
    const bool done = UntilLocked(session, *locks, [&] {
      return type == 0 ? locks->Release(session, held.tableNumber, 0)
                       : locks->Acquire(session, held.tableNumber, 0, type);
    });
    if (!done) return false;
    held.tableLock = type;
  }
  return true;
}

bool ReadRowLocked(Session& session, TableInstance& instance, uint8_t type) {
  TableLocks* locks = TableLocksOf(session);
  if (locks == nullptr) return false;
  for (TableCursor* cursor : BaseCursors(instance)) {
    CursorLocks& held = cursor->networkLocks();
    if (cursor->dataFile() == nullptr) return false;
    DbfTable& file = *cursor->dataFile();
    const uint32_t row = CurrentRecordOf(file);
    if (row == 0) {
      AddMessage(session, "There is no current row to read.");
      return false;
    }
    bool fresh = false;
    if (type != 0 && !MoveRowLock(session, *locks, held, row, type, &fresh)) {
      return false;
    }
    if (!GoToRecord(file, static_cast<int32_t>(row))) return false;
  }
  return true;
}

void ForgetTransactionLocks(Session& session) {
  for (HANDLE16 handle : session.openTables) {
    TableInstance* instance = InstanceFromHandle(handle);
    if (instance == nullptr) continue;
    for (TableCursor* cursor : BaseCursors(*instance)) cursor->networkLocks().keptRows.clear();
  }
}

bool DeclinedLockRetry(Session& session) {
  TableLocks* locks = TableLocksOf(session);
  return locks != nullptr && locks->UserCancelled() && session.warningCount == 0;
}

}  // namespace k8::query
