// Creating catalog records and handing them to a session, finding a session's catalogs, and
// freeing them (DB_WRITECATALOG, DB_UNLOADCATALOG, DB_EXIT).
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/names.h"
#include "frame/session.h"

namespace k8::catalog {

// A catalog record named and placed as DB_CREATECATALOG and DB_LOADCATALOG fill it: the name is
// checked by the name rules, the file path split into directory and file name. On failure the
// message is in the session and the result is nullptr.
std::unique_ptr<Catalog> NewCatalog(Session& session, const TextArg& name,
                                    std::string_view catalogFile);

// Appends the catalog to one of the session's lists (catalogsUnderDefinition or
// loadedCatalogs); from then on the handle in that list owns the record.
HANDLE16 HandOverToSession(Session& session, std::vector<HANDLE16>& list,
                           std::unique_ptr<Catalog> catalog);

// Frees the catalog of a handle with its table definitions, after taking the handle out of its
// session's lists. Does nothing for a handle that is not a live catalog.
void FreeCatalog(HANDLE16 catalog);

// Frees every loaded catalog and every catalog under definition of the session (DB_EXIT).
void FreeSessionCatalogs(Session& session);

// The session's loaded catalog of that name (without regard to case), or nullptr.
Catalog* FindLoadedCatalog(const Session& session, std::string_view name);

}  // namespace k8::catalog
