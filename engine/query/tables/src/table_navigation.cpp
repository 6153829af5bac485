// Plain and conditional navigation, the index order, the row count and row references.
#include "query/table_navigation.h"

#include <algorithm>

#include "frame/warnings.h"
#include "query/operator_restrict.h"
#include "query/table_cursor.h"
#include "storage/table_file.h"
#include "query/table_failures.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

// The stored condition's index, unless it is no longer one of the table's indexes.
const catalog::Index* LiveConditionIndex(const TableInstance& instance) {
  const catalog::Index* index = instance.condition.index;
  const catalog::TableDefinition* table = instance.cursor->Definition();
  if (index == nullptr || table == nullptr) return nullptr;
  // An index that names its table is looked up in that table's list, since in a derived table it
  // need not belong to the table the cursor's definition gives.
  const auto& indexes = index->table ? index->table->indexes : table->indexes;
  return std::find(indexes.begin(), indexes.end(), index) != indexes.end() ? index : nullptr;
}

// One move of a conditional walk: a key search on the condition's index, else plain
// navigation in the instance's order.
bool ConditionStep(Session& session, TableInstance& instance, NavigationMode mode, bool* found) {
  if (const catalog::Index* index = LiveConditionIndex(instance);
      index != nullptr && instance.condition.HasCondition()) {
    // A restricted table's rows are only those its restriction keeps.
    return KeySearchWithinRestriction(session, *instance.cursor, mode, instance.condition.Key(),
                                      *index, found);
  }
  // Plain navigation can stop on rows that do not meet the condition, so PositionWithCondition
  // tests each row this returns.
  return instance.cursor->Navigate(session, LiveOrderIndex(instance), mode, found);
}

}  // namespace

// Brings the instance's position state in line with the row its cursor stands on. True with an
// empty currentKey means there was no key to take: the table is derived, has no primary key index,
// or has no cursor here.
bool RefreshCurrentKey(Session& session, TableInstance& instance) {
  instance.currentKey.clear();
  instance.positioned = true;
  const catalog::TableDefinition& table = *instance.definition;
  if (table.IsDerived() || table.primaryKeyIndex == nullptr) return true;
  TableCursor* cursor = instance.cursor->CursorForTable(table);
  return cursor == nullptr || cursor->PrimaryKeyValue(session, &instance.currentKey);
}

// Finding no row is a success with found false, and the instance's key and positioned flag then
// stay as they were. The result false is kept for real failures, and found is false then too.
bool Position(Session& session, TableInstance& instance, NavigationMode mode, bool* found) {
  *found = false;
  bool onRow = false;
  if (!instance.cursor->Navigate(session, LiveOrderIndex(instance), mode, &onRow)) return false;
  if (onRow && !RefreshCurrentKey(session, instance)) return false;
  *found = onRow;
  return true;
}

// Walks until a row meets the condition or the rows run out. The condition is evaluated even on
// rows found through its index, and without a condition the first row reached is accepted.
bool PositionWithCondition(Session& session, TableInstance& instance, NavigationMode mode,
                           bool* found) {
  *found = false;
  bool onRow = false;
  if (!ConditionStep(session, instance, mode, &onRow)) return false;
  // The caller's mode serves only for the first step. Repeating a mode such as "first row" would
  // land on the same rejected row again and the loop would not end.
  const NavigationMode onward = ContinuationOf(mode);
  while (onRow && instance.condition.HasCondition()) {
    bool satisfied = false;
    if (!instance.condition.condition->Evaluate(session, instance, &satisfied)) {
      AddMessage(session, "Error evaluating condition.");
      return false;
    }
    if (satisfied) break;
    if (!ConditionStep(session, instance, onward, &onRow)) return false;
  }
  // The key is read once, for the accepted row, and not for the rows passed over.
  if (onRow && !RefreshCurrentKey(session, instance)) return false;
  *found = onRow;
  return true;
}

// Chooses the index whose columns match the given column list; a missing or empty text drops the
// chosen order. An unknown column or a list without a matching index fails before orderIndex is
// changed.
bool SetOrder(Session& session, TableInstance& instance, const catalog::TextArg& orderText) {
  if (catalog::IsMissingOrEmpty(orderText)) {
    instance.orderIndex = nullptr;
    return true;
  }
  const std::string& tableName = instance.definition->name;
  std::vector<catalog::Column*> columns;
  for (const std::string& name : catalog::ParseColumnList(*orderText)) {
    ColumnBinding* binding = FindBinding(session, instance, name);
    if (binding == nullptr) {
      AddMessage(session, "Column " + InQuotes(name) +
                              " in order specification does not exist in the table " +
                              InQuotes(tableName) + ".");
      return false;
    }
    // Catalog columns are collected rather than names, because the comparison with the indexes
    // below is by column pointer.
    columns.push_back(binding->column);
  }
  // A derived table is ordered by the indexes of its left-most base table.
  const catalog::TableDefinition* base = instance.cursor->Definition();
  const catalog::Index* chosen = nullptr;
  for (const catalog::Index* index : base ? base->indexes : instance.definition->indexes) {
    // The lists must agree in length and sequence: an index on A,B serves "A,B" but neither "A"
    // nor "B,A". Of several equal indexes the first is taken.
    if (index->columns == columns) {
      chosen = index;
      break;
    }
  }
  if (chosen == nullptr) {
    AddMessage(session, "The order expression " + InQuotes(*orderText) +
                            " cannot be satisfied by an existing index in the table " +
                            InQuotes(tableName) + ".");
    return false;
  }
  // The restriction's own seek already delivers its rows in that index's order.
  if (instance.cursor->restriction().index != chosen) instance.orderIndex = chosen;
  const catalog::Index* order = LiveOrderIndex(instance);
  if (order == nullptr) return true;
  // The order is set on the cursor of the table that owns the index, which for a derived table is
  // one of its base tables.
  TableCursor* cursor = instance.cursor->CursorForTable(*order->table);
  if (cursor == nullptr) {
    InternalFailure(session, failure::kOrderWithoutCursor);
    return false;
  }
  if (!cursor->SetOrder(session, *order)) {
    AddMessage(session, "Error setting index order.");
    return false;
  }
  return true;
}

// The count comes from the data file itself, so a condition set on the instance does not lower it.
// It stays -1 on failure, which keeps a failure apart from an empty table's 0.
bool CountRows(Session& session, TableInstance& instance, int32_t* count) {
  *count = -1;
  if (instance.IsDerived()) {
    AddMessage(session, "Operation not allowed on derived tables.");
    return false;
  }
  TableCursor* cursor = instance.cursor->CursorForTable(*instance.definition);
  if (cursor == nullptr || cursor->dataFile() == nullptr) {
    InternalFailure(session, failure::kMoveWithoutDataFile);
    return false;
  }
  *count = RecordCount(*cursor->dataFile());
  return true;
}

size_t ReferenceSize(const TableInstance& instance) { return instance.cursor->ReferenceSize(); }

// The reference is emptied again on failure, so the caller is not left with a partly built one.
bool MakeRowReference(Session& session, TableInstance& instance, std::string* reference) {
  reference->clear();
  if (instance.cursor->MakeReference(session, reference)) return true;
  reference->clear();
  return false;
}

// Moves the cursor to the row a reference names. Unlike in Position, finding no row is a failure
// here and adds a message.
bool FindRowByReference(Session& session, TableInstance& instance,
                        const catalog::TextArg& reference) {
  if (catalog::IsMissingOrEmpty(reference)) {
    AddMessage(session, "Reference string is empty.");
    return false;
  }
  // The search gets a view of its own to change, so the caller's text stays intact.
  std::string_view rest = *reference;
  bool found = false;
  if (!instance.cursor->FindByReference(session, &rest, &found)) return false;
  if (!found) {
    AddMessage(session, "Could not find a row in the table that matches the reference.");
    return false;
  }
  // The cursor has moved, so the stored key must follow it; a failure to read the key fails the
  // whole call.
  return RefreshCurrentKey(session, instance);
}

}  // namespace k8::query
