// The temporary derived table "@@@K8@@5" through which DB_IMPORTFROM and DB_CREATESNAPSHOTTABLE
// read a relational expression. It is dropped from its catalog (closing its instance) when the
// holder goes, on every path.
#pragma once
#include "catalog/catalog_lifecycle.h"
#include "catalog/catalog_loading.h"
#include "query/table_instance.h"
#include "query/table_open.h"

namespace k8::query {

inline constexpr const char* kTemporaryTableName = "@@@K8@@5";

class TemporaryTable {
 public:
  explicit TemporaryTable(Session& session) : session_(session) {}
  ~TemporaryTable() {
    if (defined_) catalog::DropTable(session_, kTemporaryTableName);
  }
  TemporaryTable(const TemporaryTable&) = delete;
  TemporaryTable& operator=(const TemporaryTable&) = delete;

  // Defines it in the loaded catalog; its definition, or nullptr with the messages added.
  catalog::TableDefinition* Define(const catalog::TextArg& catalogName,
                                   const catalog::TextArg& expression) {
    defined_ = catalog::CreateDerivedTable(session_, catalogName, kTemporaryTableName, expression);
    return defined_ ? catalog::FindTable(*catalog::FindLoadedCatalog(session_, *catalogName),
                                         kTemporaryTableName)
                    : nullptr;
  }

  // Opens it as the statements open a table; the instance, or nullptr with the messages added.
  TableInstance* Open() {
    const HANDLE16 handle =
        OpenTable(session_, kTemporaryTableName, TableOpenMode(session_), OpenCaller::kStatement);
    return handle != 0 ? InstanceFromHandle(handle) : nullptr;
  }

 private:
  Session& session_;
  bool defined_ = false;
};

}  // namespace k8::query
