// The order clause of the relational expressions that DB_DATATOLISTBOX and DB_DATACOLTOCOMBOBOX
// take: "... SET ORDER (NAME)" orders the result by NAME.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace k8::bindings {

struct SplitExpression {
  std::string expression;
  std::optional<std::string> order;  // the text between the clause's parentheses
};

// When the capitalised expression holds "SET " immediately followed by "ORDER", with a "(" after
// the "SET " and a ")" after that, the order is the text between them and the expression is the
// capitalised copy without the part from "SET " to the ")" inclusive (so its literals are
// capitalised too). Otherwise the expression is the one given, unchanged, without an order.
SplitExpression SplitOrderClause(std::string_view expression);

}  // namespace k8::bindings
