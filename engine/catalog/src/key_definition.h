// Shared by DB_DEFINEINDEX, DB_CREATEINDEX and reading a catalog file.
#pragma once
#include <string_view>

#include "catalog/definition.h"
#include "catalog/table_definition.h"
#include "frame/session.h"

namespace k8::catalog {

// Makes or reuses a user-defined index on the listed columns, with the checks of DB_DEFINEINDEX
// but without its summary message.
bool DefineUserIndex(Session& session, TableDefinition& table, std::string_view columns,
                     std::string_view name, IndexReuse reuse = IndexReuse::kStartingWith);

// An index entry of a catalog file, read after the table's keys: an index with exactly these
// columns is reused (and counts as the user's), any other is created, so that a longer key
// index read before it cannot take its place. Failure adds the DB_DefineIndex summary.
bool DefineStoredIndex(Session& session, TableDefinition& table, const TextArg& columns);

}  // namespace k8::catalog
