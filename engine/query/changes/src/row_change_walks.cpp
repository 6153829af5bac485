// The walks of DB_DELETEROWS and DB_UPDATEROWS over the rows satisfying a condition.
//
// The rows are found first, then changed one by one. A change moves rows in the walk's order
// (an update of the order's columns) or changes rows ahead of the walk (a cascade into the same
// table); a walk that searched on from each changed row could then skip or repeat rows, and an
// update that moves its row ahead of the search would meet it again without end.
#include <vector>

#include "frame/warnings.h"
#include "query/row_change.h"
#include "query/table_condition.h"
#include "query/table_cursor.h"
#include "query/table_navigation.h"
#include "storage/table_file.h"

namespace k8::query {
namespace {

constexpr int kUpdateWalkRowLost = 154;  // a row found by the walk cannot be reached again
constexpr int kDeleteWalkRowLost = 155;

DbfTable* BaseDataFile(Session& session, TableInstance& instance) {
  TableCursor* cursor = ChangedTableCursor(session, instance);
  return cursor ? cursor->dataFile() : nullptr;
}

// The record numbers of the rows satisfying the condition, which becomes the instance's stored
// one, in the order its search visits them.
bool FindRows(Session& session, TableInstance& instance, DbfTable& file,
              const catalog::TextArg& condition, std::vector<int32_t>* records) {
  if (!SetInstanceCondition(session, instance, condition)) return false;
  bool found = false;
  NavigationMode mode = NavigationMode::kFirst;
  do {
    if (!PositionWithCondition(session, instance, mode, &found)) return false;
    if (found) records->push_back(RecordNumber(file));
    mode = NavigationMode::kNext;
  } while (found);
  return true;
}

// Back on a row the walk found; false (after the internal failure) when it cannot be reached.
bool ReturnTo(Session& session, DbfTable& file, int32_t record, int failureNumber) {
  if (!GoToRecord(file, record) || RecordNumber(file) != record) {
    InternalFailure(session, failureNumber);
    return false;
  }
  return true;
}

}  // namespace

bool DeleteRowsWhere(Session& session, TableInstance& instance,
                     const catalog::TextArg& condition) {
  if (instance.IsDerived()) {
    // Only the first row would be reached: its deletion is refused.
    bool found = false;
    bool next = false;
    if (!SetInstanceCondition(session, instance, condition) ||
        !PositionWithCondition(session, instance, NavigationMode::kFirst, &found)) {
      return false;
    }
    return !found || DeleteRow(session, instance, &next);
  }
  DbfTable* file = BaseDataFile(session, instance);
  if (file == nullptr) return false;
  std::vector<int32_t> records;
  if (!FindRows(session, instance, *file, condition, &records)) return false;
  for (int32_t record : records) {
    if (!ReturnTo(session, *file, record, kDeleteWalkRowLost)) return false;
    // A deletion before may have deleted it by a cascade, or changed it.
    if (IsDeleted(*file)) continue;
    if (instance.condition.HasCondition()) {
      bool satisfied = false;
      if (!instance.condition.condition->Evaluate(session, instance, &satisfied)) {
        AddMessage(session, "Error evaluating condition.");
        return false;
      }
      if (!satisfied) continue;
    }
    bool next = false;
    if (!RefreshCurrentKey(session, instance) || !DeleteRow(session, instance, &next)) {
      return false;
    }
  }
  return true;
}

bool UpdateRowsWhere(Session& session, TableInstance& instance,
                     const catalog::TextArg& condition, const catalog::TextArg& values) {
  if (instance.IsDerived()) {
    AddMessage(session, "Update operations are not allowed on derived tables.");
    return false;
  }
  DbfTable* file = BaseDataFile(session, instance);
  if (file == nullptr) return false;
  std::vector<int32_t> records;
  if (!FindRows(session, instance, *file, condition, &records)) return false;
  for (int32_t record : records) {
    if (!ReturnTo(session, *file, record, kUpdateWalkRowLost)) return false;
    if (IsDeleted(*file)) continue;
    if (!RefreshCurrentKey(session, instance) || !UpdateRow(session, instance, values)) {
      return false;
    }
  }
  return true;
}

}  // namespace k8::query
