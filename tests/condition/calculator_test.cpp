// The calculator: precedence, parentheses, division, the 48-bit rounding after every operation,
// and its messages.
#include <cmath>

#include "condition_fixture.h"
#include "query/condition_calculator.h"
#include "query/condition_predicate.h"

namespace k8test {
namespace {

using k8::query::CalcToken;
using k8::query::Real48;
namespace msg = k8::query::calc_message;

// Exercises numeric expression evaluation at two levels. The fixture tests send text through
// ParsePredicate and EvaluateNumericExpression, so parsing, rounding and the session's messages
// are covered together, while the CalculatorMessagesTest cases hand token vectors straight to
// Calculate. Results are compared for exact equality, so an expected value must be one that the
// 48-bit format holds; where a decimal constant would not do, it is built as an integer times a
// power of two.
double Scaled(double n, int e) { return std::ldexp(n, e); }

class CalculatorTest : public ConditionTest {
 protected:
  // A stand-alone expression computed over a row without columns; nullopt on failure.
  std::optional<double> Compute(const char* expression) {
    // The null table means that only numbers, operators and parentheses can parse. Text without a
    // comparison leaves all its atoms on the left side, the only side evaluated below, hence the
    // check that there is no operator.
    const k8::query::PredicateParse parse = k8::query::ParsePredicate(nullptr, expression);
    // EXPECT, not ASSERT: gtest's fatal assertions work only in functions returning void.
    EXPECT_TRUE(parse.ok) << expression << ::testing::PrintToString(parse.messages);
    EXPECT_FALSE(parse.predicate.HasOperator()) << expression;
    MemoryRow empty(*session_, {});
    const std::optional<Real48> value =
        k8::query::EvaluateNumericExpression(*session_, parse.predicate.left.atoms, empty);
    // The reason for a failure is not returned; callers read it from the session with
    // TakeMessages.
    if (!value) return std::nullopt;
    return value->ToDouble();
  }
};

struct CalcCase {
  const char* expression;
  double expected;
};

TEST_F(CalculatorTest, PrecedenceParenthesesAndOrder) {
  // Cases such as 10 - 4 - 3 and 8 / 4 * 2 tell the grouping apart: from right to left they would
  // give 9 and 1. In "- 3 + 1" the sign belongs to the 3 alone, so the result is -2, not -4.
  const CalcCase cases[] = {
      {"5", 5},
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"10 - 4 - 3", 3},
      {"1 + 2 - 3 + 4", 4},
      {"2 * 3 + 4 * 5", 26},
      {"100 / 10 / 5", 2},
      {"8 / 4 * 2", 4},
      {"1 - 2 * 3 + 4", -1},
      {"1 + 2 * 3 * 4", 25},
      {"2 * 3 * 4 - 5 * 6 + 7", 1},
      {"2 * 3 - 4 / 2 + 1", 5},
      {"1 - 2 - 3 * 4 / 2 - 1", -8},
      {"2 * (3 + 4) * 5", 70},
      {"(1 + 2) * (3 + 4)", 21},
      {"1 - (2 - 3)", 2},
      {"2 * (3 - (4 - 5) * 2)", 10},
      {"10 / (4 - 2) / 5", 1},
      {"((2))", 2},
      {"(((1 + 2)))*2", 6},
      {"-3 * -2", 6},
      {"- 3 + 1", -2},
      {"7 / 2", 3.5},
      {"-0.5 + 0.25", -0.25},
      {"0 / 5", 0},
  };
  for (const CalcCase& c : cases) {
    // Wrapping the expected value lets a failed evaluation show up as a mismatch instead of an
    // access to an empty optional.
    EXPECT_EQ(Compute(c.expression), std::optional<double>(c.expected)) << c.expression;
  }
}

TEST_F(CalculatorTest, EveryResultIsRoundedToTheFormat) {
  // With 40 significant bits, a value in [1, 2) has 39 bits after the binary point, so the step is
  // 2^-39, about 1.82 * 10^-12.
  const double unitAboveOne = std::ldexp(1.0, -39);  // the format's last place at 1
  // In the grouped case the sum 1.2 * 10^-12 is 0.66 of a place and rounds up to a whole one. The
  // last case shows that a result too small for the format is a value, not a failure: Compute must
  // return 0, not nullopt.
  const CalcCase cases[] = {
      // 1/3 = 1.0101...b * 2^-2: 40 significant bits, rounded up.
      {"1 / 3", Scaled(733007751851, -41)},
      // (1/3 rounded) * 3 = 1 + 2^-41, which rounds back to 1.
      {"1 / 3 * 3", 1},
      // 0.1 and 0.2 share the significand 879609302221; their sum 2638827906663 * 2^-43 has 42
      // bits and rounds to 659706976666 * 2^-41.
      {"0.1 + 0.2", Scaled(659706976666, -41)},
      // 10^-12 is 0.55 of the last place at 1, 9 * 10^-13 is 0.49 of it.
      {"1 + 0.000000000001", 1 + unitAboveOne},
      {"1 + 0.0000000000009", 1},
      // Each addition is rounded: left to right, 6 * 10^-13 (0.33 of a place) is lost twice...
      {"1 + 0.0000000000006 + 0.0000000000006", 1},
      // ... while grouped, or multiplied first, the sum of both survives.
      {"1 + (0.0000000000006 + 0.0000000000006)", 1 + unitAboveOne},
      {"1 + 0.0000000000006 * 2", 1 + unitAboveOne},
      {"1 + 0.0000000000006 + 0.0000000000006 * 1", 1},
      // Below the smallest value of the format the result is zero.
      {"0.00000000000000000001 * 0.00000000000000000001", 0},
  };
  for (const CalcCase& c : cases) {
    EXPECT_EQ(Compute(c.expression), std::optional<double>(c.expected)) << c.expression;
  }
}

TEST_F(CalculatorTest, DivisionByZeroAndOverflowEndTheEvaluation) {
  const std::string e38 = "1" + std::string(38, '0');  // fits (the largest is 1.7e38)
  // This is 5 * 10^-39, a divisor that is not zero, so its quotient 2 * 10^38 passes the largest
  // value and reports overflow rather than division by zero.
  const std::string fiveEMinus39 =
      "0." + std::string(38, '0') + "5";  // fits (the smallest is 2.9e-39)
  const struct {
    std::string expression;
    const char* message;
  } cases[] = {
      {"1 / 0", msg::kDivisionByZero},       {"0 / 0", msg::kDivisionByZero},
      {"5 / (2 - 2)", msg::kDivisionByZero}, {e38 + " * 10", msg::kOverflow},
      {e38 + " + " + e38, msg::kOverflow},   {"1 / " + fiveEMinus39, msg::kOverflow},
  };
  // Shows first that 10^38 itself parses and fits, so the overflows below come from the operation
  // and not the operand. The expected side goes through Real48 too, because 10^38 needs more than
  // 40 bits and is rounded.
  ASSERT_EQ(Compute(e38.c_str()), Real48::FromDouble(1e38)->ToDouble());
  for (const auto& c : cases) {
    EXPECT_EQ(Compute(c.expression.c_str()), std::nullopt) << c.expression;
    // Exactly one message per case: this relies on TakeMessages leaving nothing behind for the
    // next round.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{c.message})) << c.expression;
  }
}

struct TokensCase {
  const char* what;
  std::vector<CalcToken> tokens;
  const char* message;
};

TEST(CalculatorMessagesTest, MalformedTokenSequencesGiveTheConsistencyMessages) {
  const CalcToken one = CalcToken::Number(*Real48::FromDouble(1));
  // A default Real48 is zero, which the division case at the end of the table needs.
  const CalcToken zero = CalcToken::Number(Real48());
  const CalcToken plus = CalcToken::Operator('+');
  const CalcToken times = CalcToken::Operator('*');
  const CalcToken divide = CalcToken::Operator('/');
  const CalcToken open = CalcToken::Operator('(');
  const CalcToken close = CalcToken::Operator(')');
  // The tokens are built by hand because the parser refuses sequences like these before they are
  // calculated. The same gap can give different messages: an operator lacking its right number is
  // kPartialRecord when the tokens run out, but kRightNil when a closing parenthesis arrives
  // first.
  const TokensCase cases[] = {
      {"two numbers", {one, one}, msg::kTwoNumbers},
      {"a number after a complete operation", {one, plus, one, one}, msg::kTwoNumbers},
      {"an operator first", {plus}, msg::kOperatorIntoEmpty},
      {"an operator first in parentheses", {open, times}, msg::kOperatorIntoEmpty},
      {"two operators", {one, plus, times}, msg::kOperatorIntoUsed},
      {"an operator at the end", {one, plus}, msg::kPartialRecord},
      {"an open parenthesis at the end", {open, one}, msg::kPartialRecord},
      {"a parenthesis after a number", {one, open, one, close}, msg::kMissingOperator},
      {"empty parentheses", {open, close}, msg::kNoLeftNumber},
      {"nothing at all", {}, msg::kNoLeftNumber},
      {"a pending product closed early", {open, one, plus, one, times, close}, msg::kRightNil},
      {"a close without an open", {one, close}, msg::kNoRecordLeft},
      {"an atom of no kind", {one, plus, CalcToken::Invalid()}, msg::kInvalidAtom},
      {"division by zero", {one, divide, zero}, msg::kDivisionByZero},
  };
  for (const TokensCase& c : cases) {
    const k8::query::CalcResult result = k8::query::Calculate(c.tokens);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, c.message) << c.what;
  }
}

TEST(CalculatorMessagesTest, WellFormedTokensCompute) {
  // Dereferences the conversion unchecked, so it suits only values within the format's range.
  const auto n = [](double v) { return CalcToken::Number(*Real48::FromDouble(v)); };
  const CalcToken open = CalcToken::Operator('(');
  const CalcToken close = CalcToken::Operator(')');
  // 2 * (3 + 4 * (5 - 1)) - 6 / 3 = 36
  const std::vector<CalcToken> tokens = {n(2),
                                         CalcToken::Operator('*'),
                                         open,
                                         n(3),
                                         CalcToken::Operator('+'),
                                         n(4),
                                         CalcToken::Operator('*'),
                                         open,
                                         n(5),
                                         CalcToken::Operator('-'),
                                         n(1),
                                         close,
                                         close,
                                         CalcToken::Operator('-'),
                                         n(6),
                                         CalcToken::Operator('/'),
                                         n(3)};
  // Traced from the inside: 5 - 1 = 4, 4 * 4 = 16, 3 + 16 = 19, 2 * 19 = 38, then 6 / 3 = 2 and 38
  // - 2 = 36. The two closes in a row must each finish their own group.
  const k8::query::CalcResult result = k8::query::Calculate(tokens);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.value.ToDouble(), 36.0);
}

}  // namespace
}  // namespace k8test
