// Every message of the relational expression grammar, with its position, and the refusals of
// binary operators that cannot combine their operands. A refused expression leaves no table in
// the catalog and the catalog's tables as they were.
#include <string>
#include <vector>

#include "derived_fixture.h"
#include "query/condition_compiler.h"

namespace k8test {
namespace {

// This closing message follows the specific reason in every refusal tested here. It quotes the
// table name, so a test that compares against it has to create its table under the name "Bad".
const char* const kSummary = "Error in \"DB_DefineDerivedTable\" for derived table \"Bad\".";

// One refused expression with the single message expected ahead of kSummary. The message is either
// wrapped by AtPosition or, for operands that cannot be combined, given bare, because those
// refusals carry no position.
struct GrammarCase {
  const char* name;
  // The text is passed to DB_CREATEDERIVEDTABLE exactly as written. Adding or removing a blank
  // shifts the expected position.
  const char* expression;
  std::string message;
};

// GoogleTest finds this overload through the namespace of GrammarCase and prints the expression in
// its reports instead of the bytes of the struct, so it must stay in the same namespace as the
// type.
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.expression; }

// Positions count from 1, blanks included. An unexpected end is reported one past the last
// character: the ten characters of "( CUSTOMER" give position 11.
std::string AtPosition(int position, const std::string& message) {
  return "Syntax error at posn " + std::to_string(position) + ": " + message;
}

// The list is a function-local static, built on the first call, so it is complete whenever the
// suite instantiation asks for it.
const std::vector<GrammarCase>& GrammarCases() {
  // The position depends on the kind of error. An unexpected bracket is reported where it stands,
  // but an unknown word just after its end: in "CUSTOMER JOIN ORDERS" the word JOIN fills 10 to
  // 13, giving 14. With "CUSTOMER +" no word is read, so the position stays at 10. Errors inside a
  // PROJECT list all point to the character after its opening bracket, whichever column is wrong:
  // 19 for "CUSTOMER PROJECT ( NAME, NOPE )". Messages about operands name the table, even through
  // a PROJECT, while the result of a PRODUCT appears as "Derived Table".
  static const std::vector<GrammarCase> cases = {
      {"CloseWhereTheLeftTableIsExpected", ")",
       AtPosition(1, "Unexpected \")\" in relational expression - left table expected.")},
      {"CloseAfterBlanks", "   )",
       AtPosition(4, "Unexpected \")\" in relational expression - left table expected.")},
      {"EmptyBrackets", "( )",
       AtPosition(3, "Unexpected \")\" in relational expression - left table expected.")},
      {"EndWhereTheLeftTableIsExpected", "  ",
       AtPosition(3, "Unexpected end of relational expression - left table expected.")},
      {"EndInsideBrackets", "(",
       AtPosition(2, "Unexpected end of relational expression - left table expected.")},
      {"MissingClose", "( CUSTOMER", AtPosition(11, "\")\" expected in relational expression.")},
      {"NoTableName", "+", AtPosition(1, "Table Name expected in relational expression.")},
      {"UnknownTable", "NOSUCH",
       AtPosition(7, "Table Name \"NOSUCH\" in relational expression does not exist.")},
      {"UnknownRightTable", "CUSTOMER NJOIN NO-SUCH_2",
       AtPosition(25, "Table Name \"NO-SUCH_2\" in relational expression does not exist.")},
      {"OpenWhereAnOperatorIsExpected", "CUSTOMER (",
       AtPosition(10, "Unexpected \"(\" in relational expression - operator expected.")},
      {"UnknownOperator", "CUSTOMER JOIN ORDERS",
       AtPosition(14, "Relational Operator expected in relational expression.")},
      {"NoOperatorWord", "CUSTOMER +",
       AtPosition(10, "Relational Operator expected in relational expression.")},
      {"EndWhereTheRightTableIsExpected", "CUSTOMER NJOIN",
       AtPosition(15, "Unexpected end of relational expression - right table expected.")},
      {"CloseWhereTheRightTableIsExpected", "( CUSTOMER NJOIN )",
       AtPosition(18, "Unexpected \")\" in relational expression - right table expected.")},
      {"RightTableNameExpected", "CUSTOMER PRODUCT *",
       AtPosition(18, "Table Name expected in relational expression.")},
      {"ProjectWithoutBrackets", "CUSTOMER PROJECT NAME",
       AtPosition(18, "Project column list in brackets expected in relational expression.")},
      {"ProjectAtTheEnd", "CUSTOMER PROJECT",
       AtPosition(17, "Project column list in brackets expected in relational expression.")},
      {"ProjectListWithoutClose", "CUSTOMER PROJECT ( NAME",
       AtPosition(19, "\")\" expected at end of Project column list.")},
      {"ProjectUnknownColumn", "CUSTOMER PROJECT ( NAME, NOPE )",
       AtPosition(19, "Column \"NOPE\" in project expression does not exist in the table.")},
      {"ProjectColumnThatIsNotVisible", "CUSTOMER NJOIN ORDERS PROJECT ( ORDERS.CUST )",
       AtPosition(32, "Column \"ORDERS.CUST\" in project expression does not exist in the table.")},
      {"ProjectAmbiguousColumn", "CUSTOMER PRODUCT ORDERS PROJECT ( CUST )",
       AtPosition(34,
                  "Column \"CUST\" in project expression is ambiguous. Use \"TableName . "
                  "ColumnName\" format.")},
      {"ProjectEmptyList", "CUSTOMER PROJECT (  , )",
       AtPosition(19, "Project column list must specify at least one column.")},
      {"OrderIsRefused", "CUSTOMER ORDER ( NAME )",
       AtPosition(15,
                  "\"Order\" is not valid in a relational expression. Use the "
                  "\"DB_SetOrder\" function after the table has been opened.")},
      {"CloseThatClosesNothing", "CUSTOMER ) RESTRICT ( CUST = 1 )",
       AtPosition(10, "Unexpected \")\" in relational expression - operator expected.")},
      {"CloseAfterAClosedGroup", "( CUSTOMER ) )",
       AtPosition(14, "Unexpected \")\" in relational expression - operator expected.")},
      {"JoinWithoutLink", "CUSTOMER NJOIN ITEMS",
       "Attempt to join \"CUSTOMER\" to \"ITEMS\" with no linking Foreign or Primary Keys "
       "between the tables."},
      {"IntersectWithoutLink", "ITEMS INTERSECT CUSTOMER",
       "Attempt to join \"ITEMS\" to \"CUSTOMER\" with no linking Foreign or Primary Keys "
       "between the tables."},
      {"JoinOfANodeWithoutLink", "( CUSTOMER PRODUCT CUSTOMER ) LOJOIN ITEMS",
       "Attempt to join \"Derived Table\" to \"ITEMS\" with no linking Foreign or Primary Keys "
       "between the tables."},
      {"UnionOfDifferentColumns", "CUSTOMER UNION ITEMS",
       "Attempt to form the union of \"CUSTOMER\" and \"ITEMS\", whose columns do not match."},
      {"UnionOfDifferentWidths",
       "( CUSTOMER PROJECT ( CITY ) ) UNION ( CUSTOMER PROJECT ( NAME ) )",
       "Attempt to form the union of \"CUSTOMER\" and \"CUSTOMER\", whose columns do not "
       "match."},
      {"DivideByAChild", "CUSTOMER DIVIDE ORDERS",
       "Attempt to divide \"CUSTOMER\" by \"ORDERS\" with no Foreign Key from \"CUSTOMER\" "
       "referencing \"ORDERS\"."},
      {"DivideWithoutQuotientIndex", "ORDERS DIVIDE ITEMS",
       "Attempt to divide \"ORDERS\" by \"ITEMS\" without an index of \"ORDERS\" on the "
       "remaining columns followed by the Foreign Key columns."},
      {"DivideWithoutQuotient", "ORDERS PROJECT ( ITEM ) DIVIDE ITEMS",
       "Attempt to divide \"ORDERS\" by \"ITEMS\" without an index of \"ORDERS\" on the "
       "remaining columns followed by the Foreign Key columns."},
  };
  return cases;
}

// DerivedTest already derives from ::testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in that base a second time. Each case runs its own SetUp and therefore
// starts from a newly written SHOP.
class GrammarMessagesTest : public DerivedTest,
                            public ::testing::WithParamInterface<GrammarCase> {};

TEST_P(GrammarMessagesTest, RefusesWithTheMessageAtItsPosition) {
  // Despite the variable's name, these are the qualified names of CUSTOMER's visible columns. They
  // are copied as text before the attempt, so a PROJECT that narrowed the catalog's own definition
  // would show up in the last comparison.
  const std::vector<std::string> tablesBefore =
      QualifiedNames(Definition("CUSTOMER")->visibleColumns);
  EXPECT_EQ(Create("Bad", GetParam().expression), 0);
  // TakeMessages empties the recorded list and the whole list is compared, so an extra message, a
  // missing one or a different order fails the test.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{GetParam().message, kSummary}));
  EXPECT_EQ(Definition("Bad"), nullptr);
  EXPECT_EQ(QualifiedNames(Definition("CUSTOMER")->visibleColumns), tablesBefore);
}

// The generator uses the name field because GoogleTest accepts only letters, digits and
// underscores in such names, and they must be unique within the suite. The expressions contain
// blanks and brackets.
INSTANTIATE_TEST_SUITE_P(Grammar, GrammarMessagesTest, ::testing::ValuesIn(GrammarCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// RESTRICT reports the condition compiler's own messages, without a position of the
// expression: the same ones the compiler gives for the condition over the operand.
struct RestrictCase {
  const char* name;
  const char* expression;
  // This is a 0-based offset, unlike the 1-based positions in the messages. "CUSTOMER RESTRICT"
  // has 17 characters, so 17 points at the blank after the keyword.
  size_t conditionStart;  // where the condition starts in the expression
  const char* operand;    // the table whose visible columns the condition is compiled against
};

void PrintTo(const RestrictCase& c, std::ostream* os) { *os << c.expression; }

class RestrictMessagesTest : public DerivedTest,
                             public ::testing::WithParamInterface<RestrictCase> {};

// The expected texts are not written out. The condition is compiled directly against the operand's
// definition, and the same expression is then created as a derived table, which must report the
// same messages followed by kSummary.
TEST_P(RestrictMessagesTest, AreTheConditionCompilersMessages) {
  const RestrictCase& c = GetParam();
  const k8::query::ConditionCompile compile =
      k8::query::CompileCondition(*Definition(c.operand), c.expression, c.conditionStart);
  // A case whose condition compiles would leave nothing to compare, so the test stops here before
  // using the messages.
  ASSERT_FALSE(compile.ok);
  std::vector<std::string> expected = compile.messages;
  expected.push_back(kSummary);
  EXPECT_EQ(Create("Bad", c.expression), 0);
  EXPECT_EQ(TakeMessages(), expected);
}

// The offset must match the operand's length: 17 after "CUSTOMER RESTRICT", 14 after "ITEMS
// RESTRICT". In AtTheEnd it equals the length of the expression, so the compiler is given an empty
// condition.
const RestrictCase kRestrictCases[] = {
    {"NoBracket", "CUSTOMER RESTRICT CUST = 1", 17, "CUSTOMER"},
    {"AtTheEnd", "CUSTOMER RESTRICT", 17, "CUSTOMER"},
    {"Unbalanced", "CUSTOMER RESTRICT ( CUST = 1", 17, "CUSTOMER"},
    {"UnknownColumn", "CUSTOMER RESTRICT ( NOPE = 1 )", 17, "CUSTOMER"},
    {"NoComparison", "CUSTOMER RESTRICT ( CUST )", 17, "CUSTOMER"},
    {"BadConnector", "CUSTOMER RESTRICT ( CUST = 1 .XOR. CUST = 2 )", 17, "CUSTOMER"},
    {"MixedLiteral", "ITEMS RESTRICT ( PRICE * ^2^ > 10 )", 14, "ITEMS"},
};

INSTANTIATE_TEST_SUITE_P(Restrict, RestrictMessagesTest, ::testing::ValuesIn(kRestrictCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A column that PROJECT left invisible cannot be restricted on.
TEST_F(DerivedTest, RestrictSeesOnlyTheVisibleColumns) {
  // CITY is a real column of CUSTOMER, so the refusal can only come from RESTRICT looking at the
  // columns PROJECT kept.
  EXPECT_EQ(Create("Bad", "CUSTOMER PROJECT ( NAME ) RESTRICT ( CITY = ^Rome^ )"), 0);
  const std::vector<std::string> messages = TakeMessages();
  // The count is asserted, not merely expected, because the lines below index into the list.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].find("column \"CITY\" does not exist in specified table."),
            std::string::npos);
  EXPECT_EQ(messages[1], "Syntax error in RESTRICT expression.");
  EXPECT_EQ(messages[2], kSummary);
}

// Deep nesting is refused with a syntax message (it overflowed the parser's stack): parentheses
// nest up to 100 deep, and an expression applies up to 250 binary operators; a RESTRICT
// condition's groups nest up to 100 deep.
std::string Nested(int depth, const std::string& inner) {
  // Nested(2, "X") gives "((X))". The depth must not be negative, since it is converted to an
  // unsigned repeat count.
  return std::string(depth, '(') + inner + std::string(depth, ')');
}

TEST_F(DerivedTest, NestingUpToTheLimitsIsAccepted) {
  // The streamed operand is evaluated only when the expectation fails, so a success leaves the
  // recorded messages untouched.
  EXPECT_EQ(Create("Deep", Nested(100, "CUSTOMER")), 1) << ::testing::PrintToString(TakeMessages());
  std::string chain = "CUSTOMER";
  // The chain names CUSTOMER 251 times but applies 250 operators, which is exactly the limit. A
  // table always matches its own columns, so UNION has no other ground for refusal.
  for (int i = 0; i < 250; ++i) chain += " UNION CUSTOMER";
  EXPECT_EQ(Create("Long", chain), 1) << ::testing::PrintToString(TakeMessages());
  // The outermost pair is the bracket RESTRICT itself requires, so 101 pairs leave 100 nested
  // groups.
  EXPECT_EQ(Create("Groups", "CUSTOMER RESTRICT " + Nested(101, "CUST = 1")), 1)
      << ::testing::PrintToString(TakeMessages());
}

TEST_F(DerivedTest, DeepNestingIsASyntaxError) {
  // No blanks precede the brackets, so the 101st one stands at position 101. The expected position
  // is the same for every depth because the refusal comes at the first bracket over the limit.
  for (int depth : {101, 10000, 70000}) {
    EXPECT_EQ(Create("Bad", Nested(depth, "CUSTOMER")), 0);
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{
                  AtPosition(101, "Too many nested parentheses in relational expression."),
                  kSummary}));
  }
  std::string chain = "CUSTOMER";
  // Each repetition adds 15 characters to the initial 8, so 250 operators end at 8 + 250 * 15 =
  // 3758. The 251st UNION fills 3760 to 3764, and the error is reported just after it, at 3765.
  for (int i = 0; i < 10000; ++i) chain += " UNION CUSTOMER";
  EXPECT_EQ(Create("Bad", chain), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                AtPosition(3765, "Too many operators in relational expression."), kSummary}));
  // With RESTRICT's own bracket taken off, 102 pairs are 101 groups, the smallest refused depth.
  // This message carries no position.
  for (int depth : {102, 70000}) {
    EXPECT_EQ(Create("Bad", "CUSTOMER RESTRICT " + Nested(depth, "CUST = 1")), 0);
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"Too many nested parentheses in RESTRICT expression.",
                                        kSummary}));
  }
  // Every attempt above used the same name, so this one lookup covers them all.
  EXPECT_EQ(Definition("Bad"), nullptr);
}

// The catalog side refuses SET ORDER before the grammar sees it.
TEST_F(DerivedTest, SetOrderIsRefusedBeforeTheAnalysis) {
  // The keywords are in lower case here, so the refusal must not depend on case. Its message has
  // no position, unlike that of a plain ORDER, which the grammar refuses itself.
  EXPECT_EQ(Create("Bad", "CUSTOMER set order ( NAME )"), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                "\"Set Order\" is not valid in a relational expression. Use the "
                                "\"DB_SetOrder\" function after the table has been opened.",
                                kSummary}));
}

}  // namespace
}  // namespace k8test
