// Table and index paths, per table and for all tables of a catalog.
#include "loading_fixture.h"

namespace k8test {
namespace {

// Checks which directories and tables the path calls accept, and what they store in tablePath and
// indexPath of the loaded definitions. SetUp writes a catalog with a derived table in the middle
// and prepares one valid directory and one plain file. The tests then load the catalog, call the
// exports and read the definitions back through Table. Order matters, since a path can be set just
// between loading and opening. Refusals are driven by a table of cases, while the remaining tests
// cover separators, the calls for all tables and the choice between catalogs.
class TablePathsTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    std::filesystem::create_directory(Path("elsewhere"));
    WriteFileBytes(Path("plain.txt"), Bytes{'x'});
    // DATA: List, Types and the derived table Alpha between them.
    WriteCatalog([this](K8CAT catalog) {
      DefineList(catalog);
      ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Alpha", "List PROJECT ( ID )"), 0);
      DefineTypes(catalog);
    });
  }

  k8::catalog::TableDefinition* Table(const char* name, const char* catalog = "DATA") {
    return k8::catalog::FindTable(*Loaded(catalog), name);
  }

  std::string Elsewhere() const { return Path("elsewhere"); }
};

using PathCall = int16_t (*)(K8USER user, const char* name, const char* dir);

struct PathRefusalCase {
  const char* name;
  PathCall call;
  const char* routine;
  // A table name, or the catalog name when the call is one of the two for all tables.
  const char* table;
  // Joined to the test directory before the call, so the export gets a full path.
  const char* directory;  // relative to the test directory
  bool openFirst;
  const char* message;  // "{dir}" stands for the directory as given
};

// Rows about an unknown name, an opened catalog or a derived table use the existing directory
// elsewhere, so the directory check cannot be what refuses them. The AllOpenedCatalog row expects
// the catalog's message although DATA also holds the derived Alpha, so the opened state is checked
// before any table is visited.
const PathRefusalCase kPathRefusals[] = {
    {"TableMissingDirectory", DB_SETTABLEPATH, "DB_SetTablePath", "List", "nowhere", false,
     "\"{dir}\" is not a valid directory."},
    {"IndexMissingDirectory", DB_SETINDEXPATH, "DB_SetIndexPath", "List", "nowhere", false,
     "\"{dir}\" is not a valid directory."},
    {"TablePlainFile", DB_SETTABLEPATH, "DB_SetTablePath", "List", "plain.txt", false,
     "\"{dir}\" is not a valid directory."},
    {"TableUnknown", DB_SETTABLEPATH, "DB_SetTablePath", "Nope", "elsewhere", false,
     "The table \"Nope\" does not exist in any loaded catalog."},
    {"IndexUnknown", DB_SETINDEXPATH, "DB_SetIndexPath", "Nope", "elsewhere", false,
     "The table \"Nope\" does not exist in any loaded catalog."},
    {"TableOfOpenedCatalog", DB_SETTABLEPATH, "DB_SetTablePath", "List", "elsewhere", true,
     "Table \"List\" - table paths should be set before the catalog is opened."},
    {"IndexOfOpenedCatalog", DB_SETINDEXPATH, "DB_SetIndexPath", "List", "elsewhere", true,
     "Table \"List\" - index paths should be set before the catalog is opened."},
    {"TableOfDerivedTable", DB_SETTABLEPATH, "DB_SetTablePath", "Alpha", "elsewhere", false,
     "Table \"Alpha\" - you are not allowed to set a path for a derived table."},
    {"IndexOfDerivedTable", DB_SETINDEXPATH, "DB_SetIndexPath", "Alpha", "elsewhere", false,
     "Table \"Alpha\" - you are not allowed to set a path for a derived table."},
    {"AllMissingDirectory", DB_SETTABLEPATHALL, "DB_SetTablePathAll", "DATA", "nowhere", false,
     "\"{dir}\" is not a valid directory."},
    {"AllUnknownCatalog", DB_SETTABLEPATHALL, "DB_SetTablePathAll", "NONE", "elsewhere", false,
     "The catalog \"NONE\" has not been loaded."},
    {"IndexAllUnknownCatalog", DB_SETINDEXPATHALL, "DB_SetIndexPathAll", "NONE", "elsewhere",
     false, "The catalog \"NONE\" has not been loaded."},
    {"AllOpenedCatalog", DB_SETINDEXPATHALL, "DB_SetIndexPathAll", "DATA", "elsewhere", true,
     "Catalog \"DATA\" - paths must be set after the catalog has been loaded and before the "
     "catalog has been opened."},
};

class PathRefusalTest : public TablePathsTest,
                        public ::testing::WithParamInterface<PathRefusalCase> {};

TEST_P(PathRefusalTest, IsRefusedWithItsMessageAndTheSummary) {
  const PathRefusalCase& c = GetParam();
  ASSERT_EQ(Load(), 1);
  if (c.openFirst) {
    // Opening comes before the path call because the refusal depends on the opened state.
    ASSERT_EQ(Open(), 1);
  }
  const std::string directory = Path(c.directory);
  EXPECT_EQ(c.call(user_, c.table, directory.c_str()), 0);
  std::string message = c.message;
  if (const size_t at = message.find("{dir}"); at != std::string::npos) {
    // 5 is the length of the placeholder. For the directory nowhere, the message then starts with
    // the quoted full path that was passed in. Messages without a placeholder stay as they are.
    message.replace(at, 5, directory);
  }
  // The specific reason comes first, then the summary naming the routine.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                message, std::string("Error in \"") + c.routine + "\"."}));
  // Both stored tables are checked for both kinds of path, so a refused call that changed another
  // table or the other path would show.
  for (const char* name : {"List", "Types"}) {
    EXPECT_EQ(Table(name)->tablePath, "") << name;
    EXPECT_EQ(Table(name)->indexPath, "") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathRefusalTest, ::testing::ValuesIn(kPathRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TablePathsTest, PathGetsATrailingBackslashWhenItHasNoSeparator) {
  ASSERT_EQ(Load(), 1);
  // The lower-case name finds List, so table names are matched without regard to case.
  ASSERT_EQ(DB_SETTABLEPATH(user_, "list", Elsewhere().c_str()), 1);
  EXPECT_EQ(Table("List")->tablePath, Elsewhere() + "\\");
  // A path that already ends in a separator is stored as given, whether that is a slash or a
  // backslash.
  ASSERT_EQ(DB_SETINDEXPATH(user_, "Types", (Elsewhere() + "/").c_str()), 1);
  EXPECT_EQ(Table("Types")->indexPath, Elsewhere() + "/");
  // Table and index paths are independent: setting the index path leaves the table path empty.
  EXPECT_EQ(Table("Types")->tablePath, "");
  ASSERT_EQ(DB_SETINDEXPATH(user_, "List", (Elsewhere() + "\\").c_str()), 1);
  EXPECT_EQ(Table("List")->indexPath, Elsewhere() + "\\");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TablePathsTest, PathForAllStopsAtTheDerivedTable) {
  ASSERT_EQ(Load(), 1);
  // Tables are visited in catalog order: List is set, Alpha refuses and the call returns 0. Paths
  // already set are not rolled back.
  EXPECT_EQ(DB_SETTABLEPATHALL(user_, "DATA", Elsewhere().c_str()), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Table \"Alpha\" - you are not allowed to set a path for a derived table.",
                "Error in \"DB_SetTablePathAll\"."}));
  // The table before the derived one keeps its new path; the one after it is not reached.
  EXPECT_EQ(Table("List")->tablePath, Elsewhere() + "\\");
  EXPECT_EQ(Table("Types")->tablePath, "");
}

TEST_F(TablePathsTest, PathForAllSetsEveryTable) {
  // Replaces the catalog from SetUp with one that has no derived table, so the call can reach the
  // end.
  WriteStandardCatalog();
  ASSERT_EQ(Load(), 1);
  // The catalog name is matched without regard to case too.
  ASSERT_EQ(DB_SETINDEXPATHALL(user_, "data", Elsewhere().c_str()), 1);
  EXPECT_EQ(Table("List")->indexPath, Elsewhere() + "\\");
  EXPECT_EQ(Table("Types")->indexPath, Elsewhere() + "\\");
  // The call for index paths leaves the table paths alone.
  EXPECT_EQ(Table("List")->tablePath, "");
}

TEST_F(TablePathsTest, TableOfACatalogNotYetOpenedIsFoundBeforeAnOpenedOne) {
  // DATA is loaded first and opened, so a search that took the first loaded match would find its
  // Types and refuse the path.
  ASSERT_EQ(LoadAndOpen(), 1);
  // OTHER holds a table "Types" too, and is only loaded.
  std::filesystem::remove(Path("OTHER.SC"));
  const K8CAT other = CreateCatalog("OTHER", "OTHER.SC");
  DefineTypes(other);
  ASSERT_EQ(DB_WRITECATALOG(user_, other), 1);
  ASSERT_EQ(DB_LOADCATALOG(user_, "OTHER", Path("OTHER.SC").c_str()), 1);
  // No catalog is named here. The call succeeds because the lookup prefers the Types in OTHER,
  // whose path may still be set.
  ASSERT_EQ(DB_SETTABLEPATH(user_, "Types", Elsewhere().c_str()), 1);
  EXPECT_EQ(Table("Types", "OTHER")->tablePath, Elsewhere() + "\\");
  // The opened catalog's table of the same name must stay untouched.
  EXPECT_EQ(Table("Types", "DATA")->tablePath, "");
}

}  // namespace
}  // namespace k8test
