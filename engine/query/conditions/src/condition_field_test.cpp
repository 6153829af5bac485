#include "query/condition_field_test.h"

#include <algorithm>

#include "condition_text.h"
#include "storage/number_text.h"

namespace k8::query {
namespace {

bool IsLoneAtom(const Expression& e, AtomKind kind) {
  return e.atoms.size() == 1 && e.atoms.front().kind == kind;
}

// The data file's display text of a plain field: its bytes without trailing spaces.
std::string_view WithoutTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The usual numeric field in one pass: leading spaces, an optional "-", at most 15 digits with
// at most one "." among them, nothing after. Read as ReadNumberText reads it: the digits as a
// whole number divided by the power of ten of the decimals, both exact, so the quotient is the
// correctly rounded value. False for any other text (ReadNumberText then decides).
bool ReadPlainDecimal(std::string_view text, double* value) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  int64_t whole = 0;
  int digits = 0;
  int decimals = -1;  // -1 before the point
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 15) return false;
      whole = whole * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  const double number = static_cast<double>(whole) / kPowers[decimals < 0 ? 0 : decimals];
  *value = negative ? -number : number;
  return true;
}

}  // namespace

std::optional<FieldTest> FieldTest::Of(const Predicate& predicate) {
  FieldTest test;
  const std::string& op = predicate.op;
  if (op == "=") test.comparison_ = Comparison::kEqual;
  else if (op == "<>") test.comparison_ = Comparison::kNotEqual;
  else if (op == "<") test.comparison_ = Comparison::kLess;
  else if (op == ">") test.comparison_ = Comparison::kGreater;
  else if (op == "<=") test.comparison_ = Comparison::kNotGreater;
  else if (op == ">=") test.comparison_ = Comparison::kNotLess;
  else return std::nullopt;
  if (!IsLoneAtom(predicate.left, AtomKind::kColumn)) return std::nullopt;
  test.column_ = predicate.left.atoms.front().column;
  test.width_ = static_cast<size_t>(std::max<int>(test.column_->DisplayWidth(), 0));
  const ColumnType type = test.column_->Type();
  if (type == ColumnType::kCharacter && predicate.left.type == ColumnType::kCharacter &&
      predicate.right.type == ColumnType::kCharacter &&
      IsLoneAtom(predicate.right, AtomKind::kLiteral)) {
    test.kind_ = Kind::kText;
    test.upperLiteral_ = UpperText(TrimTrailingBlanks(predicate.right.atoms.front().literal));
    return test;
  }
  const bool numeric = type == ColumnType::kNumeric || type == ColumnType::kAutoKey;
  if (numeric && predicate.left.type == type && predicate.right.type == ColumnType::kNumeric &&
      IsLoneAtom(predicate.right, AtomKind::kNumber)) {
    test.kind_ = Kind::kNumber;
    test.number_ = predicate.right.atoms.front().number.ToDouble();
    return test;
  }
  return std::nullopt;
}

bool FieldTest::Holds(int order) const {
  switch (comparison_) {
    case Comparison::kEqual: return order == 0;
    case Comparison::kNotEqual: return order != 0;
    case Comparison::kLess: return order < 0;
    case Comparison::kGreater: return order > 0;
    case Comparison::kNotGreater: return order <= 0;
    case Comparison::kNotLess: return order >= 0;
  }
  return false;
}

std::optional<bool> FieldTest::Decide(std::string_view field) const {
  if (kind_ == Kind::kText) {
    // The column's text as the row gives it: the display text, cut to the column's width,
    // without trailing blanks. Within the width that is the field without trailing blanks.
    std::string_view text = field;
    if (text.size() > width_) text = WithoutTrailingSpaces(text).substr(0, width_);
    return Holds(TextOrder(TrimTrailingBlanks(text), upperLiteral_));
  }
  // A numeric field that does not read as a number reads as zero.
  double value = 0;
  if (!ReadPlainDecimal(field, &value) && !ReadNumberText(field, &value)) value = 0;
  const std::optional<double> number = Real48::Nearest(value);
  if (!number) return std::nullopt;
  return Holds(*number < number_ ? -1 : (*number > number_ ? 1 : 0));
}

}  // namespace k8::query
