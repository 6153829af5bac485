/*
 * Decides whether a row satisfies a condition by evaluating its predicates against that row.
 * PredicateEvaluator picks a comparison from the types of the two sides, and the comparison
 * fetches its values through the text or numeric evaluators, which read literals, columns of the
 * row or a calculated formula. Results have three states: true, false, and nullopt when a value
 * could not be obtained or compared. A nullopt is handed up at once, without a further message,
 * because failures found here are reported to the session at the point of failure. Comparisons
 * read the left side first; Like reads its pattern first.
 */
#include "query/condition_evaluator.h"

#include <algorithm>

#include "condition_text.h"
#include "frame/dates.h"
#include "frame/warnings.h"
#include "query/condition_calculator.h"
#include "query/condition_pattern.h"
#include "query/condition_walk.h"

namespace k8::query {
namespace {

constexpr const char* kMissingColumn = "Missing column in table instance.";
// The decimals a Like value is written with when none of its columns has decimals.
constexpr int kLikeDefaultDecimals = 4;

// Memo counts as character text here, but Run tests for kCharacter alone when the left side is a
// number or a date, so a Memo on the right of those ends at its final false.
bool IsCharacterLike(ColumnType type) {
  return type == ColumnType::kCharacter || type == ColumnType::kMemo;
}
bool IsNumberLike(ColumnType type) {
  return type == ColumnType::kNumeric || type == ColumnType::kAutoKey;
}

// Whether the comparison operator holds for `order` (negative: left is less).
bool Holds(const std::string& op, int order) {
  if (op == "=") return order == 0;
  if (op == "<>") return order != 0;
  if (op == "<") return order < 0;
  if (op == ">") return order > 0;
  if (op == "<=") return order <= 0;
  if (op == ">=") return order >= 0;
  return false;  // the other combinations of comparison characters
}

int Order(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A character expression's text without a copy: a literal's own text or a view of the column's
// value (which lives in scratch when the row has to make it); trailing blanks dropped. nullopt
// after the messages EvaluateCharacterExpression adds.
std::optional<std::string_view> CharacterView(Session& session, const std::vector<Atom>& atoms,
                                              ConditionRow& row, std::string& scratch);

bool IsTrueCharacter(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// Evaluates one predicate against one row. It holds only references, so the session, predicate and
// row must outlive it; EvaluatePredicate builds it as a temporary and runs it once.
class PredicateEvaluator {
 public:
  PredicateEvaluator(Session& session, const Predicate& predicate, ConditionRow& row)
      : session_(session), p_(predicate), row_(row) {}

  std::optional<bool> Run() {
    // Like goes first because it has its own handling of the left type and reads the right side as
    // text whatever its type.
    if (p_.op == kOperatorLike) return Like();
    const ColumnType left = p_.left.type;
    const ColumnType right = p_.right.type;
    if (left == ColumnType::kLogical) return Logical();
    if (IsCharacterLike(left)) {
      if (IsCharacterLike(right)) return TextWithText();
      if (IsNumberLike(right)) return TextWithNumber();
      // The numeric evaluator reads a literal as a date, so a date literal on the left can be
      // compared with a date column. A character column on the left fails there with a message.
      if (right == ColumnType::kDate) return Rounded();
    } else if (IsNumberLike(left)) {
      if (right == ColumnType::kCharacter) return NumberWithText();
      if (IsNumberLike(right)) return Numbers();
      if (right == ColumnType::kDate) return Rounded();
    } else if (left == ColumnType::kDate) {
      if (right == ColumnType::kCharacter || IsNumberLike(right) || right == ColumnType::kDate) {
        return Rounded();
      }
    }
    return false;  // a pairing the comparisons do not define (Binary; Date with Memo ...)
  }

 private:
  std::optional<std::string> Text(const Expression& e) {
    return EvaluateCharacterExpression(session_, e.atoms, row_);
  }
  std::optional<std::string_view> TextView(const Expression& e, std::string& scratch) {
    return CharacterView(session_, e.atoms, row_, scratch);
  }
  std::optional<Real48> Number(const Expression& e) {
    return EvaluateNumericExpression(session_, e.atoms, row_);
  }

  // A character value read as a number, for a comparison with a numeric side.
  std::optional<double> Converted(std::string_view text) {
    // The text goes through Real48 before it becomes a double, as the numeric side does, so both
    // sides of the comparison have been held in the same number type.
    const std::string_view trimmed = TrimBlanks(text);
    const std::optional<Real48> number = ParseReal48(trimmed);
    if (!number) {
      AddMessage(session_, "Could not convert character value " + QuotedText(trimmed) +
                               " to a numeric value.");
      return std::nullopt;
    }
    return number->ToDouble();
  }

  std::optional<bool> TextWithText() {
    // Each side needs its own scratch: both views must stay valid until TextOrder has run, and a
    // shared string would let the right value overwrite the left one.
    std::string leftScratch;
    std::string rightScratch;
    const auto a = TextView(p_.left, leftScratch);
    if (!a) return std::nullopt;
    const auto b = TextView(p_.right, rightScratch);
    if (!b) return std::nullopt;
    return Holds(p_.op, TextOrder(*a, *b));
  }

  std::optional<bool> TextWithNumber() {
    std::string scratch;
    const auto text = TextView(p_.left, scratch);
    if (!text) return std::nullopt;
    // The left text is converted before the right side is evaluated, so a text that is not a
    // number is the only failure reported, even if the right side would fail too.
    const auto a = Converted(*text);
    if (!a) return std::nullopt;
    const auto b = Number(p_.right);
    if (!b) return std::nullopt;
    return Holds(p_.op, Order(*a, b->ToDouble()));
  }

  std::optional<bool> NumberWithText() {
    const auto a = Number(p_.left);
    if (!a) return std::nullopt;
    std::string scratch;
    const auto text = TextView(p_.right, scratch);
    if (!text) return std::nullopt;
    const auto b = Converted(*text);
    if (!b) return std::nullopt;
    return Holds(p_.op, Order(a->ToDouble(), *b));
  }

  std::optional<bool> Numbers() {
    const auto a = Number(p_.left);
    if (!a) return std::nullopt;
    const auto b = Number(p_.right);
    if (!b) return std::nullopt;
    return Holds(p_.op, Order(a->ToDouble(), b->ToDouble()));
  }

  // Both sides computed as numbers and rounded to integers (comparisons with dates).
  std::optional<bool> Rounded() {
    const auto a = Number(p_.left);
    if (!a) return std::nullopt;
    const auto b = Number(p_.right);
    if (!b) return std::nullopt;
    return Holds(p_.op, Order(RoundToInteger(*a), RoundToInteger(*b)));
  }

  // Compares truth values, not letters: "T" = "y" holds because both characters mean true. Both
  // values are read before the checks, so a failed read or a wrong length is reported ahead of a
  // wrong type or operator.
  std::optional<bool> Logical() {
    const auto a = Text(p_.left);
    if (!a) return std::nullopt;
    const auto b = Text(p_.right);
    if (!b) return std::nullopt;
    // Trailing blanks are already gone, so a blank value has size 0 and is refused here. The check
    // also makes the front() calls below valid.
    if (a->size() != 1 || b->size() != 1) {
      AddMessage(session_,
                 "Invalid logical value - logicals must contain \"T\", \"t\", \"Y\" or \"y\" for "
                 "TRUE, or \"F\", \"f\", \"N\" or \"n\" for FALSE.");
      return std::nullopt;
    }
    if (p_.right.type != ColumnType::kCharacter) {
      AddMessage(session_, "Logical columns must be compared with a character literal.");
      return std::nullopt;
    }
    if (p_.op != "=" && p_.op != "<>") {
      AddMessage(session_, "Only the operators \"=\" and \"<>\" can be used with logical values.");
      return std::nullopt;
    }
    const bool same = IsTrueCharacter(a->front()) == IsTrueCharacter(b->front());
    return p_.op == "=" ? same : !same;
  }

  // Turns the left value into text by its type and matches the pattern against that text. Types
  // without a text form give false, not a failure.
  std::optional<bool> Like() {
    const auto pattern = Text(p_.right);
    if (!pattern) return std::nullopt;
    const ColumnType type = p_.left.type;
    std::string value;
    if (IsCharacterLike(type) || type == ColumnType::kLogical) {
      auto text = Text(p_.left);
      if (!text) return std::nullopt;
      value = std::move(*text);
    } else if (IsNumberLike(type)) {
      const auto number = Number(p_.left);
      if (!number) return std::nullopt;
      // The number is written with a fixed count of decimals and stripped of blanks, so a pattern
      // has to allow for the decimals: with two of them, 5 is matched as "5.00", which "5" alone
      // does not match but "5.*" does.
      value = std::string(TrimBlanks(FormatReal48(*number, 0, LikeDecimals())));
    } else if (type == ColumnType::kDate) {
      const auto number = Number(p_.left);
      if (!number) return std::nullopt;
      const double day = RoundToInteger(*number);
      // Day 0 matches no pattern, not even "*", and adds no message.
      if (day == 0) return false;
      // The range is tested before the cast to int32_t. A day outside it leaves `stored` empty,
      // which the next check reports in the same way as a failed conversion.
      const std::string stored = day >= 1 && day <= kLastDayNumber
                                     ? StoredDateFromDayNumber(static_cast<int32_t>(day))
                                     : std::string();
      if (stored.empty()) {
        AddMessage(session_, "Error converting date to Julian format.");
        return std::nullopt;
      }
      // The pattern is compared with the date as written in the session's default format, so the
      // same pattern can match different days under another format.
      const DateResult formatted = FormatDate(stored, session_.defaultDateFormat);
      if (!formatted.ok) {
        AddMessage(session_, "Error converting date - " + formatted.reason + ".");
        return std::nullopt;
      }
      value = formatted.value;
    } else {
      return false;
    }
    return MatchPattern(value, *pattern);
  }

  // The largest decimals of the columns on the left side: columns with 2 and 3 decimals give 3.
  // Numbers written in the expression do not count, and if no column has decimals the default of 4
  // is used.
  int LikeDecimals() const {
    int decimals = 0;
    for (const Atom& atom : p_.left.atoms) {
      if (atom.kind == AtomKind::kColumn)
        decimals = std::max<int>(decimals, atom.column->Decimals());
    }
    return decimals > 0 ? decimals : kLikeDefaultDecimals;
  }

  Session& session_;
  const Predicate& p_;
  ConditionRow& row_;
};


// The day number of a literal read as a date in the session's default format.
std::optional<Real48> LiteralDayNumber(Session& session, const std::string& literal) {
  // An empty literal is the empty date. It gets the default Real48 value without being parsed, so
  // it adds no message.
  if (literal.empty()) return Real48();
  const DateResult stored =
      ReadAndCheckDate(literal, session.defaultDateFormat, session.twoDigitYearPivot);
  // Two messages are added, first the literal with the expected format, then the reader's own
  // reason.
  if (!stored.ok) {
    AddMessage(session, QuotedText(literal) + " is not a valid date in format " +
                            session.defaultDateFormat + ".");
    AddMessage(session, stored.reason);
    return std::nullopt;
  }
  return Real48::FromExact(DayNumber(stored.value));
}

// A column's value as a number, with a date given as its day number so that it can be calculated
// with. The row is asked for the column first, so a missing column is reported before its type is
// looked at.
std::optional<Real48> ColumnNumber(Session& session, const Column& column, ConditionRow& row) {
  if (!row.HasColumn(column)) {
    AddMessage(session, kMissingColumn);
    return std::nullopt;
  }
  switch (column.Type()) {
    case ColumnType::kNumeric:
    case ColumnType::kAutoKey:
      return row.Number(column);
    case ColumnType::kDate: {
      const std::optional<std::string> text = row.ValueText(column);
      if (!text) return std::nullopt;
      return Real48::FromExact(DayNumber(*text));
    }
    default:
      AddMessage(session, "Cannot get a real number from a column that is not of a numeric type.");
      return std::nullopt;
  }
}

// Only the first atom is read. The result may point into the atom's literal or into `scratch`, so
// both must outlive it; that is why callers declare the scratch string before they ask for the
// view.
std::optional<std::string_view> CharacterView(Session& session, const std::vector<Atom>& atoms,
                                              ConditionRow& row, std::string& scratch) {
  if (atoms.empty()) {
    AddMessage(session, "Atom list is empty.");
    return std::nullopt;
  }
  const Atom& first = atoms.front();
  // A literal needs neither the row nor scratch. Dropping trailing blanks here, as for columns
  // below, makes "AB  " and "AB" compare as equal.
  if (first.kind == AtomKind::kLiteral) return TrimTrailingBlanks(first.literal);
  if (first.kind != AtomKind::kColumn) {
    AddMessage(session, "Character atom expected.");
    return std::nullopt;
  }
  if (!row.HasColumn(*first.column)) {
    AddMessage(session, kMissingColumn);
    return std::nullopt;
  }
  const std::optional<std::string_view> value = row.ValueView(*first.column, &scratch);
  if (!value) return std::nullopt;
  return TrimTrailingBlanks(*value);
}

}  // namespace

// The walk decides which predicates are evaluated and combines their results; the position it
// passes is not needed here.
std::optional<bool> EvaluateCondition(Session& session, const Condition& condition,
                                      ConditionRow& row) {
  return WalkCondition(session, condition, [&](size_t, const Predicate& predicate) {
    return EvaluatePredicate(session, predicate, row);
  });
}

std::optional<bool> EvaluatePredicate(Session& session, const Predicate& predicate,
                                      ConditionRow& row) {
  return PredicateEvaluator(session, predicate, row).Run();
}

// Returns a copy because the view may point into the local scratch string, which ends with this
// call.
std::optional<std::string> EvaluateCharacterExpression(Session& session,
                                                       const std::vector<Atom>& atoms,
                                                       ConditionRow& row) {
  std::string scratch;
  const std::optional<std::string_view> text = CharacterView(session, atoms, row, scratch);
  if (!text) return std::nullopt;
  return std::string(*text);
}

// Replaces each atom by a calculator token at the same index and calculates the whole. Character
// literals are read as dates here and become day numbers, so a date literal can take part in a
// formula.
std::optional<Real48> EvaluateNumericExpression(Session& session, const std::vector<Atom>& atoms,
                                                ConditionRow& row) {
  // A lone number, column or date literal is its own value (the calculator gives a lone number
  // back as it is): no tokens are made for it.
  if (atoms.size() == 1) {
    const Atom& atom = atoms.front();
    switch (atom.kind) {
      case AtomKind::kNumber:
        return atom.number;
      case AtomKind::kColumn:
        return ColumnNumber(session, *atom.column, row);
      case AtomKind::kLiteral:
        return LiteralDayNumber(session, atom.literal);
      // A lone operator has no value of its own, so it goes on to the calculator, which judges it
      // like any other token list.
      case AtomKind::kOperator:
        break;
    }
  }
  // Sized in advance so that two passes can fill it out of order while the tokens keep the order
  // of the atoms. For literal, operator, column, the first pass fills index 2 and the second fills
  // 0 and 1. If both the column and the literal are bad, only the column's message is added.
  std::vector<CalcToken> tokens(atoms.size());
  // The columns first, then the literals, as the values are taken in that order.
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (atoms[i].kind != AtomKind::kColumn) continue;
    const std::optional<Real48> number = ColumnNumber(session, *atoms[i].column, row);
    if (!number) return std::nullopt;
    tokens[i] = CalcToken::Number(*number);
  }
  for (size_t i = 0; i < atoms.size(); ++i) {
    switch (atoms[i].kind) {
      case AtomKind::kNumber:
        tokens[i] = CalcToken::Number(atoms[i].number);
        break;
      case AtomKind::kOperator:
        tokens[i] = CalcToken::Operator(atoms[i].op);
        break;
      case AtomKind::kLiteral: {
        const std::optional<Real48> day = LiteralDayNumber(session, atoms[i].literal);
        if (!day) return std::nullopt;
        tokens[i] = CalcToken::Number(*day);
        break;
      }
      // Already filled by the first pass.
      case AtomKind::kColumn:
        break;
    }
  }
  // The calculator has no session; it returns its message in the result, and the message is passed
  // on here.
  const CalcResult result = Calculate(tokens);
  if (!result.ok) {
    AddMessage(session, result.message);
    return std::nullopt;
  }
  return result.value;
}

}  // namespace k8::query
