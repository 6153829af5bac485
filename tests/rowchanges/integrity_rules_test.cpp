// The integrity options of a foreign key, each as a case: a change of the referenced primary key
// and the deletion of the referenced row, refused, cascaded or set to the default, checked
// against a model of the three tables; and the checks of the rows added.
#include <string>
#include <vector>

#include "rowchanges_fixture.h"

namespace k8test {
namespace {

// Changes or deletes a row of Types and checks what the foreign key rules do to the rows below it.
// The tables form a chain: People refers to Types, and Orders refers to People, so one change can
// travel two levels. IntegrityRuleTest runs every pair of Change and Action: it works out the
// wanted rows with Expected on a ShopModel, carries out the change through the exports and
// compares with the rows read by Actual. A refusal must also leave the table files byte for byte
// as they were. RuleDetailTest covers what the model leaves out: compound keys, nulls, added rows
// and the buffer calls.
enum class Change { kUpdateKey, kDelete };
// What the rule between People and Types does; in the parameterised cases Orders' own rules
// cascade throughout.
enum class Action { kRefused, kCascaded, kSetToDefault };

// Types (TYPE_ID), People (ID, TYPE_ID) and Orders (ID, LINE) as the shop's rows should be.
struct ShopModel {
  // The rows stand in key order, because they are compared as lists. WEB has three people, and P1
  // among them has two orders. P3 belongs to MAIL and has an order of its own, so a cascade that
  // goes too far is noticed.
  Rows types = {{"FTP"}, {"MAIL"}, {"WEB"}};
  Rows people = {{"P1", "WEB"}, {"P2", "WEB"}, {"P3", "MAIL"}, {"P4", "WEB"}};
  Rows orders = {{"P1", "1"}, {"P1", "2"}, {"P3", "1"}};
};

constexpr const char* kOldType = "WEB";
constexpr const char* kNewType = "WWW";
// There is no such row in Types, so a rule that sets this default works only for a foreign key
// that allows nulls.
constexpr const char* kPeopleDefault = "NONE";

// The change of Types' row WEB, as the rules make it in the model. Orders follow People by
// cascades (K8FK_UpdateCascade and K8FK_DeleteCascade).
ShopModel Expected(Change change, Action action) {
  ShopModel model;
  if (action == Action::kRefused) return model;
  for (Row& type : model.types) {
    // An empty key marks the deleted row for the removal below; no real row has one.
    if (type[0] == kOldType) type[0] = change == Change::kUpdateKey ? kNewType : "";
  }
  std::erase_if(model.types, [](const Row& row) { return row[0].empty(); });
  // Puts a changed key where reading in key order finds it. WWW happens to stay last after FTP and
  // MAIL.
  std::sort(model.types.begin(), model.types.end());
  std::vector<std::string> deletedPeople;
  for (Row& person : model.people) {
    if (person[1] != kOldType) continue;
    // The same for both changes: the person stays and gets NONE, and as its ID is unchanged its
    // orders stay too.
    if (action == Action::kSetToDefault) {
      person[1] = kPeopleDefault;
    } else if (change == Change::kUpdateKey) {
      person[1] = kNewType;
    } else {
      // The IDs are collected first because Orders needs them after the people are gone. Deleting
      // WEB collects P1, P2 and P4, which leaves P3 and its single order.
      deletedPeople.push_back(person[0]);
    }
  }
  // The ID is the first column in both People and Orders, so one test serves both.
  const auto deleted = [&](const Row& row) {
    return std::find(deletedPeople.begin(), deletedPeople.end(), row[0]) != deletedPeople.end();
  };
  std::erase_if(model.people, deleted);
  std::erase_if(model.orders, deleted);
  return model;
}

struct RuleCase {
  const char* name;
  Change change;
  Action action;
  uint16_t peopleOptions;  // the other group's option chosen so that it is never met
};

class IntegrityRuleTest : public RowChangeTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    MakeShop(GetParam().peopleOptions, kUpdateCascades | kDeleteCascades);
    AddShopRows();
    // Leaves the list empty, so that the messages taken in the test come from the change itself.
    TakeMessages();
  }

  // The columns must be named in the order in which ShopModel writes its rows.
  ShopModel Actual() {
    return {AllRows(types_, {"TYPE_ID"}), AllRows(people_, {"ID", "TYPE_ID"}),
            AllRows(orders_, {"ID", "LINE"})};
  }
};

TEST_P(IntegrityRuleTest, TheRuleDecidesWhatHappensToTheLinkedRows) {
  const RuleCase& rule = GetParam();
  const FileBytes before = TableFiles();
  // The carets enclose a text value in the conditions and assignments of these calls. The row
  // found here is the one the change below works on.
  GoTo(types_, std::string("TYPE_ID = ^") + kOldType + "^");
  int16_t result = 0;
  uint8_t found = 0;
  if (rule.change == Change::kUpdateKey) {
    result = DB_UPDATEROW(user_, types_, (std::string("TYPE_ID = ^") + kNewType + "^").c_str());
  } else {
    result = DB_DELETEROW(user_, types_, &found);
  }
  // Taken before Actual reads the tables, so that messages from reading could not mix with those
  // of the change.
  const Messages messages = TakeMessages();
  const ShopModel expected = Expected(rule.change, rule.action);
  const ShopModel actual = Actual();
  EXPECT_EQ(actual.types, expected.types);
  EXPECT_EQ(actual.people, expected.people);
  EXPECT_EQ(actual.orders, expected.orders);
  if (rule.action != Action::kRefused) {
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(messages.empty()) << Joined(messages);
    return;
  }
  EXPECT_EQ(result, 0);
  // A refused deletion must not report a row as found; for an update the variable just keeps its
  // 0.
  EXPECT_EQ(found, 0);
  // A refused change leaves every table file as it was.
  EXPECT_EQ(TableFiles(), before);
  // The part shared by both refusals. It names the child table People, whose rule forbids the
  // change, and not Types, where the change was tried.
  const std::string linked =
      " in table \"Types\" has a linked row in table \"People\". Referential integrity rules "
      "for table \"People\" specify operation not allowed for linked rows.";
  // The two refusals differ in more than the function name: the update quotes the key filled up to
  // 4 characters and adds a sentence about the update, the deletion quotes it without the blank
  // and has no such sentence.
  if (rule.change == Change::kUpdateKey) {
    // The old key as the instance keeps it, in the key's width.
    EXPECT_EQ(messages,
              (Messages{"Row with Primary Key \"WEB \"" + linked,
                        "Updating row in the \"Types\" table would violate referential "
                        "integrity restrictions.",
                        "Error in \"DB_UpdateRow\" for table \"Types\"."}));
  } else {
    EXPECT_EQ(messages, (Messages{"Row with Primary Key \"WEB\"" + linked,
                                  "Error in \"DB_DeleteRow\" for table \"Types\"."}));
  }
}

// Two changes by three actions give six cases. The option for the other kind of change is a
// refusing one, so an engine that looked at the wrong group would fail the cascade and default
// cases. Nulls are allowed where NONE is set, as it has no parent row.
INSTANTIATE_TEST_SUITE_P(
    EveryOption, IntegrityRuleTest,
    ::testing::Values(
        RuleCase{"UpdateRefused", Change::kUpdateKey, Action::kRefused,
                 kUpdateRefused | kDeleteRefused},
        RuleCase{"UpdateCascaded", Change::kUpdateKey, Action::kCascaded,
                 kUpdateCascades | kDeleteRefused},
        RuleCase{"UpdateSetToDefault", Change::kUpdateKey, Action::kSetToDefault,
                 kUpdateSetsDefault | kDeleteRefused | kNullsAllowed},
        RuleCase{"DeleteRefused", Change::kDelete, Action::kRefused,
                 kDeleteRefused | kUpdateRefused},
        RuleCase{"DeleteCascaded", Change::kDelete, Action::kCascaded,
                 kDeleteCascades | kUpdateRefused},
        RuleCase{"DeleteSetToDefault", Change::kDelete, Action::kSetToDefault,
                 kDeleteSetsDefault | kUpdateRefused | kNullsAllowed}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

class RuleDetailTest : public RowChangeTest {};

TEST_F(RuleDetailTest, ARefusingRuleLetsRowsWithoutLinkedRowsChange) {
  // Both levels refuse, so the changes below succeed only because FTP has no people and P4 has no
  // orders.
  MakeShop(kUpdateRefused | kDeleteRefused, kUpdateRefused | kDeleteRefused);
  AddShopRows();
  GoTo(types_, "TYPE_ID = ^FTP^");
  ASSERT_EQ(DB_UPDATEROW(user_, types_, "TYPE_ID = ^FTQ^"), 1) << Joined(TakeMessages());
  uint8_t found = 1;
  GoTo(people_, "ID = ^P4^");
  ASSERT_EQ(DB_DELETEROW(user_, people_, &found), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(types_, {"TYPE_ID"}), (Rows{{"FTQ"}, {"MAIL"}, {"WEB"}}));
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P1"}, {"P2"}, {"P3"}}));
}

TEST_F(RuleDetailTest, ACascadedKeyReachesTheChildrensPrimaryKeys) {
  // People's new ID goes into Orders' ID, part of Orders' primary key.
  MakeShop(kUpdateRefused | kDeleteRefused, kUpdateCascades | kDeleteRefused);
  AddShopRows();
  GoTo(people_, "ID = ^P1^");
  // NAME is changed along with the key, to show that an update of both writes both and passes on
  // the key alone.
  ASSERT_EQ(DB_UPDATEROW(user_, people_, "ID = ^Q1^, NAME = ^Anne^"), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"ID", "NAME"}),
            (Rows{{"P2", "Bob"}, {"P3", "Cy"}, {"P4", "Di"}, {"Q1", "Anne"}}));
  // P1's two orders now carry Q1 and therefore come after P3's. LINE and AMOUNT keep their values.
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE", "AMOUNT"}),
            (Rows{{"P3", "1", "7.25"}, {"Q1", "1", "10.50"}, {"Q1", "2", "20.00"}}));
}

TEST_F(RuleDetailTest, DeletingCascadesToChildrenAndTheirChildren) {
  MakeShop(kDeleteCascades | kUpdateRefused, kDeleteCascades | kUpdateRefused);
  AddShopRows();
  GoTo(types_, "TYPE_ID = ^WEB^");
  uint8_t found = 0;
  ASSERT_EQ(DB_DELETEROW(user_, types_, &found), 1) << Joined(TakeMessages());
  // WEB takes P1, P2 and P4 with it; P1's orders then go by the second rule, from People to
  // Orders.
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P3"}}));
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE"}), (Rows{{"P3", "1"}}));
}

TEST_F(RuleDetailTest, AnUpdateThatKeepsThePrimaryKeyNeverTouchesTheChildren) {
  // The update group has no action: a change of the key would be refused as invalid.
  MakeShop(kDeleteRefused, kDeleteRefused);
  AddShopRows();
  const FileBytes before = TableFiles();
  GoTo(types_, "TYPE_ID = ^WEB^");
  // TYPE_ID is assigned the value it already has. What counts is whether the key differs
  // afterwards, not whether it is named in the assignment.
  ASSERT_EQ(DB_UPDATEROW(user_, types_, "NAME = ^The Web^, TYPE_ID = ^WEB^"), 1)
      << Joined(TakeMessages());
  FileBytes after = TableFiles();
  EXPECT_EQ(after["PEOPLE.DBF"], before.at("PEOPLE.DBF"));
  EXPECT_EQ(after["ORDERS.DBF"], before.at("ORDERS.DBF"));
  // Shows that the update was really written, as otherwise the two equal files above would prove
  // nothing.
  EXPECT_NE(after["TYPES.DBF"], before.at("TYPES.DBF"));
  EXPECT_EQ(Text(types_, "NAME"), "The Web");

  // A real change of the key does need the update rule, and with no action given for it the update
  // is refused.
  EXPECT_EQ(DB_UPDATEROW(user_, types_, "TYPE_ID = ^WWW^"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Invalid integrity code in FK.",
                      "Updating row in the \"Types\" table would violate referential integrity "
                      "restrictions.",
                      "Error in \"DB_UpdateRow\" for table \"Types\"."}));
}

TEST_F(RuleDetailTest, KeysOfEveryKindCascadeWithTheirValues) {
  // Keys: CODE C 4, DAY D, NUM N 4, all three the primary key; Refs carry them as a foreign key.
  MakeCatalog([&](K8CAT catalog) {
    const K8TDEF keys = Table(catalog, "Keys", "KEYS.DBF", "KEYS");
    Column(keys, "CODE", kCharacter, 4);
    Column(keys, "DAY", kDate);
    Column(keys, "NUM", kNumeric, 4);
    // The foreign key in Refs names the same three columns in the same order.
    ASSERT_EQ(DB_DEFINEPK(user_, keys, "CODE + DAY + NUM"), 1);
    const K8TDEF refs = Table(catalog, "Refs", "REFS.DBF", "REFS");
    Column(refs, "REF", kCharacter, 4);
    Column(refs, "CODE", kCharacter, 4);
    Column(refs, "DAY", kDate);
    Column(refs, "NUM", kNumeric, 4);
    ASSERT_EQ(DB_DEFINEPK(user_, refs, "REF"), 1);
    ASSERT_EQ(DB_DEFINEFK(user_, refs, "CODE + DAY + NUM", "Keys",
                          kUpdateCascades | kDeleteRefused),
              1);
  });
  // Fixes how the date literals below are read: 01/02/1994 is the 1st of February.
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY"), 1);
  const K8TABLE keys = Open("Keys");
  const K8TABLE refs = Open("Refs");
  Add(keys, "CODE = ^K1^, DAY = 01/02/1994, NUM = 7");
  // Differs from the first key in CODE alone, so a cascade that compared only DAY and NUM would
  // change R2 as well.
  Add(keys, "CODE = ^K2^, DAY = 01/02/1994, NUM = 7");
  Add(refs, "REF = ^R1^, CODE = ^K1^, DAY = 01/02/1994, NUM = 7");
  Add(refs, "REF = ^R2^, CODE = ^K2^, DAY = 01/02/1994, NUM = 7");
  GoTo(keys, "CODE = ^K1^");
  // The new values are calculated from the old row: DAY becomes 19940202 and NUM 7 + 5 = 12. "K9
  // A" fills all 4 places and has a blank inside, which must survive the cascade.
  ASSERT_EQ(DB_UPDATEROW(user_, keys, "CODE = ^K9 A^, DAY = DAY + 1, NUM = NUM + 5"), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(AllRows(refs, {"REF", "CODE", "DAY", "NUM"}),
            (Rows{{"R1", "K9 A", "19940202", "12"}, {"R2", "K2", "19940201", "7"}}));
}

TEST_F(RuleDetailTest, AnAddedChildNeedsItsParent) {
  MakeShop(kUpdateCascades | kDeleteRefused, kUpdateCascades | kDeleteRefused);
  AddShopRows();
  const FileBytes before = TableFiles();
  EXPECT_EQ(DB_ADDROW(user_, people_, "ID = ^P9^, TYPE_ID = ^GOPH^"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Row with Foreign Key \"GOPH\" in table \"People\" does not have a linked "
                      "row in table \"Types\". Referential integrity rules for table \"People\" "
                      "specify that its rows must be linked to the parent table.",
                      "Adding row to the \"People\" table would violate referential integrity "
                      "restrictions.",
                      "Error in \"DB_AddRow\" for table \"People\"."}));
  // Nothing was written.
  EXPECT_EQ(TableFiles(), before);
  // A column left unset takes its default, which must have its parent too.
  EXPECT_EQ(DB_ADDROW(user_, people_, "ID = ^P9^"), 0);
  const Messages messages = TakeMessages();
  ASSERT_FALSE(messages.empty());
  // The first 28 characters reach just past the quoted key, which is the part that shows the
  // default NONE was checked.
  EXPECT_EQ(messages.front().substr(0, 28), "Row with Foreign Key \"NONE\" ");
  // The same ID is accepted now, so the two refused attempts left no P9 behind.
  Add(people_, "ID = ^P9^, TYPE_ID = ^FTP^");
  EXPECT_EQ(Text(people_, "TYPE_ID"), "FTP");
  // One level down the same check applies: People has no P8.
  EXPECT_EQ(DB_ADDROW(user_, orders_, "ID = ^P8^, LINE = 1"), 0);
  EXPECT_EQ(TakeMessages().size(), 3u);
}

TEST_F(RuleDetailTest, AForeignKeyThatAllowsNullsIsNotCheckedForAParent) {
  MakeShop(kUpdateCascades | kDeleteRefused | kNullsAllowed, kUpdateCascades | kDeleteRefused);
  AddShopRows();
  // GOPH has no row in Types, the same assignment that is refused when nulls are not allowed.
  Add(people_, "ID = ^P9^, TYPE_ID = ^GOPH^");
  Add(people_, "ID = ^P8^");
  // P8 and its default NONE come before P9 though added later, as the rows are read in key order.
  EXPECT_EQ(AllRows(people_, {"ID", "TYPE_ID"}),
            (Rows{{"P1", "WEB"}, {"P2", "WEB"}, {"P3", "MAIL"}, {"P4", "WEB"}, {"P8", "NONE"},
                  {"P9", "GOPH"}}));
}

TEST_F(RuleDetailTest, TheBufferCallsAreCheckedLikeTheRowChanges) {
  MakeShop(kUpdateCascades | kDeleteRefused, kUpdateCascades | kDeleteRefused);
  AddShopRows();
  // DB_BUFFERADD: a duplicate primary key.
  ASSERT_EQ(DB_BUFFERCLEAR(user_, people_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, people_, "ID", "P2"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, people_, "TYPE_ID", "WEB"), 1);
  // P2 exists, and its parent WEB too, so the duplicate key is the sole reason for refusal.
  EXPECT_EQ(DB_BUFFERADD(user_, people_), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Primary Key value \"P2\" is not unique.",
                      "Adding row to the \"People\" table would violate referential integrity "
                      "restrictions.",
                      "Error in \"DB_BufferAdd\"."}));
  // ... and a missing parent.
  ASSERT_EQ(DB_PUTTEXT(user_, people_, "ID", "P5"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, people_, "TYPE_ID", "NEWS"), 1);
  EXPECT_EQ(DB_BUFFERADD(user_, people_), 0);
  EXPECT_EQ(TakeMessages().size(), 3u);
  // Only TYPE_ID is put again. The refused call left the buffer as it was, so ID is still P5, as
  // the check after the addition shows.
  ASSERT_EQ(DB_PUTTEXT(user_, people_, "TYPE_ID", "FTP"), 1);
  ASSERT_EQ(DB_BUFFERADD(user_, people_), 1) << Joined(TakeMessages());
  EXPECT_EQ(Text(people_, "ID"), "P5");

  // DB_BUFFERUPDATE: a duplicate key, then a change of the key that cascades.
  GoTo(people_, "ID = ^P1^");
  // GoTo made P1 the current row; the new ID is put over its values in the buffer.
  ASSERT_EQ(DB_PUTTEXT(user_, people_, "ID", "P3"), 1);
  EXPECT_EQ(DB_BUFFERUPDATE(user_, people_), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Primary Key value \"P3\" is not unique.",
                      "Updating row in the \"People\" table would violate referential "
                      "integrity restrictions.",
                      "Error in \"DB_BufferUpdate\"."}));
  // The refused update keeps P1 as the current row, so a free ID is enough for a second try.
  ASSERT_EQ(DB_PUTTEXT(user_, people_, "ID", "P7"), 1);
  ASSERT_EQ(DB_BUFFERUPDATE(user_, people_), 1) << Joined(TakeMessages());
  // P1's two orders followed to P7, although the change came through the buffer and not through
  // DB_UPDATEROW.
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE"}), (Rows{{"P3", "1"}, {"P7", "1"}, {"P7", "2"}}));
  // Neither the refused calls nor the successful ones may leave a transaction open.
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 0);
}

}  // namespace
}  // namespace k8test
