/*
 * Finds a table or a catalog by name across the sessions listed in the engine state, for callers
 * such as the list box loaders that are given no session.
 */
#include "catalog/schema_query_lookup.h"

#include "catalog/catalog_lifecycle.h"
#include "catalog/catalog_loading.h"
#include "frame/engine_state.h"

namespace k8::catalog {

TableDefinition* FindTableInAnySession(std::string_view name) {
  // The kind of catalog is the outer loop, so an opened catalog in the last session still comes
  // before an unopened one in the first.
  for (CatalogsSearched which : {CatalogsSearched::kOpened, CatalogsSearched::kNotOpened}) {
    for (HANDLE16 user : Engine().sessions) {
      const Session* session = FindSession(user);
      // A listed handle for which no session is found is passed over.
      if (!session) continue;
      if (TableDefinition* table = FindTableInLoadedCatalogs(*session, name, which)) return table;
    }
  }
  return nullptr;
}

Catalog* FindCatalogInAnySession(std::string_view name) {
  for (HANDLE16 user : Engine().sessions) {
    const Session* session = FindSession(user);
    if (!session) continue;
    if (Catalog* catalog = FindLoadedCatalog(*session, name)) return catalog;
  }
  return nullptr;
}

}  // namespace k8::catalog
