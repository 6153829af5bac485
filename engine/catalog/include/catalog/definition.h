// The definition calls: building a catalog under definition, defining tables, columns, keys and
// indexes, and writing the catalog. Reading a catalog file replays the same calls, so every
// check and message applies to loading too.
//
// Contract of every call: on failure it has added its messages to the session's warnings text
// (the check's message, then the call's "Error in ..." summary where the call has one) and
// returns false / nullptr / 0; reporting them is the caller's. A failure leaves the catalog as
// it was, except that the columns already appended to a primary key stay when a later column of
// the same list fails.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/names.h"
#include "frame/session.h"

namespace k8::catalog {

// DB_CREATECATALOG: a new catalog under definition with an empty catalog file; its handle.
HANDLE16 CreateCatalog(Session& session, const TextArg& name, const TextArg& catalogFile);

struct BaseTableArgs {
  TextArg name;
  TextArg fileName;  // with its extension ("LIST.DBF")
  TextArg indexName;
  uint16_t format = 0;
  TextArg oldFormatExtension;  // nil means empty
};
// DB_DEFINETABLE.
TableDefinition* DefineTable(Session& session, Catalog& catalog, const BaseTableArgs& args);

// DB_DEFINEDERIVEDTABLE (and DB_CREATEDERIVEDTABLE on a loaded catalog). The expression is
// analysed by the installed RelationalExpressionAnalyzer (extension_points.h).
TableDefinition* DefineDerivedTable(Session& session, Catalog& catalog, const TextArg& name,
                                    const TextArg& expression);

struct ColumnArgs {
  TextArg name;
  int16_t type = 0;
  int16_t width = 0;
  int16_t decimals = 0;
  TextArg defaultValue;  // nil means empty
  int32_t id = 0;
};
// DB_DEFINECOLUMN.
Column* DefineColumn(Session& session, TableDefinition& table, const ColumnArgs& args);

// DB_DEFINEPK, DB_DEFINEFK, DB_DEFINEINDEX.
bool DefinePrimaryKey(Session& session, TableDefinition& table, const TextArg& columns);
bool DefineForeignKey(Session& session, TableDefinition& table, const TextArg& columns,
                      const TextArg& referencedTable, uint16_t options);
bool DefineIndex(Session& session, TableDefinition& table, const TextArg& columns);

// DB_SETCHARACTEROVERFLOWS stores any value; the other two accept 1 or 2 (internal failures 1
// and 2 otherwise).
void SetCharacterOverflows(TableDefinition& table, int16_t setting);
bool SetNumericOverflows(Session& session, TableDefinition& table, int16_t setting);
bool SetConversionErrors(Session& session, TableDefinition& table, int16_t setting);

// DB_WRITECATALOG: checks every table, writes the catalog file and, on success, frees the
// catalog (the handle is no longer valid). On failure the catalog stays under definition and
// the catalog file keeps its previous contents.
bool WriteCatalog(Session& session, Catalog& catalog);

// DB_CREATEINDEX and DB_DROPINDEX on a catalog the session has loaded.
bool CreateIndex(Session& session, const TextArg& catalogName, const TextArg& tableName,
                 const TextArg& indexName, const TextArg& columns);
bool DropIndex(Session& session, const TextArg& catalogName, const TextArg& tableName,
               const TextArg& indexName);

// Which existing index a new key or index may use: the first whose columns start with the
// listed ones, or only one with exactly those columns.
enum class IndexReuse { kStartingWith, kExact };

// Making or reusing an index for a list of columns: the first index whose columns start with
// exactly these is used (with kExact: one with exactly these columns); otherwise a new one
// (number 0 until renumbered) is appended, unless a column is 255 or more wide or the widths add
// up to more than 251.
Index* MakeOrReuseIndex(Session& session, TableDefinition& table,
                        const std::vector<Column*>& columns, std::string_view name,
                        bool userDefined, IndexReuse reuse = IndexReuse::kStartingWith);

// Finding a column by name for a caller that reports: an ambiguous name adds "Column name
// "<name>" is ambiguous ..." and gives nullptr; a name that matches nothing gives nullptr
// without a message.
Column* FindColumnReporting(Session& session, const std::vector<Column*>& columns,
                            std::string_view name);

}  // namespace k8::catalog
