/*
 * Cuts a "SET ORDER (...)" clause out of an expression, working on a capitalised copy so that the
 * clause is found in any case.
 */
#include "bindings/order_clause.h"

#include "catalog/names.h"

namespace k8::bindings {

SplitExpression SplitOrderClause(std::string_view expression) {
  const std::string capitals = catalog::ToUpper(expression);
  const size_t set = capitals.find("SET ORDER");
  if (set == std::string::npos) return {std::string(expression), std::nullopt};
  const size_t open = capitals.find('(', set + 4);
  if (open == std::string::npos) return {std::string(expression), std::nullopt};
  const size_t close = capitals.find(')', open + 1);
  if (close == std::string::npos) return {std::string(expression), std::nullopt};
  // From "list set order (name)" this makes the expression "LIST " and the order "NAME".
  return {capitals.substr(0, set) + capitals.substr(close + 1),
          capitals.substr(open + 1, close - open - 1)};
}

}  // namespace k8::bindings
