// DB_IMPORTROW and DB_IMPORTFROM: rows copied by column names, through the checks of adding.
#include "notify_recorder.h"
#include "transfer_fixture.h"

namespace k8test {
namespace {

using RowCopyTest = FilledTransferTest;

// The source's current row is what gets copied, so GoTo must come before the import; only Smith
// reaches the target.
TEST_F(RowCopyTest, ImportRowCopiesTheCurrentRowByName) {
  GoTo(contacts_, "NAME = ^Smith^");
  ASSERT_EQ(DB_IMPORTROW(user_, copies_, contacts_), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(copies_, ContactColumns()),
            (Rows{{"Smith", "30", "19500416", "Rome", "T"}}));
}

// Checks that a date survives the copy when the default format is not YYYYMMDD, and that an empty
// number stays empty instead of turning into 0.
TEST_F(RowCopyTest, DatesAndEmptyNumbersCopyUnderAnyDefaultDateFormat) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD.MM.YYYY"), 1);
  GoTo(contacts_, "NAME = ^Smith^");
  ASSERT_EQ(DB_IMPORTROW(user_, copies_, contacts_), 1) << Joined(TakeMessages());
  // The import below has no GoTo in front of it: it relies on the new row being the current one.
  // Were Smith still current, its key would be added twice and the import refused.
  Add(contacts_, "NAME = ^Nil^");  // no age, no date
  ASSERT_EQ(DB_IMPORTROW(user_, copies_, contacts_), 1) << Joined(TakeMessages());
  // The format goes back before the rows are read, since the expected text has the date as
  // 19500416 and not as 16.04.1950.
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "YYYYMMDD"), 1);
  EXPECT_EQ(AllRows(copies_, ContactColumns()),
            (Rows{{"Nil", "", "", "Paris", "F"}, {"Smith", "30", "19500416", "Rome", "T"}}));
}

TEST_F(RowCopyTest, ColumnsWithoutNamesakeKeepDefaultsAndAnEmptyKeyIsRefused) {
  const K8TABLE people = Open("People");
  Add(people, "NAME = ^Zoe^, NOTES = ^memo^");
  GoTo(people, "NAME = ^Zoe^");
  ASSERT_EQ(DB_IMPORTROW(user_, copies_, people), 1) << Joined(TakeMessages());
  // Zoe arrives with just the shared NAME. AGE and BORN stay empty, and CITY gets Paris, as it
  // does for any contact added without a city.
  EXPECT_EQ(AllRows(copies_, ContactColumns()), (Rows{{"Zoe", "", "", "Paris", "F"}}));
  // A derived table's invisible columns count: NAME comes along with the projection.
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "SHOP", "Ages", "Contacts PROJECT (AGE, CITY)"), 1)
      << Joined(TakeMessages());
  const K8TABLE ages = Open("Ages");
  uint8_t found = 0;
  // The import needs a current row in the source. The first row of Ages is Ann's, so Ann is the
  // name that People gains.
  ASSERT_EQ(DB_GETFIRSTROW(user_, ages, &found), 1);
  ASSERT_EQ(DB_IMPORTROW(user_, people, ages), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people, {"NAME"}), (Rows{{"Ann"}, {"Zoe"}}));
  // Tags shares no name with Contacts: its key stays unset.
  const K8TABLE tags = Open("Tags");
  EXPECT_EQ(DB_IMPORTROW(user_, tags, contacts_), 0);
  // The messages run from the cause outward and end with the name of the called function.
  EXPECT_EQ(TakeMessages(),
            (Messages{"One of the columns of the Primary Key is empty.",
                      "Adding row to the \"Tags\" table would violate referential integrity "
                      "restrictions.",
                      "Error adding row.", "Error in \"DB_ImportRow\"."}));
  EXPECT_EQ(RowCount(tags), 0);
}

TEST_F(RowCopyTest, ImportFromAddsEveryRowOfTheExpression) {
  NotifyRecorder notifications(user_);
  ASSERT_EQ(DB_IMPORTFROM(user_, copies_, "SHOP", "Contacts RESTRICT (AGE < 100)"), 1)
      << Joined(TakeMessages());
  // Ann with 7 and Smith with 30 meet the condition; Bob does not and is left out.
  EXPECT_EQ(AllRows(copies_, {"NAME"}), (Rows{{"Ann"}, {"Smith"}}));
  int keepAlives = 0;
  // Keep-alive notifications are counted apart and their number is not checked. The begin and the
  // end of the wait must each come once, in this order.
  EXPECT_EQ(notifications.Take(&keepAlives),
            (std::vector<Notification>{{k8::kNotifyBeginWait, "Importing rows..."},
                                       {k8::kNotifyEndWait, ""}}));
  // The temporary table is gone again.
  EXPECT_EQ(DB_OPENTABLE(user_, "@@@K8@@5"), 0);
  TakeMessages();
}

TEST_F(RowCopyTest, ImportFromRefusals) {
  EXPECT_EQ(DB_IMPORTFROM(user_, copies_, "", "Contacts"), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"\"DB_ImportFrom\" must specify a catalog name."}));
  EXPECT_EQ(DB_IMPORTFROM(user_, copies_, "SHOP", nullptr), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"\"DB_ImportFrom\" must specify a relational expression."}));
  EXPECT_EQ(DB_IMPORTFROM(user_, copies_, "SHOP", "Nowhere RESTRICT (X = 1)"), 0);
  EXPECT_EQ(TakeMessages().back(), "Invalid relational expression in \"DB_ImportFrom\".");
  // A duplicate key stops the copy: rows added before it stay.
  Add(copies_, "NAME = ^Smith^");
  EXPECT_EQ(DB_IMPORTFROM(user_, copies_, "SHOP", "Contacts"), 0);
  const Messages messages = TakeMessages();
  // Guards the index below: with fewer than two messages the unsigned size() - 2 would wrap round
  // to a huge number.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "Error adding row.");
  EXPECT_EQ(messages.back(), "Error in \"DB_ImportFrom\".");
  // Ann and Bob were added before the contact Smith met its duplicate. They are not rolled back,
  // and the Smith listed here is the row added by hand.
  EXPECT_EQ(AllRows(copies_, {"NAME"}), (Rows{{"Ann"}, {"Bob"}, {"Smith"}}));
  EXPECT_EQ(DB_OPENTABLE(user_, "@@@K8@@5"), 0);
  TakeMessages();
}

}  // namespace
}  // namespace k8test
