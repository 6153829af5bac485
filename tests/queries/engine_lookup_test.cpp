// DB_K8TABLEHANDLE: a table found by name across the loaded catalogs of every live session.
#include "message_box_recorder.h"
#include "queries_fixture.h"

namespace k8test {
namespace {

// Checks which table wins when several loaded catalogs hold one of the same name. Each catalog
// gives its "Shared" table a differently named column, so FirstColumnOf reveals the catalog that
// was picked. The tests then vary load order, session order and opened state, and take catalogs
// away to see the next candidate surface.
class EngineLookupTest : public QueriesTest {
 protected:
  void SetUp() override {
    QueriesTest::SetUp();
    // Three catalogs, each with a table "Shared" whose only column tells the catalog.
    WriteOneTableCatalog("FIRST", "Shared", "INFIRST");
    WriteOneTableCatalog("SECOND", "Shared", "INSECOND");
    WriteOneTableCatalog("THIRD", "Shared", "INTHIRD");
  }
};

TEST_F(EngineLookupTest, FindsATableOfAnotherSessionWithoutRegardToCase) {
  const K8USER other = OtherSession("OTHER");
  ASSERT_EQ(Load("FIRST", other), 1);
  EXPECT_EQ(FirstColumnOf("sHARED"), "INFIRST");
  EXPECT_EQ(DB_K8TABLEHANDLE("Nothing"), 0);
  EXPECT_EQ(DB_K8TABLEHANDLE(""), 0);
  EXPECT_EQ(DB_K8TABLEHANDLE(nullptr), 0);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(EngineLookupTest, ReturnsTheDefinitionHandleOfTheTable) {
  ASSERT_EQ(Load("FIRST"), 1);
  k8::catalog::Catalog* first = k8::catalog::FindLoadedCatalog(*session(), "FIRST");
  ASSERT_NE(first, nullptr);
  // The catalog holds a single table, so index 0 is "Shared", and the handle returned must be the
  // one stored in its definition.
  EXPECT_EQ(DB_K8TABLEHANDLE("Shared"), first->tables.at(0)->ownHandle);
}

TEST_F(EngineLookupTest, TheCatalogsOfOneSessionAreSearchedInLoadOrder) {
  // SECOND is loaded before FIRST so that load order and alphabetical order give different
  // answers.
  ASSERT_EQ(Load("SECOND"), 1);
  ASSERT_EQ(Load("FIRST"), 1);
  EXPECT_EQ(FirstColumnOf("Shared"), "INSECOND");
  ASSERT_EQ(DB_UNLOADCATALOG(user_, "SECOND"), 1);
  EXPECT_EQ(FirstColumnOf("Shared"), "INFIRST");
}

TEST_F(EngineLookupTest, SessionsAreSearchedInTheOrderTheyWereStarted) {
  const K8USER second = OtherSession("SECOND");
  const K8USER third = OtherSession("THIRD");
  // The later session loads first, yet the earlier session wins: the start of the session counts,
  // not the time of the load.
  ASSERT_EQ(Load("THIRD", third), 1);
  ASSERT_EQ(Load("SECOND", second), 1);
  EXPECT_EQ(FirstColumnOf("Shared"), "INSECOND");
  ASSERT_EQ(Load("FIRST"), 1);  // the fixture's session was started first
  EXPECT_EQ(FirstColumnOf("Shared"), "INFIRST");
  // Ending a session takes its catalogs out of the search, so the next session in start order
  // supplies the table.
  DB_EXIT(user_);
  EXPECT_EQ(FirstColumnOf("Shared"), "INSECOND");
  DB_EXIT(second);
  EXPECT_EQ(FirstColumnOf("Shared"), "INTHIRD");
  DB_EXIT(third);
  EXPECT_EQ(DB_K8TABLEHANDLE("Shared"), 0);
}

TEST_F(EngineLookupTest, OpenedCatalogsOfAllSessionsComeBeforeTheCatalogsNotOpened) {
  const K8USER other = OtherSession("OTHER");
  ASSERT_EQ(Load("FIRST"), 1);
  ASSERT_EQ(Load("SECOND"), 1);
  ASSERT_EQ(Load("THIRD", other), 1);
  EXPECT_EQ(FirstColumnOf("Shared"), "INFIRST");
  // An opened catalog goes ahead of all catalogs that are merely loaded, even those of an earlier
  // session.
  ASSERT_EQ(DB_OPENCATALOG(other, "THIRD"), 1);
  EXPECT_EQ(FirstColumnOf("Shared"), "INTHIRD");
  ASSERT_EQ(DB_OPENCATALOG(user_, "SECOND"), 1);
  // With THIRD and SECOND both opened, session order decides again. FIRST, loaded earlier in the
  // same session but not opened, stays behind.
  EXPECT_EQ(FirstColumnOf("Shared"), "INSECOND");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(EngineLookupTest, CatalogsUnderDefinitionAreNotSearched) {
  const K8CAT catalog = CreateCatalog("NEW", "NEW.SC");
  const K8TDEF table = DefineTable(catalog, "Pending", "PENDING.DBF");
  ASSERT_NE(table, 0);
  EXPECT_EQ(DB_K8TABLEHANDLE("Pending"), 0);
}

TEST_F(EngineLookupTest, ADroppedTableIsNoLongerFound) {
  ASSERT_EQ(Load("FIRST"), 1);
  ASSERT_EQ(Load("SECOND"), 1);
  // The drop removes the table of FIRST, the catalog loaded first, so the search goes on to
  // SECOND.
  ASSERT_EQ(DB_DROPTABLE(user_, "Shared"), 1);
  EXPECT_EQ(FirstColumnOf("Shared"), "INSECOND");
}

TEST_F(EngineLookupTest, ShowsNoBoxAndTouchesNoSession) {
  MessageBoxRecorder boxes;
  DB_ENABLEERRORHANDLING(user_, 0);
  EXPECT_EQ(DB_K8TABLEHANDLE("Nothing"), 0);
  EXPECT_TRUE(boxes.boxes().empty());
  // A warning held back by the session would be counted here, so a failed lookup leaves no trace.
  EXPECT_EQ(session()->warningCount, 0);
}

}  // namespace
}  // namespace k8test
