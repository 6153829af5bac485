// The schema queries on a table definition's visible columns and DB_TABLETYPE.
#include "catalog/schema_query.h"

#include <algorithm>
#include <string>

#include "catalog/catalog_loading.h"
#include "catalog/definition.h"
#include "frame/warnings.h"
#include "messages.h"

namespace k8::catalog {

int VisibleColumnCount(const TableDefinition& table) {
  return static_cast<int>(table.visibleColumns.size());
}

// Column numbers run from 1 to the count, so number 1 is element 0. Anything outside that range,
// zero and negatives included, gives nullptr without a message.
const Column* VisibleColumnAt(const TableDefinition& table, int number) {
  if (number < 1 || number > VisibleColumnCount(table)) return nullptr;
  return table.visibleColumns[static_cast<size_t>(number - 1)];
}

// `routine` is the name quoted in the message, so each caller can report under its own name.
const Column* VisibleColumnReporting(Session& session, const TableDefinition& table, int number,
                                     std::string_view routine) {
  const Column* column = VisibleColumnAt(table, number);
  if (!column) AddColumnNumberOutOfRange(session, routine);
  return column;
}

// Returns a number that VisibleColumnAt accepts, or 0 when the name is unknown or ambiguous. Only
// ambiguity adds a message here.
int VisibleColumnNumber(Session& session, const TableDefinition& table, std::string_view name) {
  const Column* column = FindColumnReporting(session, table.visibleColumns, name);
  if (!column) return 0;
  const auto& columns = table.visibleColumns;
  // The column came from this same list, so the search by pointer finds it. The third column has
  // offset 2 and gets number 3.
  return static_cast<int>(std::find(columns.begin(), columns.end(), column) - columns.begin()) + 1;
}

void AddColumnNumberOutOfRange(Session& session, std::string_view routine) {
  AddMessage(session, "Error in " + Quoted(routine) + " - column number is out of range.");
}

std::optional<TableKind> TableKindInSession(Session& session, const TextArg& tableName) {
  const std::string_view name = tableName.value_or("");
  const TableDefinition* table =
      FindTableInLoadedCatalogs(session, name, CatalogsSearched::kOpened);
  // Catalogs not opened are searched only now, so a table of the same name in an opened catalog
  // wins.
  if (!table) table = FindTableInLoadedCatalogs(session, name, CatalogsSearched::kNotOpened);
  if (!table) {
    AddMessage(session, "The table " + Quoted(name) + " does not exist in any loaded catalog.");
    return std::nullopt;
  }
  return table->kind;
}

}  // namespace k8::catalog
