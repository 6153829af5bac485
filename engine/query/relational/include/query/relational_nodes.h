// The operator cursors of the binary operators, one class per file (operator_*.cpp), made by
// these factories when a node is built (derived_definition.h). Every factory takes the operand
// cursors; the link is the foreign key that connects them.
//
//  PRODUCT        every pair of a left row and a right row (nested loops).
//  INTERSECT      the left rows that have a linked right row (the right on the first one).
//  DIFFERENCE     the left rows that have none.
//  NJOIN          each left row with each linked right row.
//  INNERJOIN      the same rows as NJOIN; its columns keep the link's child columns.
//  LOJOIN         NJOIN, and each left row without linked rows once, the right without a row.
//  ROJOIN         NJOIN, then each right row without linked left rows, the left without a row.
//  FULLOUTERJOIN  LOJOIN, then each right row without linked left rows.
//  UNION          the left rows, then the right rows that equal no left row (the operands'
//                 visible columns must agree in names, types, widths and decimals).
//  DIVIDE         one row per group of left rows with equal quotient values (the visible
//                 columns other than the link's) that is linked to every right row.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/table_definition.h"
#include "query/operator_cursor.h"
#include "query/relational_operator_table.h"

namespace k8::query {

std::unique_ptr<OperatorCursor> MakeProductCursor(std::unique_ptr<Cursor> left,
                                                  std::unique_ptr<Cursor> right);

// INTERSECT or DIFFERENCE.
std::unique_ptr<OperatorCursor> MakeLinkFilterCursor(RelationalOperator op,
                                                     const catalog::ForeignKey& link,
                                                     std::unique_ptr<Cursor> left,
                                                     std::unique_ptr<Cursor> right);

// NJOIN, INNERJOIN, LOJOIN, ROJOIN or FULLOUTERJOIN.
std::unique_ptr<OperatorCursor> MakeLinkJoinCursor(RelationalOperator op,
                                                   const catalog::ForeignKey& link,
                                                   std::unique_ptr<Cursor> left,
                                                   std::unique_ptr<Cursor> right);

// UNION: the visible columns of the two operands paired by position; nullopt when they do not
// agree in number, names (without regard to case), types, display widths and decimals.
struct UnionColumnPair {
  catalog::Column* left = nullptr;
  catalog::Column* right = nullptr;
};
std::optional<std::vector<UnionColumnPair>> PairUnionColumns(const catalog::TableDefinition& left,
                                                             const catalog::TableDefinition& right);
std::unique_ptr<OperatorCursor> MakeUnionCursor(std::vector<UnionColumnPair> columns,
                                                std::unique_ptr<Cursor> left,
                                                std::unique_ptr<Cursor> right);

// DIVIDE needs the link to be a foreign key of the left operand's table (the dividend) that
// references the right's (the divisor), quotient columns of that table, and an index of it
// whose key columns are the quotient columns (in any order) followed by the link's columns.
struct DivisionPlan {
  const catalog::Index* quotientIndex = nullptr;
  size_t quotientColumns = 0;                         // the leading key columns of quotientIndex
  const catalog::TableDefinition* divisor = nullptr;  // the referenced table
};
// The plan, or the text of the message that refuses the division.
struct DivisionCheck {
  std::optional<DivisionPlan> plan;
  std::string refusal;
};
DivisionCheck PlanDivision(const catalog::TableDefinition& left,
                           const catalog::TableDefinition& right, const catalog::ForeignKey* link);
std::unique_ptr<OperatorCursor> MakeDivideCursor(const catalog::ForeignKey& link, DivisionPlan plan,
                                                 std::unique_ptr<Cursor> left,
                                                 std::unique_ptr<Cursor> right);

}  // namespace k8::query
