// Evaluating compiled conditions, predicates and expressions for the current row.
//
// A condition is walked in item order with a running result (initially true) and the connector
// in force (initially AND): each predicate's truth, or a group's result, is combined with the
// running result by that connector; there is no precedence between AND and OR and every
// predicate is evaluated. A list may hold several compiled conditions one after the other (each
// ended by its unmatched group close); their results are joined by AND.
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

// A quicker way to some predicates' truth for the current row (for example from the record's
// bytes). It decides a predicate only where its evaluation would give the same truth without
// a message; the others are evaluated as usual.
class PredicateShortcut {
 public:
  virtual ~PredicateShortcut() = default;
  // The truth of the predicate at position `item` of the condition, or nullopt.
  virtual std::optional<bool> Decide(size_t item) = 0;
};

// An empty condition is satisfied. A list whose items are inconsistent (a kind or connector
// code out of range) fails with "Error in conditional clause.".
std::optional<bool> EvaluateCondition(Session& session, const Condition& condition,
                                      ConditionRow& row, PredicateShortcut* shortcut = nullptr);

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
