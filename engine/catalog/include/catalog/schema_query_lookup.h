// Engine-wide lookups by name, without a user handle (DB_K8TABLEHANDLE and the list box
// loaders): sessions in the order of the engine's session list, each session's loaded catalogs
// in load order, names compared without regard to case, the first match wins. Catalogs under
// definition take no part.
#pragma once
#include <string_view>

#include "catalog/catalog.h"

namespace k8::catalog {

// The first table of that name among the opened catalogs of all sessions, else among the
// loaded catalogs not opened; nullptr when none has it.
TableDefinition* FindTableInAnySession(std::string_view name);

// The first loaded catalog of that name in any session, opened or not; nullptr when none.
Catalog* FindCatalogInAnySession(std::string_view name);

}  // namespace k8::catalog
