// The row buffer calls: clearing the buffer, preparing a row for adding, and writing it.
#include <algorithm>

#include "frame/warnings.h"
#include "query/integrity.h"
#include "query/row_change.h"
#include "query/table_cursor.h"
#include "query/table_navigation.h"
#include "query/table_network.h"
#include "query/value_access.h"
#include "storage/table_file.h"
#include "query/table_failures.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

// The table cursor of a base table instance.
TableCursor* BaseTableCursor(Session& session, TableInstance& instance) {
  TableCursor* cursor = instance.cursor->CursorForTable(*instance.definition);
  if (cursor == nullptr || cursor->dataFile() == nullptr) {
    InternalFailure(session, failure::kMoveWithoutDataFile);
    return nullptr;
  }
  return cursor;
}

}  // namespace

bool BufferClear(Session& session, TableInstance& instance) {
  std::vector<TableCursor*> cleared;
  for (ColumnBinding& binding : instance.bindings) {
    TableCursor* cursor = binding.baseCursor;
    if (std::find(cleared.begin(), cleared.end(), cursor) != cleared.end()) continue;
    cleared.push_back(cursor);
    if (cursor->dataFile() == nullptr) {
      InternalFailure(session, failure::kMoveWithoutDataFile);
      return false;
    }
    if (!BlankRecord(*cursor->dataFile())) return false;
  }
  for (ColumnBinding& binding : instance.bindings) binding.unset = true;
  return true;
}

bool PrepareRowForAdding(Session& session, TableInstance& instance,
                         std::vector<TableCursor*>* autoKeyTables) {
  for (ColumnBinding& binding : instance.bindings) {
    switch (binding.column->Type()) {
      case ColumnType::kAutoKey:
        if (!GenerateAutoKey(session, binding)) return false;
        if (std::find(autoKeyTables->begin(), autoKeyTables->end(), binding.baseCursor) ==
            autoKeyTables->end()) {
          autoKeyTables->push_back(binding.baseCursor);
        }
        break;
      case ColumnType::kBinary:
        break;
      default:
        if (binding.unset && !ClearColumn(session, binding)) return false;
        break;
    }
  }
  return true;
}

bool BufferAdd(Session& session, TableInstance& instance) {
  if (instance.IsDerived()) {
    AddMessage(session, "Adding rows to derived tables is not allowed.");
    return false;
  }
  TableCursor* cursor = BaseTableCursor(session, instance);
  if (cursor == nullptr) return false;
  // One change, as DB_ADDROW: a failed append leaves every file as it was.
  return RunAsOneChange(session, [&] {
    // In a network session the record number comes first, as for DB_ADDROW.
    DbfTable& file = *cursor->dataFile();
    if (!LockRowToAppend(session, instance) || !ClaimForChange(file)) return false;
    std::vector<TableCursor*> autoKeyTables;
    if (!PrepareRowForAdding(session, instance, &autoKeyTables)) return false;
    if (!CheckRowForAdding(session, instance)) return false;
    if (!AppendRecord(file)) return false;
    if (!WriteAutoKeyCounters(session, autoKeyTables)) return false;
    // The cursor stands on the new row; the controlling index still stands where it was before
    // the append, so it is put on the new row's entry for the walk to go on from there.
    if (!GoToRecord(file, RecordNumber(file))) return false;
    return RefreshCurrentKey(session, instance);
  });
}

bool BufferUpdate(Session& session, TableInstance& instance) {
  if (instance.IsDerived()) {
    AddMessage(session, "Updating rows in derived tables is not allowed.");
    return false;
  }
  if (BaseTableCursor(session, instance) == nullptr) return false;
  // A change of the primary key may cascade to many rows: one change, undone as a whole.
  return RunAsOneChange(session, [&] { return WriteUpdatedRow(session, instance); });
}

}  // namespace k8::query
