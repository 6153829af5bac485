// Schema queries on one table definition and on one session's catalogs: the kind of a table
// found by name, and the table's visible columns by number or by name. A column's number is its
// 1-based position in the definition's visible columns list.
//
// Contract of the reporting calls: on failure they have added their messages to the session's
// warnings text; reporting them is the caller's.
#pragma once
#include <optional>
#include <string_view>

#include "catalog/names.h"
#include "catalog/table_definition.h"
#include "frame/session.h"

namespace k8::catalog {

// The number of visible columns.
int VisibleColumnCount(const TableDefinition& table);

// The visible column of that number, or nullptr when the number is 0, negative or above the
// count.
const Column* VisibleColumnAt(const TableDefinition& table, int number);

// As VisibleColumnAt, for a call that reports: a number out of range adds "Error in
// "<routine>" - column number is out of range.".
const Column* VisibleColumnReporting(Session& session, const TableDefinition& table, int number,
                                     std::string_view routine);

// The number of the visible column of that name: a name containing "." is compared with the
// qualified names, an ambiguous name adds the ambiguity message. 0 when no column is found.
int VisibleColumnNumber(Session& session, const TableDefinition& table, std::string_view name);

// The message of a column number that names no visible column.
void AddColumnNumberOutOfRange(Session& session, std::string_view routine);

// DB_TABLETYPE: the kind of the session's table of that name, looked up in its opened catalogs,
// then in its loaded catalogs not opened. Not found: "The table "<table>" does not exist in any
// loaded catalog." and nullopt.
std::optional<TableKind> TableKindInSession(Session& session, const TextArg& tableName);

}  // namespace k8::catalog
