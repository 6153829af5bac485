// The calculator: computes a numeric expression in the 48-bit real format.
//
// "*" and "/" bind tighter than "+" and "-", operators of equal rank apply from left to right,
// parentheses group, and every result is rounded to the format. It works on a stack of calc
// records (left number, operator, right number), one per pending operation: a number fills the
// left, then the right number of the top record; an operator first completes the top record
// (same or lower rank) or, when "*" or "/" follows a pending "+" or "-", starts a new record
// holding the pending right number; "(" pushes an empty record and ")" computes back to it and
// feeds the result to the record below; at the end all records are computed from the top down.
//
// The consistency messages ("Two numbers in sequence" ...) report token sequences that the
// tokenizer never produces; division by zero and results too large for the format end the
// computation with messages of their own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "query/real48.h"

namespace k8::query {

struct CalcToken {
  enum class Kind : uint8_t { kNumber, kOperator, kInvalid };
  Kind kind = Kind::kInvalid;
  Real48 number;  // kNumber
  char op = 0;    // kOperator: ( ) * + - /

  static CalcToken Number(Real48 value) { return {Kind::kNumber, value, 0}; }
  static CalcToken Operator(char op) { return {Kind::kOperator, Real48(), op}; }
  static CalcToken Invalid() { return {}; }
};

struct CalcResult {
  bool ok = false;
  Real48 value;         // on success
  std::string message;  // on failure
};

CalcResult Calculate(const std::vector<CalcToken>& tokens);

namespace calc_message {
constexpr const char* kTwoNumbers = "Two numbers in sequence";
constexpr const char* kOperatorIntoEmpty = "Inserting operator into empty calc record";
constexpr const char* kOperatorIntoUsed = "Inserting operator into calc record already used";
constexpr const char* kPartialRecord = "Attempt to calculate a partial calc record";
constexpr const char* kMissingOperator = "Missing operator in calc record";
constexpr const char* kNoLeftNumber = "Calc record has no left number";
constexpr const char* kLeftNil = "Left number is NIL";
constexpr const char* kRightNil = "Right number is NIL";
constexpr const char* kOperatorNil = "Operator is nil";
constexpr const char* kNoRecordLeft = "No calc record left in list";
constexpr const char* kInvalidAtom = "Invalid atom type in atom list";
constexpr const char* kDivisionByZero = "Division by zero in numeric expression.";
constexpr const char* kOverflow = "Numeric overflow in numeric expression.";
}  // namespace calc_message

}  // namespace k8::query
