// DB_TABLETYPE and DB_TABLETYPE_C: the kind of a table of the session's loaded catalogs.
#include "message_box_recorder.h"
#include "queries_fixture.h"

namespace k8test {
namespace {

using TableTypeCall = int16_t (*)(K8USER, const char*, int16_t*);

struct TableTypeCase {
  // May be null; the routine then reports the name as an empty string.
  const char* name;
  int16_t result;
  int16_t kind;
  // The exact messages expected, in order; empty when the call succeeds.
  std::vector<std::string> messages;
};

const std::vector<TableTypeCase> kTableTypeCases = {
    {"List", 1, K8Table_Base, {}},
    {"TYPES", 1, K8Table_Base, {}},
    {"alpha", 1, K8Table_Derived, {}},
    {"Nothing", 0, 0, {"The table \"Nothing\" does not exist in any loaded catalog."}},
    {nullptr, 0, 0, {"The table \"\" does not exist in any loaded catalog."}},
};

// The parameter is the routine under test, so each test body calls it through GetParam().
class TableTypeTest : public QueriesTest, public ::testing::WithParamInterface<TableTypeCall> {
 protected:
  void SetUp() override {
    QueriesTest::SetUp();
    WriteStandardCatalog();
    ASSERT_EQ(Load(), 1);
    // Supplies the derived table that the "alpha" case looks up.
    ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Alpha", "List PRODUCT Types"), 1);
  }
};

TEST_P(TableTypeTest, StoresTheKindOfTheTableOrZeroAndReports) {
  for (const TableTypeCase& c : kTableTypeCases) {
    // 77 shows that a failing call really stores 0 rather than leaving the value alone.
    int16_t kind = 77;
    EXPECT_EQ(GetParam()(user_, c.name, &kind), c.result) << (c.name ? c.name : "nil");
    EXPECT_EQ(kind, c.kind) << (c.name ? c.name : "nil");
    // Taking the messages inside the loop empties the record, so each case is compared with its
    // own messages only.
    EXPECT_EQ(TakeMessages(), c.messages) << (c.name ? c.name : "nil");
  }
}

TEST_P(TableTypeTest, LooksInTheOpenedCatalogsFirst) {
  // OTHER, loaded after DATA, holds a derived table named List; only OTHER is opened.
  WriteOneTableCatalog("OTHER", "Base", "KEY");
  ASSERT_EQ(Load("OTHER"), 1);
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "OTHER", "list", "Base"), 1);
  int16_t kind = 0;
  // Both catalogs are merely loaded here, so the base table of DATA, loaded first, is found. The
  // two tables differ in kind, and that tells which one answered.
  ASSERT_EQ(GetParam()(user_, "List", &kind), 1);
  EXPECT_EQ(kind, K8Table_Base);
  ASSERT_EQ(DB_OPENCATALOG(user_, "OTHER"), 1);
  ASSERT_EQ(GetParam()(user_, "List", &kind), 1);
  EXPECT_EQ(kind, K8Table_Derived);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_P(TableTypeTest, SeesOnlyTheCatalogsOfItsOwnSession) {
  const K8USER other = OtherSession("OTHER");
  ASSERT_NE(other, 0);
  int16_t kind = 77;
  // The other session has loaded nothing, so List is unknown to it although user_ has it loaded.
  // Its message arrives in the same recorder because OtherSession installs the same warning
  // procedure.
  EXPECT_EQ(GetParam()(other, "List", &kind), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"The table \"List\" does not exist in any loaded catalog."}));
}

TEST_P(TableTypeTest, AnInvalidUserHandleShowsItsBoxAndZeroesTheOut) {
  MessageBoxRecorder boxes;
  int16_t kind = 77;
  EXPECT_EQ(GetParam()(0, "List", &kind), 0);
  EXPECT_EQ(kind, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid User handle.");
  // The caption is the same for both forms, so the _C form does not show a name of its own.
  EXPECT_EQ(boxes.boxes()[0].caption, "K8DBN200 : DB_TableType");
}

TEST_P(TableTypeTest, WithErrorHandlingDisabledTheMessageWaitsForDbWarning) {
  DB_ENABLEERRORHANDLING(user_, 0);
  int16_t kind = 0;
  EXPECT_EQ(GetParam()(user_, "Nothing", &kind), 0);
  // Nothing is delivered yet; the call still returns 0, and the message is held until DB_WARNING
  // hands it over.
  EXPECT_TRUE(TakeMessages().empty());
  DB_WARNING(user_);
  EXPECT_EQ(
      TakeMessages(),
      (std::vector<std::string>{"The table \"Nothing\" does not exist in any loaded catalog."}));
}

// Runs each test above twice, once for each form.
INSTANTIATE_TEST_SUITE_P(BothForms, TableTypeTest,
                         ::testing::Values(&DB_TABLETYPE, &DB_TABLETYPE_C));

}  // namespace
}  // namespace k8test
