/*
 * Creates, registers, finds and frees the catalogs that sessions hold by handle. NewCatalog leaves
 * ownership with its caller; HandOverToSession moves it to one of the session's two lists, and
 * from then on FreeCatalog or FreeSessionCatalogs must delete the object. Lists hold handles, not
 * pointers, and a handle that no longer resolves is passed over.
 */
#include "catalog/catalog_lifecycle.h"

#include <algorithm>

#include "frame/warnings.h"

namespace k8::catalog {

std::unique_ptr<Catalog> NewCatalog(Session& session, const TextArg& name,
                                    std::string_view catalogFile) {
  std::unique_ptr<Catalog> catalog = Catalog::Create();
  if (!catalog) {
    AddMessage(session, "Out of memory.");
    return nullptr;
  }
  if (const char* error = CatalogNameError(name)) {
    AddMessage(session, error);
    return nullptr;
  }
  catalog->name = std::string(*name);
  SplitCatalogPath(catalogFile, &catalog->directory, &catalog->fileName);
  return catalog;
}

HANDLE16 HandOverToSession(Session& session, std::vector<HANDLE16>& list,
                           std::unique_ptr<Catalog> catalog) {
  catalog->ownerSession = session.ownHandle;
  list.push_back(catalog->ownHandle);
  return catalog.release()->ownHandle;
}

void FreeCatalog(HANDLE16 handle) {
  Catalog* catalog = CatalogFromHandle(handle);
  if (!catalog) return;
  if (Session* owner = FindSession(catalog->ownerSession)) {
    // The handle leaves both lists before the object dies, so no list keeps a dead handle.
    std::erase(owner->catalogsUnderDefinition, handle);
    std::erase(owner->loadedCatalogs, handle);
  }
  delete catalog;
}

void FreeSessionCatalogs(Session& session) {
  // Loaded catalogs first, then the catalogs under definition.
  for (std::vector<HANDLE16>* list : {&session.loadedCatalogs, &session.catalogsUnderDefinition}) {
    // The loop runs over a copy, so it stays valid even if the list changes during a delete.
    const std::vector<HANDLE16> handles = *list;
    for (HANDLE16 handle : handles) delete CatalogFromHandle(handle);
    list->clear();
  }
}

Catalog* FindLoadedCatalog(const Session& session, std::string_view name) {
  for (HANDLE16 handle : session.loadedCatalogs) {
    Catalog* catalog = CatalogFromHandle(handle);
    if (catalog && EqualsNoCase(catalog->name, name)) return catalog;
  }
  return nullptr;
}

}  // namespace k8::catalog
