/*
 * Judges a parsed expression by its atoms: which type its result has, and whether its operands may
 * be combined. The functions keep no state and leave the atoms unchanged; the two rule checks
 * return a fixed message, or nullptr when the rule holds.
 */
#include "query/condition_typing.h"

#include <algorithm>

namespace k8::query {
namespace {

bool IsColumnOfType(const Atom& atom, ColumnType type) {
  // The kind is tested first, since column is read for column atoms alone.
  return atom.kind == AtomKind::kColumn && atom.column->Type() == type;
}

bool HasArithmeticOperator(const std::vector<Atom>& atoms) {
  return std::any_of(atoms.begin(), atoms.end(),
                     [](const Atom& a) { return a.IsArithmeticOperator(); });
}

bool HasKind(const std::vector<Atom>& atoms, AtomKind kind) {
  return std::any_of(atoms.begin(), atoms.end(), [kind](const Atom& a) { return a.kind == kind; });
}

bool HasDateColumn(const std::vector<Atom>& atoms) {
  return std::any_of(atoms.begin(), atoms.end(),
                     [](const Atom& a) { return IsColumnOfType(a, ColumnType::kDate); });
}

}  // namespace

std::optional<ColumnType> DetermineExpressionType(const std::vector<Atom>& atoms) {
  // The order of these tests is the precedence: a date column plus 1 is still a date, although it
  // contains an arithmetic operator.
  if (HasDateColumn(atoms)) return ColumnType::kDate;
  if (HasArithmeticOperator(atoms)) return ColumnType::kNumeric;
  // The search runs from the back, so the last column decides, and it outranks literals and
  // numbers.
  const auto lastColumn = std::find_if(atoms.rbegin(), atoms.rend(),
                                       [](const Atom& a) { return a.kind == AtomKind::kColumn; });
  if (lastColumn != atoms.rend()) return lastColumn->column->Type();
  if (HasKind(atoms, AtomKind::kLiteral)) return ColumnType::kCharacter;
  if (HasKind(atoms, AtomKind::kNumber)) return ColumnType::kNumeric;
  // Reached by an empty list, or by one without columns, literals, numbers and arithmetic
  // operators.
  return std::nullopt;
}

const char* MixRuleViolation(const std::vector<Atom>& atoms) {
  // Tested before the date rule, so a date column joined to a literal by an operator gets this
  // message.
  if (HasArithmeticOperator(atoms) && HasKind(atoms, AtomKind::kLiteral)) {
    return "Mixed numeric expressions must not contain character literals (i.e. ^ symbols).";
  }
  if (HasDateColumn(atoms)) {
    const bool foreign = std::any_of(atoms.begin(), atoms.end(), [](const Atom& a) {
      return a.kind == AtomKind::kLiteral ||
             (a.kind == AtomKind::kColumn && a.column->Type() != ColumnType::kNumeric &&
              a.column->Type() != ColumnType::kDate);
    });
    if (foreign) return "Date expressions must contain date columns and numeric values only.";
  }
  return nullptr;
}

const char* LikeRuleViolation(const std::vector<Atom>& left, const std::vector<Atom>& right) {
  // This test must come first, because front() below needs a non-empty list. Parentheses are atoms
  // too: (^A^) counts as three and is refused.
  if (right.size() != 1) {
    return "Predicates containing the Like (~) operator must have only a single value on the "
           "right-hand-side of the operator.";
  }
  if (right.front().kind != AtomKind::kLiteral &&
      !IsColumnOfType(right.front(), ColumnType::kCharacter)) {
    return "Predicates containing the Like (~) operator must have a character column or a "
           "character literal on the right-hand-side of the operator.";
  }
  // A column of any type will do on the left, unlike on the right.
  if (!HasKind(left, AtomKind::kColumn)) {
    return "Predicates containing the Like (~) operator must have at least one column on the "
           "left-hand-side of the operator.";
  }
  return nullptr;
}

}  // namespace k8::query
