// Predicate syntax: a left expression, optionally a comparison operator and a right expression.
//
// The operator is the one or two comparison characters after the left expression; the right
// expression ends like the left one and the text after it is not examined. Each expression is
// checked by the mix rules and typed (condition_typing.h); with "~" the Like rules apply too.
// A predicate without an operator is a value expression (row updates use it that way); a
// condition refuses it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/condition.h"

namespace k8::query {

struct PredicateParse {
  bool ok = false;
  Predicate predicate;
  std::vector<std::string> messages;  // on failure, in the order they are added
};

// Without a table every column reference is refused.
PredicateParse ParsePredicate(const catalog::TableDefinition* table, std::string_view text);

// The same, reporting: on failure the messages are added to the session.
bool ParsePredicate(Session& session, const catalog::TableDefinition* table, std::string_view text,
                    Predicate& predicate);

}  // namespace k8::query
