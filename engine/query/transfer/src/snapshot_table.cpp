// Snapshot tables: base tables made with the visible columns of a relational expression's
// result (DB_CREATESNAPSHOTTABLE), and emptied by deleting their files (DB_ERASESNAPSHOTTABLE).
#include <string>
#include <vector>

#include "catalog/catalog_lifecycle.h"
#include "catalog/catalog_loading.h"
#include "catalog/definition.h"
#include "frame/warnings.h"
#include "query/table_open.h"
#include "query/transfer.h"
#include "query/value_text.h"
#include "temporary_table.h"

namespace k8::query {
namespace {

using catalog::ColumnType;
using catalog::TableDefinition;

constexpr const char* kCreateSnapshot = "DB_CreateSnapshotTable";
constexpr size_t kDataFileNameLength = 8;
constexpr size_t kIndexNameLength = 5;
constexpr const char* kRowNumberColumn = "K8_RowNo";
constexpr int16_t kRowNumberWidth = 5;

// The first check of the arguments that fails, as its message; empty when all pass.
std::string ArgumentError(const catalog::TextArg& catalogName, const catalog::TextArg& tableName,
                          const catalog::TextArg& expression, uint16_t format) {
  const std::string call = InQuotes(kCreateSnapshot);
  if (catalog::IsMissingOrEmpty(catalogName)) return call + " must specify a catalog name.";
  if (catalog::IsMissingOrEmpty(tableName)) return call + " must specify a table name.";
  if (catalog::IsMissingOrEmpty(expression)) return call + " must specify a relational expression.";
  const uint8_t data = catalog::DataFormatOf(format);
  if (data != catalog::kDataFormatDBase3 && data != catalog::kDataFormatDBase4) {
    return call + " - Data Format must be K8Format_dBase3 or K8Format_dBase4.";
  }
  return {};
}

// The format word of the new table: the data format with the index format given in the high
// byte, NDX when none is given.
uint16_t SnapshotFormat(uint16_t format) {
  if (catalog::IndexFormatOf(format) != 0) return format;
  return static_cast<uint16_t>(catalog::DataFormatOf(format) | (catalog::kIndexFormatNdx << 8));
}

// The new table's columns: copies of the visible columns of the result.
bool CopyColumns(Session& session, const TableDefinition& from, TableDefinition& to) {
  int32_t id = 0;
  for (const catalog::Column* column : from.visibleColumns) {
    catalog::ColumnArgs args;
    args.name = column->Name();
    args.type = column->TypeCode();
    args.width = column->DisplayWidth();
    args.decimals = column->Decimals();
    args.defaultValue = column->DefaultValue();
    args.id = ++id;
    if (!catalog::DefineColumn(session, to, args)) return false;
  }
  return true;
}

// The result's primary key when all its columns are among the new table's, else the added
// AutoKey column "K8_RowNo".
bool DefineSnapshotKey(Session& session, const TableDefinition& from, TableDefinition& to) {
  std::string key;
  bool allPresent = !from.primaryKey.empty();
  for (const catalog::Column* column : from.primaryKey) {
    if (catalog::LookupColumn(to.columns, column->Name()).column == nullptr) allPresent = false;
    if (!key.empty()) key += " + ";
    key += column->Name();
  }
  if (!allPresent) {
    catalog::ColumnArgs args;
    args.name = kRowNumberColumn;
    args.type = static_cast<int16_t>(ColumnType::kAutoKey);
    args.width = kRowNumberWidth;
    args.id = static_cast<int32_t>(to.columns.size()) + 1;
    if (!catalog::DefineColumn(session, to, args)) return false;
    key = kRowNumberColumn;
  }
  return catalog::DefinePrimaryKey(session, to, key);
}

// Takes a table out of its catalog; its files are not touched (a new snapshot has none).
void RemoveTable(TableDefinition* table) {
  std::erase_if(table->catalog->tables, [table](const std::unique_ptr<TableDefinition>& owned) {
    return owned.get() == table;
  });
}

}  // namespace

bool CreateSnapshotTable(Session& session, const catalog::TextArg& catalogName,
                         const catalog::TextArg& tableName, const catalog::TextArg& expression,
                         uint16_t format) {
  if (const std::string error = ArgumentError(catalogName, tableName, expression, format);
      !error.empty()) {
    AddMessage(session, error);
    return false;
  }
  catalog::Catalog* catalog = catalog::FindLoadedCatalog(session, *catalogName);
  if (catalog == nullptr) {
    AddMessage(session, "Catalog " + InQuotes(*catalogName) + " has not been loaded.");
    return false;
  }
  TemporaryTable temporary(session);
  const TableDefinition* result = temporary.Define(catalogName, expression);
  if (result == nullptr) {
    AddMessage(session, "Invalid relational expression in " + InQuotes(kCreateSnapshot) + ".");
    return false;
  }
  catalog::BaseTableArgs args;
  const std::string fileName(tableName->substr(0, kDataFileNameLength));
  const std::string indexName(tableName->substr(0, kIndexNameLength));
  args.name = tableName;
  args.fileName = fileName;
  args.indexName = indexName;
  args.format = SnapshotFormat(format);
  TableDefinition* table = catalog::DefineTable(session, *catalog, args);
  if (table == nullptr) {
    AddErrorIn(session, kCreateSnapshot);
    return false;
  }
  table->snapshot = true;
  if (!CopyColumns(session, *result, *table) || !DefineSnapshotKey(session, *result, *table)) {
    AddErrorIn(session, kCreateSnapshot);
    RemoveTable(table);
    return false;
  }
  catalog::RenumberIndexes(*table);
  return true;
}

bool EraseSnapshotTable(Session& session, const catalog::TextArg& tableName) {
  const std::string_view name = tableName.value_or("");
  TableDefinition* table = catalog::FindTableInLoadedCatalogs(
      session, name, catalog::CatalogsSearched::kNotOpened);
  if (table == nullptr) {
    table = catalog::FindTableInLoadedCatalogs(session, name, catalog::CatalogsSearched::kOpened);
  }
  if (table == nullptr) {
    AddMessage(session, "Error in \"DB_EraseSnapshotTable\". Table does not exist in catalog.");
    return false;
  }
  if (TableInstance* open = OpenInstanceOf(session, *table)) CloseTable(session, *open);
  if (!table->snapshot) return true;
  catalog::DeleteSnapshotFiles(*table);
  return true;
}

}  // namespace k8::query
