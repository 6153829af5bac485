// A predicate that compares one column with a constant, decided from the column's field bytes
// as the data file holds them, without reading the value through the row: a Character column
// with a character literal (texts compared without regard to case) or a Numeric or AutoKey
// column with a number, by one of "=", "<>", "<", ">", "<=" and ">=".
//
// The answer is the evaluator's for the same row. Where reading the value would add a message
// (a number the 48-bit real cannot hold) the test gives none, and the predicate is evaluated
// the ordinary way.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "query/condition.h"

namespace k8::query {

class FieldTest {
 public:
  enum class Kind : uint8_t {
    kText,    // the field is read as a Character column's text
    kNumber,  // the field is read as a numeric field's number
  };

  // nullopt for a predicate of any other form.
  static std::optional<FieldTest> Of(const Predicate& predicate);

  const Column& column() const { return *column_; }
  Kind kind() const { return kind_; }

  // The predicate's truth for the field's bytes (its whole width in the record); nullopt when
  // the value cannot be decided here.
  std::optional<bool> Decide(std::string_view field) const;

 private:
  enum class Comparison : uint8_t { kEqual, kNotEqual, kLess, kGreater, kNotGreater, kNotLess };

  bool Holds(int order) const;

  const Column* column_ = nullptr;
  size_t width_ = 0;  // the column's width, which its text is cut to
  Kind kind_ = Kind::kText;
  Comparison comparison_ = Comparison::kEqual;
  std::string upperLiteral_;  // kText: the literal without trailing blanks, in capitals
  double number_ = 0;         // kNumber
};

}  // namespace k8::query
