// DB_CREATEINDEX and DB_DROPINDEX: indexes added to or dropped from a loaded catalog. The catalog
// file is not changed; an added index file is built when the table is next opened.
#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>

#include "catalog/catalog_lifecycle.h"
#include "catalog/definition.h"
#include "catalog/extension_points.h"
#include "catalog/table_files.h"
#include "frame/warnings.h"
#include "key_definition.h"
#include "messages.h"
#include "platform/dosfile.h"

namespace k8::catalog {
namespace {

// The loaded catalog and its table named by the arguments, or nullptr after the message.
TableDefinition* FindLoadedTable(Session& session, std::string_view catalogName,
                                 std::string_view tableName) {
  Catalog* catalog = FindLoadedCatalog(session, catalogName);
  if (!catalog) {
    AddMessage(session, "Catalog " + Quoted(catalogName) + " has not been loaded.");
    return nullptr;
  }
  TableDefinition* table = FindTable(*catalog, tableName);
  if (!table) {
    AddMessage(session, "Table " + Quoted(tableName) + " does not exist in catalog " +
                            Quoted(catalogName) + ".");
  }
  return table;
}

// The first argument that is missing or empty gets "<routine>" must specify <what>.
bool CheckArgumentsGiven(Session& session, std::string_view routine,
                         std::initializer_list<std::pair<const TextArg*, const char*>> args) {
  for (const auto& [arg, what] : args) {
    if (IsMissingOrEmpty(*arg)) {
      AddMessage(session, Quoted(routine) + " must specify " + what + ".");
      return false;
    }
  }
  return true;
}

// Takes the index out of every list of the catalog that refers to it (derived tables copy the
// index lists of their operands, keys keep their supporting index), then frees it.
void DetachAndFreeIndex(Catalog& catalog, Index* index) {
  for (const auto& table : catalog.tables) {
    std::erase(table->indexes, index);
    if (table->primaryKeyIndex == index) table->primaryKeyIndex = nullptr;
    for (ForeignKey* key : table->foreignKeys) {
      if (key->supportingIndex == index) key->supportingIndex = nullptr;
    }
  }
  index->table->FreeIndex(index);
}

}  // namespace

bool CreateIndex(Session& session, const TextArg& catalogName, const TextArg& tableName,
                 const TextArg& indexName, const TextArg& columns) {
  if (!CheckArgumentsGiven(session, "DB_CreateIndex",
                           {{&catalogName, "a catalog name"},
                            {&tableName, "a table name"},
                            {&indexName, "an index name"},
                            {&columns, "a column expression"}})) {
    return false;
  }
  TableDefinition* table = FindLoadedTable(session, *catalogName, *tableName);
  if (!table) return false;
  if (IsTableOpenInSession(session, *table)) {
    AddMessage(session, "Error in \"DB_CreateIndex\". Table " + Quoted(*tableName) +
                            " is already open. An index can only be created on a closed table.");
    return false;
  }
  // The numbers the indexes have, or (catalog not opened yet, numbers still 0) will get.
  std::map<const Index*, int> numbersBefore;
  for (size_t i = 0; i < table->indexes.size(); ++i) {
    const Index* index = table->indexes[i];
    numbersBefore[index] = index->number != 0 ? index->number : static_cast<int>(i) + 1;
  }
  if (!DefineUserIndex(session, *table, *columns, *indexName)) {
    AddMessage(session, "Error in \"DB_CreateIndex\".");
    return false;
  }
  RenumberIndexes(*table);
  // An index that is new or has a new number must not take over the file lying at its number:
  // one left by an index an earlier session made, or another index's file before the numbers
  // moved up after a DB_DROPINDEX. Without a file, it is built from the rows at the next opening.
  for (const Index* index : table->indexes) {
    auto before = numbersBefore.find(index);
    if (before == numbersBefore.end() || before->second != index->number) {
      platform::DosDelete(IndexFilePath(*table, index->number));
    }
  }
  return true;
}

bool DropIndex(Session& session, const TextArg& catalogName, const TextArg& tableName,
               const TextArg& indexName) {
  if (!CheckArgumentsGiven(session, "DB_DropIndex",
                           {{&catalogName, "a catalog name"},
                            {&tableName, "a table name"},
                            {&indexName, "an index name"}})) {
    return false;
  }
  TableDefinition* table = FindLoadedTable(session, *catalogName, *tableName);
  if (!table) return false;
  const auto found = std::find_if(table->indexes.begin(), table->indexes.end(),
                                  [&indexName](const Index* index) {
                                    return EqualsNoCase(index->name, *indexName);
                                  });
  if (found == table->indexes.end()) return true;  // no such index: nothing to drop
  Index* index = *found;
  // The remaining indexes keep their numbers.
  platform::DosDelete(IndexFilePath(*index->table, index->number));
  DetachAndFreeIndex(*table->catalog, index);
  return true;
}

}  // namespace k8::catalog
