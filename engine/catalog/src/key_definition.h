// Shared by DB_DEFINEINDEX and DB_CREATEINDEX.
#pragma once
#include <string_view>

#include "catalog/table_definition.h"
#include "frame/session.h"

namespace k8::catalog {

// Makes or reuses a user-defined index on the listed columns, with the checks of DB_DEFINEINDEX
// but without its summary message.
bool DefineUserIndex(Session& session, TableDefinition& table, std::string_view columns,
                     std::string_view name);

}  // namespace k8::catalog
