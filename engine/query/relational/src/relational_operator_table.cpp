/*
 * Holds a fixed table of operator entries and finds the operator for a word by comparing keywords
 * without regard to case. One table is built on first use, kept in the engine's state and shared
 * by later callers.
 */
#include "query/relational_operator_table.h"

#include "catalog/names.h"

namespace k8::query {

// The position of an entry decides its operator value, so the order must follow the
// RelationalOperator enumerators.
RelationalOperatorTable::RelationalOperatorTable()
    : entries_{{
          {"RESTRICT", "Restrict ( )", "RESTRICT (  )", 1},
          {"PROJECT", "Project", "PROJECT", 1},
          {"PRODUCT", "Product", "PRODUCT", 2},
          {"UNION", "Union", "UNION", 2},
          {"DIFFERENCE", "Difference", "DIFFERENCE", 2},
          {"INTERSECT", "Intersect", "INTERSECT", 2},
          {"DIVIDE", "Divide", "DIVIDE", 2},
          {"NJOIN", "Natural Join", "NJOIN", 2},
          {"INNERJOIN", "Inner Join", "INNERJOIN", 2},
          {"LOJOIN", "Left Outer Join", "LOJOIN", 2},
          {"ROJOIN", "Right Outer Join", "ROJOIN", 2},
          {"FULLOUTERJOIN", "Full Outer Join", "FULLOUTERJOIN", 2},
          {"ORDER", "Set Order ( )", "SET ORDER (  )", 1},
      }} {}

std::optional<RelationalOperator> RelationalOperatorTable::Find(std::string_view word) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (catalog::EqualsNoCase(entries_[i].keyword, word)) {
      // Indexes start at 0 and operator values at 1: UNION, at index 3, gives 4.
      return static_cast<RelationalOperator>(i + 1);
    }
  }
  return std::nullopt;
}

const RelationalOperatorTable& RelationalOperators() {
  std::unique_ptr<EnginePart>& part = Engine().operatorTable;
  if (!part) part = std::make_unique<RelationalOperatorTable>();
  return static_cast<const RelationalOperatorTable&>(*part);
}

}  // namespace k8::query
