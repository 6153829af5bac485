// Closing and unloading catalogs, the end of a session, derived tables made at run time and
// dropping tables.
#include "catalog/extension_points.h"
#include "catalog/table_files.h"
#include "loading_fixture.h"
#include "platform/dosfile.h"

namespace k8test {
namespace {

using k8::catalog::TableDefinition;

// Follows a catalog from loading to its end: closing, unloading, leaving the session, and adding
// or dropping tables while it is loaded. SetUp writes the standard catalog without loading it, so
// each test chooses between a catalog that is absent, loaded, or loaded and opened. A closer hook
// logs "catalog.table" for the tables whose instances are closed; the log is static, outlives a
// test and is therefore cleared in SetUp. To show that an object is gone, tests keep its handle
// from before and look that up afterwards.
std::vector<std::string>& ClosedInstances() {
  static std::vector<std::string> names;
  return names;
}

void RecordClosedInstances(k8::Session&, const TableDefinition& table) {
  // Reads the table's catalog and copies both names as text, so the engine has to call the closer
  // while the table still belongs to its catalog, and the log stays readable once the table is
  // freed.
  ClosedInstances().push_back(table.catalog->name + "." + table.name);
}

class LoadedCatalogTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    ClosedInstances().clear();
    // The hook is global; LoadingTest::TearDown takes it out again.
    k8::catalog::SetTableInstanceCloser(&RecordClosedInstances);
    WriteStandardCatalog();
  }
  void TearDown() override {
    // One test installs an analyzer, and it would otherwise stay in force for the tests that
    // follow.
    k8::catalog::SetRelationalExpressionAnalyzer(nullptr);
    LoadingTest::TearDown();
  }

  // Looks the table up afresh on each call, so it shows the present state. Null can mean that the
  // catalog is not loaded or that it has no such table; where the difference matters, check
  // Loaded() as well.
  TableDefinition* Table(const char* name, const char* catalog = "DATA") {
    k8::catalog::Catalog* loaded = Loaded(catalog);
    return loaded ? k8::catalog::FindTable(*loaded, name) : nullptr;
  }

  bool CanOpenExclusively(const std::string& path) {
    platform::DosHandle file = 0;
    // Denying all sharing makes the open fail while another handle on the file is still open, so
    // success shows that the engine has closed it.
    if (platform::DosOpen(path, platform::kAccessRead | platform::kShareDenyAll, &file) !=
        platform::dos::kOk) {
      return false;
    }
    platform::DosClose(file);
    return true;
  }

  // A second catalog OTHER with a table of the given name.
  void LoadOther(const char* tableName) {
    const K8CAT other = CreateCatalog("OTHER", "OTHER.SC");
    const K8TDEF table =
        DefineTable(other, tableName, "OTHER.DBF", "OTH", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(CharColumn(table, "KEY", 8), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, table, "KEY"), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, other), 1);
    // OTHER is left loaded but not opened; DropTableLooksInCatalogsNotYetOpenedFirst depends on
    // that state.
    ASSERT_EQ(DB_LOADCATALOG(user_, "OTHER", Path("OTHER.SC").c_str()), 1);
  }
};

TEST_F(LoadedCatalogTest, CloseCatalogNeedsALoadedOpenedCatalogAndKeepsItOpened) {
  // The test walks through three states: not loaded, loaded, and opened. The first two are refused
  // with a message of their own.
  EXPECT_EQ(DB_CLOSECATALOG(user_, "DATA"), 0);
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(DB_CLOSECATALOG(user_, "DATA"), 0);
  ASSERT_EQ(Open(), 1);
  // Catalog names match without regard to case, while the messages above show the name as it was
  // passed.
  EXPECT_EQ(DB_CLOSECATALOG(user_, "data"), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Catalog \"DATA\" has not been loaded.",
                                                      "Catalog \"DATA\" is not open."}));
  // Closing reports success but leaves the catalog marked as opened; it takes an unload to free
  // it.
  EXPECT_TRUE(Loaded()->opened);
}

TEST_F(LoadedCatalogTest, UnloadClosesTheInstancesFreesTheCatalogAndClosesItsFile) {
  ASSERT_EQ(LoadAndOpen(), 1);
  // Handles are noted now because the objects cannot be reached by name after the unload.
  const HANDLE16 handle = Loaded()->ownHandle;
  const HANDLE16 table = Table("List")->ownHandle;
  EXPECT_EQ(Unload("data"), 1);
  EXPECT_TRUE(TakeMessages().empty());
  // The instances are closed table by table in catalog order.
  EXPECT_EQ(ClosedInstances(), (std::vector<std::string>{"DATA.List", "DATA.Types"}));
  EXPECT_EQ(Loaded(), nullptr);
  EXPECT_TRUE(session()->loadedCatalogs.empty());
  EXPECT_EQ(k8::catalog::CatalogFromHandle(handle), nullptr);
  EXPECT_EQ(k8::catalog::TableFromHandle(table), nullptr);
  EXPECT_TRUE(CanOpenExclusively(CatalogFile()));
  // It may be loaded again.
  EXPECT_EQ(Load(), 1);
}

TEST_F(LoadedCatalogTest, UnloadOfACatalogThatIsNotLoaded) {
  EXPECT_EQ(Unload(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Catalog \"DATA\" does not exist or is not open."}));
}

TEST_F(LoadedCatalogTest, EndOfTheSessionFreesItsLoadedCatalogs) {
  ASSERT_EQ(LoadAndOpen(), 1);
  // With DATA opened and OTHER merely loaded, the end of the session is tested on both states.
  LoadOther("Other");
  // Loaded() searches the session, which DB_EXIT ends, so the handles have to be fetched
  // beforehand.
  const HANDLE16 data = Loaded("DATA")->ownHandle;
  const HANDLE16 other = Loaded("OTHER")->ownHandle;
  EXPECT_NE(DB_EXIT(user_), 0);
  EXPECT_EQ(k8::catalog::CatalogFromHandle(data), nullptr);
  EXPECT_EQ(k8::catalog::CatalogFromHandle(other), nullptr);
  EXPECT_TRUE(CanOpenExclusively(CatalogFile()));
  EXPECT_TRUE(CanOpenExclusively(Path("OTHER.SC")));
}

TEST_F(LoadedCatalogTest, DerivedTableIsAddedToTheLoadedCatalogOnly) {
  ASSERT_EQ(Load(), 1);
  const Bytes catalogFile = ReadFileBytes(CatalogFile());
  EXPECT_EQ(DB_CREATEDERIVEDTABLE(user_, "data", "Alpha", "List PROJECT ( ID )"), 1);
  EXPECT_TRUE(TakeMessages().empty());
  const TableDefinition* alpha = Table("Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(alpha->IsDerived());
  EXPECT_EQ(alpha->relationalExpression, "List PROJECT ( ID )");
  // The new table lives in memory alone: creating it leaves the catalog file's bytes as they were.
  EXPECT_EQ(ReadFileBytes(CatalogFile()), catalogFile);
  // The catalog opens with it.
  EXPECT_EQ(Open(), 1);
  // A derived table has no rows of its own, so the opening makes no data file for it.
  EXPECT_FALSE(Exists("ALPHA.DBF"));
}

TEST_F(LoadedCatalogTest, DerivedTableOnACatalogThatIsNotLoaded) {
  EXPECT_EQ(DB_CREATEDERIVEDTABLE(user_, "NONE", "Alpha", "List"), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Error in \"DB_CreateDerivedTable\" - the catalog \"NONE\" "
                                      "does not exist or is not open."}));
}

TEST_F(LoadedCatalogTest, DerivedTableIsDefinedByTheDefinitionRules) {
  ASSERT_EQ(LoadAndOpen(), 1);
  // Derived and ordinary tables share one set of names, so the name of the ordinary table Types is
  // taken.
  EXPECT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Types", "List"), 0);
  // The second message names the definition call and not the one made here, because the creation
  // goes through the same definition code.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Table \"Types\" already exists in the Catalog.",
                "Error in \"DB_DefineDerivedTable\" for derived table \"Types\"."}));
}

TEST_F(LoadedCatalogTest, DropTableRemovesADerivedTableAndChangesNoFile) {
  ASSERT_EQ(LoadAndOpen(), 1);
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Alpha", "List PROJECT ( ID )"), 1);
  const HANDLE16 alpha = Table("Alpha")->ownHandle;
  // Taken after the table was created, so the comparison covers the drop alone.
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(DB_DROPTABLE(user_, "ALPHA"), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Table("Alpha"), nullptr);
  EXPECT_EQ(k8::catalog::TableFromHandle(alpha), nullptr);
  EXPECT_EQ(ClosedInstances(), std::vector<std::string>{"DATA.Alpha"});
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(LoadedCatalogTest, DropTableKeepsTheFilesOfAnOrdinaryTable) {
  ASSERT_EQ(LoadAndOpen(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(DB_DROPTABLE(user_, "Types"), 1);
  // The definition leaves the loaded catalog; the table's files stay on disk.
  EXPECT_EQ(Table("Types"), nullptr);
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(LoadedCatalogTest, DropTableDeletesTheFilesOfASnapshotTable) {
  ASSERT_EQ(LoadAndOpen(), 1);
  // This flag is the one difference from an ordinary table, whose files a drop keeps.
  Table("List")->snapshot = true;
  EXPECT_EQ(DB_DROPTABLE(user_, "List"), 1);
  for (const char* deleted : {"LIST.DBF", "LIST.DBB", "LIST001.NDX", "LIST002.NDX",
                              "LIST003.NDX"}) {
    EXPECT_FALSE(Exists(deleted)) << deleted;
  }
  // The deletion stops at the dropped table: the files of Types remain.
  EXPECT_TRUE(Exists("TYPES.DBF"));
  EXPECT_TRUE(Exists("TYP001.NDX"));
}

TEST_F(LoadedCatalogTest, DropTableOfAnUnknownName) {
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(DB_DROPTABLE(user_, "Nope"), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error in \"DB_DropTable\"."});
  // An unknown name is refused before any instance is closed.
  EXPECT_TRUE(ClosedInstances().empty());
}

TEST_F(LoadedCatalogTest, DropTableLooksInCatalogsNotYetOpenedFirst) {
  ASSERT_EQ(LoadAndOpen(), 1);
  // Both catalogs now have a table Types. DB_DROPTABLE takes no catalog name, so its search order
  // decides which one goes: OTHER, not yet opened, comes before the opened DATA.
  LoadOther("Types");
  EXPECT_EQ(DB_DROPTABLE(user_, "Types"), 1);
  EXPECT_EQ(Table("Types", "OTHER"), nullptr);
  EXPECT_NE(Table("Types", "DATA"), nullptr);
  // The same call now reaches DATA, since OTHER has no Types left.
  EXPECT_EQ(DB_DROPTABLE(user_, "Types"), 1);
  EXPECT_EQ(Table("Types", "DATA"), nullptr);
  EXPECT_EQ(ClosedInstances(), (std::vector<std::string>{"OTHER.Types", "DATA.Types"}));
}

// A derived table whose columns are those of List, as the expression analysis makes them.
std::unique_ptr<TableDefinition> AnalyzeAsAllOfList(k8::Session&, k8::catalog::Catalog& catalog,
                                                    std::string_view) {
  auto derived = TableDefinition::Create(catalog, k8::catalog::TableKind::kDerived);
  // Needs a catalog with a table List. The expression text is ignored, so any expression gives the
  // same columns.
  const TableDefinition* list = k8::catalog::FindTable(catalog, "List");
  derived->columns = list->columns;
  derived->visibleColumns = list->columns;
  return derived;
}

TEST_F(LoadedCatalogTest, BaseTableADerivedTableIsBuiltFromIsNotDropped) {
  // Has to be in place before the derived table is created, as that is when the expression is
  // analyzed.
  k8::catalog::SetRelationalExpressionAnalyzer(&AnalyzeAsAllOfList);
  ASSERT_EQ(Load(), 1);
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Alpha", "List"), 1);
  EXPECT_EQ(DB_DROPTABLE(user_, "List"), 0);
  // The reason comes first, followed by the general message that a failed drop gives for an
  // unknown name too.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Table \"List\" cannot be dropped: the derived table "
                                      "\"Alpha\" is built from it.",
                                      "Error in \"DB_DropTable\"."}));
  EXPECT_NE(Table("List"), nullptr);
  // The refusal comes before any instance is closed, so a refused drop leaves the table in use as
  // it was.
  EXPECT_TRUE(ClosedInstances().empty());
  // Once the derived table is gone, the base table may go.
  EXPECT_EQ(DB_DROPTABLE(user_, "Alpha"), 1);
  EXPECT_EQ(DB_DROPTABLE(user_, "List"), 1);
}

}  // namespace
}  // namespace k8test
