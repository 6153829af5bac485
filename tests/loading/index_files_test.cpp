// Index files at opening: every missing one is built from its data file, one that no longer fits
// its definition is deleted and built again, the others are kept.
#include "loading_fixture.h"
#include "storage/byte_order.h"

namespace k8test {
namespace {

// Checks which index files an opening builds, in what order and from which key expression, and
// what becomes of files already on disk. The fixture's recording builder logs its successful calls
// and writes the key expression as the file's content, so a test can read back what a file was
// built for. Tests about a later opening first call OpenedOnceBefore, which leaves the files and
// the catalog backup behind but empties the logs, so that what is taken afterwards belongs to the
// second opening. RealIndexBuildTest removes the recorder and looks at the bytes of real index
// files.
const char* const kCouldNotOpen = "Could not open the catalog \"DATA\".";

class IndexFilesTest : public LoadingTest {
 protected:
  // A failed ASSERT here returns from this helper only; the test is marked failed but its body
  // still runs on.
  void OpenedOnceBefore() {
    WriteStandardCatalog();
    ASSERT_EQ(LoadAndOpen(), 1);
    ASSERT_EQ(Unload(), 1);
    TakeMessages();
    TakeNotifications();
    // Without this the four builds of the first opening would head the list the test compares.
    TakeBuildCalls();
  }

  std::string IndexText(const char* name) const {
    const Bytes bytes = ReadFileBytes(Path(name));
    return std::string(bytes.begin(), bytes.end());
  }
};

// File names are the table's prefix and a three-digit number: the primary key takes 001, the other
// indexes follow in the order they were defined. Numeric columns and the AutoKey column go through
// STR(), a character column stands bare.
const std::vector<BuildCall> kStandardBuilds = {
    {"LIST.DBF", "LIST001", "STR(ID)"},
    {"LIST.DBF", "LIST002", "DESCRIPTIO"},
    {"LIST.DBF", "LIST003", "STR(VISITS)"},
    {"TYPES.DBF", "TYP001", "STR(CODE)"},
};

TEST_F(IndexFilesTest, EveryIndexOfEveryTableIsBuiltInCatalogOrder) {
  WriteStandardCatalog();
  ASSERT_EQ(LoadAndOpen(), 1);
  // The comparison covers order and number, so an extra or repeated build fails it too.
  EXPECT_EQ(TakeBuildCalls(), kStandardBuilds);
  EXPECT_EQ(IndexText("LIST002.NDX"), "DESCRIPTIO");
}

TEST_F(IndexFilesTest, OnlyTheMissingIndexFileIsBuilt) {
  OpenedOnceBefore();
  const Bytes first = ReadFileBytes(Path("LIST001.NDX"));
  std::filesystem::remove(Path("LIST002.NDX"));
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_EQ(TakeBuildCalls(), (std::vector<BuildCall>{{"LIST.DBF", "LIST002", "DESCRIPTIO"}}));
  // The recorder would write the same bytes again, so it is the one-entry call list above that
  // shows LIST001 was left alone.
  EXPECT_EQ(ReadFileBytes(Path("LIST001.NDX")), first);
}

TEST_F(IndexFilesTest, ChangedPrimaryKeyRebuildsTheTablesIndexFiles) {
  OpenedOnceBefore();
  // The builder would write "STR(CODE)" here, so finding "kept" at the end shows that the file of
  // Types was neither deleted nor rebuilt.
  WriteFileBytes(Path("TYP001.NDX"), Bytes{'k', 'e', 'p', 't'});
  WriteCatalog([this](K8CAT catalog) {
    const K8TDEF list =
        DefineTable(catalog, "List", "LIST.DBF", "LIST", K8Format_dBase4 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ID", K8Column_AutoKey, 6, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "DESCRIPTIO", K8Column_Character, 40, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "VISITS", K8Column_Numeric, 5, 0, "0", 3), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "LASTVISIT", K8Column_Date, 0, 0, "", 4), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NOTES", K8Column_Memo, 0, 0, "", 5), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "FAV", K8Column_Logical, 0, 0, "F", 6), 1);
    // The key is the one difference from DefineList. Both columns are numeric, so each is wrapped
    // in STR() and the "+" joins two texts instead of adding two numbers.
    ASSERT_EQ(DB_DEFINEPK(user_, list, "ID + VISITS"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "DESCRIPTIO"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "VISITS"), 1);
    DefineTypes(catalog);
  });
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  // The rebuild goes by table: LIST002 and LIST003 are built again although their own expressions
  // are the same as before.
  EXPECT_EQ(TakeBuildCalls(), (std::vector<BuildCall>{
                                  {"LIST.DBF", "LIST001", "STR(ID)+STR(VISITS)"},
                                  {"LIST.DBF", "LIST002", "DESCRIPTIO"},
                                  {"LIST.DBF", "LIST003", "STR(VISITS)"},
                              }));
  EXPECT_EQ(IndexText("LIST001.NDX"), "STR(ID)+STR(VISITS)");
  EXPECT_EQ(IndexText("TYP001.NDX"), "kept");
}

// An index file holds the key of the index of its number: when the numbers move to other
// columns, the files no longer fit.
TEST_F(IndexFilesTest, IndexInsertedBeforeOthersRebuildsTheTablesIndexFiles) {
  OpenedOnceBefore();
  WriteCatalog([this](K8CAT catalog) {
    const K8TDEF list =
        DefineTable(catalog, "List", "LIST.DBF", "LIST", K8Format_dBase4 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ID", K8Column_AutoKey, 6, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "DESCRIPTIO", K8Column_Character, 40, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "VISITS", K8Column_Numeric, 5, 0, "0", 3), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "LASTVISIT", K8Column_Date, 0, 0, "", 4), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NOTES", K8Column_Memo, 0, 0, "", 5), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "FAV", K8Column_Logical, 0, 0, "F", 6), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, list, "ID"), 1);
    // Defined before the other two, FAV takes number 2 and pushes DESCRIPTIO from LIST002 to
    // LIST003 and VISITS from LIST003 to LIST004.
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "FAV"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "DESCRIPTIO"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "VISITS"), 1);
    DefineTypes(catalog);
  });
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_EQ(TakeBuildCalls(), (std::vector<BuildCall>{
                                  {"LIST.DBF", "LIST001", "STR(ID)"},
                                  {"LIST.DBF", "LIST002", "FAV"},
                                  {"LIST.DBF", "LIST003", "DESCRIPTIO"},
                                  {"LIST.DBF", "LIST004", "STR(VISITS)"},
                              }));
  EXPECT_EQ(IndexText("LIST002.NDX"), "FAV");
}

TEST_F(IndexFilesTest, IndexCreatedOnTheLoadedCatalogIsBuiltAtOpening) {
  OpenedOnceBefore();
  ASSERT_EQ(Load(), 1);
  // The index name "byfav" plays no part in the file name: List already has three indexes, so this
  // one becomes LIST004. The date column is turned into text by DTOC(), the logical one stays
  // bare.
  ASSERT_EQ(DB_CREATEINDEX(user_, "DATA", "List", "byfav", "FAV + LASTVISIT"), 1);
  ASSERT_EQ(Open(), 1);
  // The log spans the creation and the opening, so a single entry means the index was built once
  // in all.
  EXPECT_EQ(TakeBuildCalls(),
            (std::vector<BuildCall>{{"LIST.DBF", "LIST004", "FAV+DTOC(LASTVISIT)"}}));
}

TEST_F(IndexFilesTest, NtxIndexFormatGivesNtxFiles) {
  WriteCatalog([this](K8CAT catalog) { DefineTypes(catalog, K8Format_dBase3 | K8Format_NTX); });
  ASSERT_EQ(LoadAndOpen(), 1);
  // The recorder picks the extension from the index kind of the data file it is handed, so this
  // file appears only if the catalog's format flag reached the data file.
  EXPECT_TRUE(Exists("TYP001.NTX"));
  EXPECT_FALSE(Exists("TYP001.NDX"));
}

TEST_F(IndexFilesTest, FailedBuildFailsTheOpeningWhichMayBeRetried) {
  WriteStandardCatalog();
  // The first build succeeds and counts this down to 0; the second, for LIST002, then fails.
  BuildsBeforeFailure() = 1;
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"index build failed", kCouldNotOpen}));
  EXPECT_FALSE(Loaded()->opened);
  // The table files are in place; only the indexes are missing.
  EXPECT_TRUE(Exists("LIST.DBF"));
  // The backup is in place before the indexes are finished, and it stays there when a build fails.
  EXPECT_TRUE(Exists("DATA.sco"));
  // The recorder does not log the call it fails, so one entry is expected, LIST001.
  EXPECT_EQ(TakeBuildCalls(), std::vector<BuildCall>(kStandardBuilds.begin(),
                                                     kStandardBuilds.begin() + 1));
  const std::vector<Notification> seen = TakeNotifications();
  ASSERT_FALSE(seen.empty());
  // The wait is ended on the failing path too; otherwise the window would go on showing it.
  EXPECT_EQ(seen.back(), kEndWait);

  // The count stays at 0 after the failure, so the retry would fail at its first build without
  // this.
  BuildsBeforeFailure() = -1;
  EXPECT_EQ(Open(), 1);
  // LIST001 survives from the failed opening; the retry builds the remaining three.
  EXPECT_EQ(TakeBuildCalls(),
            std::vector<BuildCall>(kStandardBuilds.begin() + 1, kStandardBuilds.end()));
  EXPECT_TRUE(Loaded()->opened);
}

TEST_F(IndexFilesTest, IndexOnAMemoColumnCannotBeBuilt) {
  WriteCatalog([this](K8CAT catalog) {
    const K8TDEF notes =
        DefineTable(catalog, "Notes", "NOTES.DBF", "NOT", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, notes, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, notes, "TEXT", K8Column_Memo, 0, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, notes, "CODE"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, notes, "TEXT"), 1);
  });
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Memo columns cannot be used in index expressions.",
                                      kCouldNotOpen}));
  // The index on CODE is built before the memo column is refused, so the refusal comes when that
  // index has its turn and not ahead of all builds.
  EXPECT_EQ(TakeBuildCalls(), (std::vector<BuildCall>{{"NOTES.DBF", "NOT001", "STR(CODE)"}}));
}

// The storage layer's own build, as the engine uses it.
class RealIndexBuildTest : public IndexFilesTest {
 protected:
  void SetUp() override {
    IndexFilesTest::SetUp();
    // This has to follow the base SetUp, which installs the recorder.
    k8::catalog::SetIndexFileBuilder(nullptr);
  }
};

TEST_F(RealIndexBuildTest, NewTablesGetEmptyNdxFilesWithTheirKeyExpressions) {
  WriteStandardCatalog();
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  // STR() makes a character key as wide as its field.
  struct Expected {
    const char* file;
    const char* expression;
    uint16_t keyLength;
  };
  for (const Expected& e : {Expected{"LIST001.NDX", "STR(ID)", 6},
                            Expected{"LIST002.NDX", "DESCRIPTIO", 40},
                            Expected{"LIST003.NDX", "STR(VISITS)", 5},
                            Expected{"TYP001.NDX", "STR(CODE)", 3}}) {
    const Bytes file = ReadFileBytes(Path(e.file));
    // An NDX file is made of 512-byte blocks; a new one has two, the header and an empty root. The
    // ASSERT also keeps the offsets read below within the file.
    ASSERT_EQ(file.size(), 1024u) << e.file;
    EXPECT_EQ(file[0] | (file[1] << 8), 1) << e.file;  // root
    EXPECT_EQ(file[4] | (file[5] << 8), 2) << e.file;  // next free block
    EXPECT_EQ(file[12] | (file[13] << 8), e.keyLength) << e.file;
    // Reads up to the first zero byte, so the stored expression must be zero-terminated.
    const std::string expression(reinterpret_cast<const char*>(&file[24]));
    EXPECT_EQ(expression, e.expression) << e.file;
  }
}

TEST_F(RealIndexBuildTest, OpeningAgainKeepsTheIndexFiles) {
  WriteStandardCatalog();
  ASSERT_EQ(LoadAndOpen(), 1);
  ASSERT_EQ(Unload(), 1);
  // The snapshot maps names to contents; modification times play no part in the comparison.
  const auto files = DirectorySnapshot(dir_.path());
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(RealIndexBuildTest, IndexFileThatCannotBeWrittenFailsTheOpening) {
  WriteStandardCatalog();
  // A directory under the index file's name makes the build fail when it tries to create the file.
  std::filesystem::create_directory(Path("LIST002.NDX"));
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(Open(), 0);
  // The messages run from the cause outwards: the DOS error, the index file, the catalog.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "File access denied",
                "Could not build the index file \"" + Path("LIST002") + ".NDX\".",
                kCouldNotOpen}));
  EXPECT_FALSE(Loaded()->opened);
}

TEST_F(RealIndexBuildTest, NtxIndexFilesAreBuiltForBothDataFormats) {
  for (uint16_t format : {K8Format_dBase3 | K8Format_NTX, K8Format_dBase4 | K8Format_NTX}) {
    SCOPED_TRACE(format);
    // Clears what the first round made, so that the second creates TYPES.DBF anew in its own
    // format. In the first round there is nothing to delete, which remove() accepts without
    // throwing.
    std::filesystem::remove(Path("TYPES.DBF"));
    std::filesystem::remove(Path("TYP001.NTX"));
    WriteCatalog([this, format](K8CAT catalog) { DefineTypes(catalog, format); });
    ASSERT_EQ(Load(), 1);
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    const Bytes ntx = ReadFileBytes(Path("TYP001.NTX"));
    // NTX pages are 1024 bytes long: the header and one empty root page. The header gives the root
    // as a byte offset, 1024, where NDX gives a block number.
    ASSERT_EQ(ntx.size(), 2048u);
    EXPECT_EQ(k8::ReadLE16(&ntx[0]), 6);
    EXPECT_EQ(k8::ReadLE32(&ntx[4]), 1024u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&ntx[22])), "STR(CODE)");
    EXPECT_FALSE(Exists("TYP001.NDX"));
    // Lets go of DATA.SC, which the next round deletes and writes again.
    ASSERT_EQ(Unload(), 1);
  }
}

}  // namespace
}  // namespace k8test
