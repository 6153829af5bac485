// Opening and closing table instances: where tables are found, what is refused, what opening
// builds, and what closing releases.
#include <filesystem>
#include <fstream>

#include "query/table_open.h"
#include "tables_fixture.h"

namespace k8test {
namespace {

// Checks the life of an open table through the DB_ calls and, where those cannot show it, through
// the session's openTables and the lookup from handle to instance. Tests on this fixture start
// with the catalog DATA loaded and opened but no table open, so each opens or refuses People
// itself. A refusal shows in the returned 0 and in the recorded messages; taking the messages
// empties the record, so a check sees only what came since the last one. The failure tests remove
// or damage files while the table is closed and then try to open it.
class TableOpenTest : public TablesTest {
 protected:
  void SetUp() override {
    // The base set-up must run first, because it creates the session in which the catalog is
    // defined.
    TablesTest::SetUp();
    MakePeopleCatalog();
  }
};

TEST_F(TableOpenTest, RowsAddedThroughTheBufferAreReadBackInKeyOrder) {
  const K8TABLE people = Open("People");
  AddRow(people, {{"ID", "B2"}, {"NAME", "Bea"}});
  // B2 is added before A1, so reading A1 first shows the order of the key and not the order of
  // adding.
  AddRow(people, {{"ID", "A1"}, {"NAME", "Al"}});
  // 9 is neither possible answer, so the check below proves that the call wrote the flag.
  uint8_t found = 9;
  ASSERT_EQ(DB_GETFIRSTROW(user_, people, &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Text(people, "ID"), "A1");
  EXPECT_EQ(Text(people, "NAME"), "Al");
  ASSERT_EQ(DB_GETNEXTROW(user_, people, &found), 1);
  EXPECT_EQ(Text(people, "ID"), "B2");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TableOpenTest, TableOfALoadedButNotOpenedCatalogIsNotFound) {
  const K8CAT other = DB_CREATECATALOG(user_, "OTHER", Path("OTHER.SC").c_str());
  const K8TDEF extra = Table(other, "Extra", "EXTRA.DBF", "EXTR");
  Column(extra, "CODE", K8Column_Character, 4);
  ASSERT_EQ(DB_DEFINEPK(user_, extra, "CODE"), 1);
  ASSERT_EQ(DB_WRITECATALOG(user_, other), 1);
  ASSERT_EQ(DB_LOADCATALOG(user_, "OTHER", Path("OTHER.SC").c_str()), 1);
  TakeMessages();

  EXPECT_EQ(DB_OPENTABLE(user_, "Extra"), 0);
  EXPECT_EQ(TakeMessages(),
            Messages{"The table \"Extra\" does not exist in any of the opened catalogs."});
  EXPECT_EQ(DB_OPENTABLE(user_, nullptr), 0);
  EXPECT_EQ(TakeMessages(),
            Messages{"The table \"\" does not exist in any of the opened catalogs."});
}

TEST_F(TableOpenTest, NamesAreFoundWithoutRegardToCaseAndATableOpensOncePerSession) {
  const K8TABLE people = Open("PEOPLE");
  EXPECT_EQ(DB_OPENTABLE(user_, "people"), 0);
  EXPECT_EQ(TakeMessages(), Messages{"The table \"people\" is already open."});

  // Another session opens it independently.
  const K8USER other = DB_INIT("OTHER", K8Init_SingleUser);
  const K8TABLE second = DB_OPENTABLE(other, "People");
  EXPECT_EQ(second, 0) << "the catalog is loaded only in the first session";
  DB_EXIT(other);
  EXPECT_EQ(DB_CLOSETABLE(user_, people), 1);
}

TEST_F(TableOpenTest, AClosedHandleIsRefusedAndTheTableOpensAgain) {
  const K8TABLE people = Open("People");
  AddRow(people, {{"ID", "A1"}});
  ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
  uint8_t found = 1;
  // The flag starts at 1, so the 0 checked next shows that a refused call also resets it.
  EXPECT_EQ(DB_GETFIRSTROW(user_, people, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(DB_CLOSETABLE(user_, people), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Error in \"DB_GetFirstRow\" - invalid table handle or table is not open.",
                      "Error in \"DB_CloseTable\" - invalid table handle or table is not open."}));

  const K8TABLE again = Open("People");
  ASSERT_EQ(DB_GETFIRSTROW(user_, again, &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Text(again, "ID"), "A1");
}

TEST_F(TableOpenTest, ClosingAChangedTableWritesItsRecordCount) {
  const K8TABLE people = Open("People");
  AddRow(people, {{"ID", "A1"}});
  AddRow(people, {{"ID", "A2"}});
  AddRow(people, {{"ID", "A3"}});
  ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
  const std::vector<uint8_t> file = ReadFileBytes(Path("PEOPLE.DBF"));
  ASSERT_GT(file.size(), 8u);
  // Bytes 4 to 7 hold the record count, low byte first: three rows give 3, 0, 0, 0. The size check
  // above must stop the test on a shorter file, or these reads would run past its end.
  EXPECT_EQ(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24, 3);
  EXPECT_EQ(file.back(), 0x1A);
}

TEST_F(TableOpenTest, SessionTablesCloseTogether) {
  const K8TABLE people = Open("People");
  ASSERT_EQ(session().openTables.size(), 1u);
  // Called directly and not through DB_EXIT, so the session lives on and the table can be opened
  // again in it.
  k8::query::CloseSessionTables(session());
  EXPECT_TRUE(session().openTables.empty());
  EXPECT_EQ(k8::query::InstanceFromHandle(people), nullptr);
  EXPECT_NE(Open("People"), 0);
}

TEST_F(TableOpenTest, AnOpenTableRefusesANewIndexAndDroppingOrUnloadingClosesIt) {
  const K8TABLE people = Open("People");
  EXPECT_EQ(DB_CREATEINDEX(user_, "DATA", "People", "BYCITY", "CITY"), 0);
  const Messages refused = TakeMessages();
  ASSERT_FALSE(refused.empty());
  // Only the first message is compared; others may follow it.
  EXPECT_EQ(refused.front(),
            "Error in \"DB_CreateIndex\". Table \"People\" is already open. An index can only "
            "be created on a closed table.");

  // An open table does not block the unloading but is closed by it, so its handle no longer leads
  // to an instance.
  ASSERT_EQ(DB_UNLOADCATALOG(user_, "DATA"), 1) << Joined(TakeMessages());
  EXPECT_EQ(k8::query::InstanceFromHandle(people), nullptr);
  EXPECT_TRUE(session().openTables.empty());
}

TEST_F(TableOpenTest, AMissingIndexFileIsBuiltAtOpening) {
  const K8TABLE people = Open("People");
  AddRow(people, {{"ID", "A1"}, {"NAME", "Zed"}});
  AddRow(people, {{"ID", "B2"}, {"NAME", "Amy"}});
  ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
  ASSERT_TRUE(std::filesystem::remove(Path("PEOP002.NDX")));

  const K8TABLE reopened = Open("People");
  // Checked before any call uses the order, so the opening alone must have made the file.
  EXPECT_TRUE(std::filesystem::exists(Path("PEOP002.NDX")));
  ASSERT_EQ(DB_SETORDER(user_, reopened, "NAME + CITY"), 1) << Joined(TakeMessages());
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, reopened, &found), 1);
  // By ID the first row is A1 with Zed. Amy comes first only if the new index holds the existing
  // rows in the order of NAME + CITY.
  EXPECT_EQ(Text(reopened, "NAME"), "Amy");
}

TEST_F(TableOpenTest, AMissingDataFileFailsTheOpening) {
  ASSERT_TRUE(std::filesystem::remove(Path("PEOPLE.DBF")));
  EXPECT_EQ(DB_OPENTABLE(user_, "People"), 0);
  EXPECT_EQ(TakeMessages(), Messages{"Error in \"DB_OpenTable\"."});
  // The one message is just the summary, so the test also requires a message box, which boxes_
  // records.
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().caption, "Database Error");
  EXPECT_TRUE(session().openTables.empty());
}

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

TEST_F(TableOpenTest, ADamagedIndexFileFailsTheOpening) {
  // The file stays present but holds 1024 bytes of 0xFF, so it is not rebuilt as a missing one
  // would be. The temporary stream closes at the end of the statement, which puts the bytes in the
  // file before the opening.
  std::ofstream(Path("PEOP001.NDX"), std::ios::binary | std::ios::trunc)
      << std::string(1024, '\xff');
  EXPECT_EQ(DB_OPENTABLE(user_, "People"), 0);
  const Messages messages = TakeMessages();
  // Guards the index size() - 2, which would wrap round with fewer messages.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "Indexing error opening table");
  EXPECT_EQ(messages.back(), "Error in \"DB_OpenTable\".");
  EXPECT_TRUE(session().openTables.empty());
  // The table's files are closed again: the table opens once the index is rebuilt.
  ASSERT_TRUE(std::filesystem::remove(Path("PEOP001.NDX")));
  EXPECT_NE(Open("People"), 0);
}

TEST_F(TableOpenTest, AnIndexFileThatCannotBeBuiltFailsTheOpening) {
  // A directory stands where the primary key's index file should be built.
  ASSERT_TRUE(std::filesystem::remove(Path("PEOP001.NDX")));
  ASSERT_TRUE(std::filesystem::create_directory(Path("PEOP001.NDX")));
  EXPECT_EQ(DB_OPENTABLE(user_, "People"), 0);
  const Messages messages = TakeMessages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages.back(), "Error in \"DB_OpenTable\".");
  EXPECT_TRUE(session().openTables.empty());
}

// Adds no set-up, because its test defines DATA itself with a single AutoKey table.
class BinaryFileOpenTest : public TablesTest {};

TEST_F(BinaryFileOpenTest, ATableWithAutoKeysNeedsItsBinaryFile) {
  MakeCatalog([&](K8CAT catalog) {
    const K8TDEF counted = Table(catalog, "Counted", "COUNTED.DBF", "CNT");
    Column(counted, "KEY", K8Column_AutoKey, 6);
    ASSERT_EQ(DB_DEFINEPK(user_, counted, "KEY"), 1);
  });
  ASSERT_TRUE(std::filesystem::remove(ExistingFile("COUNTED.DBB")));
  EXPECT_EQ(DB_OPENTABLE(user_, "Counted"), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"Missing binary file.", "Error in \"DB_OpenTable\"."}));
}

// Ending a session closes its open tables and rolls back its transaction: the rows added in the
// transaction never reach the files, and no instance outlives the catalogs it used.
TEST_F(TablesTest, EndingTheSessionClosesTablesAndRollsBack) {
  MakePeopleCatalog();
  K8TABLE people = Open("People");
  AddRow(people, {{"ID", "A1"}, {"NAME", "Before"}});
  ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
  const std::vector<uint8_t> before = ReadFileBytes(ExistingFile("PEOPLE.DBF"));

  people = Open("People");
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  AddRow(people, {{"ID", "B2"}, {"NAME", "Inside"}});
  ASSERT_EQ(DB_EXIT(user_), 1);
  EXPECT_EQ(ReadFileBytes(ExistingFile("PEOPLE.DBF")), before);
  EXPECT_EQ(platform::KindOfHandle(people), platform::HandleKind::kFree);

  user_ = DB_INIT("TABLES", K8Init_SingleUser);  // for TearDown
  ASSERT_NE(user_, 0);
}

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

// A damaged catalog gives a column another width than its field has in the data file (the
// backup damaged alike, so no restructure runs). The text length calls answer the catalog's
// width and callers size their buffers by it: the table is refused at opening instead.
class DamagedWidthTest : public TablesTest {
 protected:
  void WriteDamagedCatalog(int16_t nameWidth) {
    ASSERT_EQ(DB_UNLOADCATALOG(user_, "DATA"), 1);
    namespace fs = std::filesystem;
    fs::remove(Path("DAMAGED.SC"));
    const K8CAT catalog = DB_CREATECATALOG(user_, "DATA", Path("DAMAGED.SC").c_str());
    const K8TDEF people = Table(catalog, "People", "PEOPLE.DBF", "PEOP");
    Column(people, "ID", K8Column_Character, 6);
    Column(people, "NAME", K8Column_Character, nameWidth);
    ASSERT_EQ(DB_DEFINEPK(user_, people, "ID"), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1) << Joined(TakeMessages());
    fs::copy_file(Path("DAMAGED.SC"), Path("DATA.SC"), fs::copy_options::overwrite_existing);
    fs::copy_file(Path("DAMAGED.SC"), ExistingFile("DATA.sco"),
                  fs::copy_options::overwrite_existing);
    fs::last_write_time(ExistingFile("DATA.sco"), fs::last_write_time(Path("DATA.SC")));
    ASSERT_EQ(DB_LOADCATALOG(user_, "DATA", Path("DATA.SC").c_str()), 1) << Joined(TakeMessages());
    ASSERT_EQ(DB_OPENCATALOG(user_, "DATA"), 1) << Joined(TakeMessages());
  }
};

TEST_F(DamagedWidthTest, AColumnNarrowerOrWiderThanItsFieldRefusesTheTable) {
  MakeCatalog([&](K8CAT catalog) {
    const K8TDEF people = Table(catalog, "People", "PEOPLE.DBF", "PEOP");
    Column(people, "ID", K8Column_Character, 6);
    Column(people, "NAME", K8Column_Character, 10);
    ASSERT_EQ(DB_DEFINEPK(user_, people, "ID"), 1);
  });
  const K8TABLE people = DB_OPENTABLE(user_, "People");
  ASSERT_NE(people, 0) << Joined(TakeMessages());
  AddRow(people, {{"ID", "A1"}, {"NAME", "ABCDEFGHIJ"}});
  ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
  for (int16_t width : {0, 3, 12}) {
    lastId_ = 0;
    WriteDamagedCatalog(width);
    EXPECT_EQ(DB_OPENTABLE(user_, "People"), 0) << width;
    EXPECT_EQ(TakeMessages(),
              (Messages{"Table \"People\" - the column \"NAME\" does not agree with its field in "
                        "the data file.",
                        "Error in \"DB_OpenTable\"."}));
    EXPECT_TRUE(session().openTables.empty());
  }
  // The right width opens it again, the row as it was.
  lastId_ = 0;
  WriteDamagedCatalog(10);
  const K8TABLE again = Open("People");
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, again, &found), 1);
  EXPECT_EQ(Text(again, "NAME"), "ABCDEFGHIJ");
}

}  // namespace
}  // namespace k8test
