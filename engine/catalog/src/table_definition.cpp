/*
 * Manages the parts of a table definition and searches them. The Adopt methods move a part into a
 * private owning list and return a plain pointer, which the define functions then enter in the
 * lists that lookups read. Both lists must be kept in step: a part is usable only once it is
 * listed, and a pointer must be unlisted before its part is freed.
 */
#include "catalog/table_definition.h"

#include <algorithm>

#include "catalog/names.h"
#include "platform/handles.h"

namespace k8::catalog {

std::unique_ptr<TableDefinition> TableDefinition::Create(Catalog& catalog, TableKind kind) {
  std::unique_ptr<TableDefinition> table(new TableDefinition());
  table->ownHandle = platform::RegisterHandle(platform::HandleKind::kTableDefinition, table.get());
  // The early return destroys the table; with no handle registered, its destructor releases none.
  if (table->ownHandle == 0) return nullptr;
  table->catalog = &catalog;
  table->kind = kind;
  return table;
}

TableDefinition::~TableDefinition() {
  // The cursor prototype and the auxiliary records may refer to the columns: release them first.
  cursorPrototype.reset();
  auxiliaryRecords.clear();
  if (ownHandle != 0) platform::ReleaseHandle(ownHandle);
}

Column* TableDefinition::AdoptColumn(std::unique_ptr<Column> column) {
  ownedColumns_.push_back(std::move(column));
  return ownedColumns_.back().get();
}

ForeignKey* TableDefinition::AdoptForeignKey(std::unique_ptr<ForeignKey> key) {
  ownedForeignKeys_.push_back(std::move(key));
  return ownedForeignKeys_.back().get();
}

Index* TableDefinition::AdoptIndex(std::unique_ptr<Index> index) {
  ownedIndexes_.push_back(std::move(index));
  return ownedIndexes_.back().get();
}

// Only the owning list is changed. Plain pointers to the index must be removed first, as
// DetachAndFreeIndex does, or they would dangle.
void TableDefinition::FreeIndex(Index* index) {
  std::erase_if(ownedIndexes_, [index](const std::unique_ptr<Index>& owned) {
    return owned.get() == index;
  });
}

TableDefinition* TableFromHandle(HANDLE16 handle) {
  return platform::LookupAs<TableDefinition>(handle, platform::HandleKind::kTableDefinition);
}

ColumnLookup LookupColumn(const std::vector<Column*>& columns, std::string_view name) {
  ColumnLookup found;
  // A name with a period is compared with the qualified names, and the first match wins; this path
  // does not report ambiguity.
  if (name.find('.') != std::string_view::npos) {
    for (Column* column : columns) {
      if (EqualsNoCase(column->QualifiedName(), name)) {
        found.column = column;
        return found;
      }
    }
    return found;
  }
  int matches = 0;
  for (Column* column : columns) {
    if (EqualsNoCase(column->Name(), name)) {
      // Keeps the first match but goes on counting, since a second one makes the plain name
      // ambiguous.
      if (matches++ == 0) found.column = column;
    }
  }
  if (matches > 1) {
    found.column = nullptr;
    found.ambiguous = true;
  }
  return found;
}

Index* FindIndexStartingWith(const TableDefinition& table, const std::vector<Column*>& columns) {
  for (Index* index : table.indexes) {
    // The request must match the leading columns in the same order: an index on A + B + C serves A
    // + B but not B + A. The size test comes first because std::equal would otherwise read past
    // the end of a shorter index.
    if (index->columns.size() >= columns.size() &&
        std::equal(columns.begin(), columns.end(), index->columns.begin())) {
      return index;
    }
  }
  return nullptr;
}

// Numbers follow the position in the list, starting at 1. DB_DROPINDEX uses an index's number to
// find its file.
void RenumberIndexes(TableDefinition& table) {
  int16_t number = 0;
  for (Index* index : table.indexes) index->number = ++number;
}

std::vector<std::string> ColumnNames(const std::vector<Column*>& columns) {
  std::vector<std::string> names;
  names.reserve(columns.size());
  for (const Column* column : columns) names.push_back(column->Name());
  return names;
}

}  // namespace k8::catalog
