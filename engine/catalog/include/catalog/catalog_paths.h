// Table and index paths (DB_SETTABLEPATH, DB_SETINDEXPATH and their "All" forms): the
// directories of a table's data file and of its index files, set after the catalog is loaded
// and before it is opened.
//
// Contract of every call: on failure it has added its messages, closed by the routine's
// "Error in ..." summary, to the session's warnings text and returns false.
#pragma once
#include "catalog/names.h"
#include "frame/session.h"

namespace k8::catalog {

enum class PathKind { kTable, kIndex };

// DB_SETTABLEPATH, DB_SETINDEXPATH: the table is looked up in the session's loaded catalogs that
// are not opened. The directory must exist; it is stored with a trailing "\" added when it has
// no trailing separator.
bool SetTablePath(Session& session, PathKind kind, const TextArg& tableName,
                  const TextArg& directory);

// DB_SETTABLEPATHALL, DB_SETINDEXPATHALL: the same for every table of a loaded, not opened
// catalog, in order, stopping at the first failure (a derived table); the tables before it
// keep their new path.
bool SetPathForAllTables(Session& session, PathKind kind, const TextArg& catalogName,
                         const TextArg& directory);

}  // namespace k8::catalog
