// The checks of the row in the buffer: its primary key, and the parents of a row being added.
#include <algorithm>
#include <vector>

#include "catalog/catalog.h"
#include "frame/warnings.h"
#include "query/integrity.h"
#include "query/integrity_instance.h"
#include "query/row_change.h"
#include "query/table_keys.h"
#include "query/table_network.h"
#include "storage/table_file.h"
#include "query/table_failures.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::TableDefinition;

const ColumnBinding* BindingOf(const TableInstance& instance, const catalog::Column* column) {
  auto at = std::find_if(instance.bindings.begin(), instance.bindings.end(),
                         [&](const ColumnBinding& b) { return b.column == column; });
  return at == instance.bindings.end() ? nullptr : &*at;
}

// The record buffer kept while a search moves the data file, and put back byte for byte (its
// deletion flag too, so that a row added after the search is live).
class SavedRecord {
 public:
  explicit SavedRecord(DbfTable& file)
      : file_(file), bytes_(file.recordBuffer(), file.recordBuffer() + file.recordLength()) {}
  void Restore() { std::copy(bytes_.begin(), bytes_.end(), file_.recordBuffer()); }

 private:
  DbfTable& file_;
  std::vector<uint8_t> bytes_;
};

// Searches the primary-key index for key: whether a row other than `self` (0: none) has it.
bool FindsOtherRow(Session& session, TableCursor& cursor, const catalog::Index& index,
                   const std::string& key, int32_t self, bool* duplicate) {
  *duplicate = false;
  bool found = false;
  if (!cursor.KeySearch(session, NavigationMode::kFirst, key, index, true, &found)) return false;
  // The row being updated is not a duplicate of itself; another row with its key would be.
  while (found && self != 0 && RecordNumber(*cursor.dataFile()) == self) {
    if (!cursor.KeySearch(session, NavigationMode::kNext, key, index, true, &found)) return false;
  }
  *duplicate = found;
  return true;
}

}  // namespace

bool CheckPrimaryKey(Session& session, TableInstance& instance, RowCheck check,
                     PrimaryKeyCheck* keys) {
  const TableDefinition& table = *instance.definition;
  const catalog::Index* index = table.primaryKeyIndex;
  TableCursor* cursor = ChangedTableCursor(session, instance);
  if (cursor == nullptr) return false;
  if (index == nullptr) return true;
  if (check == RowCheck::kAdding) {
    for (const catalog::Column* column : table.primaryKey) {
      const ColumnBinding* binding = BindingOf(instance, column);
      if (binding == nullptr || binding->unset) {
        AddMessage(session, "One of the columns of the Primary Key is empty.");
        return false;
      }
    }
  }
  DbfTable& file = *cursor->dataFile();
  if (!BuildKeyValue(session, file, *index, &keys->newKey)) return false;
  const int32_t self = check == RowCheck::kUpdating ? RecordNumber(file) : 0;
  // The search moves the data file and refreshes the current key: both are put back.
  SavedRecord saved(file);
  const std::string currentKey = instance.currentKey;
  bool duplicate = false;
  bool ok = FindsOtherRow(session, *cursor, *index, keys->newKey, self, &duplicate);
  if (self != 0) {
    // Back on the row being updated, whose key in the file is the old key.
    ok = GoToRecord(file, self) && ok;
    if (ok) ok = BuildKeyValue(session, file, *index, &keys->storedKey);
  }
  saved.Restore();
  instance.currentKey = currentKey;
  if (!ok) return false;
  if (duplicate) {
    AddMessage(session, "Primary Key value " + InQuotes(TrimTrailingSpaces(keys->newKey)) +
                            " is not unique.");
    return false;
  }
  return true;
}

bool CheckParents(Session& session, TableInstance& instance) {
  const TableDefinition& table = *instance.definition;
  TableCursor* cursor = ChangedTableCursor(session, instance);
  if (cursor == nullptr) return false;
  for (const catalog::ForeignKey* key : table.foreignKeys) {
    if ((key->options & catalog::kFkNullsAllowed) != 0) continue;
    TableDefinition* parent = catalog::FindTable(*table.catalog, key->referencedTable);
    if (parent == nullptr || parent->primaryKeyIndex == nullptr) continue;
    if (key->supportingIndex == nullptr) {
      InternalFailure(session, failure::kSearchIndexNotOfTable);
      return false;
    }
    // As many of the foreign key's columns as the parent's primary key has.
    std::string value;
    if (!BuildKeyValue(session, *cursor->dataFile(), key->supportingIndex->columns,
                       parent->primaryKeyIndex->columns.size(), &value)) {
      return false;
    }
    TemporaryInstance temporary(session);
    TemporaryInstance* parentInstance = ParentInstance(session, *parent, temporary);
    if (parentInstance == nullptr) return false;
    bool found = false;
    if (!parentInstance->cursor().KeySearch(session, NavigationMode::kFirst, value,
                                            *parent->primaryKeyIndex, true, &found)) {
      return false;
    }
    if (!found) {
      AddMessage(session, "Row with Foreign Key " + InQuotes(value) + " in table " +
                              InQuotes(table.name) + " does not have a linked row in table " +
                              InQuotes(parent->name) + ". Referential integrity rules for table " +
                              InQuotes(table.name) +
                              " specify that its rows must be linked to the parent table.");
      return false;
    }
  }
  return true;
}

bool CheckRowForAdding(Session& session, TableInstance& instance) {
  PrimaryKeyCheck keys;
  if (CheckPrimaryKey(session, instance, RowCheck::kAdding, &keys) &&
      CheckParents(session, instance)) {
    return true;
  }
  if (DeclinedLockRetry(session)) return false;
  AddMessage(session, "Adding row to the " + InQuotes(instance.definition->name) +
                          " table would violate referential integrity restrictions.");
  return false;
}

bool CheckRowForUpdating(Session& session, TableInstance& instance) {
  PrimaryKeyCheck keys;
  bool ok = CheckPrimaryKey(session, instance, RowCheck::kUpdating, &keys);
  // The key the row has in the file is the one its children carry.
  if (ok && keys.newKey != keys.storedKey) {
    ok = ApplyChildRulesForUpdate(session, instance, keys.storedKey);
  }
  if (ok) return true;
  if (DeclinedLockRetry(session)) return false;
  AddMessage(session, "Updating row in the " + InQuotes(instance.definition->name) +
                          " table would violate referential integrity restrictions.");
  return false;
}

}  // namespace k8::query
