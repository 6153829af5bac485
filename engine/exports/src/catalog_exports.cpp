// Catalog loading, opening and path exports: check the user handle, call the catalog subsystem,
// report a failure.
#include "K8DBN200.h"
#include "catalog/catalog_loading.h"
#include "catalog/catalog_opening.h"
#include "catalog/catalog_paths.h"
#include "export_frame.h"
#include "frame/handle_checks.h"
#include "frame/warnings.h"
#include "query/restructure.h"
#include "routine_names.h"

namespace {

using k8::Session;
namespace catalog = k8::catalog;
using catalog::ArgFrom;
using catalog::PathKind;

}  // namespace

// The names are converted inside the lambda, so an exception thrown by ArgFrom is also caught by
// RunForUser and becomes "Out of memory." with result 0. A refused user handle returns 0 before
// the lambda runs, so the catalog layer always gets a real session.
int16_t DB_LOADCATALOG(K8USER user, const char* catalogName, const char* catalogFile) {
  return k8::RunForUser(k8::routine::DB_LOADCATALOG, user, [&](Session& session) {
    return catalog::LoadCatalog(session, ArgFrom(catalogName), ArgFrom(catalogFile));
  });
}

// The install comes before the handle check, so it runs on each call, even one with a bad handle,
// and has to tolerate being repeated. It must stay ahead of OpenCatalog, which may need the table
// layer to copy rows.
int16_t DB_OPENCATALOG(K8USER user, const char* catalogName) {
  // Restructuring copies rows with the table layer, which the catalog cannot reach itself.
  k8::query::InstallTableRestructure();
  return k8::RunForUser(k8::routine::DB_OPENCATALOG, user, [&](Session& session) {
    return catalog::OpenCatalog(session, ArgFrom(catalogName));
  });
}

int16_t DB_CLOSECATALOG(K8USER user, const char* catalogName) {
  return k8::RunForUser(k8::routine::DB_CLOSECATALOG, user, [&](Session& session) {
    return catalog::CloseCatalog(session, ArgFrom(catalogName));
  });
}

// Nothing here closes the catalog first; the request reaches UnloadCatalog as the caller made it.
int16_t DB_UNLOADCATALOG(K8USER user, const char* catalogName) {
  return k8::RunForUser(k8::routine::DB_UNLOADCATALOG, user, [&](Session& session) {
    return catalog::UnloadCatalog(session, ArgFrom(catalogName));
  });
}

// Shares SetTablePath with DB_SETINDEXPATH; the PathKind argument alone decides which of the two
// paths changes.
int16_t DB_SETTABLEPATH(K8USER user, const char* tableName, const char* dir) {
  return k8::RunForUser(k8::routine::DB_SETTABLEPATH, user, [&](Session& session) {
    return catalog::SetTablePath(session, PathKind::kTable, ArgFrom(tableName), ArgFrom(dir));
  });
}

// The name is a catalog's here, not a table's as in DB_SETTABLEPATH. Both are plain strings, so
// the compiler cannot catch a mix-up.
int16_t DB_SETTABLEPATHALL(K8USER user, const char* catalogName, const char* dir) {
  return k8::RunForUser(k8::routine::DB_SETTABLEPATHALL, user, [&](Session& session) {
    return catalog::SetPathForAllTables(session, PathKind::kTable, ArgFrom(catalogName),
                                        ArgFrom(dir));
  });
}

int16_t DB_SETINDEXPATH(K8USER user, const char* tableName, const char* dir) {
  return k8::RunForUser(k8::routine::DB_SETINDEXPATH, user, [&](Session& session) {
    return catalog::SetTablePath(session, PathKind::kIndex, ArgFrom(tableName), ArgFrom(dir));
  });
}

int16_t DB_SETINDEXPATHALL(K8USER user, const char* catalogName, const char* dir) {
  return k8::RunForUser(k8::routine::DB_SETINDEXPATHALL, user, [&](Session& session) {
    return catalog::SetPathForAllTables(session, PathKind::kIndex, ArgFrom(catalogName),
                                        ArgFrom(dir));
  });
}

// The three texts have the same type, so their order must match CreateDerivedTable: catalog,
// table, expression.
int16_t DB_CREATEDERIVEDTABLE(K8USER user, const char* catalogName, const char* tableName,
                              const char* expression) {
  return k8::RunForUser(k8::routine::DB_CREATEDERIVEDTABLE, user, [&](Session& session) {
    return catalog::CreateDerivedTable(session, ArgFrom(catalogName), ArgFrom(tableName),
                                       ArgFrom(expression));
  });
}

// Takes no catalog name: DropTable has only the session and the table name to find the table by.
int16_t DB_DROPTABLE(K8USER user, const char* tableName) {
  return k8::RunForUser(k8::routine::DB_DROPTABLE, user, [&](Session& session) {
    return catalog::DropTable(session, ArgFrom(tableName));
  });
}
