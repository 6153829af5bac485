// Adding, updating and deleting one row.
#include "query/row_change.h"

#include <vector>

#include "frame/warnings.h"
#include "query/integrity.h"
#include "query/table_cursor.h"
#include "query/table_network.h"
#include "query/table_navigation.h"
#include "query/value_access.h"
#include "query/transaction_work.h"
#include "query/values_expression.h"
#include "storage/journal_session.h"
#include "storage/table_file.h"

namespace k8::query {
namespace {

constexpr const char* kUpdateRow = "DB_UpdateRow";

DbfTable* BaseDataFile(Session& session, TableInstance& instance) {
  TableCursor* cursor = ChangedTableCursor(session, instance);
  return cursor ? cursor->dataFile() : nullptr;
}

// The data file's current record, or 0 when it stands on none (an empty table): writing the
// current record would then append one.
int32_t CurrentRecord(DbfTable& file) {
  const int32_t record = RecordNumber(file);
  return record >= 1 && record <= RecordCount(file) ? record : 0;
}

// The checks of an updated row, its write over the current record and the current key.
// writeSummary names the routine a write failure adds "Error in ..." for (nullptr: none).
bool CheckAndWrite(Session& session, TableInstance& instance, const char* writeSummary) {
  DbfTable* file = BaseDataFile(session, instance);
  if (file == nullptr) return false;
  const int32_t record = CurrentRecord(*file);
  if (record == 0) {
    AddMessage(session, "There is no current row to update.");
    return false;
  }
  const RowInChange inChange(*instance.definition, record);
  // The key checks must see every other writer's committed keys, and no other writer may add
  // the same key between the check and the write.
  if (!ClaimForChange(*file)) {
    if (writeSummary) AddErrorIn(session, writeSummary);
    return false;
  }
  if (!CheckRowForUpdating(session, instance)) return false;
  if (!WriteCurrent(*file)) {
    if (writeSummary) AddErrorIn(session, writeSummary);
    return false;
  }
  return RefreshCurrentKey(session, instance);
}

}  // namespace

TableCursor* ChangedTableCursor(Session& session, TableInstance& instance) {
  return OwnBaseCursor(session, instance);
}

bool AddRow(Session& session, TableInstance& instance, const catalog::TextArg& values,
            bool checkIntegrity, bool positionOnRow) {
  if (instance.IsDerived()) {
    AddMessage(session, "Adding rows to derived tables is not allowed.");
    return false;
  }
  if (catalog::IsMissingOrEmpty(values)) {
    AddMessage(session, "A values expression must be specified when adding a row to a table.");
    return false;
  }
  DbfTable* file = BaseDataFile(session, instance);
  if (file == nullptr) return false;
  ValueAssignments assignments;
  if (!ParseValues(session, instance, *values, ValuesForm::kAdding, &assignments)) return false;
  // In a network session the record number comes first: while this session holds it, no other
  // appender writes the table's files, so the AutoKey counter and the checks below read them
  // whole. The writer lock follows (memo texts take blocks while the values are assigned), in
  // the order an update takes its row lock and the writer lock.
  if (!LockRowToAppend(session, instance) || !ClaimForChange(*file)) return false;
  if (!BufferClear(session, instance) || !AssignValuesForAdding(session, assignments)) {
    return false;
  }
  std::vector<TableCursor*> autoKeyTables;
  if (!PrepareRowForAdding(session, instance, &autoKeyTables)) return false;
  if (checkIntegrity && !CheckRowForAdding(session, instance)) return false;
  if (!AppendRecord(*file) || !WriteAutoKeyCounters(session, autoKeyTables)) return false;
  return !positionOnRow || PositionOnLastRecord(session, instance);
}

bool PositionOnLastRecord(Session& session, TableInstance& instance) {
  DbfTable* file = BaseDataFile(session, instance);
  // The cursor stands on the new row, in the index order too.
  return file != nullptr && GoToRecord(*file, RecordCount(*file)) &&
         RefreshCurrentKey(session, instance);
}

bool UpdateRow(Session& session, TableInstance& instance, const catalog::TextArg& values) {
  if (instance.IsDerived()) {
    AddMessage(session, "Updating rows from derived tables is not allowed.");
    return false;
  }
  if (!LockRowForUpdate(session, instance, true)) return false;
  if (catalog::IsMissingOrEmpty(values)) {
    AddMessage(session, "A values expression must be specified when updating a table row.");
    return false;
  }
  ValueAssignments assignments;
  if (!ParseValues(session, instance, *values, ValuesForm::kUpdating, &assignments) ||
      !AssignValuesForUpdating(session, instance, assignments)) {
    return false;
  }
  return CheckAndWrite(session, instance, kUpdateRow);
}

bool WriteUpdatedRow(Session& session, TableInstance& instance) {
  // The row buffer holds the caller's values: the row is not read again.
  if (!LockRowForUpdate(session, instance, false)) return false;
  return CheckAndWrite(session, instance, nullptr);
}

bool DeleteRow(Session& session, TableInstance& instance, bool* foundNext) {
  *foundNext = false;
  if (instance.IsDerived()) {
    AddMessage(session, "Deleting rows from derived tables is not allowed.");
    return false;
  }
  TableCursor* cursor = ChangedTableCursor(session, instance);
  if (cursor == nullptr) return false;
  DbfTable* file = cursor->dataFile();
  if (!LockRowForUpdate(session, instance, false)) return false;
  const int32_t record = CurrentRecord(*file);
  // The row as the file holds it: values put since the last move are not the row's, and its
  // children carry the key it has in the file.
  if (record == 0 || !GoToRecord(*file, record)) {
    AddMessage(session, "Error deleting row from physical file.");
    return false;
  }
  const RowInChange inChange(*instance.definition, record);
  std::string key;
  if (!cursor->PrimaryKeyValue(session, &key)) return false;
  if (!ApplyChildRulesForDeletion(session, instance, key)) return false;
  if (!DeleteRecord(*file) || !Skip(*file, 1)) {
    AddMessage(session, "Error deleting row from physical file.");
    return false;
  }
  *foundNext = !AtEnd(*file);
  return !*foundNext || RefreshCurrentKey(session, instance);
}

bool RunAsOneChange(Session& session, const std::function<bool()>& work) {
  const auto guarded = [&] {
    try {
      return work();
    } catch (...) {
      AddMessage(session, "Out of memory.");
      return false;
    }
  };
  if (session.transactionInProgress) return guarded();
  // Outside a transaction the change is all or nothing: its data and index writes are
  // journaled and committed together, and its memo files are put back when it fails.
  MemoUndo memoUndo(session);
  if (!BeginTransaction(session)) return false;
  if (guarded() && CommitWork(session)) return true;
  RollbackWork(session);
  memoUndo.Restore();
  return false;
}

}  // namespace k8::query
