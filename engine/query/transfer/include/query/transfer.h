// Rows carried between tables and text files: ASCII export and import (the layouts are in
// query/ascii_file_format.h), copying rows from one table into another by column names, and
// snapshot tables (base tables made with the columns of a relational expression's result).
//
// Contract: false means failure with the messages added to the session; the ASCII calls and
// DB_IMPORTROW leave their "Error in ..." summary to the export, the others add their own where
// they have one. Nothing here begins a transaction: inside a caller's transaction the rows added
// are committed or rolled back with it, outside one the rows added before a refused row stay.
#pragma once
#include <cstdint>
#include <string_view>

#include "catalog/names.h"
#include "frame/session.h"
#include "query/table_instance.h"

namespace k8::query {

// DB_EXPORTASCII (delimiter ascii::kFixedColumns) and DB_EXPORTASCIIDELIMITED: every row in the
// instance's order, its visible columns in definition order.
bool ExportAscii(Session& session, TableInstance& instance, char delimiter,
                 std::string_view fileName);

// DB_IMPORTASCII (delimiter ascii::kFixedColumns) and DB_IMPORTASCIIDELIMITED: one row per line,
// added with the full checks of DB_ADDROW, until the end of the file or the first refused line.
bool ImportAscii(Session& session, TableInstance& instance, char delimiter,
                 std::string_view fileName);

// Adds to the target a row made of the source's current row (columns matched by name); a
// refused row adds "Error adding row.".
bool CopyRow(Session& session, TableInstance& target, TableInstance& source);

// DB_IMPORTFROM: adds to the target every row the expression produces in the catalog.
bool ImportFrom(Session& session, TableInstance& target, const catalog::TextArg& catalogName,
                const catalog::TextArg& expression);

// DB_CREATESNAPSHOTTABLE and DB_ERASESNAPSHOTTABLE.
bool CreateSnapshotTable(Session& session, const catalog::TextArg& catalogName,
                         const catalog::TextArg& tableName, const catalog::TextArg& expression,
                         uint16_t format);
bool EraseSnapshotTable(Session& session, const catalog::TextArg& tableName);

}  // namespace k8::query
