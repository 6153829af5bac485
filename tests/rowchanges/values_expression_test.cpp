// The values expression language as tables of cases: the texts DB_ADDROW takes (values as
// texts, put by the column's type) and the texts DB_UPDATEROW takes (values as expressions
// evaluated on the current row), with what each stores or the messages it fails with.
#include <string>
#include <vector>

#include "rowchanges_fixture.h"

namespace k8test {
namespace {

// The column values a case leaves in its row (leading and trailing blanks of the value texts
// not compared), or the messages it fails with (each expected text begins its message).
struct ValuesCase {
  // Becomes the last part of the test's name through the generators below, so it must be unique
  // within its suite and hold only characters that GoogleTest accepts in names.
  const char* name;
  std::string values;
  // Pairs of column and text, compared only when the case expects success.
  std::vector<std::pair<const char*, std::string>> stored{};
  // Left empty, the case must succeed; otherwise the call must fail with exactly this number of
  // messages in this order.
  Messages messages{};
  // Set as the session's default before the values are read. It stands last, so a successful case
  // that changes it has to pass an empty message list first.
  const char* dateFormat = "YYYYMMDD";
};

// Gives each case a fresh shop with the single person P1: the row that the update cases change and
// that the duplicate key case collides with.
class ValuesTest : public RowChangeTest, public ::testing::WithParamInterface<ValuesCase> {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    // Types stays empty here. With kNullsAllowed, people are expected to be stored with TYPE_ID
    // left at its default NONE, which has no row in Types.
    MakeShop(kUpdateCascades | kDeleteCascades | kNullsAllowed, kUpdateCascades | kDeleteCascades);
    // Added before the case's date format is set, because BORN is written as YYYYMMDD and would
    // not fit a case that uses DD/MM/YYYY.
    Add(people_, "ID = ^P1^, NAME = ^Ann^, AGE = 31, BORN = 19940102, CITY = ^Rome^");
    TakeMessages();
    ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, GetParam().dateFormat), 1);
  }

  // Checks the result of the call just made. On success it reads the current row, so it must run
  // before anything moves the cursor.
  void ExpectOutcome(int16_t result) {
    const ValuesCase& c = GetParam();
    // Taken before the branch, so that a case that fails unexpectedly can print what was reported.
    const Messages messages = TakeMessages();
    if (c.messages.empty()) {
      ASSERT_EQ(result, 1) << Joined(messages);
      for (const auto& [column, text] : c.stored) {
        EXPECT_EQ(Text(people_, column), text) << column;
      }
      return;
    }
    EXPECT_EQ(result, 0);
    // An assertion rather than an expectation: the loop below indexes both lists and needs them
    // equally long.
    ASSERT_EQ(messages.size(), c.messages.size()) << Joined(messages);
    for (size_t i = 0; i < messages.size(); ++i) {
      // Compares only as many characters as the case gives, so an expected empty text matches
      // whatever message stands at that place.
      EXPECT_EQ(messages[i].substr(0, c.messages[i].size()), c.messages[i]) << i;
    }
  }
};

using AddValuesTest = ValuesTest;
using UpdateValuesTest = ValuesTest;

// The closing message of a failed add; the more specific causes come before it.
const char* const kAddSummary = "Error in \"DB_AddRow\" for table \"People\".";
const char* const kUpdateSummary = "Error in \"DB_UpdateRow\" for table \"People\".";

// A successful add makes the new row current, so ExpectOutcome can read it without a search.
TEST_P(AddValuesTest, TheTextAddsItsRowOrFails) {
  ExpectOutcome(DB_ADDROW(user_, people_, GetParam().values.c_str()));
}

// Values are plain text here, split at commas outside ^ pairs: in "NAME = Smith, John" the part
// "John" has no equals sign and fails. Only the first equals sign separates, so "NAME = x = y"
// stores "x = y". Carets delimit a literal when they open the value and what follows the closing
// one is dropped; further in, as in "A + ^b,c^ d", they are stored but still protect the comma.
// AGE is 6 wide with 1 decimal, so 123456 would need 8 characters and is refused. Logical columns
// take T or Y in either case as true.
INSTANTIATE_TEST_SUITE_P(
    Texts, AddValuesTest,
    ::testing::Values(
        ValuesCase{"CommaInsideALiteral",
                   "ID = ^A1^, NAME = ^Smith, John^, AGE = 30",
                   {{"NAME", "Smith, John"}, {"AGE", "30.0"}}},
        ValuesCase{"CommaOutsideALiteral",
                   "ID = ^A1^, NAME = Smith, John",
                   {},
                   {"Error adding row to \"People - \"=\" expected in set expression.",
                    kAddSummary}},
        ValuesCase{"BlanksAroundNamesAndValues",
                   "  ID=A1 ,NAME =   Bob  ,  AGE=  4.5  ",
                   {{"ID", "A1"}, {"NAME", "Bob"}, {"AGE", "4.5"}}},
        ValuesCase{"TextAfterALiteralIsNotRead",
                   "ID = ^A1^ ignored, NAME = ^x^",
                   {{"ID", "A1"}, {"NAME", "x"}}},
        ValuesCase{"ALiteralInsideAPlainValue",
                   "ID = ^A1^, NAME = A + ^b,c^ d",
                   {{"NAME", "A + ^b,c^ d"}}},
        ValuesCase{"AnEqualsSignInsideTheValue",
                   "ID = ^A1^, NAME = x = y",
                   {{"NAME", "x = y"}}},
        ValuesCase{"QualifiedNames",
                   "People.NAME = ^Q^, people.id = ^A1^",
                   {{"ID", "A1"}, {"NAME", "Q"}}},
        ValuesCase{"ATrailingComma", "ID = ^A1^,", {{"ID", "A1"}}},
        ValuesCase{"AnEmptyLiteralPutsTheDefault",
                   "ID = ^A1^, CITY = ^^",
                   {{"CITY", "Paris"}}},
        ValuesCase{"UnsetColumnsTakeTheirDefaults",
                   "ID = ^A1^",
                   {{"CITY", "Paris"}, {"ACTIVE", "F"}, {"TYPE_ID", "NONE"}, {"NAME", ""}}},
        ValuesCase{"LogicalTrueForTOrY",
                   "ID = ^A1^, ACTIVE = yes",
                   {{"ACTIVE", "T"}}},
        ValuesCase{"LogicalTrueForALowerT",
                   "ID = ^A1^, ACTIVE = ^t^",
                   {{"ACTIVE", "T"}}},
        ValuesCase{"LogicalFalseOtherwise",
                   "ID = ^A1^, ACTIVE = no",
                   {{"ACTIVE", "F"}}},
        ValuesCase{"ADateInTheDefaultFormat",
                   "ID = ^A1^, BORN = 19940215",
                   {{"BORN", "19940215"}}},
        ValuesCase{"ADateInAnotherDefaultFormat",
                   "ID = ^A1^, BORN = 15/02/1994",
                   {{"BORN", "19940215"}},
                   {},
                   "DD/MM/YYYY"},
        ValuesCase{"AnInvalidDate",
                   "ID = ^A1^, BORN = 19941340",
                   {},
                   {"Error formatting the date \"19941340\" - must be a valid date in the "
                    "format \"YYYYMMDD\". ",
                    kAddSummary}},
        ValuesCase{"AMemoWithAComma",
                   "ID = ^A1^, NOTES = ^a memo, with a comma^",
                   {{"NOTES", "a memo, with a comma"}}},
        ValuesCase{"AnUnclosedLiteral",
                   "ID = ^A1^, NAME = ^open",
                   {},
                   {"Closing ^ character expected in set expression.", kAddSummary}},
        ValuesCase{"AnUnknownColumn",
                   "ID = ^A1^, NOPE = 1",
                   {},
                   {"Column \"NOPE\" does not exist in table \"People\" or is an ambiguous "
                    "column reference.",
                    kAddSummary}},
        ValuesCase{"NotANumber",
                   "ID = ^A1^, AGE = 3x",
                   {},
                   {"\"AddRow\": Invalid numeric data.", kAddSummary}},
        ValuesCase{"ANumberTooWide",
                   "ID = ^A1^, AGE = 123456",
                   {},
                   {"Data is too wide to fit in column.", "Error in \"DB_AddRow\".",
                    kAddSummary}},
        ValuesCase{"NoValues",
                   "",
                   {},
                   {"A values expression must be specified when adding a row to a table.",
                    kAddSummary}},
        ValuesCase{"OnlyBlanks",
                   "   ",
                   {},
                   {"Error adding row to \"People - \"=\" expected in set expression.",
                    kAddSummary}},
        ValuesCase{"APrimaryKeyColumnWithoutAValue",
                   "NAME = ^n^",
                   {},
                   {"One of the columns of the Primary Key is empty.",
                    "Adding row to the \"People\" table would violate referential integrity "
                    "restrictions.",
                    kAddSummary}},
        ValuesCase{"ADuplicatePrimaryKey",
                   "ID = ^P1^, NAME = ^again^",
                   {},
                   {"Primary Key value \"P1\" is not unique.",
                    "Adding row to the \"People\" table would violate referential integrity "
                    "restrictions.",
                    kAddSummary}}),
    [](const ::testing::TestParamInfo<ValuesCase>& info) { return std::string(info.param.name); });

TEST_P(UpdateValuesTest, TheTextUpdatesTheRowOrFails) {
  GoTo(people_, "ID = ^P1^");
  // Taken after GoTo and right before the update, so that any difference comes from the update
  // alone.
  const FileBytes before = TableFiles();
  // The result is kept because the files are compared before ExpectOutcome judges it.
  const int16_t result = DB_UPDATEROW(user_, people_, GetParam().values.c_str());
  if (!GetParam().messages.empty()) {
    // A refused update must leave data and indexes untouched, even when the failure shows up while
    // a value is being put. Memo files are not part of the comparison.
    EXPECT_EQ(TableFiles(), before);
  }
  ExpectOutcome(result);
  if (GetParam().messages.empty()) {
    // Read back from the file.
    GoTo(people_, "ID = ^P1^");
    // ExpectOutcome has already read these columns from the row as the update left it; this second
    // pass reads them after a new search. No case changes ID, so P1 still finds the row.
    for (const auto& [column, text] : GetParam().stored) {
      EXPECT_EQ(Text(people_, column), text) << column;
    }
  }
}

// Values are expressions on P1 here, with AGE 31, BORN 19940102 and CITY Rome. Thus (31 + 2) * 2
// gives 66, while 1 + 31 * 2 gives 63, and an unquoted CITY means the column, not the text.
// Assignments run from left to right on the changed row: AGE = 5 followed by AGE * 2 stores 10. 31
// * 10000 is 310000, too wide for AGE. "AGE +" has 5 characters, so the missing operand is
// reported at position 6. The empty text among the messages for the invalid date accepts any
// message there.
INSTANTIATE_TEST_SUITE_P(
    Texts, UpdateValuesTest,
    ::testing::Values(
        ValuesCase{"ANumberPlusOne", "AGE = AGE + 1", {{"AGE", "32.0"}}},
        ValuesCase{"ParenthesesGroup", "AGE = (AGE + 2) * 2", {{"AGE", "66.0"}}},
        ValuesCase{"TimesBeforePlus", "AGE = 1 + AGE * 2", {{"AGE", "63.0"}}},
        ValuesCase{"ALiteral", "NAME = ^New^", {{"NAME", "New"}}},
        ValuesCase{"AnotherColumnsValue", "NAME = CITY", {{"NAME", "Rome"}}},
        ValuesCase{"ADatePlusADay", "BORN = BORN + 1", {{"BORN", "19940103"}}},
        ValuesCase{"ADateLiteral", "BORN = ^19940301^", {{"BORN", "19940301"}}},
        ValuesCase{"ADateLiteralInTheDefaultFormat",
                   "BORN = ^01/03/1994^",
                   {{"BORN", "19940301"}},
                   {},
                   "DD/MM/YYYY"},
        ValuesCase{"AnEmptyDate", "BORN = ^^", {{"BORN", ""}}},
        ValuesCase{"LogicalTrue", "ACTIVE = ^Y^", {{"ACTIVE", "T"}}},
        ValuesCase{"LogicalFalse", "ACTIVE = ^no^", {{"ACTIVE", "F"}}},
        ValuesCase{"ACommaInsideALiteral",
                   "NAME = ^a,b^, AGE = 1",
                   {{"NAME", "a,b"}, {"AGE", "1.0"}}},
        ValuesCase{"EachValueSeesTheOnesBefore",
                   "AGE = 5, CITY = ^Lyon^, AGE = AGE * 2",
                   {{"AGE", "10.0"}, {"CITY", "Lyon"}}},
        ValuesCase{"TextAfterALiteralIsNotRead", "NAME = ^Smith^ rest", {{"NAME", "Smith"}}},
        ValuesCase{"AnEmptyLiteralPutsTheDefault", "CITY = ^^", {{"CITY", "Paris"}}},
        ValuesCase{"AMemo", "NOTES = ^memo text^", {{"NOTES", "memo text"}}},
        ValuesCase{"AnIncompleteExpression",
                   "AGE = AGE +",
                   {},
                   {"Syntax error in expression\r\n\r\n\"AGE +\"\r\n\r\nat position 6: "
                    "unexpected end of expression - operand expected.",
                    kUpdateSummary}},
        ValuesCase{"ANumberForACharacterColumn",
                   "NAME = 5",
                   {},
                   {"Character atom expected.", "Error in \"DB_UpdateRow\".", kUpdateSummary}},
        ValuesCase{"ACharacterColumnForANumber",
                   "AGE = NAME",
                   {},
                   {"Cannot get a real number from a column that is not of a numeric type.",
                    "Error in \"DB_UpdateRow\".", kUpdateSummary}},
        ValuesCase{"ANumberTooWide",
                   "AGE = AGE * 10000",
                   {},
                   {"Data is too wide to fit in column.", "Error in \"DB_UpdateRow\".",
                    kUpdateSummary}},
        ValuesCase{"AnInvalidDateLiteral",
                   "BORN = ^31/31/99^",
                   {},
                   {"\"31/31/99\" is not a valid date in format YYYYMMDD.", "",
                    "Error in \"DB_UpdateRow\".", kUpdateSummary}},
        ValuesCase{"AnAutoKeyColumnOfAnotherTableIsUnknown",
                   "SERIAL = 1",
                   {},
                   {"Column \"SERIAL\" does not exist in table \"People\" or is an ambiguous "
                    "column reference.",
                    kUpdateSummary}},
        ValuesCase{"NoValues",
                   "",
                   {},
                   {"A values expression must be specified when updating a table row.",
                    kUpdateSummary}}),
    [](const ::testing::TestParamInfo<ValuesCase>& info) { return std::string(info.param.name); });

// Works on Orders, the table with the AutoKey column, so it does not share the parameterized
// fixture, whose cases all change People.
class AutoKeyValuesTest : public RowChangeTest {};

TEST_F(AutoKeyValuesTest, AnAutoKeyColumnCannotBeAssigned) {
  MakeShop(kUpdateCascades | kDeleteCascades | kNullsAllowed, kUpdateCascades | kDeleteCascades);
  // The orders below need this person as the parent of their foreign key.
  Add(people_, "ID = ^P1^");
  // Adding and updating must refuse with the same text; only the summary after it differs.
  const std::string refusal =
      "Column \"SERIAL\" is an auto key column and will derive its value automatically.";
  EXPECT_EQ(DB_ADDROW(user_, orders_, "ID = ^P1^, LINE = 1, SERIAL = 7"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{refusal, "Error in \"DB_AddRow\" for table \"Orders\"."}));
  // The same ID and LINE as in the refused add, so this succeeds only if that attempt left no row
  // behind.
  Add(orders_, "ID = ^P1^, LINE = 1");
  // No GoTo is needed, because the order just added is the current row.
  EXPECT_EQ(DB_UPDATEROW(user_, orders_, "SERIAL = 7"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{refusal, "Error in \"DB_UpdateRow\" for table \"Orders\"."}));
}

}  // namespace
}  // namespace k8test
