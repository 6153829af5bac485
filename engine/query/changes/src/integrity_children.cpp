// The child rules: a change of a referenced primary key, or the deletion of a referenced row,
// refused, cascaded or turned into defaults in the referencing rows.
#include <algorithm>
#include <utility>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/names.h"
#include "frame/dates.h"
#include "frame/warnings.h"
#include "query/integrity.h"
#include "query/integrity_instance.h"
#include "query/row_change.h"
#include "query/table_fields.h"
#include "query/table_keys.h"
#include "query/table_navigation.h"
#include "query/value_access.h"
#include "query/values_expression.h"
#include "storage/table_file.h"
#include "query/table_failures.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::ForeignKey;
using catalog::TableDefinition;

constexpr int kLinkedRowLost = 25;  // a linked row cannot be reached again

// The three actions of one group of foreign key options.
struct RuleBits {
  uint16_t restrict;
  uint16_t cascade;
  uint16_t setDefault;
};
constexpr RuleBits kUpdateRules{0x04, 0x01, 0x02};
constexpr RuleBits kDeletionRules{0x20, 0x08, 0x10};

enum class LinkedChange { kUpdate, kDelete };

std::vector<std::pair<const TableDefinition*, int32_t>>& RowsInChange() {
  static std::vector<std::pair<const TableDefinition*, int32_t>> rows;
  return rows;
}

// The base tables of the catalog, in catalog order, with each foreign key referencing `parent`.
std::vector<std::pair<TableDefinition*, const ForeignKey*>> ReferencingKeys(
    const TableDefinition& parent) {
  std::vector<std::pair<TableDefinition*, const ForeignKey*>> keys;
  for (const auto& table : parent.catalog->tables) {
    if (table->IsDerived()) continue;
    for (const ForeignKey* key : table->foreignKeys) {
      if (catalog::EqualsNoCase(key->referencedTable, parent.name)) {
        keys.emplace_back(table.get(), key);
      }
    }
  }
  return keys;
}

// "name = value, ..." for an updating assignment of each foreign key column.
std::string JoinAssignments(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string text;
  for (const auto& [name, literal] : items) {
    if (!text.empty()) text += ", ";
    text += name + " = " + literal;
  }
  return text;
}

// Cascade: the foreign key's columns receive the new primary-key values of the parent's row,
// column for column (dates in the session's default date format).
bool NewKeyAssignments(Session& session, TableInstance& parent, const ForeignKey& key,
                       std::string* text) {
  const catalog::Index& index = *parent.definition->primaryKeyIndex;
  TableCursor* cursor = parent.cursor->CursorForTable(*parent.definition);
  std::vector<std::pair<std::string, std::string>> items;
  for (size_t i = 0; i < index.columns.size() && i < key.columns.size(); ++i) {
    const catalog::Column& column = *index.columns[i];
    std::string value;
    if (!ReadFieldValueText(session, *cursor->dataFile(), column, &value)) return false;
    if (column.Type() == ColumnType::kDate && !value.empty() &&
        session.defaultDateFormat != "YYYYMMDD") {
      const DateResult date = FormatDate(value, session.defaultDateFormat);
      if (!date.ok) {
        AddMessage(session, date.reason);
        return false;
      }
      value = date.value;
    }
    items.emplace_back(key.columns[i]->Name(), ValueLiteral(*key.columns[i], value));
  }
  *text = JoinAssignments(items);
  return true;
}

// Set to default: each foreign key column receives its default value.
std::string DefaultAssignments(const ForeignKey& key) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const catalog::Column* column : key.columns) {
    items.emplace_back(column->Name(), ValueLiteral(*column, column->DefaultValue()));
  }
  return JoinAssignments(items);
}

bool KeyBegins(Session& session, DbfTable& file, const catalog::Index& index,
               const std::string& key, bool* begins) {
  std::string value;
  if (!BuildKeyValue(session, file, index, &value)) return false;
  *begins = value.compare(0, key.size(), key) == 0;
  return true;
}

// Applies the change to every row of the child table whose foreign key carries oldKey: updated
// with the assignments, or deleted, each by the row changes with their own checks and cascades.
// The linked rows are found first, so that a change that leaves a row linked (a default equal
// to the old key) cannot make the walk repeat it.
bool ApplyToLinkedRows(Session& session, TableDefinition& child, const ForeignKey& key,
                       const std::string& oldKey, LinkedChange change,
                       const std::string& assignments) {
  TemporaryInstance rows(session);
  if (!rows.Open(child)) return false;
  if (key.supportingIndex == nullptr) {
    InternalFailure(session, failure::kSearchIndexNotOfTable);
    return false;
  }
  const catalog::Index& index = *key.supportingIndex;
  DbfTable& file = rows.dataFile();
  std::vector<int32_t> linked;
  bool found = false;
  NavigationMode mode = NavigationMode::kFirst;
  do {
    if (!rows.cursor().KeySearch(session, mode, oldKey, index, true, &found)) return false;
    if (found) linked.push_back(RecordNumber(file));
    mode = NavigationMode::kNext;
  } while (found);
  for (int32_t record : linked) {
    if (RowInChange::Contains(child, record)) continue;
    if (!GoToRecord(file, record) || RecordNumber(file) != record) {
      InternalFailure(session, kLinkedRowLost);
      return false;
    }
    // A cascade before may have deleted or changed it.
    bool begins = false;
    if (!KeyBegins(session, file, index, oldKey, &begins)) return false;
    if (IsDeleted(file) || !begins) continue;
    if (!RefreshCurrentKey(session, rows.instance())) return false;
    bool next = false;
    const bool changed = change == LinkedChange::kUpdate
                             ? UpdateRow(session, rows.instance(), catalog::TextArg(assignments))
                             : DeleteRow(session, rows.instance(), &next);
    if (!changed) return false;
  }
  return true;
}

bool RefuseLinked(Session& session, TableDefinition& child, const ForeignKey& key,
                  const TableDefinition& parent, const std::string& oldKey,
                  std::string_view shownKey) {
  TemporaryInstance rows(session);
  if (!rows.Open(child)) return false;
  if (key.supportingIndex == nullptr) {
    InternalFailure(session, failure::kSearchIndexNotOfTable);
    return false;
  }
  bool found = false;
  if (!rows.cursor().KeySearch(session, NavigationMode::kFirst, oldKey, *key.supportingIndex,
                               true, &found)) {
    return false;
  }
  if (!found) return true;
  AddMessage(session, "Row with Primary Key " + InQuotes(shownKey) + " in table " +
                          InQuotes(parent.name) + " has a linked row in table " +
                          InQuotes(child.name) + ". Referential integrity rules for table " +
                          InQuotes(child.name) + " specify operation not allowed for linked rows.");
  return false;
}

// The walk over every foreign key that references the instance's table.
bool ApplyChildRules(Session& session, TableInstance& instance, const std::string& oldKey,
                     std::string_view shownKey, const RuleBits& rules, LinkedChange onCascade) {
  const TableDefinition& parent = *instance.definition;
  // Nothing can be linked to a row without a key; an empty key would match every child.
  if (oldKey.empty()) return true;
  for (const auto& [child, key] : ReferencingKeys(parent)) {
    const uint16_t options = key->options;
    if ((options & rules.restrict) != 0) {
      if (!RefuseLinked(session, *child, *key, parent, oldKey, shownKey)) return false;
    } else if ((options & rules.cascade) != 0) {
      std::string assignments;
      if (onCascade == LinkedChange::kUpdate &&
          !NewKeyAssignments(session, instance, *key, &assignments)) {
        return false;
      }
      if (!ApplyToLinkedRows(session, *child, *key, oldKey, onCascade, assignments)) {
        return false;
      }
    } else if ((options & rules.setDefault) != 0) {
      if (!ApplyToLinkedRows(session, *child, *key, oldKey, LinkedChange::kUpdate,
                             DefaultAssignments(*key))) {
        return false;
      }
    } else {
      AddMessage(session, "Invalid integrity code in FK.");
      return false;
    }
  }
  return true;
}

}  // namespace

RowInChange::RowInChange(const TableDefinition& table, int32_t record) {
  RowsInChange().emplace_back(&table, record);
}

RowInChange::~RowInChange() { RowsInChange().pop_back(); }

bool RowInChange::Contains(const TableDefinition& table, int32_t record) {
  const auto& rows = RowsInChange();
  return std::find(rows.begin(), rows.end(), std::make_pair(&table, record)) != rows.end();
}

bool ApplyChildRulesForUpdate(Session& session, TableInstance& instance,
                              const std::string& oldKey) {
  return ApplyChildRules(session, instance, oldKey, oldKey, kUpdateRules, LinkedChange::kUpdate);
}

bool ApplyChildRulesForDeletion(Session& session, TableInstance& instance,
                                const std::string& key) {
  return ApplyChildRules(session, instance, key, TrimTrailingSpaces(key), kDeletionRules,
                         LinkedChange::kDelete);
}

}  // namespace k8::query
