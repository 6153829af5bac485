// Evaluating compiled conditions, predicates and expressions for the current row.
//
// A condition is walked as query/condition_walk.h says, every predicate evaluated for the row.
//
// Every failure adds its messages to the session and gives nullopt; the caller adds its
// summary ("Error evaluating condition." ...).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/session.h"
#include "query/condition.h"
#include "query/condition_row.h"

namespace k8::query {

// An empty condition is satisfied. A list whose items are inconsistent (a kind or connector
// code out of range) fails with "Error in conditional clause.".
std::optional<bool> EvaluateCondition(Session& session, const Condition& condition,
                                      ConditionRow& row);

std::optional<bool> EvaluatePredicate(Session& session, const Predicate& predicate,
                                      ConditionRow& row);

// Character expression: the first atom only, a literal's text or a column's value text, with
// trailing blanks dropped.
std::optional<std::string> EvaluateCharacterExpression(Session& session,
                                                       const std::vector<Atom>& atoms,
                                                       ConditionRow& row);

// Numeric expression: Numeric and AutoKey columns give their number, Date columns the day
// number of their date (0 when empty), character literals the day number of a date in the
// session's default date format (0 when empty); then the calculator computes the atoms.
std::optional<Real48> EvaluateNumericExpression(Session& session, const std::vector<Atom>& atoms,
                                                ConditionRow& row);

}  // namespace k8::query
