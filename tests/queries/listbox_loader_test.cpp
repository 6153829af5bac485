// DB_LOADLISTBOX_TABLES and DB_LOADLISTBOX_COLUMNS: the messages a list box receives.
#include "message_box_recorder.h"
#include "queries_fixture.h"

namespace k8test {
namespace {

// DATA is loaded but not opened when a test body starts. The listBox_ member is built before SetUp
// runs, and its constructor clears the shared call record, so a test sees only its own messages.
class ListBoxLoaderTest : public QueriesTest {
 protected:
  void SetUp() override {
    QueriesTest::SetUp();
    WriteStandardCatalog();
    ASSERT_EQ(Load(), 1);
  }

  // The list is taken by value, so the calls are appended to a copy. TablesFilled({"List"}) yields
  // reset, redraw off, add "List", redraw on.
  static std::vector<ListBoxCall> Filled(std::vector<ListBoxCall> before,
                                         const std::vector<std::string>& names) {
    for (const std::string& name : names) before.push_back(Added(name));
    before.push_back(kRedrawOn);
    return before;
  }
  static std::vector<ListBoxCall> TablesFilled(const std::vector<std::string>& names) {
    return Filled({kReset, kRedrawOff}, names);
  }
  // The columns loader turns redraw off before the reset, the tables loader after it. The calls
  // are compared in order, so the two helpers cannot share one opening.
  static std::vector<ListBoxCall> ColumnsFilled(const std::vector<std::string>& names) {
    return Filled({kRedrawOff, kReset}, names);
  }
  static std::vector<std::string> NamesOf(const std::vector<ColumnDefinition>& columns) {
    std::vector<std::string> names;
    for (const ColumnDefinition& c : columns) names.push_back(c.name);
    return names;
  }

  ListBoxWindow listBox_;
};

TEST_F(ListBoxLoaderTest, TablesAreAddedInCatalogOrder) {
  DB_LOADLISTBOX_TABLES("data", listBox_.hwnd());
  EXPECT_EQ(listBox_.TakeCalls(), TablesFilled({"List", "Types"}));
}

TEST_F(ListBoxLoaderTest, NamesContainingTheWorkTableMarkInSmallLettersAreLeftOut) {
  // Only a name containing "k8@@k8@" in small letters is dropped, wherever it stands: "Ak8@@k8@1"
  // goes, "BK8@@K8@2" and "Ck8@@K8@3" stay because of their capitals, and "k8@@k8" stays because
  // it lacks the last @.
  for (const char* name : {"Ak8@@k8@1", "k8@@k8@", "BK8@@K8@2", "Ck8@@K8@3", "k8@@k8"}) {
    ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", name, "List"), 1) << name;
  }
  DB_LOADLISTBOX_TABLES("DATA", listBox_.hwnd());
  EXPECT_EQ(listBox_.TakeCalls(),
            TablesFilled({"List", "Types", "BK8@@K8@2", "Ck8@@K8@3", "k8@@k8"}));
}

TEST_F(ListBoxLoaderTest, ACatalogNoSessionHasLoadedLeavesTheListBoxEmpty) {
  // The cast gives the braced list a single element type; a bare nullptr would stop it from being
  // deduced.
  for (const char* name : {"NONE", "", static_cast<const char*>(nullptr)}) {
    DB_LOADLISTBOX_TABLES(name, listBox_.hwnd());
    EXPECT_EQ(listBox_.TakeCalls(), TablesFilled({})) << (name ? name : "nil");
  }
  // A catalog that is only being defined does not count as loaded, even though it already has a
  // table.
  const K8CAT pending = CreateCatalog("NEW", "NEW.SC");
  ASSERT_NE(DefineTable(pending, "Pending", "PENDING.DBF"), 0);
  DB_LOADLISTBOX_TABLES("NEW", listBox_.hwnd());
  EXPECT_EQ(listBox_.TakeCalls(), TablesFilled({}));
}

TEST_F(ListBoxLoaderTest, TheCatalogOfAnotherSessionIsFound) {
  const K8USER other = OtherSession("OTHER");
  WriteOneTableCatalog("OTHER", "Single", "KEY");
  ASSERT_EQ(Load("OTHER", other), 1);
  // The loader takes no user handle, so it finds a catalog that only the other session loaded, and
  // it ignores the case of the name.
  DB_LOADLISTBOX_TABLES("Other", listBox_.hwnd());
  EXPECT_EQ(listBox_.TakeCalls(), TablesFilled({"Single"}));
}

TEST_F(ListBoxLoaderTest, ColumnsAreAddedInColumnNumberOrder) {
  DB_LOADLISTBOX_COLUMNS("list", listBox_.hwnd());
  EXPECT_EQ(listBox_.TakeCalls(), ColumnsFilled(NamesOf(kListColumns)));
  DB_LOADLISTBOX_COLUMNS("Types", listBox_.hwnd());
  EXPECT_EQ(listBox_.TakeCalls(), ColumnsFilled(NamesOf(kTypesColumns)));
}

TEST_F(ListBoxLoaderTest, ADerivedTableShowsItsVisibleColumnsByTheirOwnNames) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Few",
                                  "List PRODUCT Types PROJECT ( FAV , DESCRIPTIO )"),
            1);
  DB_LOADLISTBOX_COLUMNS("Few", listBox_.hwnd());
  // The order is that of the source tables, not of the PROJECT list. DESCRIPTIO comes once from
  // List and once from Types, and neither entry is qualified or merged.
  EXPECT_EQ(listBox_.TakeCalls(), ColumnsFilled({"DESCRIPTIO", "FAV", "DESCRIPTIO"}));
}

TEST_F(ListBoxLoaderTest, AnUnknownTableLeavesTheListBoxEmpty) {
  for (const char* name : {"Nothing", "", static_cast<const char*>(nullptr)}) {
    DB_LOADLISTBOX_COLUMNS(name, listBox_.hwnd());
    EXPECT_EQ(listBox_.TakeCalls(), ColumnsFilled({})) << (name ? name : "nil");
  }
}

TEST_F(ListBoxLoaderTest, TheColumnsOfATableOfAnOpenedCatalogComeFirst) {
  const K8USER other = OtherSession("OTHER");
  WriteOneTableCatalog("OTHER", "List", "KEY");
  ASSERT_EQ(Load("OTHER", other), 1);
  // DATA was loaded first and also has a List, so the single KEY column shows that being opened
  // outweighs load order, even when another session did the opening.
  ASSERT_EQ(DB_OPENCATALOG(other, "OTHER"), 1);
  DB_LOADLISTBOX_COLUMNS("List", listBox_.hwnd());
  EXPECT_EQ(listBox_.TakeCalls(), ColumnsFilled({"KEY"}));
}

TEST_F(ListBoxLoaderTest, NeitherLoaderReportsOrShowsABox) {
  MessageBoxRecorder boxes;
  // With error handling off a message would be held back rather than delivered, so the warning
  // count below is what would reveal one.
  DB_ENABLEERRORHANDLING(user_, 0);
  DB_LOADLISTBOX_TABLES("NONE", listBox_.hwnd());
  DB_LOADLISTBOX_COLUMNS("Nothing", listBox_.hwnd());
  DB_LOADLISTBOX_TABLES("DATA", 0);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(session()->warningCount, 0);
}

}  // namespace
}  // namespace k8test
