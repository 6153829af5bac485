// Every compile message with its position: the condition syntax messages (plain texts), the
// tokenizer, mix and Like messages (the "Syntax error in expression" form), and what the
// compiled items and types are.
#include "condition_fixture.h"
#include "query/condition_predicate.h"
#include "query/condition_tokenizer.h"
#include "query/condition_typing.h"

namespace k8test {
namespace {

using k8::query::AtomKind;
using k8::query::ColumnType;
using k8::query::Connector;
using k8::query::ExpressionSyntaxMessage;
using k8::query::ItemKind;

// Second entry in the expected lists for conditions whose predicate fails: the predicate's own
// message comes first and this summary closes the list. Purely structural errors, such as a
// missing parenthesis, do not get it.
const char* const kSyntaxErrorInRestrict = "Syntax error in RESTRICT expression.";
// Shared by the cases where an operand is missing. Despite its wording it is also expected before
// the end of the text: in "AGE + = 1" it is reported at position 7, where the "=" stands.
const char* const kOperandExpected = "unexpected end of expression - operand expected.";

// Builds the expected text with the name spelled as in the tested condition, so "(name = ^x^)"
// needs Ambiguous("name"). This message carries no position; the positioned "does not exist"
// message follows it as a separate entry.
std::string Ambiguous(const std::string& name) {
  return "Column name \"" + name +
         "\" is ambiguous (two or more columns in the table have the same name. Use the "
         "\"TableName . ColumnName\" format.";
}

// Adds nothing to ConditionTest; it only gives these tests their suite name. The members people_,
// joined_, orders_ and session_ used below are inherited from it.
class CompileMessagesTest : public ConditionTest {};

// Pins the whole layout once, including the \r\n pairs and the quoted text, because the other
// tests build their expectations with the same function and would not notice a change of form.
// "AGE = " has six characters, so position 7 is one past its end: positions count from 1.
TEST_F(CompileMessagesTest, SyntaxErrorMessageHasItsForm) {
  EXPECT_EQ(ExpressionSyntaxMessage("AGE = ", 7, kOperandExpected),
            "Syntax error in expression\r\n\r\n\"AGE = \"\r\n\r\nat position 7: unexpected end of "
            "expression - operand expected.");
}

// One rejected condition and its full message list. The list is compared as a whole, so an extra,
// missing or reordered message fails the case.
struct CompileCase {
  const char* condition;
  std::vector<std::string> messages;
};

// The first argument is the text of the predicate alone, not the condition around it, and the
// position counts within that text. For "(NOSUCH = 1)" the expected position is therefore 7, just
// after the name in "NOSUCH = 1", without counting the opening parenthesis.
std::string Syn(const char* predicate, size_t position, const char* message) {
  return ExpressionSyntaxMessage(predicate, position, message);
}

// Rows with one message fail on the structure of the condition; rows with two fail inside a
// predicate. The parenthesis balance skips literals, so "(AGE = ^)^" lacks its closing
// parenthesis, while the search for connectors does not skip them. In "((AGE = (1) .AND. AGE =
// 2))" the balance holds with three of each, but the predicate is cut to "AGE = (1", eight
// characters, which gives the error at position 9. In ".AND.NAME" the connector is recognised as
// the end of the predicate, yet the word is then read up to the next blank and refused.
TEST_F(CompileMessagesTest, EveryConditionSyntaxMessage) {
  const CompileCase cases[] = {
      {"A = 1", {"\"(\" expected in RESTRICT expression."}},
      {"", {"\"(\" expected in RESTRICT expression."}},
      {"   ", {"\"(\" expected in RESTRICT expression."}},
      {"(AGE = 1", {"Unbalanced parentheses in RESTRICT expression (missing \")\")."}},
      {"(AGE = ^)^", {"Unbalanced parentheses in RESTRICT expression (missing \")\")."}},
      {"(NAME = ^x^ .AND. (AGE = 1)",
       {"Unbalanced parentheses in RESTRICT expression (missing \")\")."}},
      {"()", {"\"(\" or column name expected in RESTRICT expression."}},
      {"(AGE = 1 .AND. )", {"\"(\" or column name expected in RESTRICT expression."}},
      {"(( ))", {"\"(\" or column name expected in RESTRICT expression."}},
      {"((AGE = 1) (AGE = 2))",
       {"\")\" or conditional operator (\".and.\", \".or.\") expected in RESTRICT expression."}},
      {"((AGE = 1) !)", {"Unexpected end of text in RESTRICT expression."}},
      {"(AGE = 1 .AND.NAME = ^x^)",
       {"\".AND.NAME\" is not a valid conditional operator in RESTRICT expression."}},
      {"((AGE = 1) .XOR. AGE = 2)",
       {"\".XOR.\" is not a valid conditional operator in RESTRICT expression."}},
      {"((AGE = 1) AND AGE = 2)",
       {"\"AND\" is not a valid conditional operator in RESTRICT expression."}},
      {"(AGE)", {"Conditional operator expected in RESTRICT expression."}},
      {"(AGE = 1 .OR. NAME)", {"Conditional operator expected in RESTRICT expression."}},
      // The character before a connector is not part of the predicate.
      {"(AGE = 1.AND.NAME = ^x^)", {Syn("AGE = ", 7, kOperandExpected), kSyntaxErrorInRestrict}},
      {"(.AND. AGE = 1)",
       {"Unexpected end of expression (expression is empty).", kSyntaxErrorInRestrict}},
      // Connectors are found even inside literals.
      {"(NAME = ^abc .AND. AGE = 1^)",
       {Syn("NAME = ^abc", 12, "^ symbol expected (unterminated literal string)."),
        kSyntaxErrorInRestrict}},
      // A predicate ends at the first ")" outside literals.
      {"((AGE = (1) .AND. AGE = 2))",
       {Syn("AGE = (1", 9, "unbalanced parentheses."), kSyntaxErrorInRestrict}},
      // Only the six exact spellings end a predicate.
      {"(AGE = 42 .aNd. NAME = ^x^)",
       {Syn("AGE = 42 .aNd. NAME = ^x^", 10, "cannot use an operand here - operator expected."),
        kSyntaxErrorInRestrict}},
      {"(PRICE * ^2^ > 10)",
       {Syn("PRICE * ^2^ > 10", 13,
            "Mixed numeric expressions must not contain character literals (i.e. ^ symbols)."),
        kSyntaxErrorInRestrict}},
      {"(CODE ~ 12)",
       {Syn("CODE ~ 12", 10,
            "Predicates containing the Like (~) operator must have a character column or a "
            "character literal on the right-hand-side of the operator."),
        kSyntaxErrorInRestrict}},
      {"(NOSUCH = 1)",
       {Syn("NOSUCH = 1", 7, "column \"NOSUCH\" does not exist in specified table."),
        kSyntaxErrorInRestrict}},
      // The second predicate fails; nothing of the first is kept.
      {"(AGE = 1 .AND. AGE = )", {Syn("AGE = ", 7, kOperandExpected), kSyntaxErrorInRestrict}},
  };
  // The condition text is streamed into each check because all rows share one test, and the text
  // is what identifies the failing row.
  for (const CompileCase& c : cases) {
    // This overload takes no session: it hands back the messages and items in its result, starting
    // at offset 0 of the text. The overload with a session is covered by the next two tests.
    const k8::query::ConditionCompile compiled =
        k8::query::CompileCondition(*people_, c.condition, 0);
    EXPECT_FALSE(compiled.ok) << c.condition;
    // Must hold even when an earlier predicate compiled, as in "(AGE = 1 .AND. AGE = )", so that a
    // caller never sees half a condition.
    EXPECT_TRUE(compiled.items.empty()) << c.condition;
    EXPECT_EQ(compiled.messages, c.messages) << c.condition;
  }
}

// A failed compile must leave both in/out arguments as they were. The text fails only at its
// second predicate, after "AGE = 1" has been accepted, so items written directly into the caller's
// condition would show up here.
TEST_F(CompileMessagesTest, ReportingCompileAddsTheMessagesAndChangesNothing) {
  // Starts from a condition that is not empty, so that both adding to it and clearing it on
  // failure would be detected.
  k8::query::Condition condition = Compile("(AGE = 1)");
  const size_t itemsBefore = condition.size();
  // A zero-based offset, unlike the positions in messages: index 3 is the "(" after "xx ". The
  // leading "xx" would be an error if compilation began at the start of the text.
  size_t position = 3;
  EXPECT_FALSE(k8::query::CompileCondition(*session_, *people_, "xx (AGE = 1 .AND. AGE)", position,
                                           condition));
  EXPECT_EQ(position, 3u);
  EXPECT_EQ(condition.size(), itemsBefore);
  // The session overload passes its messages to the session, from which TakeMessages collects
  // them; the call itself returns only success or failure.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Conditional operator expected in RESTRICT expression."}));
}

// Compilation stops at the parenthesis that matches the first one and ignores what follows, so a
// caller can go on parsing from the updated position. Here the matching ")" is at index 31 and the
// position becomes 32, the blank before the stray ")".
TEST_F(CompileMessagesTest, CompileLeavesThePositionAfterTheMatchingParenthesisAndAppends) {
  k8::query::Condition condition = Compile("(CODE = 1)");
  // One predicate gives two items: the predicate itself and a kGroupClose for the outer ")". The
  // outer "(" leaves no item, whereas a nested "(" does give a kGroupOpen.
  ASSERT_EQ(condition.size(), 2u);
  size_t position = 0;
  const std::string text = "  (AGE = 42 .AND. (NAME ~ ^S*^)) ) PROJECT (NAME)";
  ASSERT_TRUE(k8::query::CompileCondition(*session_, *people_, text, position, condition));
  // Searching for " ) PROJECT" with its leading blank gives the index right after the matching
  // parenthesis, which keeps the expectation correct if the text before it is edited.
  EXPECT_EQ(position, text.find(" ) PROJECT"));
  // The earlier condition's items stay first; the new ones follow in text order.
  const std::vector<std::pair<ItemKind, Connector>> expected = {
      {ItemKind::kPredicate, Connector::kAnd},
      {ItemKind::kConnector, Connector::kGroupClose},
      {ItemKind::kPredicate, Connector::kAnd},
      {ItemKind::kConnector, Connector::kAnd},
      {ItemKind::kConnector, Connector::kGroupOpen},
      {ItemKind::kPredicate, Connector::kAnd},
      {ItemKind::kConnector, Connector::kGroupClose},
      {ItemKind::kConnector, Connector::kGroupClose},
  };
  // An assertion that ends the test, because the loop and the checks on condition[5] index by
  // these sizes. The eight items are the two from the first condition plus six from the second.
  ASSERT_EQ(condition.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(condition[i].kind, expected[i].first) << i;
    // The connector is compared for connector items only. The kAnd paired with kPredicate in the
    // expected list is a filler and states nothing about predicates.
    if (condition[i].kind == ItemKind::kConnector) {
      EXPECT_EQ(condition[i].connector, expected[i].second) << i;
    }
  }
  // Index 5 is the NAME predicate: two old items, then the AGE predicate, kAnd and kGroupOpen come
  // before it. The literal is stored without its ^ marks and with the "*" unchanged.
  EXPECT_EQ(condition[5].predicate.op, "~");
  EXPECT_EQ(condition[5].predicate.right.atoms.front().literal, "S*");
  EXPECT_TRUE(TakeMessages().empty());
}

// Like CompileCase, but the text is a bare predicate given straight to ParsePredicate, so it has
// no outer parentheses and its messages do not end with the RESTRICT summary.
struct PredicateCase {
  const char* text;
  std::vector<std::string> messages;
};

// The position depends on the kind of error. A misplaced token or invalid character is reported
// where it starts: the "a" of "AGE = 12a" is at 9. An invalid number or unknown column is reported
// just after it: "1.2.3" fills 7 to 11, giving 12. Unbalanced parentheses and open literals are
// reported one past the end of the text. Mix errors appear where the side ends: in "AGE + ^1^ = 3"
// that is the "=" at 11, and for a right-hand side it is one past the end.
TEST_F(CompileMessagesTest, EveryTokenizerMixAndLikeMessageWithItsPosition) {
  const PredicateCase cases[] = {
      {"", {"Unexpected end of expression (expression is empty)."}},
      {"   ", {"Unexpected end of expression (expression is empty)."}},
      {"AGE = ", {Syn("AGE = ", 7, kOperandExpected)}},
      {"= 1", {Syn("= 1", 1, kOperandExpected)}},
      {"AGE + = 1", {Syn("AGE + = 1", 7, kOperandExpected)}},
      {"AGE <=> 1", {Syn("AGE <=> 1", 7, kOperandExpected)}},
      {"AGE = -", {Syn("AGE = -", 8, kOperandExpected)}},
      {"AGE = 1 2", {Syn("AGE = 1 2", 9, "cannot use an operand here - operator expected.")}},
      {"AGE = 1 AGE", {Syn("AGE = 1 AGE", 9, "cannot use an operand here - operator expected.")}},
      {"AGE = ^a^ ^b^",
       {Syn("AGE = ^a^ ^b^", 11, "cannot use an operand here - operator expected.")}},
      {"AGE = * 2", {Syn("AGE = * 2", 7, "cannot use an operator here - operand expected.")}},
      {"AGE = 1 + / 2",
       {Syn("AGE = 1 + / 2", 11, "cannot use an operator here - operand expected.")}},
      {"AGE = 1 (2)", {Syn("AGE = 1 (2)", 9, "cannot use ( here - operator expected.")}},
      {"AGE = ( )", {Syn("AGE = ( )", 9, "cannot use ) here - operand expected.")}},
      {"AGE = (AGE))", {Syn("AGE = (AGE))", 13, "unbalanced parentheses.")}},
      {"AGE = )AGE(", {Syn("AGE = )AGE(", 12, "unbalanced parentheses.")}},
      {"AGE = ^x", {Syn("AGE = ^x", 9, "^ symbol expected (unterminated literal string).")}},
      {"AGE = 1 = ^x",
       {Syn("AGE = 1 = ^x", 13, "^ symbol expected (unterminated literal string).")}},
      {"AGE = 12a", {Syn("AGE = 12a", 9, "a is an invalid numeric character.")}},
      {"AGE = 1e5", {Syn("AGE = 1e5", 8, "e is an invalid numeric character.")}},
      {"AGE = 1^x^", {Syn("AGE = 1^x^", 8, "^ is an invalid numeric character.")}},
      {"AGE = 1.2.3", {Syn("AGE = 1.2.3", 12, "1.2.3 is an invalid number.")}},
      {"AGE = .", {Syn("AGE = .", 8, ". is an invalid number.")}},
      {"AGE = 1000000000000000000000000000000000000000",
       {Syn("AGE = 1000000000000000000000000000000000000000", 47,
            "1000000000000000000000000000000000000000 is an invalid number.")}},
      {"AG^E^ = 1", {Syn("AG^E^ = 1", 3, "^ is an invalid character for a column name.")}},
      {"AGE = 1 !", {Syn("AGE = 1 !", 9, "! is an invalid character in an expression.")}},
      {"AGE , 1", {Syn("AGE , 1", 5, ", is an invalid character in an expression.")}},
      {"AGE = -NAME", {Syn("AGE = -NAME", 8, "cannot use a sign here - number expected.")}},
      {"AGE = -^1^", {Syn("AGE = -^1^", 8, "cannot use a sign here - number expected.")}},
      {"AGE = -(1)", {Syn("AGE = -(1)", 8, "cannot use a sign here - number expected.")}},
      {"NOSUCH = 1",
       {Syn("NOSUCH = 1", 7, "column \"NOSUCH\" does not exist in specified table.")}},
      {"ORDERS.NAME = 1",
       {Syn("ORDERS.NAME = 1", 12, "column \"ORDERS.NAME\" does not exist in specified table.")}},
      // Mix rules, within one expression: an operator and a literal; a Date column with a
      // literal or a column that is neither Numeric nor Date.
      {"AGE + ^1^ = 3",
       {Syn("AGE + ^1^ = 3", 11,
            "Mixed numeric expressions must not contain character literals (i.e. ^ symbols).")}},
      {"^1^ = AGE + ^1^",
       {Syn("^1^ = AGE + ^1^", 16,
            "Mixed numeric expressions must not contain character literals (i.e. ^ symbols).")}},
      {"DUE - ^30^ > 19940101",
       {Syn("DUE - ^30^ > 19940101", 12,
            "Mixed numeric expressions must not contain character literals (i.e. ^ symbols).")}},
      {"DUE + NAME = 1",
       {Syn("DUE + NAME = 1", 12,
            "Date expressions must contain date columns and numeric values only.")}},
      {"DUE + CODE = 1",
       {Syn("DUE + CODE = 1", 12,
            "Date expressions must contain date columns and numeric values only.")}},
      {"AGE = DUE + ACTIVE",
       {Syn("AGE = DUE + ACTIVE", 19,
            "Date expressions must contain date columns and numeric values only.")}},
      // Like rules, in their order.
      {"NAME ~ NAME + NAME",
       {Syn("NAME ~ NAME + NAME", 19,
            "Predicates containing the Like (~) operator must have only a single value on the "
            "right-hand-side of the operator.")}},
      {"NAME ~ AGE",
       {Syn("NAME ~ AGE", 11,
            "Predicates containing the Like (~) operator must have a character column or a "
            "character literal on the right-hand-side of the operator.")}},
      {"NAME ~ NOTES",
       {Syn("NAME ~ NOTES", 13,
            "Predicates containing the Like (~) operator must have a character column or a "
            "character literal on the right-hand-side of the operator.")}},
      {"^x^ ~ ^y^",
       {Syn("^x^ ~ ^y^", 10,
            "Predicates containing the Like (~) operator must have at least one column on the "
            "left-hand-side of the operator.")}},
      {"12 ~ NAME",
       {Syn("12 ~ NAME", 10,
            "Predicates containing the Like (~) operator must have at least one column on the "
            "left-hand-side of the operator.")}},
  };
  for (const PredicateCase& c : cases) {
    const k8::query::PredicateParse parse = k8::query::ParsePredicate(people_, c.text);
    EXPECT_FALSE(parse.ok) << c.text;
    // Compares the complete list, which also proves that parsing stops at the first error: each
    // row expects a single message, even where the text continues after the fault.
    EXPECT_EQ(parse.messages, c.messages) << c.text;
  }
}

// A null table means a stand-alone expression. Column names are then refused with a message of
// their own, reported just after the name (position 4 for "AGE"), while constant arithmetic still
// parses.
TEST_F(CompileMessagesTest, StandAloneExpressionsRefuseColumns) {
  const k8::query::PredicateParse parse = k8::query::ParsePredicate(nullptr, "AGE = 1");
  EXPECT_FALSE(parse.ok);
  EXPECT_EQ(
      parse.messages,
      (std::vector<std::string>{
          Syn("AGE = 1", 4, "cannot use a direct column reference in a stand-alone expression")}));
  EXPECT_TRUE(k8::query::ParsePredicate(nullptr, "1 + 2 * 3").ok);
}

// In joined_ an unqualified NAME matches more than one column. The lookup then adds the ambiguity
// message and fails, and the failure is reported like an unknown column, so two messages are
// expected in that order.
TEST_F(CompileMessagesTest, AmbiguousNamesAddTheAmbiguityMessageFirst) {
  const k8::query::PredicateParse parse = k8::query::ParsePredicate(joined_.get(), "NAME = ^x^");
  EXPECT_FALSE(parse.ok);
  EXPECT_EQ(parse.messages,
            (std::vector<std::string>{
                Ambiguous("NAME"),
                Syn("NAME = ^x^", 5, "column \"NAME\" does not exist in specified table.")}));

  // Through a condition the predicate's messages are followed by the RESTRICT summary.
  size_t position = 0;
  // Starts empty, as only the messages matter here. The lower-case name shows that matching
  // ignores case while both messages repeat the name as it was typed.
  k8::query::Condition condition;
  EXPECT_FALSE(
      k8::query::CompileCondition(*session_, *joined_, "(name = ^x^)", position, condition));
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                Ambiguous("name"),
                Syn("name = ^x^", 5, "column \"name\" does not exist in specified table."),
                kSyntaxErrorInRestrict}));
}

// A table prefix resolves the ambiguity and is matched without regard to case, as is the column
// name. ITEM and AGE need no prefix, since each is found under one column only.
TEST_F(CompileMessagesTest, QualifiedNamesChooseAmongColumnsOfTheSameName) {
  for (const char* text : {"ORDERS.NAME = ^x^", "people.name = ^x^", "ITEM = ^x^", "AGE = 1"}) {
    const k8::query::PredicateParse parse = k8::query::ParsePredicate(joined_.get(), text);
    // The parse messages are printed with the text, so an unexpected refusal explains itself in
    // the test output.
    ASSERT_TRUE(parse.ok) << text << ::testing::PrintToString(parse.messages);
  }
  const k8::query::PredicateParse orders =
      k8::query::ParsePredicate(joined_.get(), "ORDERS.NAME = ^x^");
  // Compares the referenced column itself rather than its name, because both candidates are called
  // NAME and a comparison of names could not tell which table was chosen.
  EXPECT_EQ(orders.predicate.left.atoms.front().column, orders_->columns.front());
  const k8::query::PredicateParse people =
      k8::query::ParsePredicate(joined_.get(), "People.Name = ^x^");
  EXPECT_EQ(people.predicate.left.atoms.front().column, PeopleColumn("NAME"));
}

TEST_F(CompileMessagesTest, ColumnsThatAreNotVisibleAreUnknown) {
  // Only the visible list is shortened. The lookup must respect that list, so the name is refused
  // with the same message and position as one that was never defined.
  joined_->visibleColumns.pop_back();  // ITEM
  const k8::query::PredicateParse parse = k8::query::ParsePredicate(joined_.get(), "ITEM = ^x^");
  EXPECT_EQ(parse.messages,
            (std::vector<std::string>{
                Syn("ITEM = ^x^", 5, "column \"ITEM\" does not exist in specified table.")}));
}

// Expected shape of an accepted predicate. The atom counts include operators and parentheses:
// "(AGE + 1) * 2" gives seven atoms. A count of 0 on the right goes with an empty op, meaning a
// value expression.
struct AcceptedCase {
  const char* text;
  std::string op;
  ColumnType leftType;
  ColumnType rightType;  // when there is an operator
  size_t leftAtoms;
  size_t rightAtoms;
};

// Several rows fix less obvious results. In "AGE = --5" the signs are absorbed into the number, so
// the right side is one atom. "AGE = 1 = ^x^" keeps the first comparison only, with 1 as its right
// side; the rest is still tokenized, since an open literal there is an error in the previous
// table. "NAME + CITY = 1" is Numeric on the left because an operator outranks the character
// columns. Memo, AutoKey and Binary columns standing alone keep their own type.
TEST_F(CompileMessagesTest, AcceptedPredicatesAndTheirTypes) {
  const AcceptedCase cases[] = {
      {"AGE=1", "=", ColumnType::kNumeric, ColumnType::kNumeric, 1, 1},
      {"NAME<>^x^", "<>", ColumnType::kCharacter, ColumnType::kCharacter, 1, 1},
      {"AGE>=-1", ">=", ColumnType::kNumeric, ColumnType::kNumeric, 1, 1},
      {"AGE = --5", "=", ColumnType::kNumeric, ColumnType::kNumeric, 1, 1},
      {"AGE == 1", "==", ColumnType::kNumeric, ColumnType::kNumeric, 1, 1},
      {"AGE = 1 = ^x^", "=", ColumnType::kNumeric, ColumnType::kNumeric, 1, 1},
      {"DUE = ^19940101^", "=", ColumnType::kDate, ColumnType::kCharacter, 1, 1},
      {"^19940101^ < DUE", "<", ColumnType::kCharacter, ColumnType::kDate, 1, 1},
      {"NAME ~ CITY", "~", ColumnType::kCharacter, ColumnType::kCharacter, 1, 1},
      {"AGE + PRICE ~ NAME", "~", ColumnType::kNumeric, ColumnType::kCharacter, 3, 1},
      {"NAME + CITY = 1", "=", ColumnType::kNumeric, ColumnType::kNumeric, 3, 1},
      // Value expressions (no operator), as row updates use them.
      {"AGE + 1", "", ColumnType::kNumeric, ColumnType::kCharacter, 3, 0},
      {"(AGE + 1) * 2", "", ColumnType::kNumeric, ColumnType::kCharacter, 7, 0},
      {"DUE + 7", "", ColumnType::kDate, ColumnType::kCharacter, 3, 0},
      {"^abc^", "", ColumnType::kCharacter, ColumnType::kCharacter, 1, 0},
      {"12", "", ColumnType::kNumeric, ColumnType::kCharacter, 1, 0},
      {"(NAME)", "", ColumnType::kCharacter, ColumnType::kCharacter, 3, 0},
      {"ACTIVE", "", ColumnType::kLogical, ColumnType::kCharacter, 1, 0},
      {"NOTES", "", ColumnType::kMemo, ColumnType::kCharacter, 1, 0},
      {"CODE", "", ColumnType::kAutoKey, ColumnType::kCharacter, 1, 0},
      {"PHOTO", "", ColumnType::kBinary, ColumnType::kCharacter, 1, 0},
      {"  PEOPLE.AGE  ", "", ColumnType::kNumeric, ColumnType::kCharacter, 1, 0},
  };
  for (const AcceptedCase& c : cases) {
    const k8::query::PredicateParse parse = k8::query::ParsePredicate(people_, c.text);
    // Stops at the first refused row, because the checks below read the predicate, which has
    // meaning only after a successful parse.
    ASSERT_TRUE(parse.ok) << c.text << ::testing::PrintToString(parse.messages);
    EXPECT_EQ(parse.predicate.op, c.op) << c.text;
    EXPECT_EQ(parse.predicate.left.type, c.leftType) << c.text;
    EXPECT_EQ(parse.predicate.left.atoms.size(), c.leftAtoms) << c.text;
    EXPECT_EQ(parse.predicate.right.atoms.size(), c.rightAtoms) << c.text;
    // The right type is compared only when an operator exists. Rows with an empty op carry
    // kCharacter as a filler in that field.
    if (!c.op.empty()) {
      EXPECT_EQ(parse.predicate.right.type, c.rightType) << c.text;
    }
  }
}

// Shows how "-" is told apart: after an operand it is an operator, and where an operand is
// expected it is the sign of the number that follows. "-12.5 - -0.5" therefore yields three atoms,
// not five.
TEST_F(CompileMessagesTest, NumbersAndLiteralsBecomeTheirAtoms) {
  const k8::query::PredicateParse clean =
      k8::query::ParsePredicate(people_, "PRICE = -12.5 - -0.5");
  ASSERT_TRUE(clean.ok);
  const auto& atoms = clean.predicate.right.atoms;
  ASSERT_EQ(atoms.size(), 3u);
  EXPECT_EQ(atoms[0].kind, AtomKind::kNumber);
  // Exact comparison works here because 12.5 and 0.5 are exact binary fractions; a value such as
  // 0.1 would need a tolerance.
  EXPECT_EQ(atoms[0].number.ToDouble(), -12.5);
  EXPECT_EQ(atoms[1].kind, AtomKind::kOperator);
  EXPECT_EQ(atoms[1].op, '-');
  EXPECT_EQ(atoms[2].number.ToDouble(), -0.5);
  const k8::query::PredicateParse literal =
      k8::query::ParsePredicate(people_, "NAME = ^ a (b) = c ^");
  ASSERT_TRUE(literal.ok);
  // Everything between the ^ marks is kept as it stands, including the outer blanks, and the
  // parentheses and "=" inside are not taken as tokens.
  EXPECT_EQ(literal.predicate.right.atoms.front().literal, " a (b) = c ");
}

// Calls the typing function directly on hand-made atoms, so it needs no fixture and can include
// sequences the parser refuses, such as a literal next to a number.
TEST(ExpressionTypeTest, TheFirstRuleThatAppliesGivesTheType) {
  using k8::query::Atom;
  using k8::query::DetermineExpressionType;
  // No atoms, or parentheses alone, give no type at all rather than a default, so a caller has to
  // check for a value first.
  EXPECT_FALSE(DetermineExpressionType({}).has_value());
  EXPECT_FALSE(DetermineExpressionType({Atom::Operator('('), Atom::Operator(')')}).has_value());
  EXPECT_EQ(DetermineExpressionType({Atom::Number(k8::query::Real48())}), ColumnType::kNumeric);
  EXPECT_EQ(DetermineExpressionType({Atom::Literal("x")}), ColumnType::kCharacter);
  // A literal decides the type ahead of a number, and in the next check an operator decides it
  // ahead of a literal.
  EXPECT_EQ(DetermineExpressionType({Atom::Literal("x"), Atom::Number(k8::query::Real48())}),
            ColumnType::kCharacter);
  EXPECT_EQ(DetermineExpressionType({Atom::Literal("x"), Atom::Operator('+')}),
            ColumnType::kNumeric);
}

// Covers the rules that need real columns. As above, the atoms are combined freely: two columns
// side by side with no operator isolate the "last column" rule, which an operator would otherwise
// override with Numeric.
TEST_F(CompileMessagesTest, ColumnRulesOfTheExpressionType) {
  using k8::query::Atom;
  using k8::query::DetermineExpressionType;
  const Column& name = *PeopleColumn("NAME");
  const Column& active = *PeopleColumn("ACTIVE");
  const Column& due = *PeopleColumn("DUE");
  // The last column referenced, a Date column before everything, an operator before columns.
  EXPECT_EQ(DetermineExpressionType({Atom::ColumnRef(name), Atom::ColumnRef(active)}),
            ColumnType::kLogical);
  EXPECT_EQ(DetermineExpressionType({Atom::ColumnRef(active), Atom::ColumnRef(name)}),
            ColumnType::kCharacter);
  EXPECT_EQ(DetermineExpressionType(
                {Atom::ColumnRef(name), Atom::Operator('+'), Atom::ColumnRef(active)}),
            ColumnType::kNumeric);
  // The Date column stands first and is followed by a character column and a literal, so neither
  // the last column nor the literal may decide the type.
  EXPECT_EQ(
      DetermineExpressionType({Atom::ColumnRef(due), Atom::ColumnRef(name), Atom::Literal("x")}),
      ColumnType::kDate);
  // Parentheses are operator atoms too, but they must not count as arithmetic. If they did,
  // "(NAME)" would become Numeric instead of keeping its column's type.
  EXPECT_EQ(
      DetermineExpressionType({Atom::Operator('('), Atom::ColumnRef(name), Atom::Operator(')')}),
      ColumnType::kCharacter);
}

}  // namespace
}  // namespace k8test
