// DB_DO: every statement form on the catalog of the transfer fixture, the instance it uses, and
// the message of every malformed text (which changes no row).
#include "transfer_fixture.h"

namespace k8test {
namespace {

// Runs statement texts through DB_DO against the Contacts rows that the base fixture supplies,
// then compares the rows and the queued messages. SetUp closes the fixture's own instance and
// empties the message queue, so a statement finds the table closed unless the test opens it first.
// Do reports success or failure and leaves the messages queued for the test to take. ContactRows
// opens an instance of its own, so it also fails when a statement has left the table open. The
// malformed texts run on the same fixture, driven by a table of texts and messages.
class StatementTest : public FilledTransferTest {
 protected:
  void SetUp() override {
    FilledTransferTest::SetUp();
    // A second open of Contacts is refused while one instance is open, so this one has to go
    // before ContactRows or a test can call Open.
    ASSERT_EQ(DB_CLOSETABLE(user_, contacts_), 1);
    // Zero is also what DB_OPENTABLE gives for a refused open, so the closed handle no longer
    // looks like a live one.
    contacts_ = 0;
    TakeMessages();
  }
  // Rows of Contacts through an instance of its own, closed again.
  Rows ContactRows(const std::vector<const char*>& columns = {"NAME", "AGE"}) {
    const K8TABLE table = Open("Contacts");
    Rows rows = AllRows(table, columns);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns Rows.
    EXPECT_EQ(DB_CLOSETABLE(user_, table), 1);
    return rows;
  }
  bool Do(const std::string& statement) { return DB_DO(user_, statement.c_str()) == 1; }
};

TEST_F(StatementTest, UpdateEveryRowInAnyCase) {
  // The streamed part is evaluated only when the assertion fails, so on success the queue is not
  // drained here.
  ASSERT_TRUE(Do("update contacts set (AGE = 0)")) << Joined(TakeMessages());
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "0"}, {"Bob", "0"}, {"Smith", "0"}}));
}

TEST_F(StatementTest, UpdateRestrictedRowsWithAnExpression) {
  // The condition picks Smith alone, whose AGE goes from 30 to 31. Literals stand between ^ signs,
  // and a comma separates the two assignments.
  ASSERT_TRUE(Do("UPDATE Contacts RESTRICT (CITY = ^Rome^) SET (AGE = AGE + 1, CITY = ^Roma^)"))
      << Joined(TakeMessages());
  EXPECT_EQ(ContactRows({"NAME", "AGE", "CITY"}),
            (Rows{{"Ann", "7", "Oslo"}, {"Bob", "1234", "Paris"}, {"Smith", "31", "Roma"}}));
}

TEST_F(StatementTest, DeleteTakesTheConditionPastAParenthesisInALiteral) {
  const K8TABLE table = Open("Contacts");
  // Ending the condition at the first ")" would cut it to NAME = ^a, so the scan has to pass over
  // literals.
  Add(table, "NAME = ^a)b^");
  ASSERT_EQ(DB_CLOSETABLE(user_, table), 1);
  ASSERT_TRUE(Do("DELETE Contacts RESTRICT (NAME = ^a)b^)")) << Joined(TakeMessages());
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "7"}, {"Bob", "1234"}, {"Smith", "30"}}));
  ASSERT_TRUE(Do("delete CONTACTS")) << Joined(TakeMessages());
  EXPECT_EQ(ContactRows(), Rows{});
}

TEST_F(StatementTest, InsertFromAsciiFileInBothForms) {
  // Lee comes before Kim here, but the rows expected below are in NAME order, not in the order of
  // insertion.
  WriteFile("IN.TXT", "Lee,12\r\nKim,5\r\n");
  ASSERT_TRUE(Do("INSERT INTO Contacts FROM ASCII FILE " + Path("IN.TXT") + " DELIMITED BY ,"))
      << Joined(TakeMessages());
  // This form has no delimiter and cuts the fields by position, so the run of blanks is part of
  // the data and must keep its length.
  WriteFile("FIX.TXT", "Zed         42\r\n");
  ASSERT_TRUE(Do("insert into contacts from ascii file " + Path("FIX.TXT") + " by columns"))
      << Joined(TakeMessages());
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "7"},
                                 {"Bob", "1234"},
                                 {"Kim", "5"},
                                 {"Lee", "12"},
                                 {"Smith", "30"},
                                 {"Zed", "42"}}));
}

TEST_F(StatementTest, CallersOpenInstanceStaysOpenWhereTheOperationLeftIt) {
  const K8TABLE table = Open("Contacts");
  // Starts on Ann, so that standing on Smith afterwards can only be the work of the statement.
  GoTo(table, "NAME = ^Ann^");
  ASSERT_TRUE(Do("UPDATE Contacts RESTRICT (NAME = ^Smith^) SET (AGE = 31)"))
      << Joined(TakeMessages());
  // Still open (a second open is refused) and standing on the updated row.
  EXPECT_EQ(DB_OPENTABLE(user_, "Contacts"), 0);
  TakeMessages();
  EXPECT_EQ(Text(table, "NAME"), "Smith");
  EXPECT_EQ(Text(table, "AGE"), "31");
}

TEST_F(StatementTest, TransactionsThroughStatements) {
  EXPECT_FALSE(Do("BEGIN TRANSACTION"));
  // The quoted part is the text after the word that did not fit. Nothing follows TRANSACTION, so
  // the quotes are empty; COMMIT THIS WORK below gives " WORK" in the same way.
  EXPECT_EQ(TakeMessages(),
            (Messages{"\"\" is not a valid database command.", "Error in \"DB_Do\"."}));
  ASSERT_TRUE(Do("BEGIN WORK")) << Joined(TakeMessages());
  ASSERT_TRUE(Do("DELETE Contacts RESTRICT (AGE > 10)")) << Joined(TakeMessages());
  // Bob (1234) and Smith (30) are over 10 and already gone inside the transaction; the rollback
  // has to bring both back.
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "7"}}));
  ASSERT_TRUE(Do("ROLLBACK WORK")) << Joined(TakeMessages());
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "7"}, {"Bob", "1234"}, {"Smith", "30"}}));
  ASSERT_TRUE(Do("begin work"));
  ASSERT_TRUE(Do("UPDATE Contacts SET (AGE = 1)"));
  ASSERT_TRUE(Do("Commit Work"));
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "1"}, {"Bob", "1"}, {"Smith", "1"}}));
  EXPECT_FALSE(Do("COMMIT WORK"));  // none in progress: the transaction call's answer
  TakeMessages();
}

TEST_F(StatementTest, FailedRowOperationKeepsTheRowsAndClosesTheTable) {
  EXPECT_FALSE(Do("UPDATE Contacts SET (AGE = ^not a number^)"));
  const Messages messages = TakeMessages();
  ASSERT_FALSE(messages.empty());
  // Pins just the closing message; the ones before it, which tell why the value was refused, are
  // left open.
  EXPECT_EQ(messages.back(), "Error in \"DB_Do\".");
  // Reading the rows needs a fresh open, so this also shows that the failed statement closed its
  // table.
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "7"}, {"Bob", "1234"}, {"Smith", "30"}}));
  EXPECT_FALSE(Do("DELETE Nowhere"));
  EXPECT_EQ(TakeMessages(),
            (Messages{"Cannot open table \"Nowhere\" - does not exist in any opened catalog.",
                      "Error in \"DB_Do\"."}));
}

// One bad text with the first message it must give; the test itself adds the closing "DB_Do"
// message.
struct Malformed {
  const char* statement;
  const char* message;
};

class MalformedStatementTest : public StatementTest,
                               public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedStatementTest, GivesItsMessageAndChangesNothing) {
  const Malformed& c = GetParam();
  EXPECT_FALSE(Do(c.statement));
  // Compares the whole queue, so an extra message fails the test as much as a wrong one.
  EXPECT_EQ(TakeMessages(), (Messages{c.message, "Error in \"DB_Do\"."})) << c.statement;
  EXPECT_EQ(ContactRows(), (Rows{{"Ann", "7"}, {"Bob", "1234"}, {"Smith", "30"}}));
  // The row check alone would not show a transaction left running by a refused text.
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 0);
}

// Texts that break off or go wrong at successive points of the syntax. With a "(" in front there
// is no command word, so "(DELETE Contacts)" counts as empty. In "(NAME = ^a)" the literal is not
// closed, so it swallows the ")" and the parenthesis is reported, not the literal.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedStatementTest,
    ::testing::Values(
        Malformed{"", "No command has been specified."},
        Malformed{"   \t ", "No command has been specified."},
        Malformed{"(DELETE Contacts)", "No command has been specified."},
        Malformed{"SELECT * FROM Contacts", "\"SELECT\" is not a valid database command."},
        Malformed{"UPDATE", "Table name expected in \"UPDATE\" command."},
        Malformed{"UPDATE Contacts SET AGE = 0", "( expected in \"UPDATE\" command."},
        Malformed{"UPDATE Contacts SET (AGE = 0", ") expected in \"UPDATE\" command."},
        Malformed{"UPDATE Contacts SET (NAME = ^a)", ") expected in \"UPDATE\" command."},
        // The "(" is searched onwards: the SET part is taken as the condition.
        Malformed{"UPDATE Contacts RESTRICT AGE = 1 SET (AGE = 0)",
                  "\"SET\" expected in \"UPDATE\" command."},
        Malformed{"UPDATE Contacts (AGE = 0)", "\"SET\" expected in \"UPDATE\" command."},
        Malformed{"UPDATE Contacts RESTRICT (AGE = 7) (AGE = 0)",
                  "\"SET\" expected in \"UPDATE\" command."},
        Malformed{"DELETE", "Table name expected in \"DELETE\" command."},
        Malformed{"DELETE Contacts RESTRICT", "( expected in \"DELETE\" command."},
        Malformed{"DELETE Contacts RESTRICT (AGE = ^7", ") expected in \"DELETE\" command."},
        Malformed{"INSERT Contacts FROM ASCII FILE X.TXT BY COLUMNS",
                  "\" FROM ASCII FILE X.TXT BY COLUMNS\" is not a valid database command."},
        Malformed{"INSERT INTO", "Table name expected in \"INSERT INTO\" command."},
        Malformed{"INSERT INTO Contacts ASCII FILE X.TXT",
                  "\" FILE X.TXT\" is not a valid database command."},
        Malformed{"INSERT INTO Contacts FROM TEXT FILE X.TXT",
                  "\"ASCII\" keyword expected in \"INSERT INTO\" command."},
        Malformed{"INSERT INTO Contacts FROM ASCII X.TXT",
                  "\"FILE\" keyword expected in \"INSERT INTO\" command."},
        Malformed{"INSERT INTO Contacts FROM ASCII FILE ",
                  "Filename expected in \"INSERT INTO\" command."},
        Malformed{"INSERT INTO Contacts FROM ASCII FILE X.TXT BY ROWS",
                  "\"COLUMNS\" keyword expected in \"INSERT INTO\" command."},
        Malformed{"INSERT INTO Contacts FROM ASCII FILE X.TXT SEPARATED BY ,",
                  "\" BY ,\" is not a valid database command."},
        Malformed{"INSERT INTO Contacts FROM ASCII FILE X.TXT DELIMITED ,",
                  "\"BY\" keyword expected in \"INSERT INTO\" command."},
        Malformed{"INSERT INTO Contacts FROM ASCII FILE X.TXT DELIMITED BY   ",
                  "Delimiting character expected in \"INSERT INTO\" command."},
        Malformed{"INSERT INTO Contacts FROM ASCII FILE X.TXT DELIMITED BY \xE9",
                  "Invalid delimiter character in \"INSERT INTO\" command."},
        Malformed{"ROLLBACK", "\"\" is not a valid database command."},
        Malformed{"COMMIT THIS WORK", "\" WORK\" is not a valid database command."}));

}  // namespace
}  // namespace k8test
