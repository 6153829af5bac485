// DB_LOADCATALOG, DB_CLOSECATALOG, DB_UNLOADCATALOG, DB_CREATEDERIVEDTABLE and DB_DROPTABLE.
#include "catalog/catalog_loading.h"

#include <algorithm>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/definition.h"
#include "catalog/table_files.h"
#include "catalog_sharing.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"
#include "storage/file_names.h"

namespace k8::catalog {
namespace {

// Engine-wide, like the other seams: one thread uses a loaded library at a time.
TableInstanceCloser gInstanceCloser = nullptr;

// Does nothing until a closer has been installed. UnloadCatalog and DropTable call it before they
// destroy a definition, because an instance refers to that definition.
void CloseInstances(Session& session, const TableDefinition& table) {
  if (gInstanceCloser != nullptr) gInstanceCloser(session, table);
}

// Matches by the address of the owning table, not by its name, so a table of the same name in
// another catalog does not count.
bool Refers(const std::vector<Column*>& columns, const TableDefinition& table) {
  return std::any_of(columns.begin(), columns.end(),
                     [&table](const Column* column) { return &column->Table() == &table; });
}

// A derived table of the catalog built from the table (its lists refer to the table's columns
// or indexes), or nullptr.
const TableDefinition* DerivedTableUsing(const TableDefinition& table) {
  for (const auto& other : table.catalog->tables) {
    // Only derived tables can block a drop, and a derived table that is itself being dropped must
    // not count as its own user.
    if (!other->IsDerived() || other.get() == &table) continue;
    const bool usesIndex = std::any_of(other->indexes.begin(), other->indexes.end(),
                                       [&table](const Index* index) {
                                         return index->table == &table;
                                       });
    // One hit in any of the lists is enough; the first such table in catalog order is returned,
    // and DropTable names it in its message.
    if (usesIndex || Refers(other->columns, table) || Refers(other->visibleColumns, table) ||
        Refers(other->primaryKey, table)) {
      return other.get();
    }
  }
  return nullptr;
}

}  // namespace

// Passing nullptr removes the closer, after which CloseInstances does nothing.
void SetTableInstanceCloser(TableInstanceCloser closer) { gInstanceCloser = closer; }

// Works out every path from the definition, so it must run while the table and its indexes still
// exist. Delete results are ignored: a file that is already gone does not stop the rest.
void DeleteSnapshotFiles(const TableDefinition& table) {
  const std::string dataFile = DataFilePath(table);
  platform::DosDelete(dataFile);
  platform::DosDelete(k8::CompanionPath(dataFile, ".DBB"));
  for (const Index* index : table.indexes) {
    platform::DosDelete(IndexFilePath(table, index->number));
  }
}

// Searches in the order of the session's list and returns the first match. Each call covers either
// opened or unopened catalogs, so a caller that wants both calls twice.
TableDefinition* FindTableInLoadedCatalogs(const Session& session, std::string_view name,
                                           CatalogsSearched which) {
  const bool wantOpened = which == CatalogsSearched::kOpened;
  for (HANDLE16 handle : session.loadedCatalogs) {
    const Catalog* catalog = CatalogFromHandle(handle);
    // A handle that no longer resolves to a catalog is passed over, not treated as an error.
    if (catalog == nullptr || catalog->opened != wantOpened) continue;
    if (TableDefinition* table = FindTable(*catalog, name)) return table;
  }
  return nullptr;
}

bool LoadCatalog(Session& session, const TextArg& name, const TextArg& catalogFile) {
  if (IsMissingOrEmpty(catalogFile)) {
    AddMessage(session, "Attempt to load a catalog without supplying the catalog file name.");
    return false;
  }
  // The duplicate check applies only when a name was given; without one, the missing name goes on
  // to NewCatalog.
  if (name && FindLoadedCatalog(session, *name)) {
    AddMessage(session, "Catalog " + Quoted(*name) + " is already loaded.");
    return false;
  }
  std::unique_ptr<Catalog> catalog = NewCatalog(session, name, *catalogFile);
  if (!catalog) return false;
  // A network session opens the file through the sharing procedure first.
  platform::DosHandle opened = 0;
  // Outside a network session the handle stays 0 and is passed on to ReadCatalogInto like that.
  if (IsNetworkSession(session) && !OpenCatalogForSharing(session, *catalog, &opened)) {
    return false;
  }
  if (!ReadCatalogInto(session, *catalog, *catalogFile, opened)) return false;
  // The session gets the catalog only after a complete read. Until then the local pointer owns it,
  // so each failure return above destroys it.
  HandOverToSession(session, session.loadedCatalogs, std::move(catalog));
  return true;
}

// Only checks and reports: on success the catalog stays loaded with its opened flag still set.
// UnloadCatalog is what frees it. A missing name is looked up as an empty one.
bool CloseCatalog(Session& session, const TextArg& name) {
  const std::string_view wanted = name.value_or("");
  const Catalog* catalog = FindLoadedCatalog(session, wanted);
  if (!catalog) {
    AddMessage(session, "Catalog " + Quoted(wanted) + " has not been loaded.");
    return false;
  }
  if (!catalog->opened) {
    AddMessage(session, "Catalog " + Quoted(wanted) + " is not open.");
    return false;
  }
  return true;
}

bool UnloadCatalog(Session& session, const TextArg& name) {
  const std::string_view wanted = name.value_or("");
  Catalog* catalog = FindLoadedCatalog(session, wanted);
  if (!catalog) {
    AddMessage(session, "Catalog " + Quoted(wanted) + " does not exist or is not open.");
    return false;
  }
  // An instance left open would refer to the definitions freed below.
  for (const auto& table : catalog->tables) CloseInstances(session, *table);
  // The catalog pointer and its table definitions must not be used after this call.
  FreeCatalog(catalog->ownHandle);
  return true;
}

bool CreateDerivedTable(Session& session, const TextArg& catalogName, const TextArg& tableName,
                        const TextArg& expression) {
  const std::string_view wanted = catalogName.value_or("");
  Catalog* catalog = FindLoadedCatalog(session, wanted);
  if (!catalog) {
    AddMessage(session, "Error in \"DB_CreateDerivedTable\" - the catalog " + Quoted(wanted) +
                            " does not exist or is not open.");
    return false;
  }
  // The new definition belongs to the catalog's side; here its pointer only tells success from
  // failure.
  return DefineDerivedTable(session, *catalog, tableName, expression) != nullptr;
}

bool DropTable(Session& session, const TextArg& tableName) {
  const std::string_view wanted = tableName.value_or("");
  TableDefinition* table =
      FindTableInLoadedCatalogs(session, wanted, CatalogsSearched::kNotOpened);
  // Unopened catalogs come first: if an unopened and an opened catalog both hold the name, the
  // table of the unopened one is dropped.
  if (!table) table = FindTableInLoadedCatalogs(session, wanted, CatalogsSearched::kOpened);
  if (!table) {
    AddErrorIn(session, "DB_DropTable");
    return false;
  }
  // Checked before anything is closed or deleted, so a refused drop leaves the table, its files
  // and its instances as they were.
  if (const TableDefinition* derived = DerivedTableUsing(*table)) {
    AddMessage(session, "Table " + Quoted(table->name) + " cannot be dropped: the derived table " +
                            Quoted(derived->name) + " is built from it.");
    AddErrorIn(session, "DB_DropTable");
    return false;
  }
  CloseInstances(session, *table);
  // Only a snapshot loses its files; for other tables just the definition goes. This has to
  // precede the erase, which destroys the definition the paths come from.
  if (table->snapshot) DeleteSnapshotFiles(*table);
  std::vector<std::unique_ptr<TableDefinition>>& tables = table->catalog->tables;
  // Erasing the owning pointer destroys the definition, so the predicate compares addresses only
  // and never reads through the table pointer.
  std::erase_if(tables, [table](const std::unique_ptr<TableDefinition>& owned) {
    return owned.get() == table;
  });
  return true;
}

}  // namespace k8::catalog
