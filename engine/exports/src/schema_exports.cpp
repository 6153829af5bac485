// Schema definition exports: check the handles, call the catalog subsystem, report a failure.
#include <new>

#include "K8DBN200.h"
#include "catalog/definition.h"
#include "frame/handle_checks.h"
#include "frame/warnings.h"
#include "routine_names.h"

namespace {

using k8::Session;
namespace catalog = k8::catalog;
using catalog::ArgFrom;

// Runs the work of a call whose handles have been checked. A zero result is a failure whose
// messages are in the session: they are reported. No C++ exception leaves the export; the only
// one the catalog code can meet is a failed allocation.
template <typename Work>
auto Guarded(Session& session, Work work) -> decltype(work()) {
  // The result type follows the work, so one helper serves exports that return a handle and those
  // that return int16_t. Zero must mean failure in each of them.
  decltype(work()) result = 0;
  try {
    result = work();
  } catch (...) {
    // The message has to be added before the Report call below, which is shared by work that
    // returned zero and work that threw.
    k8::AddMessage(session, "Out of memory.");
    result = 0;
  }
  // A nonzero result skips the report, so messages added by work that succeeded are not shown from
  // here.
  if (result == 0) k8::Report(session);
  return result;
}

// The catalog or table definition of a checked handle (the checks report on failure).
catalog::Catalog* CheckedCatalog(Session& session, K8CAT handle) {
  // The handle is converted only after its check has passed. A null result tells the export to
  // return 0 at once, without a second report.
  return k8::CheckCatalogHandle(session, handle) ? catalog::CatalogFromHandle(handle) : nullptr;
}
catalog::TableDefinition* CheckedTable(Session& session, K8TDEF handle) {
  return k8::CheckTableDefinitionHandle(session, handle) ? catalog::TableFromHandle(handle)
                                                          : nullptr;
}

}  // namespace

K8CAT DB_CREATECATALOG(K8USER user, const char* catalogName, const char* catalogFile) {
  // The user handle is checked outside Guarded because Guarded needs the session this check
  // yields.
  Session* session = k8::CheckUserHandle(k8::routine::DB_CREATECATALOG, user);
  if (!session) return 0;
  // Capturing by reference is sound because Guarded runs the work before it returns, while the
  // parameters are still in scope.
  return Guarded(*session, [&]() -> K8CAT {
    return catalog::CreateCatalog(*session, ArgFrom(catalogName), ArgFrom(catalogFile));
  });
}

K8TDEF DB_DEFINETABLE(K8USER user, K8CAT catalogHandle, const char* tableName,
                      const char* tableFile, const char* indexName, uint16_t format,
                      const char* oldFormatExtension) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_DEFINETABLE, user);
  if (!session) return 0;
  catalog::Catalog* owner = CheckedCatalog(*session, catalogHandle);
  // Returning directly, not through Guarded, matters: the handle check has already reported, and a
  // zero result in Guarded would report again.
  if (!owner) return 0;
  return Guarded(*session, [&]() -> K8TDEF {
    // The arguments are converted inside the work so that an exception thrown by ArgFrom is caught
    // too. The values are matched to the fields by position, and swapping two of the texts would
    // still compile.
    const catalog::BaseTableArgs args{ArgFrom(tableName), ArgFrom(tableFile), ArgFrom(indexName),
                                      format, ArgFrom(oldFormatExtension)};
    catalog::TableDefinition* table = catalog::DefineTable(*session, *owner, args);
    // The caller receives the handle stored in the new definition, never the pointer. A null
    // definition becomes 0, which makes Guarded report the messages.
    return table ? table->ownHandle : 0;
  });
}

K8TDEF DB_DEFINEDERIVEDTABLE(K8USER user, K8CAT catalogHandle, const char* tableName,
                             const char* expression) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_DEFINEDERIVEDTABLE, user);
  if (!session) return 0;
  catalog::Catalog* owner = CheckedCatalog(*session, catalogHandle);
  if (!owner) return 0;
  return Guarded(*session, [&]() -> K8TDEF {
    catalog::TableDefinition* table =
        catalog::DefineDerivedTable(*session, *owner, ArgFrom(tableName), ArgFrom(expression));
    // As in DB_DEFINETABLE, a null definition turns into the 0 that Guarded treats as failure.
    return table ? table->ownHandle : 0;
  });
}

int16_t DB_DEFINECOLUMN(K8USER user, K8TDEF tableHandle, const char* columnName, int16_t type,
                        int16_t width, int16_t decimals, const char* defaultValue,
                        int32_t columnId) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_DEFINECOLUMN, user);
  if (!session) return 0;
  catalog::TableDefinition* table = CheckedTable(*session, tableHandle);
  if (!table) return 0;
  // The explicit return type is needed: a deduced one would be int from the 1 and 0, and Guarded
  // would then return int as well.
  return Guarded(*session, [&]() -> int16_t {
    // Type, width and decimals are all int16_t and matched by position, so a changed field order
    // in ColumnArgs would mix them up without a compile error. None of them is range-checked here.
    const catalog::ColumnArgs args{ArgFrom(columnName), type, width, decimals,
                                   ArgFrom(defaultValue), columnId};
    return catalog::DefineColumn(*session, *table, args) ? 1 : 0;
  });
}

int16_t DB_DEFINEPK(K8USER user, K8TDEF tableHandle, const char* columns) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_DEFINEPK, user);
  if (!session) return 0;
  catalog::TableDefinition* table = CheckedTable(*session, tableHandle);
  if (!table) return 0;
  return Guarded(*session, [&]() -> int16_t {
    return catalog::DefinePrimaryKey(*session, *table, ArgFrom(columns)) ? 1 : 0;
  });
}

int16_t DB_DEFINEFK(K8USER user, K8TDEF tableHandle, const char* columns,
                    const char* referencedTable, uint16_t options) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_DEFINEFK, user);
  if (!session) return 0;
  catalog::TableDefinition* table = CheckedTable(*session, tableHandle);
  if (!table) return 0;
  return Guarded(*session, [&]() -> int16_t {
    // The option bits are passed on as given, and the referenced table is named by text, so only
    // the table being defined needs a handle check.
    return catalog::DefineForeignKey(*session, *table, ArgFrom(columns),
                                     ArgFrom(referencedTable), options)
               ? 1
               : 0;
  });
}

int16_t DB_DEFINEINDEX(K8USER user, K8TDEF tableHandle, const char* columns) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_DEFINEINDEX, user);
  if (!session) return 0;
  catalog::TableDefinition* table = CheckedTable(*session, tableHandle);
  if (!table) return 0;
  return Guarded(*session, [&]() -> int16_t {
    return catalog::DefineIndex(*session, *table, ArgFrom(columns)) ? 1 : 0;
  });
}

int16_t DB_SETCHARACTEROVERFLOWS(K8USER user, K8TDEF tableHandle, int16_t setting) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_SETCHARACTEROVERFLOWS, user);
  if (!session) return 0;
  catalog::TableDefinition* table = CheckedTable(*session, tableHandle);
  if (!table) return 0;
  // No result is taken from this call, so there is no failure to report: once both handles pass,
  // the export returns 1 whatever the setting is.
  catalog::SetCharacterOverflows(*table, setting);
  return 1;
}

int16_t DB_SETNUMERICOVERFLOWS(K8USER user, K8TDEF tableHandle, int16_t setting) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_SETNUMERICOVERFLOWS, user);
  if (!session) return 0;
  catalog::TableDefinition* table = CheckedTable(*session, tableHandle);
  if (!table) return 0;
  return Guarded(*session, [&]() -> int16_t {
    // Unlike the character setting, this one can be refused, so it runs in Guarded and a false
    // result is reported.
    return catalog::SetNumericOverflows(*session, *table, setting) ? 1 : 0;
  });
}

int16_t DB_SETCONVERSIONERRORS(K8USER user, K8TDEF tableHandle, int16_t setting) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_SETCONVERSIONERRORS, user);
  if (!session) return 0;
  catalog::TableDefinition* table = CheckedTable(*session, tableHandle);
  if (!table) return 0;
  return Guarded(*session, [&]() -> int16_t {
    return catalog::SetConversionErrors(*session, *table, setting) ? 1 : 0;
  });
}

int16_t DB_WRITECATALOG(K8USER user, K8CAT catalogHandle) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_WRITECATALOG, user);
  if (!session) return 0;
  catalog::Catalog* written = CheckedCatalog(*session, catalogHandle);
  if (!written) return 0;
  return Guarded(*session, [&]() -> int16_t {
    // A false result becomes 0, so a failed write is reported in the same way as a failed
    // definition call.
    return catalog::WriteCatalog(*session, *written) ? 1 : 0;
  });
}

int16_t DB_CREATEINDEX(K8USER user, const char* catalogName, const char* tableName,
                       const char* indexName, const char* columns) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_CREATEINDEX, user);
  if (!session) return 0;
  // The catalog and table are given by name, so the user handle is the only one to check up front.
  // A name that cannot be used has to show up as a false result from the work.
  return Guarded(*session, [&]() -> int16_t {
    return catalog::CreateIndex(*session, ArgFrom(catalogName), ArgFrom(tableName),
                                ArgFrom(indexName), ArgFrom(columns))
               ? 1
               : 0;
  });
}

int16_t DB_DROPINDEX(K8USER user, const char* catalogName, const char* tableName,
                     const char* indexName) {
  Session* session = k8::CheckUserHandle(k8::routine::DB_DROPINDEX, user);
  if (!session) return 0;
  return Guarded(*session, [&]() -> int16_t {
    // All three names have the same type, so their order (catalog, table, index) must match the
    // callee's, as the compiler cannot catch a swap.
    return catalog::DropIndex(*session, ArgFrom(catalogName), ArgFrom(tableName),
                              ArgFrom(indexName))
               ? 1
               : 0;
  });
}
