// Row changes as one change: a cascade or a walk that fails part-way leaves every table file
// byte for byte as it was; inside a caller's transaction a change only joins it; the tables
// work on after a rollback that undid many changes to their indexes.
#include <string>
#include <vector>

#include "rowchanges_fixture.h"

namespace k8test {
namespace {

class OneChangeTest : public RowChangeTest {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    MakeShop(kUpdateCascades | kDeleteCascades, kUpdateCascades | kDeleteRefused);
    AddShopRows();
    TakeMessages();
  }

  Rows People() { return AllRows(people_, {"ID", "NAME", "AGE", "TYPE_ID"}); }
};

TEST_F(OneChangeTest, ACascadeThatFailsPartWayIsUndoneAsAWhole) {
  // WEB's people in the order the cascade meets them: P1 and P2 without orders, P4 with one.
  ASSERT_EQ(DB_DELETEROWS(user_, orders_, "ID = ^P1^"), 1) << Joined(TakeMessages());
  Add(orders_, "ID = ^P4^, LINE = 1, AMOUNT = 3");
  const Rows people = People();
  const FileBytes before = TableFiles();
  GoTo(types_, "TYPE_ID = ^WEB^");
  uint8_t found = 1;
  EXPECT_EQ(DB_DELETEROW(user_, types_, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Row with Primary Key \"P4\" in table \"People\" has a linked row in table "
                      "\"Orders\". Referential integrity rules for table \"Orders\" specify "
                      "operation not allowed for linked rows.",
                      "Error in \"DB_DeleteRow\" for table \"Types\"."}));
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(People(), people);
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 0);
}

TEST_F(OneChangeTest, AnUpdateWalkThatFailsOnItsLastRowIsUndoneAsAWhole) {
  const Rows people = People();
  const FileBytes before = TableFiles();
  // 31, 42.5 and 27 times 200 fit the width of 6; 55 times 200 does not.
  EXPECT_EQ(DB_UPDATEROWS(user_, people_, "", "AGE = AGE * 200"), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"Data is too wide to fit in column.",
                                      "Error in \"DB_UpdateRow\".",
                                      "Error in \"DB_UpdateRows\" for table \"People\"."}));
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(People(), people);
}

TEST_F(OneChangeTest, ADeleteWalkThatFailsPartWayIsUndoneAsAWhole) {
  const Rows people = People();
  const FileBytes before = TableFiles();
  // P2 goes first; P3 has an order.
  EXPECT_EQ(DB_DELETEROWS(user_, people_, "NAME <> ^Ann^"), 0);
  const Messages messages = TakeMessages();
  ASSERT_EQ(messages.size(), 2u) << Joined(messages);
  EXPECT_EQ(messages[0].substr(0, 33), "Row with Primary Key \"P3\" in tabl");
  EXPECT_EQ(messages[1], "Error in \"DB_DeleteRows\" for table \"People\".");
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(People(), people);
}

TEST_F(OneChangeTest, ASuccessfulChangeIsOnDiskAtOnce) {
  const FileBytes before = TableFiles();
  GoTo(types_, "TYPE_ID = ^MAIL^");
  ASSERT_EQ(DB_UPDATEROW(user_, types_, "TYPE_ID = ^POST^"), 1) << Joined(TakeMessages());
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 0);
  const FileBytes after = TableFiles();
  EXPECT_NE(after.at("TYPES.DBF"), before.at("TYPES.DBF"));
  EXPECT_NE(after.at("PEOPLE.DBF"), before.at("PEOPLE.DBF"));
  // Another session sees the change in the files.
  const K8USER other = DB_INIT("OTHER", K8Init_SingleUser);
  ASSERT_NE(other, 0);
  DB_SETWARNINGPROC(other, &RecordWarnings);
  ASSERT_EQ(DB_LOADCATALOG(other, "SHOP", Path("SHOP.SC").c_str()), 1);
  ASSERT_EQ(DB_OPENCATALOG(other, "SHOP"), 1);
  const K8TABLE people = DB_OPENTABLE(other, "People");
  ASSERT_NE(people, 0);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROWWHERE(other, people, "ID = ^P3^", &found), 1);
  ASSERT_EQ(found, 1);
  char type[8] = {};
  ASSERT_EQ(DB_GETTEXT(other, people, "TYPE_ID", type), 1);
  EXPECT_STREQ(type, "POST");
  DB_EXIT(other);
}

TEST_F(OneChangeTest, InsideACallersTransactionAChangeOnlyJoinsIt) {
  const Rows people = People();
  const FileBytes before = TableFiles();
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  GoTo(people_, "ID = ^P2^");
  ASSERT_EQ(DB_UPDATEROW(user_, people_, "NAME = ^Robert^"), 1) << Joined(TakeMessages());
  GoTo(people_, "ID = ^P4^");
  uint8_t found = 0;
  ASSERT_EQ(DB_DELETEROW(user_, people_, &found), 1) << Joined(TakeMessages());
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 1);
  EXPECT_EQ(TableFiles(), before);
  // A walk that fails part-way leaves its first deletions to the caller.
  EXPECT_EQ(DB_DELETEROWS(user_, people_, "NAME <> ^Ann^"), 0);
  TakeMessages();
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 1);
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P1"}, {"P3"}}));
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(People(), people);
}

TEST_F(OneChangeTest, AParentAddedInsideATransactionIsFoundByTheCheck) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  // Enough types to split the index of Types more than once inside the transaction: the check
  // opens Types again, and must see the index as the transaction has it.
  for (int i = 0; i < 400; ++i) Add(types_, "TYPE_ID = ^T" + std::to_string(i) + "^");
  for (int i = 0; i < 400; i += 37) {
    Add(people_, "ID = ^P" + std::to_string(i + 10) + "^, TYPE_ID = ^T" + std::to_string(i) + "^");
  }
  ASSERT_EQ(DB_COMMITWORK(user_), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(types_, {"TYPE_ID"}).size(), 403u);
  EXPECT_EQ(AllRows(people_, {"ID"}).size(), 4u + 11u);
  EXPECT_EQ(DB_ADDROW(user_, people_, "ID = ^P9^, TYPE_ID = ^T400^"), 0);
  TakeMessages();
  Add(people_, "ID = ^P9^, TYPE_ID = ^T399^");
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(OneChangeTest, AnIndexSplitInsideARolledBackTransactionIsForgotten) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  for (int i = 0; i < 400; ++i) Add(types_, "TYPE_ID = ^B" + std::to_string(i) + "^");
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  for (int i = 0; i < 100; ++i) Add(types_, "TYPE_ID = ^C" + std::to_string(i) + "^");
  const Rows types = AllRows(types_, {"TYPE_ID"});
  ASSERT_EQ(types.size(), 103u);
  EXPECT_EQ(types.front(), Row{"C0"});
  EXPECT_EQ(types.back(), Row{"WEB"});
  for (int i = 0; i < 100; i += 9) GoTo(types_, "TYPE_ID = ^C" + std::to_string(i) + "^");
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(OneChangeTest, TheTablesWorkOnAfterARollbackOfManyIndexChanges) {
  // 200 orders of P2; the last one's amount cannot be doubled within the width.
  for (int line = 1; line <= 200; ++line) {
    Add(orders_, "ID = ^P2^, LINE = " + std::to_string(line) + ", AMOUNT = " +
                     (line == 200 ? "90000" : std::to_string(line)));
  }
  const Rows orders = AllRows(orders_, {"ID", "LINE", "AMOUNT", "SERIAL"});
  const FileBytes before = TableFiles();
  EXPECT_EQ(DB_UPDATEROWS(user_, orders_, "ID = ^P2^", "LINE = LINE + 500, AMOUNT = AMOUNT * 2"),
            0);
  TakeMessages();
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE", "AMOUNT", "SERIAL"}), orders);
  // The indexes go on from the files as they are.
  for (int line = 201; line <= 260; ++line) {
    Add(orders_, "ID = ^P2^, LINE = " + std::to_string(line));
  }
  ASSERT_EQ(DB_UPDATEROWS(user_, orders_, "ID = ^P2^ .AND. LINE < 100", "LINE = LINE + 700"), 1)
      << Joined(TakeMessages());
  Rows lines = AllRows(orders_, {"ID", "LINE"});
  Rows expected = {{"P1", "1"}, {"P1", "2"}};
  for (int line = 100; line <= 260; ++line) expected.push_back({"P2", std::to_string(line)});
  for (int line = 1; line < 100; ++line) expected.push_back({"P2", std::to_string(line + 700)});
  expected.push_back({"P3", "1"});
  EXPECT_EQ(lines, expected);
  GoTo(orders_, "ID = ^P2^ .AND. LINE = 750");
  EXPECT_EQ(Text(orders_, "AMOUNT"), "50.00");
}


// Hub (ID) referenced by Left, whose rows follow a new key, and by Right, which refuses it:
// the child rules meet Left first, in catalog order.
class TwoChildrenTest : public RowChangeTest {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF hub = Table(catalog, "Hub", "HUB.DBF", "HUB");
      Column(hub, "ID", kCharacter, 4);
      ASSERT_EQ(DB_DEFINEPK(user_, hub, "ID"), 1);
      for (const auto& [name, options] : {std::pair{"Left", kUpdateCascades | kDeleteRefused},
                                          std::pair{"Right", kUpdateRefused | kDeleteRefused}}) {
        const K8TDEF child =
            Table(catalog, name, (std::string(name) + ".DBF").c_str(), std::string(name, 4).c_str());
        Column(child, "ID", kCharacter, 4);
        Column(child, "N", kNumeric, 3);
        ASSERT_EQ(DB_DEFINEPK(user_, child, "ID + N"), 1);
        ASSERT_EQ(DB_DEFINEFK(user_, child, "ID", "Hub", options), 1);
      }
    });
    hub_ = Open("Hub");
    left_ = Open("Left");
    right_ = Open("Right");
    Add(hub_, "ID = ^H1^");
    Add(left_, "ID = ^H1^, N = 1");
    Add(left_, "ID = ^H1^, N = 2");
    Add(right_, "ID = ^H1^, N = 1");
  }

  K8TABLE hub_ = 0;
  K8TABLE left_ = 0;
  K8TABLE right_ = 0;
};

TEST_F(TwoChildrenTest, ARefusalAfterACascadeUndoesTheCascade) {
  const FileBytes before = TableFiles();
  const std::string refusal =
      "Row with Primary Key \"H1  \" in table \"Hub\" has a linked row in table \"Right\". "
      "Referential integrity rules for table \"Right\" specify operation not allowed for linked "
      "rows.";
  const std::string violation =
      "Updating row in the \"Hub\" table would violate referential integrity restrictions.";
  GoTo(hub_, "ID = ^H1^");
  EXPECT_EQ(DB_UPDATEROW(user_, hub_, "ID = ^H2^"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{refusal, violation, "Error in \"DB_UpdateRow\" for table \"Hub\"."}));
  EXPECT_EQ(TableFiles(), before);
  // The buffer call is one change too.
  GoTo(hub_, "ID = ^H1^");
  ASSERT_EQ(DB_PUTTEXT(user_, hub_, "ID", "H2"), 1);
  EXPECT_EQ(DB_BUFFERUPDATE(user_, hub_), 0);
  EXPECT_EQ(TakeMessages(), (Messages{refusal, violation, "Error in \"DB_BufferUpdate\"."}));
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(AllRows(left_, {"ID", "N"}), (Rows{{"H1", "1"}, {"H1", "2"}}));
  // Without the refusing row the key changes, and Left follows.
  GoTo(right_, "ID = ^H1^");
  uint8_t found = 0;
  ASSERT_EQ(DB_DELETEROW(user_, right_, &found), 1) << Joined(TakeMessages());
  GoTo(hub_, "ID = ^H1^");
  ASSERT_EQ(DB_UPDATEROW(user_, hub_, "ID = ^H2^"), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(left_, {"ID", "N"}), (Rows{{"H2", "1"}, {"H2", "2"}}));
}

}  // namespace
}  // namespace k8test
