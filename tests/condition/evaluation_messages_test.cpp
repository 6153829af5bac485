// Evaluation errors: every message a predicate's evaluation adds, missing columns, failed row
// reads and inconsistent item lists; and the value expressions that row updates evaluate.
#include "condition_fixture.h"
#include "frame/dates.h"
#include "query/condition_predicate.h"
#include "query/condition_tokenizer.h"

namespace k8test {
namespace {

using k8::query::ConditionItem;
using k8::query::Connector;
using k8::query::ItemKind;

class EvaluationMessagesTest : public ConditionTest {
 protected:
  // The messages of evaluating the condition on row 1 (Smith, 42, 10.50, 19940201, T), which
  // must fail.
  std::vector<std::string> FailureOnFirstRow(const std::string& text) {
    // Compile reports a failure of its own if the text does not compile, so the errors expected
    // here come from evaluation alone. TakeMessages then empties the session's message list, which
    // lets the next call see only what it caused.
    const k8::query::Condition condition = Compile(text);
    EXPECT_FALSE(k8::query::EvaluateCondition(*session_, condition, *rows_[0]).has_value()) << text;
    return TakeMessages();
  }

  // Takes the expected second message of a refused date from the date reader itself, so the cases
  // do not fix its wording.
  static std::string DateReason(const char* text, const char* format) {
    return k8::ReadAndCheckDate(text, format, 10).reason;
  }
};

struct EvaluationCase {
  const char* condition;
  std::vector<std::string> messages;
};

TEST_F(EvaluationMessagesTest, EveryEvaluationMessage) {
  // The cases that expect this message compare ACTIVE with texts that are not one character long:
  // four in TRUE, none in ^^, five in Smith.
  const std::string invalidLogical =
      "Invalid logical value - logicals must contain \"T\", \"t\", \"Y\" or \"y\" for TRUE, or "
      "\"F\", \"f\", \"N\" or \"n\" for FALSE.";
  // A text column is refused as an operand of arithmetic or against a date, while NAME = 12 tries
  // to convert the text and reports that instead.
  const std::string notNumeric =
      "Cannot get a real number from a column that is not of a numeric type.";
  // All of these compile; the error depends on the values of row 1. ^ 1 2 ^ is reported as "1 2",
  // so outer blanks are dropped before conversion but inner ones stay. In the last two cases the
  // Like has to write a computed day number as a date, and DUE - DUE - 1 gives -1, which has none.
  const EvaluationCase cases[] = {
      {"(ACTIVE > ^T^)", {"Only the operators \"=\" and \"<>\" can be used with logical values."}},
      {"(ACTIVE ~= ^T^)", {"Only the operators \"=\" and \"<>\" can be used with logical values."}},
      {"(ACTIVE = ^TRUE^)", {invalidLogical}},
      {"(ACTIVE = ^^)", {invalidLogical}},
      {"(ACTIVE = NAME)", {invalidLogical}},
      {"(ACTIVE = ACTIVE)", {"Logical columns must be compared with a character literal."}},
      {"(ACTIVE = 1)", {"Character atom expected."}},
      {"(DUE > ^31/02/94^)",
       {"\"31/02/94\" is not a valid date in format YYYYMMDD.",
        DateReason("31/02/94", "YYYYMMDD")}},
      {"(DUE = ^19940230^)",
       {"\"19940230\" is not a valid date in format YYYYMMDD.",
        DateReason("19940230", "YYYYMMDD")}},
      {"(NAME = 12)", {"Could not convert character value \"Smith\" to a numeric value."}},
      {"(AGE = ^abc^)", {"Could not convert character value \"abc\" to a numeric value."}},
      {"(AGE = ^ 1 2 ^)", {"Could not convert character value \"1 2\" to a numeric value."}},
      {"(AGE = ^^)", {"Could not convert character value \"\" to a numeric value."}},
      {"(NAME + 1 = 2)", {notNumeric}},
      {"(ACTIVE + 1 = 2)", {notNumeric}},
      {"(NAME = DUE)", {notNumeric}},
      {"(AGE / 0 = 1)", {"Division by zero in numeric expression."}},
      {"(PRICE * 100000000000000000000000000000000000000 > 0)",
       {"Numeric overflow in numeric expression."}},
      {"(DUE * 10 ~ NAME)", {"Error converting date to Julian format."}},
      {"(DUE - DUE - 1 ~ NAME)", {"Error converting date to Julian format."}},
  };
  // Comparing whole vectors also checks the number and order of the messages, so an extra one
  // fails the case.
  for (const EvaluationCase& c : cases) {
    EXPECT_EQ(FailureOnFirstRow(c.condition), c.messages) << c.condition;
  }
}

TEST_F(EvaluationMessagesTest, ColumnsMissingFromTheInstance) {
  // MemoryRow reads with values_.at, which throws for an absent column, so the evaluator has to
  // ask HasColumn before it fetches a value.
  MemoryRow onlyAge(*session_, {{PeopleColumn("AGE"), " 42"}});
  // The absent column appears as a plain operand, inside arithmetic, after a predicate that is
  // already true, and in a Like.
  for (const char* text :
       {"(NAME = ^x^)", "(AGE + PRICE = 1)", "(AGE = 42 .AND. DUE = ^^)", "(NAME ~ ^x^)"}) {
    const k8::query::Condition condition = Compile(text);
    EXPECT_FALSE(k8::query::EvaluateCondition(*session_, condition, onlyAge).has_value()) << text;
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Missing column in table instance."}))
        << text;
  }
  // Only columns the condition uses need to be present: the same row works when AGE is the only
  // one named.
  const k8::query::Condition condition = Compile("(AGE = 42)");
  EXPECT_EQ(k8::query::EvaluateCondition(*session_, condition, onlyAge), std::optional<bool>(true));
}

TEST_F(EvaluationMessagesTest, AFailedRowReadEndsTheEvaluationWithTheRowsMessage) {
  rows_[0]->FailReadsOf(PeopleColumn("AGE"));
  // AGE is read as a number and, in the Like, as text; it also comes after another predicate and
  // inside a nested group. The single expected message shows that the evaluator adds none of its
  // own.
  for (const char* text :
       {"(AGE = 1)", "(NAME = ^x^ .OR. AGE = 1)", "(AGE ~ ^x^)", "(CODE = 1 .AND. (AGE > 1))"}) {
    EXPECT_EQ(FailureOnFirstRow(text), (std::vector<std::string>{"Row read failed."})) << text;
  }
}

TEST_F(EvaluationMessagesTest, InconsistentItemListsAreRefused) {
  // Both comparisons hold for row 1, so a failure can only come from the altered item.
  k8::query::Condition condition = Compile("(AGE = 42 .AND. CODE = 1)");
  condition[1].connector = static_cast<Connector>(7);
  EXPECT_FALSE(k8::query::EvaluateCondition(*session_, condition, *rows_[0]).has_value());
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Error in conditional clause."}));

  // Compiling again replaces the list altered above, leaving the item kind as the only
  // inconsistency.
  condition = Compile("(AGE = 42 .AND. CODE = 1)");
  condition[1].kind = static_cast<ItemKind>(2);
  EXPECT_FALSE(k8::query::EvaluateCondition(*session_, condition, *rows_[0]).has_value());
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Error in conditional clause."}));
}

TEST_F(EvaluationMessagesTest, CharacterExpressionsReadTheirFirstAtomOnly) {
  using k8::query::Atom;
  EXPECT_EQ(k8::query::EvaluateCharacterExpression(*session_, {}, *rows_[0]), std::nullopt);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Atom list is empty."}));
  EXPECT_EQ(k8::query::EvaluateCharacterExpression(*session_, {Atom::Operator('(')}, *rows_[0]),
            std::nullopt);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Character atom expected."}));
  // The result is "ab": the literal loses its trailing blanks and the NAME atom after it is
  // ignored.
  EXPECT_EQ(
      k8::query::EvaluateCharacterExpression(
          *session_, {Atom::Literal("ab  "), Atom::ColumnRef(*PeopleColumn("NAME"))}, *rows_[0]),
      std::optional<std::string>("ab"));
  // A date column gives its stored text here, whereas the numeric evaluation below gives its day
  // number.
  EXPECT_EQ(k8::query::EvaluateCharacterExpression(
                *session_, {Atom::ColumnRef(*PeopleColumn("DUE"))}, *rows_[0]),
            std::optional<std::string>("19940201"));
}

struct ValueCase {
  const char* expression;
  double value;
};

// Row updates parse a value as a predicate without an operator and evaluate it on the row.
TEST_F(EvaluationMessagesTest, ValueExpressionsOfRowUpdates) {
  // Date expectations are built from this day number, so DUE + 7 is simply seven more.
  const double due = k8::DayNumber("19940201");
  // With AGE 42 and PRICE 10.50, AGE * (PRICE - 0.5) is 42 * 10 = 420. A date literal counts as
  // its day number, one more than DUE for ^19940202^, and the empty literal as 0.
  const ValueCase cases[] = {
      {"AGE + 1", 43},   {"(AGE + 1) * 2", 86},   {"AGE * (PRICE - 0.5)", 420},
      {"-1 + AGE", 41},  {"DUE + 7", due + 7},    {"DUE", due},
      {"CODE * 10", 10}, {"^19940202^", due + 1}, {"^^", 0},
  };
  for (const ValueCase& c : cases) {
    k8::query::Predicate value;
    ASSERT_TRUE(k8::query::ParsePredicate(*session_, people_, c.expression, value)) << c.expression;
    // Without an operator the whole expression is in the left side, the only side evaluated below.
    ASSERT_FALSE(value.HasOperator());
    const std::optional<k8::query::Real48> number =
        k8::query::EvaluateNumericExpression(*session_, value.left.atoms, *rows_[0]);
    ASSERT_TRUE(number.has_value()) << c.expression << ::testing::PrintToString(TakeMessages());
    // The comparison is exact, so a new case needs a result that survives the 48-bit format
    // unchanged.
    EXPECT_EQ(number->ToDouble(), c.value) << c.expression;
  }
  // The caller picks the evaluator: the same kind of parse serves a text value when its atoms go
  // to the character evaluation.
  k8::query::Predicate text;
  ASSERT_TRUE(k8::query::ParsePredicate(*session_, people_, "CITY", text));
  EXPECT_EQ(k8::query::EvaluateCharacterExpression(*session_, text.left.atoms, *rows_[0]),
            std::optional<std::string>("London"));
  // A failed parse reports its messages to the session.
  EXPECT_FALSE(k8::query::ParsePredicate(*session_, people_, "AGE +", text));
  // Position 6 is one past the five characters of "AGE +", where the missing operand would start.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{k8::query::ExpressionSyntaxMessage(
                                "AGE +", 6, "unexpected end of expression - operand expected.")}));
}

}  // namespace
}  // namespace k8test
