// A session's loaded catalogs: loading a catalog file (DB_LOADCATALOG), closing and unloading
// (DB_CLOSECATALOG, DB_UNLOADCATALOG), derived tables made at run time (DB_CREATEDERIVEDTABLE),
// removing a table (DB_DROPTABLE), and finding tables by name among the loaded catalogs.
//
// A loaded catalog is either not opened (paths may still be set) or opened (its tables may be
// opened); Catalog::opened tells which. Opening is catalog_opening.h.
//
// Contract of every call: on failure it has added its messages to the session's warnings text
// and returns false; reporting them is the caller's.
#pragma once
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/names.h"
#include "frame/session.h"

namespace k8::catalog {

// DB_LOADCATALOG: reads the catalog file into a new catalog appended to the session's loaded
// catalogs. A failed load frees everything it read and changes no file.
bool LoadCatalog(Session& session, const TextArg& name, const TextArg& catalogFile);

// DB_CLOSECATALOG: succeeds for a loaded, opened catalog; the catalog stays opened.
bool CloseCatalog(Session& session, const TextArg& name);

// DB_UNLOADCATALOG: closes the session's open instances of the catalog's tables, then frees the
// catalog with its table definitions and closes its catalog file.
bool UnloadCatalog(Session& session, const TextArg& name);

// DB_CREATEDERIVEDTABLE: defines a derived table in a loaded catalog, as DB_DEFINEDERIVEDTABLE
// does. It lives while the catalog stays loaded and is never written to the catalog file.
bool CreateDerivedTable(Session& session, const TextArg& catalogName, const TextArg& tableName,
                        const TextArg& expression);

// DB_DROPTABLE: closes the session's open instances of the table, deletes the files of a
// snapshot table, and removes the table from its catalog. The catalog file is not changed and
// the files of an ordinary table are kept. A base table that a derived table is built from is
// refused: the derived table's columns belong to it.
bool DropTable(Session& session, const TextArg& tableName);

// Deletes a table's data file, binary data file and index files (a snapshot table's, when it
// is dropped or erased); errors are ignored.
void DeleteSnapshotFiles(const TableDefinition& table);

// Which of the loaded catalogs a lookup by table name searches.
enum class CatalogsSearched { kNotOpened, kOpened };

// The first table of that name (without regard to case) among the session's loaded catalogs
// that are (or are not) opened, catalog by catalog in load order; nullptr when none has it.
TableDefinition* FindTableInLoadedCatalogs(const Session& session, std::string_view name,
                                           CatalogsSearched which);

// Closes every open instance of the table in the session; installed by the table layer.
// Default: nothing is installed, and no instance is ever open.
using TableInstanceCloser = void (*)(Session& session, const TableDefinition& table);
void SetTableInstanceCloser(TableInstanceCloser closer);

}  // namespace k8::catalog
