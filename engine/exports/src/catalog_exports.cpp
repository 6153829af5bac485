// Catalog loading, opening and path exports: check the user handle, call the catalog subsystem,
// report a failure.
#include "K8DBN200.h"
#include "catalog/catalog_loading.h"
#include "catalog/catalog_opening.h"
#include "catalog/catalog_paths.h"
#include "frame/handle_checks.h"
#include "frame/warnings.h"
#include "query/restructure.h"
#include "routine_names.h"

namespace {

using k8::Session;
namespace catalog = k8::catalog;
using catalog::ArgFrom;
using catalog::PathKind;

// Runs the work of a call for the session of a checked user handle. A false result is a failure
// whose messages are in the session: they are reported. No C++ exception leaves the export; the
// only one the catalog code can meet is a failed allocation.
template <typename Work>
int16_t Run(const char* routine, K8USER user, Work work) {
  Session* session = k8::CheckUserHandle(routine, user);
  if (!session) return 0;
  bool ok = false;
  try {
    ok = work(*session);
  } catch (...) {
    k8::AddMessage(*session, "Out of memory.");
    ok = false;
  }
  if (!ok) k8::Report(*session);
  return ok ? 1 : 0;
}

}  // namespace

int16_t DB_LOADCATALOG(K8USER user, const char* catalogName, const char* catalogFile) {
  return Run(k8::routine::DB_LOADCATALOG, user, [&](Session& session) {
    return catalog::LoadCatalog(session, ArgFrom(catalogName), ArgFrom(catalogFile));
  });
}

int16_t DB_OPENCATALOG(K8USER user, const char* catalogName) {
  // Restructuring copies rows with the table layer, which the catalog cannot reach itself.
  k8::query::InstallTableRestructure();
  return Run(k8::routine::DB_OPENCATALOG, user, [&](Session& session) {
    return catalog::OpenCatalog(session, ArgFrom(catalogName));
  });
}

int16_t DB_CLOSECATALOG(K8USER user, const char* catalogName) {
  return Run(k8::routine::DB_CLOSECATALOG, user, [&](Session& session) {
    return catalog::CloseCatalog(session, ArgFrom(catalogName));
  });
}

int16_t DB_UNLOADCATALOG(K8USER user, const char* catalogName) {
  return Run(k8::routine::DB_UNLOADCATALOG, user, [&](Session& session) {
    return catalog::UnloadCatalog(session, ArgFrom(catalogName));
  });
}

int16_t DB_SETTABLEPATH(K8USER user, const char* tableName, const char* dir) {
  return Run(k8::routine::DB_SETTABLEPATH, user, [&](Session& session) {
    return catalog::SetTablePath(session, PathKind::kTable, ArgFrom(tableName), ArgFrom(dir));
  });
}

int16_t DB_SETTABLEPATHALL(K8USER user, const char* catalogName, const char* dir) {
  return Run(k8::routine::DB_SETTABLEPATHALL, user, [&](Session& session) {
    return catalog::SetPathForAllTables(session, PathKind::kTable, ArgFrom(catalogName),
                                        ArgFrom(dir));
  });
}

int16_t DB_SETINDEXPATH(K8USER user, const char* tableName, const char* dir) {
  return Run(k8::routine::DB_SETINDEXPATH, user, [&](Session& session) {
    return catalog::SetTablePath(session, PathKind::kIndex, ArgFrom(tableName), ArgFrom(dir));
  });
}

int16_t DB_SETINDEXPATHALL(K8USER user, const char* catalogName, const char* dir) {
  return Run(k8::routine::DB_SETINDEXPATHALL, user, [&](Session& session) {
    return catalog::SetPathForAllTables(session, PathKind::kIndex, ArgFrom(catalogName),
                                        ArgFrom(dir));
  });
}

int16_t DB_CREATEDERIVEDTABLE(K8USER user, const char* catalogName, const char* tableName,
                              const char* expression) {
  return Run(k8::routine::DB_CREATEDERIVEDTABLE, user, [&](Session& session) {
    return catalog::CreateDerivedTable(session, ArgFrom(catalogName), ArgFrom(tableName),
                                       ArgFrom(expression));
  });
}

int16_t DB_DROPTABLE(K8USER user, const char* tableName) {
  return Run(k8::routine::DB_DROPTABLE, user, [&](Session& session) {
    return catalog::DropTable(session, ArgFrom(tableName));
  });
}
