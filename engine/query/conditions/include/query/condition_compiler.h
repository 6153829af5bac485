// Condition syntax: compiling a condition text such as (A = 1 .AND. (B = 2 .OR. C ~ ^X*^)) into
// the item list of condition.h.
//
// The condition starts, after blanks, with "(" and ends at the ")" that matches it (parentheses
// inside ^ literals do not count). Inside, items are separated by the connectors .AND. and .OR.
// (any case): "(" at the start of an item opens a group, anything else starts a predicate. A
// predicate ends before the earliest of the next connector (found as the exact texts ".AND.",
// ".and.", ".And.", ".OR.", ".or.", ".Or.", even inside literals) and the next ")" outside
// literals; when it ends at a connector the one character before the connector is not part of
// it (a blank is expected there). Parentheses therefore group predicates only; groups nest at
// most 100 deep ("Too many nested parentheses in RESTRICT expression.").
//
// The messages are plain texts (no positions), except those of the predicates, which are in the
// "Syntax error in expression" form and are followed by "Syntax error in RESTRICT expression.".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/condition.h"

namespace k8::query {

struct ConditionCompile {
  bool ok = false;
  Condition items;                    // on success
  size_t end = 0;                     // on success: just after the matching ")"
  std::vector<std::string> messages;  // on failure, in the order they are added
};

// Compiles the condition that starts at `start`; column names are looked up among the table's
// visible columns.
ConditionCompile CompileCondition(const catalog::TableDefinition& table, std::string_view text,
                                  size_t start);

// The same, reporting: on success the items are appended to `condition` and `position` is left
// just after the matching ")"; on failure the messages are added to the session and neither is
// changed.
bool CompileCondition(Session& session, const catalog::TableDefinition& table,
                      std::string_view text, size_t& position, Condition& condition);

}  // namespace k8::query
