// The address book's typical request, end to end through the exports: the catalog "mailbox"
// with its tables "List" and "Types", the "List" table open for the whole session as the main
// window keeps it, and each fill of the address list: a derived table over "List" restricted to
// one Internet type, ordered by one column, walked in one direction, closed and dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "derived_fixture.h"
#include "query/relational_analyzer.h"
#include "temp_dir.h"

namespace k8test {
namespace {

// Checks what the exports return against an answer worked out in memory from the same literal
// rows. SetUp builds, loads and opens the catalog and adds the rows through list_; a test then
// runs Fill, which asks the engine, and Expected, which sorts Addresses() without it. Engine
// messages gather in one shared list that SetUp and TearDown empty, so a test can also demand that
// a request ran silently.
struct Address {
  std::string description;
  std::string address;
  int type;
  int visits;
  std::string lastVisit;  // stored form YYYYMMDD
  std::string favorite;   // "Y" or empty
};

// The rows, in the order the program adds them.
const std::vector<Address>& Addresses() {
  // Six rows have type 1 and just one has type 3. Visits tie at 12 and at 7, two rows share a last
  // visit, and "apple" starts in lower case, so ties and byte order both affect the expected
  // lists.
  static const std::vector<Address> rows = {
      {"Weather", "http://weather.example", 1, 12, "19960302", "Y"},
      {"news desk", "news:comp.lang", 4, 3, "19960101", ""},
      {"Archie", "http://archie.example", 1, 3, "19951224", ""},
      {"Mail Bob", "bob@example.com", 3, 40, "19960305", "Y"},
      {"Zoo", "http://zoo.example", 1, 7, "19960110", "Y"},
      {"apple", "http://apple.example", 1, 7, "19960220", ""},
      {"Gopher U", "gopher://u.example", 2, 1, "19950601", ""},
      {"Bank", "http://bank.example", 1, 25, "19960301", ""},
      {"Weather maps", "http://maps.example", 1, 12, "19960302", "Y"},
  };
  return rows;
}

// Shared by the column definition and DescriptionKey, so the expected keys are as wide as the
// stored column.
constexpr int kDescriptionWidth = 60;

class MailboxRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    k8::query::InstallRelationalExpressions();
    user_ = DB_INIT("MAILBOX", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_SETWARNINGPROC(user_, &RecordWarnings);
    ReportedMessages().clear();
    // An ASSERT inside a helper returns from that helper only; the wrapper is what stops SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(WriteMailboxCatalog());
    ASSERT_EQ(DB_LOADCATALOG(user_, "mailbox", CatalogFile().c_str()), 1);
    ASSERT_EQ(DB_OPENCATALOG(user_, "mailbox"), 1);
    list_ = DB_OPENTABLE(user_, "List");
    ASSERT_NE(list_, 0);
    ASSERT_NO_FATAL_FAILURE(AddRows());
    // Proves the setup was silent and empties the list, so later messages belong to the test body.
    ASSERT_EQ(TakeMessages(), std::vector<std::string>());
  }

  void TearDown() override {
    DB_EXIT(user_);
    // Cleared after DB_EXIT, so that a message raised while the session ends cannot reach the next
    // test.
    ReportedMessages().clear();
  }

  std::string CatalogFile() const { return dir_.file("mailbox.sc"); }

  static std::vector<std::string> TakeMessages() {
    std::vector<std::string> messages;
    // The swap hands over the messages and leaves the shared list empty, so each message is seen
    // by one check only.
    messages.swap(ReportedMessages());
    return messages;
  }

  // One fill of the address list, as the main window makes it.
  std::vector<std::string> Fill(const char* derivedName, int type, const char* orderColumn,
                                bool firstToLast) {
    // For type 1 this gives "LIST RESTRICT ( INTERNET_T = 1  )". The checks below are EXPECT,
    // since ASSERT cannot be used in a function that returns a value; a table that did not open
    // therefore needs its own early return.
    char expression[100];
    std::snprintf(expression, sizeof expression, "LIST RESTRICT ( INTERNET_T = %i  )", type);
    std::vector<std::string> shown;
    EXPECT_EQ(DB_CREATEDERIVEDTABLE(user_, "mailbox", derivedName, expression), 1);
    const K8TABLE table = DB_OPENTABLE(user_, derivedName);
    EXPECT_NE(table, 0);
    if (table == 0) return shown;
    // The order is set before the first row is fetched, because it decides which row is first or
    // last.
    EXPECT_EQ(DB_SETORDER(user_, table, orderColumn), 1);
    int16_t found = 0;
    int16_t ok = firstToLast ? DB_GETFIRSTROW_C(user_, table, &found)
                             : DB_GETLASTROW_C(user_, table, &found);
    // The return value tells whether the call worked, found whether there is a row. A normal end
    // is ok 1 with found 0; the limit of 100 stops a walk that would never end.
    while (ok == 1 && found == 1 && shown.size() < 100) {
      // Made anew for each row, so a failed read cannot show the previous row's text. 60
      // characters and the terminator fit.
      char buffer[100] = "";
      EXPECT_EQ(DB_GETTEXT(user_, table, "Descriptio", buffer), 1);
      shown.push_back(buffer);
      ok = firstToLast ? DB_GETNEXTROW_C(user_, table, &found)
                       : DB_GETPREVROW_C(user_, table, &found);
    }
    // Tells a walk that reached its end from one cut off by a failing call.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(DB_CLOSETABLE(user_, table), 1);
    // Dropping frees the name, which lets a test fill "Alpha" several times.
    EXPECT_EQ(DB_DROPTABLE(user_, derivedName), 1);
    return shown;
  }

  // The descriptions of one type, in the order of an index on the key the function gives (equal
  // keys in the order the rows were added), reversed for a last-to-first walk.
  template <typename Key>
  static std::vector<std::string> Expected(int type, Key key, bool firstToLast) {
    std::vector<Address> rows;
    for (const Address& a : Addresses()) {
      if (a.type == type) rows.push_back(a);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Address& a, const Address& b) { return key(a) < key(b); });
    // Reversing after the sort turns ties round too, which a descending sort would not. By visits,
    // type 1 gives Bank 25, Weather maps 12, Weather 12, apple 7, Zoo 7, Archie 3.
    if (!firstToLast) std::reverse(rows.begin(), rows.end());
    std::vector<std::string> descriptions;
    for (const Address& a : rows) descriptions.push_back(a.description);
    return descriptions;
  }

  static std::string DescriptionKey(const Address& a) {
    std::string key = a.description;
    // Pads with blanks to the column width. Keys compare by bytes, so type 1 runs Archie, Bank,
    // Weather, Weather maps, Zoo, apple.
    key.resize(kDescriptionWidth, ' ');
    return key;
  }

  K8USER user_ = 0;
  K8TABLE list_ = 0;
  TempDir dir_;

 private:
  void WriteMailboxCatalog() {
    const K8CAT mailbox = DB_CREATECATALOG(user_, "mailbox", CatalogFile().c_str());
    ASSERT_NE(mailbox, 0);
    const K8TDEF types = DB_DEFINETABLE(user_, mailbox, "Types", "TYPES.DBF", "TYPES",
                                        K8Format_dBase4 | K8Format_NDX, nullptr);
    // AddRows puts no TYPE_ID into its Types row, yet gives "1" to the List rows: it counts on the
    // first automatic key being 1.
    ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "TYPE_ID", K8Column_AutoKey, 4, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "TYPE_DESC", K8Column_Character, 40, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, types, "TYPE_ID"), 1);
    const K8TDEF list = DB_DEFINETABLE(user_, mailbox, "List", "LIST.DBF", "LIST",
                                       K8Format_dBase4 | K8Format_NDX, nullptr);
    ASSERT_EQ(
        DB_DEFINECOLUMN(user_, list, "DESCRIPTIO", K8Column_Character, kDescriptionWidth, 0, "", 1),
        1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ADDRESS", K8Column_Character, 80, 0, "", 2), 1);
    // The column Fill restricts on. It is separate from the foreign key TYPE_ID, which is "1" in
    // every row AddRows puts into List.
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "INTERNET_T", K8Column_Numeric, 1, 0, "1", 3), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NUM_VISITS", K8Column_Numeric, 5, 0, "0", 4), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "LAST_VISIT", K8Column_Date, 0, 0, "", 5), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "FAVORITE", K8Column_Character, 1, 0, "", 6), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "TYPE_ID", K8Column_Numeric, 4, 0, "1", 7), 1);
    // The address is the key, so each row a test adds needs an address of its own.
    ASSERT_EQ(DB_DEFINEPK(user_, list, "ADDRESS"), 1);
    ASSERT_EQ(DB_DEFINEFK(user_, list, "TYPE_ID", "Types", 0), 1);
    // These are the four columns the tests order by; a new order in a test needs its index here.
    for (const char* column : {"DESCRIPTIO", "FAVORITE", "NUM_VISITS", "LAST_VISIT"}) {
      ASSERT_EQ(DB_DEFINEINDEX(user_, list, column), 1);
    }
    ASSERT_EQ(DB_WRITECATALOG(user_, mailbox), 1);
  }

  // Adds the Types row first, so that the foreign key of the List rows has a row to refer to.
  // Clearing the buffer before each row keeps values of the row before from carrying over.
  void AddRows() {
    const K8TABLE types = DB_OPENTABLE(user_, "Types");
    ASSERT_NE(types, 0);
    ASSERT_EQ(DB_BUFFERCLEAR(user_, types), 1);
    ASSERT_EQ(DB_PUTTEXT(user_, types, "TYPE_DESC", "Everything"), 1);
    ASSERT_EQ(DB_BUFFERADD(user_, types), 1);
    ASSERT_EQ(DB_CLOSETABLE(user_, types), 1);
    for (const Address& a : Addresses()) {
      ASSERT_EQ(DB_BUFFERCLEAR(user_, list_), 1);
      // Column names are given here in mixed case, and below with the table name in front, so the
      // setup also exercises these spellings.
      ASSERT_EQ(DB_PUTTEXT(user_, list_, "Descriptio", a.description.c_str()), 1);
      ASSERT_EQ(DB_PUTTEXT(user_, list_, "List.Address", a.address.c_str()), 1);
      ASSERT_EQ(DB_PUTTEXT(user_, list_, "INTERNET_T", std::to_string(a.type).c_str()), 1);
      ASSERT_EQ(DB_PUTTEXT(user_, list_, "NUM_VISITS", std::to_string(a.visits).c_str()), 1);
      ASSERT_EQ(DB_PUTDATE(user_, list_, "LAST_VISIT", a.lastVisit.c_str()), 1);
      ASSERT_EQ(DB_PUTTEXT(user_, list_, "FAVORITE", a.favorite.c_str()), 1);
      ASSERT_EQ(DB_PUTTEXT(user_, list_, "TYPE_ID", "1"), 1);
      ASSERT_EQ(DB_BUFFERADD(user_, list_), 1);
    }
  }
};

TEST_F(MailboxRequestTest, AlphabeticalOrder) {
  for (int type : {1, 3}) {
    EXPECT_EQ(Fill("Alpha", type, "DESCRIPTIO", true), Expected(type, DescriptionKey, true))
        << "type " << type;
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>());
}

TEST_F(MailboxRequestTest, ReverseAlphabeticalOrder) {
  EXPECT_EQ(Fill("Alpha", 1, "DESCRIPTIO", false), Expected(1, DescriptionKey, false));
}

TEST_F(MailboxRequestTest, TheOtherOrdersWalkLastToFirst) {
  // An empty favorite counts as one blank, which sorts below "Y". Walked backwards the marked rows
  // come first: Weather maps, Zoo, Weather, then Bank, apple, Archie.
  EXPECT_EQ(Fill("Faves", 1, "FAVORITE", false),
            Expected(
                1, [](const Address& a) { return a.favorite.empty() ? " " : a.favorite; }, false));
  EXPECT_EQ(Fill("Numvisits", 1, "NUM_VISITS", false),
            Expected(
                1, [](const Address& a) { return a.visits; }, false));
  // Dates in YYYYMMDD form sort as text in calendar order.
  EXPECT_EQ(Fill("Lastvisit", 1, "LAST_VISIT", false),
            Expected(
                1, [](const Address& a) { return a.lastVisit; }, false));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>());
}

TEST_F(MailboxRequestTest, NoTypeChosenYieldsNoRows) {
  // No row has type 0. Fill still requires the first fetch to succeed, with found 0.
  EXPECT_EQ(Fill("Alpha", 0, "DESCRIPTIO", true), std::vector<std::string>());
  EXPECT_EQ(TakeMessages(), std::vector<std::string>());
}

// Each fill makes "Alpha" anew; rows added through the open "List" table in between show in
// the next fill.
TEST_F(MailboxRequestTest, EveryFillSeesTheRowsAddedBefore) {
  EXPECT_EQ(Fill("Alpha", 1, "DESCRIPTIO", true), Expected(1, DescriptionKey, true));
  ASSERT_EQ(DB_BUFFERCLEAR(user_, list_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, list_, "DESCRIPTIO", "Museum"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, list_, "ADDRESS", "http://museum.example"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, list_, "INTERNET_T", "1"), 1);
  ASSERT_EQ(DB_BUFFERADD(user_, list_), 1);
  std::vector<std::string> expected = Expected(1, DescriptionKey, true);
  // Expected knows only the fixed rows, so the new one is inserted by hand. The list is already in
  // byte order, as upper_bound needs, and "Museum" lands between Bank and Weather.
  expected.insert(std::upper_bound(expected.begin(), expected.end(), std::string("Museum")),
                  "Museum");
  EXPECT_EQ(Fill("Alpha", 1, "DESCRIPTIO", true), expected);
}

// A fill that ended early leaves "Alpha" open; dropping it closes it, and the next fill works.
TEST_F(MailboxRequestTest, DroppingAnOpenDerivedTableClosesIt) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "mailbox", "Alpha", "LIST RESTRICT ( INTERNET_T = 1  )"),
            1);
  const K8TABLE early = DB_OPENTABLE(user_, "Alpha");
  ASSERT_NE(early, 0);
  int16_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, early, &found), 1);
  ASSERT_EQ(DB_DROPTABLE(user_, "Alpha"), 1);
  // The old handle is refused outright: the call returns 0, unlike the end of a walk, which
  // returns 1 with found 0.
  EXPECT_EQ(DB_GETNEXTROW_C(user_, early, &found), 0);
  TakeMessages();
  EXPECT_EQ(Fill("Alpha", 1, "DESCRIPTIO", true), Expected(1, DescriptionKey, true));
}

// The list box fill's expression: only DESCRIPTIO stays visible.
TEST_F(MailboxRequestTest, ProjectedRequestShowsOnlyTheDescription) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "mailbox", "K8@@K8@4",
                                  "LIST RESTRICT ( INTERNET_T = 3  ) PROJECT ( DESCRIPTIO )"),
            1);
  const K8TABLE table = DB_OPENTABLE(user_, "K8@@K8@4");
  ASSERT_NE(table, 0);
  EXPECT_EQ(DB_NUMCOLUMNS(user_, table), 1);
  int16_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, table, &found), 1);
  ASSERT_EQ(found, 1);
  char buffer[100] = "";
  // Positions count from 1, and DESCRIPTIO is the only one left.
  ASSERT_EQ(DB_GETTEXT_POS(user_, table, 1, buffer), 1);
  EXPECT_EQ(std::string(buffer), "Mail Bob");
  // ADDRESS exists in "List" but was projected away, so asking for it fails and reports a message.
  EXPECT_EQ(DB_GETTEXT(user_, table, "ADDRESS", buffer), 0);
  const std::vector<std::string> messages = TakeMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Column \"ADDRESS\" does not exist in the table.");
  // Mail Bob is the only row of type 3, so the second fetch succeeds and finds nothing.
  ASSERT_EQ(DB_GETNEXTROW_C(user_, table, &found), 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(DB_DROPTABLE(user_, "K8@@K8@4"), 1);
}

}  // namespace
}  // namespace k8test
