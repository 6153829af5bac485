// DB_WRITECATALOG: the checks before writing, the file, and releasing the catalog.
#include <algorithm>

#include "catalog/catalog_file.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/definition.h"
#include "frame/warnings.h"
#include "messages.h"

namespace k8::catalog {
namespace {

// Compares names without regard to case, since the column being looked up comes from a different
// table and its pointer could not match.
bool HasColumnNamed(const TableDefinition& table, std::string_view name) {
  return std::any_of(table.columns.begin(), table.columns.end(),
                     [name](const Column* column) { return EqualsNoCase(column->Name(), name); });
}

// Compares column pointers, not names: both lists must point at the same Column objects of this
// table for a shared column to be found.
bool SharesPrimaryKeyColumn(const TableDefinition& table, const ForeignKey& key) {
  return std::any_of(key.columns.begin(), key.columns.end(), [&table](const Column* column) {
    return std::find(table.primaryKey.begin(), table.primaryKey.end(), column) !=
           table.primaryKey.end();
  });
}

// The checks of one base table, in order; the first failing one adds its message.
bool CheckBaseTable(Session& session, const Catalog& catalog, const TableDefinition& table) {
  const std::string tableText = "Foreign Key in table " + Quoted(table.name);
  if (table.primaryKey.empty()) {
    AddMessage(session, "Table " + Quoted(table.name) + " does not have a Primary Key.");
    return false;
  }
  for (const ForeignKey* key : table.foreignKeys) {
    // The null result has to be handled before the column loop below, which dereferences the
    // referenced table.
    const TableDefinition* referenced = FindTable(catalog, key->referencedTable);
    if (!referenced) {
      AddMessage(session, tableText + " is referencing a table that does not exist (" +
                              Quoted(key->referencedTable) + ").");
      return false;
    }
    // With primary key (ORDER_NO, LINE_NO), a foreign key on ORDER_NO is refused if its options
    // contain kFkNullsAllowed and passes this check otherwise.
    if ((key->options & kFkNullsAllowed) && SharesPrimaryKeyColumn(table, *key)) {
      AddMessage(session, tableText +
                              " has the nulls allowable integrity option but contains a column "
                              "which is also part of the Primary Key. This is only permitted  "
                              "if nulls are not allowed.");
      return false;
    }
    for (const Column* column : key->columns) {
      // Foreign key columns are matched by name alone, so they must be named as in the referenced
      // table; any column there satisfies the check, whether or not it is in that table's primary
      // key.
      if (!HasColumnNamed(*referenced, column->Name())) {
        AddMessage(session, tableText + " has column " + Quoted(column->Name()) +
                                " that does not exist in referenced table " +
                                Quoted(key->referencedTable) + ".");
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool WriteCatalog(Session& session, Catalog& catalog) {
  // Every base table is checked before the file is written, so a failed check leaves both the file
  // and the catalog in memory untouched. Derived tables are skipped and need no primary key.
  for (const auto& table : catalog.tables) {
    if (!table->IsDerived() && !CheckBaseTable(session, catalog, *table)) return false;
  }
  if (!WriteCatalogFile(session, catalog)) return false;
  // Runs only after a successful write, because it releases the catalog the earlier steps read.
  // After a true result the caller must not use its catalog reference again; after false the
  // catalog is still there.
  FreeCatalog(catalog.ownHandle);
  return true;
}

}  // namespace k8::catalog
