/*
 * Computes a list of infix tokens with a stack of partly filled records, in one pass from left to
 * right. A number fills the top record; an operator of higher rank or a "(" pushes a new one, and
 * finished records are folded into the record below. The first failure ends the run and its
 * message is the result.
 */
#include "query/condition_calculator.h"

#include <optional>

namespace k8::query {
namespace {

int Rank(char op) { return (op == '*' || op == '/') ? 2 : 1; }

// Filled in the order left, op, right. The opened field tells how the record ends: a kPrecedence
// record hands its value to the right side of the one below, a kParenthesis record waits for its
// ")", and kStart is the bottom one.
struct CalcRecord {
  enum class Opened : uint8_t { kStart, kParenthesis, kPrecedence };
  std::optional<Real48> left;
  char op = 0;
  std::optional<Real48> right;
  Opened opened = Opened::kStart;
};

class Calculator {
 public:
  CalcResult Run(const std::vector<CalcToken>& tokens) {
    records_.push_back(CalcRecord{});
    for (const CalcToken& token : tokens) {
      bool ok = false;
      switch (token.kind) {
        case CalcToken::Kind::kNumber:
          ok = Feed(token.number, false);
          break;
        case CalcToken::Kind::kOperator:
          ok = token.op == '(' ? Open() : token.op == ')' ? Close() : Operator(token.op);
          break;
        case CalcToken::Kind::kInvalid:
          ok = Fail(calc_message::kInvalidAtom);
          break;
      }
      if (!ok) return result_;
    }
    Finish();
    return result_;
  }

 private:
  // A number, or the result of a parenthesis, into the top record.
  bool Feed(Real48 number, bool fromParenthesis) {
    CalcRecord& top = records_.back();
    if (!top.left) {
      top.left = number;
    } else if (top.op == 0) {
      return Fail(fromParenthesis ? calc_message::kMissingOperator : calc_message::kTwoNumbers);
    } else if (!top.right) {
      top.right = number;
    } else {
      return Fail(calc_message::kTwoNumbers);
    }
    return true;
  }

  // For 2 + 3 * 4 - 5 the "*" takes the 3 into a new record; the "-" then computes 12, hands it
  // down, computes 14 and becomes that record's operator.
  bool Operator(char op) {
    {
      CalcRecord& top = records_.back();
      if (!top.left) return Fail(calc_message::kOperatorIntoEmpty);
      if (top.op != 0 && !top.right) return Fail(calc_message::kOperatorIntoUsed);
      if (top.op == 0) {
        top.op = op;
        return true;
      }
    }
    while (true) {
      CalcRecord& top = records_.back();  // complete here
      // Strictly greater, so equal ranks compute from the left: 8 - 3 - 2 gives 3.
      if (Rank(op) > Rank(top.op)) {
        CalcRecord next;
        next.left = top.right;
        next.op = op;
        next.opened = CalcRecord::Opened::kPrecedence;
        // Must come before the push, which may move the records and leave top dangling.
        top.right.reset();
        records_.push_back(next);
        return true;
      }
      const std::optional<Real48> value = Compute(top);
      if (!value) return false;
      if (top.opened != CalcRecord::Opened::kPrecedence) {
        top.left = value;
        top.op = op;
        top.right.reset();
        return true;
      }
      // The record below gave up its right number when this one was pushed, so the value fills
      // that gap and the loop compares op with the lower operator.
      records_.pop_back();
      records_.back().right = value;  // the record below now holds a complete operation
    }
  }

  bool Open() {
    const CalcRecord& top = records_.back();
    // A "(" may only stand where a number could, which leaves a free side for the value that Close
    // feeds back.
    if (top.left && (top.op == 0 || top.right)) return Fail(calc_message::kMissingOperator);
    CalcRecord open;
    open.opened = CalcRecord::Opened::kParenthesis;
    records_.push_back(open);
    return true;
  }

  // Folds the precedence records down to the nearest "(": in (2 + 3 * 4) first 12, then 14.
  // Reaching the bottom record means that no "(" is open.
  bool Close() {
    while (true) {
      CalcRecord& top = records_.back();
      if (top.opened == CalcRecord::Opened::kStart) return Fail(calc_message::kNoRecordLeft);
      if (top.opened == CalcRecord::Opened::kParenthesis) {
        const std::optional<Real48> value = Value(top);
        if (!value) return false;
        records_.pop_back();
        return Feed(*value, true);
      }
      const std::optional<Real48> value = Compute(top);
      if (!value) return false;
      records_.pop_back();
      records_.back().right = value;
    }
  }

  // An empty token list fails in Value, as the bottom record has no left number.
  void Finish() {
    while (true) {
      const CalcRecord& top = records_.back();
      if (top.opened == CalcRecord::Opened::kParenthesis) {
        Fail(calc_message::kPartialRecord);
        return;
      }
      const std::optional<Real48> value = Value(top);
      if (!value) return;
      records_.pop_back();
      if (records_.empty()) {
        result_.ok = true;
        result_.value = *value;
        return;
      }
      records_.back().right = value;
    }
  }

  // What a record stands for when it is closed: its computation, or its lone left number.
  std::optional<Real48> Value(const CalcRecord& record) {
    if (!record.left) return FailValue(calc_message::kNoLeftNumber);
    if (record.op != 0 && !record.right) return FailValue(calc_message::kPartialRecord);
    // A lone number needs no operator, so (5) gives 5.
    if (record.op == 0) return record.left;
    return Compute(record);
  }

  // The record's operation, rounded to the format.
  std::optional<Real48> Compute(const CalcRecord& record) {
    if (!record.left) return FailValue(calc_message::kLeftNil);
    if (!record.right) return FailValue(calc_message::kRightNil);
    if (record.op == 0) return FailValue(calc_message::kOperatorNil);
    const double a = record.left->ToDouble();
    const double b = record.right->ToDouble();
    double exact = 0;
    switch (record.op) {
      case '+':
        exact = a + b;
        break;
      case '-':
        exact = a - b;
        break;
      case '*':
        exact = a * b;
        break;
      case '/':
        if (b == 0) return FailValue(calc_message::kDivisionByZero);
        exact = a / b;
        break;
      default:
        return FailValue(calc_message::kOperatorNil);
    }
    // Rounding after every step means that an intermediate result too large for the format fails,
    // even if a later operation would bring it back into range.
    const std::optional<Real48> rounded = Real48::FromDouble(exact);
    if (!rounded) return FailValue(calc_message::kOverflow);
    return rounded;
  }

  bool Fail(const char* message) {
    result_.ok = false;
    result_.message = message;
    return false;
  }
  std::optional<Real48> FailValue(const char* message) {
    Fail(message);
    return std::nullopt;
  }

  std::vector<CalcRecord> records_;
  CalcResult result_;
};

}  // namespace

// A fresh Calculator for each call, since Run expects an empty stack.
CalcResult Calculate(const std::vector<CalcToken>& tokens) { return Calculator().Run(tokens); }

}  // namespace k8::query
