// Derived table definitions as a relational expression is analysed. Every operand is a working
// copy of a catalog table (so that RESTRICT and PROJECT change the copy, never the catalog's
// table), and every binary operator makes a node: a new definition named "Derived Table" with
// the column lists, foreign keys and indexes taken from its operands and an operator cursor
// over their cursor prototypes. The root becomes the derived table.
//
// The lists refer to the records of the base tables, so every column keeps its own table's
// qualified name; a derived definition owns only its lists and its cursor tree.
#pragma once
#include <memory>
#include <vector>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/cursor.h"
#include "query/relational_operator_table.h"

namespace k8::query {

using OperandDefinition = std::unique_ptr<catalog::TableDefinition>;

// Name and data file name of a node until the catalog names the root.
inline constexpr const char* kNodeTableName = "Derived Table";
inline constexpr const char* kNodeFileName = "dummy";

// The cursor prototype of a definition, or nullptr when it has none.
Cursor* PrototypeOf(const catalog::TableDefinition& table);

// A working copy of a catalog table: its lists and settings, and a clone of its cursor
// prototype (a fresh table cursor for a base table that has none). nullptr when no handle or
// prototype could be made.
OperandDefinition CopyForOperand(const catalog::TableDefinition& source);

// The base tables of a cursor tree, left to right.
std::vector<const catalog::TableDefinition*> BaseTablesOf(const Cursor& cursor);

// The foreign key linking two operands: first the foreign keys of the left, in its order,
// whose referenced table is one of the right's base tables; if none, those of the right whose
// referenced table is one of the left's. The last match wins. nullptr when there is none.
const catalog::ForeignKey* FindLink(const catalog::TableDefinition& left,
                                    const catalog::TableDefinition& right);

// Whether the foreign key belongs to one of the definition's base tables.
bool IsForeignKeyOf(const catalog::ForeignKey& key, const catalog::TableDefinition& operand);

// The node of a binary operator over two operands (both are consumed). On failure (no link
// where the operator needs one, operands the operator cannot combine) the messages are in the
// session and the answer is nullptr.
OperandDefinition BuildBinaryNode(Session& session, RelationalOperator op, OperandDefinition left,
                                  OperandDefinition right);

}  // namespace k8::query
