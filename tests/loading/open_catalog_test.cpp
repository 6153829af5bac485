// Opening a catalog: new table files, the catalog backup, what a later opening finds unchanged,
// and the openings that are refused without changing a file.
#include <unistd.h>

#include <cstring>
#include <set>

#include "catalog/catalog_restructure.h"
#include "loading_fixture.h"
#include "platform/dosfile.h"

namespace k8test {
namespace {

using k8::catalog::OpenState;

// Checks an opening by its traces: the files in the directory, the messages, the wait
// notifications and the index builds. A first opening has to produce data files, indexes and the
// backup DATA.sco; a later one is judged against that backup, so many tests open once, unload,
// change the catalog or a file, and open again. Tests of refused or failed openings compare
// directory snapshots from before and after, or list the files left over. OpenWithoutCopiers and
// the write fault switch bring about failures that a plain opening would not meet.
const char* const kCouldNotOpen = "Could not open the catalog \"DATA\".";

class OpenCatalogTest : public LoadingTest {
 protected:
  // Subdirectories are listed by name as well, but what they hold is not.
  std::set<std::string> FileNames() const {
    std::set<std::string> names;
    for (const auto& [name, bytes] : DirectorySnapshot(dir_.path())) names.insert(name);
    return names;
  }

  // Opens the standard catalog once and unloads it again: its files and backup exist.
  void OpenedOnceBefore() {
    WriteStandardCatalog();
    ASSERT_EQ(LoadAndOpen(), 1);
    // Opening an already opened catalog does nothing, so the test needs a fresh load to get a real
    // second opening.
    ASSERT_EQ(Unload(), 1);
    // The logs are emptied so that the test sees the traces of its own opening and not of this
    // one.
    TakeMessages();
    TakeNotifications();
    TakeBuildCalls();
  }
};

// Width is what the file's descriptor holds, not what the catalog defines: a date, memo or logical
// column is defined with width 0 but stored with 8, 10 or 1.
struct FieldExpectation {
  const char* name;
  char type;
  uint8_t width;
  uint8_t decimals;
};

// Checks a new data file byte by byte: version, count 0, lengths, descriptors, 0x0D, 0x1A.
void ExpectEmptyDataFile(const Bytes& file, uint8_t version,
                         const std::vector<FieldExpectation>& fields) {
  // 32 bytes of file header, 32 for each field and 1 for the terminator: 225 for the six fields of
  // List, 97 for the two of Types.
  const size_t headerLength = 32 * fields.size() + 33;
  // Starts at 1 for the deletion mark before each record. List comes to 1 + 6 + 40 + 5 + 8 + 10 +
  // 1 = 71, Types to 1 + 3 + 30 = 34.
  size_t recordLength = 1;
  for (const auto& field : fields) recordLength += field.width;
  // The extra byte is the end-of-file mark. The ASSERT stops here on a wrong size, because the
  // reads below rely on it.
  ASSERT_EQ(file.size(), headerLength + 1);
  EXPECT_EQ(file[0], version);
  // Bytes 4 to 7 hold the record count. Bytes 1 to 3, the date of the last update, vary from day
  // to day and are not compared.
  EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 8), Bytes(4, 0));
  // Both lengths are stored with the low byte first.
  EXPECT_EQ(file[8] | (file[9] << 8), static_cast<int>(headerLength));
  EXPECT_EQ(file[10] | (file[11] << 8), static_cast<int>(recordLength));
  for (size_t i = 0; i < fields.size(); ++i) {
    // Descriptors follow the 32-byte file header, so VISITS, with index 2, starts at 96.
    const uint8_t* d = &file[32 + 32 * i];
    // Comparing all 11 bytes checks the zero padding as well. DESCRIPTIO, with 10 letters, leaves
    // room for just one zero.
    Bytes name(11, 0);
    std::copy(fields[i].name, fields[i].name + std::strlen(fields[i].name), name.begin());
    EXPECT_EQ(Bytes(d, d + 11), name) << fields[i].name;
    EXPECT_EQ(d[11], fields[i].type) << fields[i].name;
    EXPECT_EQ(d[16], fields[i].width) << fields[i].name;
    EXPECT_EQ(d[17], fields[i].decimals) << fields[i].name;
  }
  EXPECT_EQ(file[headerLength - 1], 0x0D);
  EXPECT_EQ(file[headerLength], 0x1A);
}

TEST_F(OpenCatalogTest, FirstOpeningCreatesEveryTableFileIndexAndTheBackup) {
  WriteStandardCatalog();
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(Open(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(Loaded()->opened);
  // List, with its memo column, gets a .DBT and a .DBB file; Types gets neither.
  EXPECT_EQ(FileNames(), (std::set<std::string>{"DATA.SC", "DATA.sco", "LIST.DBF", "LIST.DBT",
                                                "LIST.DBB", "LIST001.NDX", "LIST002.NDX",
                                                "LIST003.NDX", "TYPES.DBF", "TYP001.NDX"}));
  // The AutoKey column ID is stored as an ordinary numeric field. 0x8B marks a dBase IV file with
  // a memo file; the 0x03 of Types below marks a file without one.
  ExpectEmptyDataFile(ReadFileBytes(Path("LIST.DBF")), 0x8B,
                      {{"ID", 'N', 6, 0},
                       {"DESCRIPTIO", 'C', 40, 0},
                       {"VISITS", 'N', 5, 0},
                       {"LASTVISIT", 'D', 8, 0},
                       {"NOTES", 'M', 10, 0},
                       {"FAV", 'L', 1, 0}});
  ExpectEmptyDataFile(ReadFileBytes(Path("TYPES.DBF")), 0x03,
                      {{"CODE", 'N', 3, 0}, {"TEXT", 'C', 30, 0}});
  // A new dBase IV memo file is its 24-byte header.
  EXPECT_EQ(ReadFileBytes(Path("LIST.DBT")).size(), 24u);
  // A new .DBB file is 128 bytes, zero except for bytes 4 to 7, which are 0xFF.
  Bytes binary(128, 0);
  std::fill(binary.begin() + 4, binary.begin() + 8, 0xFF);
  EXPECT_EQ(ReadFileBytes(Path("LIST.DBB")), binary);
}

TEST_F(OpenCatalogTest, BackupIsAByteCopyWithTheCatalogFilesDateAndTime) {
  WriteStandardCatalog();
  // A fixed moment in the past, so that the backup can have the same time only if it was copied
  // from the catalog file.
  SetFileTime(CatalogFile(), 1234);
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_EQ(ReadFileBytes(BackupFile()), ReadFileBytes(CatalogFile()));
  EXPECT_EQ(std::filesystem::last_write_time(BackupFile()),
            std::filesystem::last_write_time(CatalogFile()));
  // The backup is first written under this name, which must be gone once DATA.sco is in place.
  EXPECT_FALSE(Exists("DATA.k8@"));
}

TEST_F(OpenCatalogTest, NotificationsOfAFirstOpening) {
  // Replaces the recorder that SetUp installed, so the notifications come from the real build.
  k8::catalog::SetIndexFileBuilder(nullptr);  // the storage layer's own index build
  WriteStandardCatalog();
  ASSERT_EQ(LoadAndOpen(), 1);
  // The four index notices are three for List and one for Types. They arrive as progress within
  // the wait already begun, so there is one begin and one end.
  EXPECT_EQ(TakeNotificationsButKeepAlive(),
            (std::vector<Notification>{kBeginOpening, kRestructuring, kBuildingIndex,
                                       kBuildingIndex, kBuildingIndex, kBuildingIndex, kEndWait}));
}

TEST_F(OpenCatalogTest, OpeningTwiceReturnsOneAndDoesNothingMore) {
  WriteStandardCatalog();
  ASSERT_EQ(LoadAndOpen(), 1);
  // Drops the traces of the first opening, so that the checks below see the second call alone.
  TakeNotifications();
  TakeBuildCalls();
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(TakeNotifications().empty());
  EXPECT_TRUE(TakeBuildCalls().empty());
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(OpenCatalogTest, OpeningAnUnchangedCatalogAgainRestructuresNothing) {
  OpenedOnceBefore();
  const auto files = DirectorySnapshot(dir_.path());
  const auto backupTime = std::filesystem::last_write_time(BackupFile());
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  // There is no restructuring notice, since the catalog file still matches its backup.
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{kBeginOpening, kEndWait}));
  EXPECT_TRUE(TakeBuildCalls().empty());
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
  // The snapshot compares contents only; a backup rewritten with the same bytes would show in its
  // time.
  EXPECT_EQ(std::filesystem::last_write_time(BackupFile()), backupTime);
}

TEST_F(OpenCatalogTest, MissingDataFileIsCreatedAgainWithItsIndexes) {
  OpenedOnceBefore();
  const Bytes list = ReadFileBytes(Path("LIST.DBF"));
  const Bytes backup = ReadFileBytes(BackupFile());
  // The data file goes while the catalog, the backup and the index file stay, so the opening has
  // to notice the gap by looking for the file itself.
  std::filesystem::remove(Path("TYPES.DBF"));
  WriteFileBytes(Path("TYP001.NDX"), Bytes{'s', 't', 'a', 'l', 'e'});
  ASSERT_EQ(LoadAndOpen(), 1);
  ExpectEmptyDataFile(ReadFileBytes(Path("TYPES.DBF")), 0x03,
                      {{"CODE", 'N', 3, 0}, {"TEXT", 'C', 30, 0}});
  // The stale index file of the new table is deleted and built again.
  EXPECT_EQ(TakeBuildCalls(), (std::vector<BuildCall>{{"TYPES.DBF", "TYP001", "STR(CODE)"}}));
  const Bytes rebuilt = ReadFileBytes(Path("TYP001.NDX"));
  EXPECT_EQ(std::string(rebuilt.begin(), rebuilt.end()), "STR(CODE)");
  EXPECT_EQ(ReadFileBytes(Path("LIST.DBF")), list);
  // The catalog file is the one the backup was made of: the backup stays as it is.
  EXPECT_EQ(ReadFileBytes(BackupFile()), backup);
  // A data file is created here, yet no restructuring is announced: that notice goes with a
  // catalog that differs from its backup.
  EXPECT_EQ(TakeNotifications(),
            (std::vector<Notification>{kBeginOpening, kBuildingIndex, kEndWait}));
}

TEST_F(OpenCatalogTest, TableAddedToTheCatalogIsCreatedAndTheOthersKept) {
  OpenedOnceBefore();
  const auto before = DirectorySnapshot(dir_.path());
  WriteCatalog([this](K8CAT catalog) {
    DefineList(catalog);
    DefineTypes(catalog);
    const K8TDEF extra =
        DefineTable(catalog, "Extra", "EXTRA.DBF", "EXT", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(CharColumn(extra, "KEY", 8), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, extra, "KEY"), 1);
  });
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  ExpectEmptyDataFile(ReadFileBytes(Path("EXTRA.DBF")), 0x03, {{"KEY", 'C', 8, 0}});
  for (const char* kept : {"LIST.DBF", "LIST.DBT", "LIST.DBB", "TYPES.DBF", "LIST001.NDX"}) {
    // Equal bytes show that adding Extra left the files of the other tables alone.
    EXPECT_EQ(ReadFileBytes(Path(kept)), before.at(kept)) << kept;
  }
  // No index of List or Types is built again; the new table's key index is the single build.
  EXPECT_EQ(TakeBuildCalls(), (std::vector<BuildCall>{{"EXTRA.DBF", "EXT001", "KEY"}}));
  // The catalog was written anew, so the backup has to be replaced by a copy of the new version,
  // including its time.
  EXPECT_EQ(ReadFileBytes(BackupFile()), ReadFileBytes(CatalogFile()));
  EXPECT_EQ(std::filesystem::last_write_time(BackupFile()),
            std::filesystem::last_write_time(CatalogFile()));
}

TEST_F(OpenCatalogTest, ReorderingTheCatalogsTablesChangesNoTableFile) {
  OpenedOnceBefore();
  const auto before = DirectorySnapshot(dir_.path());
  WriteCatalog([this](K8CAT catalog) {
    // The reverse of the standard order. Tables therefore have to be matched with those in the
    // backup by something other than their position.
    DefineTypes(catalog);
    DefineList(catalog);
  });
  ASSERT_EQ(LoadAndOpen(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  auto after = DirectorySnapshot(dir_.path());
  EXPECT_EQ(after.at("DATA.sco"), after.at("DATA.SC"));
  // These two files do change, so they are taken out of both snapshots before the rest is
  // compared.
  for (const char* rewritten : {"DATA.SC", "DATA.sco"}) {
    after.erase(rewritten);
  }
  auto expected = before;
  expected.erase("DATA.SC");
  expected.erase("DATA.sco");
  EXPECT_EQ(after, expected);
  EXPECT_TRUE(TakeBuildCalls().empty());
  for (const auto& table : Loaded()->tables) {
    EXPECT_EQ(table->openState, OpenState::kUnchanged) << table->name;
  }
  // Restructuring is announced because the catalog differs from its backup, even though each table
  // then turns out to be unchanged.
  EXPECT_EQ(TakeNotifications(),
            (std::vector<Notification>{kBeginOpening, kRestructuring, kEndWait}));
}

// Openings refused while the table layer's copiers are not installed: each names its table,
// and no file changes.
class RefusedOpeningTest;

// A plain function pointer is enough for the preparation, as the lambdas below capture nothing and
// get the test passed in.
struct RefusalCase {
  const char* name;
  // Prepares the directory after the standard catalog was opened once and unloaded.
  void (*prepare)(RefusedOpeningTest& test);
  std::string message;
};

// The lambdas in kRefusalCases are not members of the fixture, so the protected helpers they call
// are made public here.
class RefusedOpeningTest : public OpenCatalogTest,
                           public ::testing::WithParamInterface<RefusalCase> {
 public:
  using OpenCatalogTest::BackupFile;
  using OpenCatalogTest::DefineList;
  using OpenCatalogTest::DefineTypes;
  using OpenCatalogTest::Path;
  using OpenCatalogTest::user_;
  using OpenCatalogTest::WriteCatalog;
};

// Opens "DATA" below the export, which would install the copiers, with none installed.
int16_t OpenWithoutCopiers(k8::Session& session) {
  // Both hooks are global and are not put back here. A test that wants the copiers has to go
  // through DB_OPENCATALOG, which installs them.
  k8::catalog::SetTableRowsCopier(nullptr);
  k8::catalog::SetOldTableConverter(nullptr);
  const bool opened = k8::catalog::OpenCatalog(session, std::string_view("DATA"));
  // The failure messages are reported here because this path does not pass through the export;
  // TakeMessages is read right after.
  if (!opened) k8::Report(session);
  return opened ? 1 : 0;
}

const RefusalCase kRefusalCases[] = {
    {"ColumnWidthChanged",
     [](RefusedOpeningTest& test) {
       test.WriteCatalog([&test](K8CAT catalog) {
         // DESCRIPTIO becomes 50 wide where the existing file has 40, so its records no longer fit
         // the definition.
         test.DefineList(catalog, 50);
         test.DefineTypes(catalog);
       });
     },
     "Table \"List\" - restructuring its existing table files is not available in this version."},
    {"FormatChanged",
     [](RefusedOpeningTest& test) {
       test.WriteCatalog([&test](K8CAT catalog) {
         test.DefineList(catalog);
         // The columns stay the same; the change from dBase III to dBase IV is enough to call for
         // a restructuring.
         test.DefineTypes(catalog, K8Format_dBase4 | K8Format_NDX);
       });
     },
     "Table \"Types\" - restructuring its existing table files is not available in this "
     "version."},
    {"ColumnRenamedUnderTheSameId",
     [](RefusedOpeningTest& test) {
       test.WriteCatalog([&test](K8CAT catalog) {
         test.DefineList(catalog);
         const K8TDEF types = DB_DEFINETABLE(test.user_, catalog, "Types", "TYPES.DBF", "TYP",
                                             K8Format_dBase3 | K8Format_NDX, nullptr);
         ASSERT_EQ(DB_DEFINECOLUMN(test.user_, types, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
         // LABEL has the id, type and width that TEXT had, so the name alone differs, and that
         // counts as a change of the table.
         ASSERT_EQ(DB_DEFINECOLUMN(test.user_, types, "LABEL", K8Column_Character, 30, 0, "", 2),
                   1);
         ASSERT_EQ(DB_DEFINEPK(test.user_, types, "CODE"), 1);
       });
     },
     "Table \"Types\" - restructuring its existing table files is not available in this "
     "version."},
    {"TableTheBackupDoesNotKnowHasAFile",
     [](RefusedOpeningTest& test) {
       test.WriteCatalog([&test](K8CAT catalog) {
         test.DefineList(catalog);
         test.DefineTypes(catalog);
         const K8TDEF extra = DB_DEFINETABLE(test.user_, catalog, "Extra", "EXTRA.DBF", "EXT",
                                             K8Format_dBase3 | K8Format_NDX, nullptr);
         ASSERT_EQ(DB_DEFINECOLUMN(test.user_, extra, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
         ASSERT_EQ(DB_DEFINEPK(test.user_, extra, "CODE"), 1);
       });
       // Gives Extra a data file that the backup says nothing about. Its content is a real dBase
       // file, so what is refused is the adoption and not a damaged file.
       std::filesystem::copy_file(test.Path("TYPES.DBF"), test.Path("EXTRA.DBF"));
     },
     "Table \"Extra\" - adopting its existing dBase file is not available in this version."},
    {"NoBackupButDataFilesPresent",
     [](RefusedOpeningTest& test) {
       // Without a backup there is nothing to compare the existing files with. List comes first in
       // the catalog, so the message names it.
       std::filesystem::remove(test.BackupFile());
     },
     "Table \"List\" - adopting its existing dBase file is not available in this version."},
};

TEST_P(RefusedOpeningTest, RefusesNamingTheTableAndChangesNoFile) {
  OpenedOnceBefore();
  GetParam().prepare(*this);
  ASSERT_EQ(Load(), 1);
  // Taken after the preparation and the load, so that the comparison covers the opening alone.
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(OpenWithoutCopiers(*session()), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{GetParam().message, kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
  // The refusal comes before any index work, even for the table that has not changed.
  EXPECT_TRUE(TakeBuildCalls().empty());
  EXPECT_FALSE(Loaded()->opened);
  // The wait that began is ended.
  const std::vector<Notification> seen = TakeNotifications();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), kBeginOpening);
  EXPECT_EQ(seen.back(), kEndWait);
}

// The case names become parts of test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedOpeningTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Types keeps its rows in the old Tessel format under TYPES.OLD.
class OldFormatTest : public OpenCatalogTest {
 protected:
  void WriteCatalogWithOldFormatTable() {
    WriteCatalog([this](K8CAT catalog) {
      DefineList(catalog);
      // The last argument, "OLD", is the extension of the old format file; the other catalogs in
      // these tests pass nullptr there.
      const K8TDEF types = DB_DEFINETABLE(user_, catalog, "Types", "TYPES.DBF", "TYP",
                                          K8Format_dBase3 | K8Format_NDX, "OLD");
      ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
      ASSERT_EQ(DB_DEFINEPK(user_, types, "CODE"), 1);
    });
  }
  void WriteOldFormatFile(uint8_t lastStampByte) {
    Bytes file(200, 0);
    const uint8_t stamp[] = {0x81, 0x96, 0x98, lastStampByte};
    // The four stamp bytes land at offsets 79 to 82 of an otherwise zero file. The tests vary the
    // last one: with 0x00 the file is taken for the old format, with 0x01 it is not.
    std::copy(std::begin(stamp), std::end(stamp), file.begin() + 79);
    WriteFileBytes(Path("TYPES.OLD"), file);
  }
};

TEST_F(OldFormatTest, OldFormatFileIsRefusedWithoutTheConverter) {
  WriteCatalogWithOldFormatTable();
  WriteOldFormatFile(0x00);
  ASSERT_EQ(Load(), 1);
  // There is no earlier opening in this test, so neither data files nor a backup exist at this
  // point.
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(OpenWithoutCopiers(*session()), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Table \"Types\" - converting its old format table file is "
                                      "not available in this version.",
                                      kCouldNotOpen}));
  // List precedes Types and needs no conversion, yet none of its files may be left behind either.
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(OldFormatTest, FileUnderTheOldExtensionThatIsNotOldFormatMeansTheBackupIsMissing) {
  WriteCatalogWithOldFormatTable();
  WriteOldFormatFile(0x01);
  ASSERT_EQ(Load(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  // The ordinary opening will do here, since a file that is not in the old format is refused even
  // when the converter is available.
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "The old system catalog file (.SCO) for this database is missing.",
                kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(OpenCatalogTest, DamagedBackupFailsTheOpening) {
  OpenedOnceBefore();
  WriteCatalog([this](K8CAT catalog) {
    // The new order makes the catalog differ from its backup, so that the backup's content matters
    // to the opening.
    DefineTypes(catalog);
    DefineList(catalog);
  });
  Bytes backup = ReadFileBytes(BackupFile());
  // Altering this one byte is enough for the version check to reject the file.
  backup[3] = 0x01;
  WriteFileBytes(BackupFile(), backup);
  ASSERT_EQ(Load(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Database system catalog \"" + BackupFile() +
                                          "\" is not a catalog - incorrect version number.",
                                      kCouldNotOpen}));
  // The damaged backup is left as it was found, neither repaired nor replaced.
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(OpenCatalogTest, BackupThatCannotBeWrittenFailsTheOpeningAndLeavesNoTableFile) {
  WriteStandardCatalog();
  // A directory under the temporary name keeps the backup copy from being written.
  std::filesystem::create_directory(Path("DATA.k8@"));
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Disk error writing System Catalog \"" + Path("DATA.k8@") + "\".", kCouldNotOpen}));
  // No table file remains, so a failed backup leaves the directory as it was before the opening.
  EXPECT_EQ(FileNames(), (std::set<std::string>{"DATA.SC", "DATA.k8@"}));
  EXPECT_FALSE(Loaded()->opened);

  // A failed opening may be retried.
  std::filesystem::remove(Path("DATA.k8@"));
  // The catalog stays loaded after a failed opening, so Open can be called again without a new
  // Load.
  EXPECT_EQ(Open(), 1);
  EXPECT_TRUE(Exists("LIST.DBF"));
  EXPECT_TRUE(Exists("DATA.sco"));
}

TEST_F(OpenCatalogTest, FailedBackupWriteKeepsTheOldBackup) {
  OpenedOnceBefore();
  const Bytes oldBackup = ReadFileBytes(BackupFile());
  WriteCatalog([this](K8CAT catalog) {
    DefineTypes(catalog);
    DefineList(catalog);
  });
  ASSERT_EQ(Load(), 1);
  // Every table is unchanged: the backup copy makes the opening's first write.
  platform::SetWriteFaultAfter(0);
  const int16_t opened = Open();
  // The fault is switched off before the checks, so that neither a failing check nor later writes
  // meet it; that is why the result is kept in a variable first.
  platform::SetWriteFaultAfter(-1);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Disk error writing System Catalog \"" + Path("DATA.k8@") + "\".", kCouldNotOpen}));
  // The copy is written under another name first, so a failed write never touches the existing
  // backup.
  EXPECT_EQ(ReadFileBytes(BackupFile()), oldBackup);
  EXPECT_FALSE(Exists("DATA.k8@"));
}

TEST_F(OpenCatalogTest, CatalogFileWithoutDirectoryCannotCreateTableFiles) {
  WriteStandardCatalog();
  const std::filesystem::path previous = std::filesystem::current_path();
  // The catalog is loaded by its bare name below, which is found only from within its own
  // directory.
  std::filesystem::current_path(dir_.path());
  const auto files = DirectorySnapshot(dir_.path());
  ASSERT_EQ(DB_LOADCATALOG(user_, "DATA", "DATA.SC"), 1);
  const int16_t opened = Open();
  // The working directory belongs to the whole process, so it is put back before the results are
  // checked.
  std::filesystem::current_path(previous);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Full path required.", kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(OpenCatalogTest, ColumnTooWideForADbaseFieldIsRefused) {
  WriteCatalog([this](K8CAT catalog) {
    // Types is valid and comes first, so the test also shows that it gets no file when a later
    // table is refused.
    DefineTypes(catalog);
    const K8TDEF notes =
        DefineTable(catalog, "Notes", "NOTES.DBF", "NOT", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, notes, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
    // A dBase descriptor keeps the width in a single byte, so 255 is the most it can hold and 300
    // does not fit.
    ASSERT_EQ(DB_DEFINECOLUMN(user_, notes, "TEXT", K8Column_Character, 300, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, notes, "CODE"), 1);
  });
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Column \"TEXT\" in table \"Notes\" must be 1 to 255 "
                                      "characters wide to be stored in a dBase file.",
                                      kCouldNotOpen}));
  EXPECT_EQ(FileNames(), (std::set<std::string>{"DATA.SC"}));
}

TEST_F(OpenCatalogTest, StaleCompanionsOfTemporaryNamesAreNotPutInPlace) {
  WriteCatalog([this](K8CAT catalog) { DefineTypes(catalog); });
  // Types has no memo column and so needs no companion files. Leftovers under the temporary name
  // must not end up beside the new TYPES.DBF.
  WriteFileBytes(Path("k8Tmp001.DBT"), Bytes(10, 'x'));
  WriteFileBytes(Path("k8Tmp001.DBB"), Bytes(10, 'x'));
  WriteFileBytes(Path("TYPES.DBB"), Bytes(10, 'x'));
  ASSERT_EQ(LoadAndOpen(), 1);
  // The leftovers have to be gone altogether, including the TYPES.DBB that lay under the table's
  // own name.
  EXPECT_EQ(FileNames(),
            (std::set<std::string>{"DATA.SC", "DATA.sco", "TYPES.DBF", "TYP001.NDX"}));
}

TEST_F(OpenCatalogTest, CatalogThatIsNotLoaded) {
  EXPECT_EQ(Open("NONE"), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Catalog \"NONE\" has not been loaded."}));
  // The missing catalog is noticed before a wait begins, so there is no end to send either.
  EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(OpenCatalogTest, TablePathsDecideWhereTheFilesAreCreated) {
  WriteStandardCatalog();
  std::filesystem::create_directory(Path("tables"));
  std::filesystem::create_directory(Path("indexes"));
  ASSERT_EQ(Load(), 1);
  // Paths are set on the loaded catalog and have to be in place before the opening creates the
  // files.
  ASSERT_EQ(DB_SETTABLEPATHALL(user_, "DATA", Path("tables").c_str()), 1);
  ASSERT_EQ(DB_SETINDEXPATH(user_, "Types", Path("indexes").c_str()), 1);
  ASSERT_EQ(Open(), 1);
  // The top directory keeps the catalog and its backup; neither follows the table path.
  EXPECT_EQ(FileNames(), (std::set<std::string>{"DATA.SC", "DATA.sco", "indexes", "tables"}));
  std::set<std::string> tables;
  for (const auto& [name, bytes] : DirectorySnapshot(Path("tables"))) tables.insert(name);
  // List has no index path of its own, so its indexes lie beside its data file, whereas the index
  // of Types is absent here and found in "indexes".
  EXPECT_EQ(tables, (std::set<std::string>{"LIST.DBF", "LIST.DBT", "LIST.DBB", "LIST001.NDX",
                                           "LIST002.NDX", "LIST003.NDX", "TYPES.DBF"}));
  EXPECT_TRUE(std::filesystem::exists(Path("indexes/TYP001.NDX")));
}

}  // namespace
}  // namespace k8test
