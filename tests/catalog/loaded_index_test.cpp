// DB_CREATEINDEX and DB_DROPINDEX on a catalog the session has loaded (read from its file).
#include <filesystem>
#include <functional>

#include "catalog/catalog_file.h"
#include "catalog/extension_points.h"
#include "catalog/table_files.h"
#include "catalog_fixture.h"

namespace k8test {
namespace {

using k8::catalog::Catalog;
using k8::catalog::TableDefinition;

// Read by ProbeTableOpen and set by the "CreateOnOpenTable" case while its call runs. It is
// global, so TearDown clears it; otherwise a later test that installs the probe would see List as
// open.
bool gTableOpen = false;
// Compares with the stored spelling "List". The open-table case passes "list", so the probe
// answers true only because the table has already been looked up and its definition is handed
// over.
bool ProbeTableOpen(const k8::Session&, const TableDefinition& table) {
  return gTableOpen && table.name == "List";
}

// Defines a catalog, writes it to DATA.SC and reads it back, so the tests work on the loaded copy
// rather than on the definition. The loaded List starts with a single index, the unnamed one made
// for its primary key.
class LoadedIndexTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    const K8CAT catalog = CreateCatalog("DATA");
    const K8TDEF list = DefineTable(catalog, "List", "LIST.DBF", "LIST");
    ASSERT_EQ(CharColumn(list, "NAME", 20), 1);
    ASSERT_EQ(CharColumn(list, "CITY", 20), 1);
    // At width 255 this column is refused as part of an index, which the too-wide case and the
    // "ByWide" call rely on.
    ASSERT_EQ(CharColumn(list, "WIDE", 255), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, list, "NAME"), 1);
    ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Alpha", "List"), 0);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
    // Kept so that tests can show that creating or dropping an index leaves the file on disk as it
    // was.
    catalogBytes_ = ReadFileBytes(Path("DATA.SC"));

    std::unique_ptr<Catalog> loaded =
        k8::catalog::ReadCatalogFile(*session(), k8::catalog::ArgFrom("DATA"), Path("DATA.SC"));
    ASSERT_NE(loaded, nullptr);
    // The plain pointer has to be taken before the move below, which empties `loaded` and gives
    // the catalog to the session.
    loaded_ = loaded.get();
    k8::catalog::HandOverToSession(*session(), session()->loadedCatalogs, std::move(loaded));
    list_ = k8::catalog::FindTable(*loaded_, "LIST");
    ASSERT_NE(list_, nullptr);
    ASSERT_EQ(list_->indexes.size(), 1u);
    // Discards whatever the setup reported, so each test sees only the messages of its own calls.
    TakeMessages();
  }

  // The probe is a process-wide setting and would outlast this session, so it is removed before
  // the base class tears down.
  void TearDown() override {
    k8::catalog::SetOpenTableProbe(nullptr);
    gTableOpen = false;
    CatalogTest::TearDown();
  }

  // Gives each index as name, "#" and number, in list order. The primary key's index has no name
  // and so shows as "#0" after loading and "#1" once it is numbered.
  std::vector<std::string> IndexNames() const {
    std::vector<std::string> names;
    for (const auto* index : list_->indexes) {
      names.push_back(index->name + "#" + std::to_string(index->number));
    }
    return names;
  }

  Bytes catalogBytes_;
  // Not owned: both pointers refer to objects held by the session and are invalid once its
  // catalogs are freed.
  Catalog* loaded_ = nullptr;
  TableDefinition* list_ = nullptr;
};

TEST_F(LoadedIndexTest, CreateIndexAppendsANamedUserIndexAndRenumbers) {
  EXPECT_EQ(DB_CREATEINDEX(user_, "data", "list", "ByCity", "CITY + NAME"), 1);
  EXPECT_TRUE(TakeMessages().empty());
  ASSERT_EQ(list_->indexes.size(), 2u);
  EXPECT_TRUE(list_->indexes[1]->userDefined);
  EXPECT_EQ(k8::catalog::ColumnNames(list_->indexes[1]->columns),
            (std::vector<std::string>{"CITY", "NAME"}));
  // The loaded index had number 0. Creating an index numbers the whole list from 1 by position, so
  // the key's index becomes 1 and ByCity 2.
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"#1", "ByCity#2"}));
  // The catalog file is not changed.
  EXPECT_EQ(ReadFileBytes(Path("DATA.SC")), catalogBytes_);
}

// The key's index on NAME already serves the request, so the call succeeds without adding an
// index, and the name "ByName" is not given to the existing one. The numbering still runs: "#0"
// becomes "#1".
TEST_F(LoadedIndexTest, CreateIndexReusesAnIndexWithTheseColumns) {
  EXPECT_EQ(DB_CREATEINDEX(user_, "DATA", "List", "ByName", "NAME"), 1);
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"#1"}));
}

struct IndexCallCase {
  // Becomes part of the test's name, so it must be unique in the list and made of characters that
  // GoogleTest accepts in names.
  const char* name;
  // Takes the user handle as an argument because the cases are built when the tests are
  // registered, before SetUp has a session.
  std::function<int(K8USER)> call;
  std::vector<std::string> expected;
};

const std::vector<IndexCallCase>& IndexCallRefusals() {
  static const std::vector<IndexCallCase> cases = {
      {"CreateWithoutCatalog",
       [](K8USER u) { return DB_CREATEINDEX(u, nullptr, "List", "I", "CITY"); },
       {"\"DB_CreateIndex\" must specify a catalog name."}},
      {"CreateWithEmptyCatalog", [](K8USER u) { return DB_CREATEINDEX(u, "", "List", "I", "CITY"); },
       {"\"DB_CreateIndex\" must specify a catalog name."}},
      {"CreateWithoutTable", [](K8USER u) { return DB_CREATEINDEX(u, "DATA", "", "I", "CITY"); },
       {"\"DB_CreateIndex\" must specify a table name."}},
      {"CreateWithoutIndexName",
       [](K8USER u) { return DB_CREATEINDEX(u, "DATA", "List", nullptr, "CITY"); },
       {"\"DB_CreateIndex\" must specify an index name."}},
      {"CreateWithoutColumns", [](K8USER u) { return DB_CREATEINDEX(u, "DATA", "List", "I", ""); },
       {"\"DB_CreateIndex\" must specify a column expression."}},
      {"CreateInCatalogNotLoaded",
       [](K8USER u) { return DB_CREATEINDEX(u, "OTHER", "List", "I", "CITY"); },
       {"Catalog \"OTHER\" has not been loaded."}},
      {"CreateOnUnknownTable",
       [](K8USER u) { return DB_CREATEINDEX(u, "DATA", "Nope", "I", "CITY"); },
       {"Table \"Nope\" does not exist in catalog \"DATA\"."}},
      {"CreateOnOpenTable",
       [](K8USER u) {
         // Set inside the call, not when the list is built, so only this case sees an open table.
         gTableOpen = true;
         return DB_CREATEINDEX(u, "DATA", "list", "I", "CITY");
       },
       {"Error in \"DB_CreateIndex\". Table \"list\" is already open. An index can only be "
        "created on a closed table."}},
      {"CreateOnDerivedTable",
       [](K8USER u) { return DB_CREATEINDEX(u, "DATA", "Alpha", "I", "CITY"); },
       {"Indexes can not be created on derived tables (\"Alpha\").",
        "Error in \"DB_CreateIndex\"."}},
      {"CreateOnUnknownColumn",
       [](K8USER u) { return DB_CREATEINDEX(u, "DATA", "List", "I", "CITY+NOPE"); },
       {"Column \"NOPE\" in index does not exist in the table \"List\".",
        "Error in \"DB_CreateIndex\"."}},
      {"CreateOnTooWideColumn",
       [](K8USER u) { return DB_CREATEINDEX(u, "DATA", "List", "I", "WIDE"); },
       {"Column \"WIDE\" is too wide to be part of a key or index.", "Error in \"DB_CreateIndex\"."}},
      {"DropWithoutCatalog", [](K8USER u) { return DB_DROPINDEX(u, nullptr, "List", "I"); },
       {"\"DB_DropIndex\" must specify a catalog name."}},
      {"DropWithoutTable", [](K8USER u) { return DB_DROPINDEX(u, "DATA", nullptr, "I"); },
       {"\"DB_DropIndex\" must specify a table name."}},
      {"DropWithoutIndexName", [](K8USER u) { return DB_DROPINDEX(u, "DATA", "List", ""); },
       {"\"DB_DropIndex\" must specify an index name."}},
      {"DropInCatalogNotLoaded", [](K8USER u) { return DB_DROPINDEX(u, "OTHER", "List", "I"); },
       {"Catalog \"OTHER\" has not been loaded."}},
      {"DropOnUnknownTable", [](K8USER u) { return DB_DROPINDEX(u, "DATA", "Nope", "I"); },
       {"Table \"Nope\" does not exist in catalog \"DATA\"."}},
  };
  return cases;
}

class IndexCallRefusalTest : public LoadedIndexTest,
                             public ::testing::WithParamInterface<IndexCallCase> {};

// Each case must return 0, give exactly its messages in order and leave the index list alone.
TEST_P(IndexCallRefusalTest, FailsWithItsMessagesAndChangesNothing) {
  k8::catalog::SetOpenTableProbe(&ProbeTableOpen);
  EXPECT_EQ(GetParam().call(user_), 0);
  EXPECT_EQ(TakeMessages(), GetParam().expected);
  // The number is still 0, so a refused call stops before the renumbering that a successful create
  // does.
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"#0"}));
}

INSTANTIATE_TEST_SUITE_P(EveryMessage, IndexCallRefusalTest,
                         ::testing::ValuesIn(IndexCallRefusals()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadedIndexTest, DropIndexRemovesTheIndexAndItsFile) {
  ASSERT_EQ(DB_CREATEINDEX(user_, "DATA", "List", "ByCity", "CITY"), 1);
  // Two usable columns come before the one that is too wide. The list checked below has no trace
  // of ByWide, so a failure at the last column leaves no partial index.
  ASSERT_EQ(DB_CREATEINDEX(user_, "DATA", "List", "ByWide", "CITY+NAME+WIDE"), 0);
  TakeMessages();
  ASSERT_EQ(DB_CREATEINDEX(user_, "DATA", "List", "ByBoth", "NAME+CITY"), 1);
  // NAME+CITY is a new index: the key's index has NAME only.
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"#1", "ByCity#2", "ByBoth#3"}));
  // Taken while ByCity holds number 2, which is what puts "002" in the file name.
  const std::string file = k8::catalog::IndexFilePath(*list_, 2);
  EXPECT_EQ(file, Path("LIST002.NDX"));
  WriteFileBytes(file, Bytes{1, 2, 3});

  // The index name is matched without regard to case.
  EXPECT_EQ(DB_DROPINDEX(user_, "DATA", "List", "bycity"), 1);
  EXPECT_TRUE(TakeMessages().empty());
  // An index's number is part of its file name. If ByBoth moved from 3 to 2, its path would change
  // from LIST003.NDX to LIST002.NDX.
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"#1", "ByBoth#3"}));  // numbers kept
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(ReadFileBytes(Path("DATA.SC")), catalogBytes_);
}

// Unlike an unknown table or catalog, an unknown index name is not an error: the call returns 1
// without a message and does not renumber.
TEST_F(LoadedIndexTest, DropIndexOfUnknownNameDoesNothing) {
  EXPECT_EQ(DB_DROPINDEX(user_, "DATA", "List", "Nothing"), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"#0"}));
}

TEST_F(LoadedIndexTest, DroppedIndexLeavesNoTableReferringToIt) {
  ASSERT_EQ(DB_CREATEINDEX(user_, "DATA", "List", "ByCity", "CITY"), 1);
  // A derived table holds the index lists of the tables it is built from.
  TableDefinition* alpha = k8::catalog::FindTable(*loaded_, "Alpha");
  // Copies pointers, so both tables now refer to the same two Index objects.
  alpha->indexes = list_->indexes;
  ASSERT_EQ(DB_DROPINDEX(user_, "DATA", "List", "ByCity"), 1);
  // Dropping from List has to remove the pointer from Alpha as well, or Alpha would keep one to an
  // index that is gone.
  EXPECT_EQ(alpha->indexes, list_->indexes);
  ASSERT_EQ(alpha->indexes.size(), 1u);
  EXPECT_EQ(alpha->indexes[0], list_->primaryKeyIndex);
}

TEST_F(LoadedIndexTest, LoadedCatalogsAreFoundByNameWithoutRegardToCase) {
  EXPECT_EQ(k8::catalog::FindLoadedCatalog(*session(), "data"), loaded_);
  EXPECT_EQ(k8::catalog::FindLoadedCatalog(*session(), "OTHER"), nullptr);
  // From here on loaded_ and list_ must not be dereferenced.
  k8::catalog::FreeSessionCatalogs(*session());
  EXPECT_TRUE(session()->loadedCatalogs.empty());
  EXPECT_EQ(k8::catalog::FindLoadedCatalog(*session(), "DATA"), nullptr);
}

}  // namespace
}  // namespace k8test
