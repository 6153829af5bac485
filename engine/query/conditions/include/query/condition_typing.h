// Predicate typing: the type of an expression from its atoms, and the mix and Like rules that
// refuse expressions whose parts cannot be computed together.
//
// Expression type, the first rule that applies:
//   1. a reference to a Date column: Date;
//   2. an operator other than the parentheses: Numeric;
//   3. a column reference: the type of the last column referenced;
//   4. a character literal: Character;
//   5. a number: Numeric;
//   otherwise there is none ("Could not determine expression type.").
#pragma once
#include <optional>
#include <vector>

#include "query/condition.h"

namespace k8::query {

constexpr const char* kNoExpressionType = "Could not determine expression type.";

std::optional<ColumnType> DetermineExpressionType(const std::vector<Atom>& atoms);

// The mix rules for one expression on its own (the other side of the predicate plays no part,
// so (AGE + 0 ~ ^30.0000^) passes); nullptr when it passes.
//  - an operator other than the parentheses together with a character literal;
//  - a Date column together with a character literal or a column that is neither Numeric nor
//    Date.
const char* MixRuleViolation(const std::vector<Atom>& atoms);

// The Like rules of a predicate with the operator "~", in their order; nullptr when it passes.
const char* LikeRuleViolation(const std::vector<Atom>& left, const std::vector<Atom>& right);

}  // namespace k8::query
