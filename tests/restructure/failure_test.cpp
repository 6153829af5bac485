// A restructure that fails loses no data: until every new file is complete, in place and
// recorded by the catalog backup, the old files stay; a failed opening leaves them as they were
// and may be retried.
#include <unistd.h>

#include <filesystem>

#include "platform/dosfile.h"
#include "restructure_fixture.h"

namespace k8test {
namespace {

const char* const kCouldNotOpen = "Could not open the catalog \"DATA\".";

class RestructureFailureTest : public RestructureTest {
 protected:
  void TearDown() override {
    platform::SetWriteFaultAfter(-1);
    RestructureTest::TearDown();
  }

  // The standard catalog opened once with three rows in List (one with a long memo) and
  // unloaded; then DESCRIPTIO widened to 60, so that List is restructured at the next opening.
  void ChangedListWithRows() {
    WriteStandardCatalog();
    ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
    AddRows("List", {{Text("DESCRIPTIO", "Tessel home page"), Text("NOTES", "some notes")},
                     {Text("DESCRIPTIO", "Archie"), Text("NOTES", std::string(900, 'a'))},
                     {Text("DESCRIPTIO", "Gopher hole"), Text("VISITS", "7")}});
    ASSERT_EQ(Unload(), 1);
    oldBackup_ = ReadFileBytes(BackupFile());
    WriteCatalog([this](K8CAT catalog) {
      DefineList(catalog, 60);
      DefineTypes(catalog);
    });
    TakeMessages();
    TakeNotifications();
  }

  std::vector<Row> ListRows() { return Rows("List", {"ID", "DESCRIPTIO", "VISITS", "NOTES"}); }

  const std::vector<Row> kRestructured = {
      {"     1", "Tessel home page", "    0", "some notes"},
      {"     2", "Archie", "    0", std::string(900, 'a')},
      {"     3", "Gopher hole", "    7", ""},
  };
  Bytes oldBackup_;
};

// Every write of the opening in turn fails: each attempt before the backup records the new
// state leaves every file as it was; a later attempt succeeds with the rows restructured.
TEST_F(RestructureFailureTest, WriteFailingAtAnyPointLeavesTheOldFilesOrTheCompleteNewOnes) {
  ChangedListWithRows();
  ASSERT_EQ(Load(), 1);
  const auto before = DirectorySnapshot(dir_.path());
  int failuresBeforeTheBackup = 0;
  int writes = 0;
  for (;; ++writes) {
    ASSERT_LT(writes, 2000) << "the opening never succeeded";
    platform::SetWriteFaultAfter(writes);
    const int16_t opened = Open();
    platform::SetWriteFaultAfter(-1);
    if (opened == 1) break;
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), kCouldNotOpen);
    EXPECT_FALSE(Loaded()->opened);
    if (ReadFileBytes(BackupFile()) == oldBackup_) {
      ++failuresBeforeTheBackup;
      EXPECT_EQ(DirectorySnapshot(dir_.path()), before) << "write " << writes;
    }
  }
  // The copy writes rows, memo blocks and headers before the backup: many points were tried.
  EXPECT_GT(failuresBeforeTheBackup, 5);
  EXPECT_EQ(ListRows(), kRestructured);
}

TEST_F(RestructureFailureTest, BackupThatCannotBeWrittenGivesTheOldFilesBack) {
  ChangedListWithRows();
  std::filesystem::create_directory(Path("DATA.k8@"));
  ASSERT_EQ(Load(), 1);
  const auto before = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Disk error writing System Catalog \"" + Path("DATA.k8@") + "\".", kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), before);

  std::filesystem::remove(Path("DATA.k8@"));
  ASSERT_EQ(Open(), 1) << Joined(TakeMessages());
  EXPECT_EQ(ListRows(), kRestructured);
}

// A set-aside name that is taken (left by an opening that was cut off) stops the putting in
// place before any file is replaced.
TEST_F(RestructureFailureTest, TakenSetAsideNameStopsThePuttingInPlace) {
  ChangedListWithRows();
  WriteFileBytes(Path("k8Old001.DBF"), Bytes{'l', 'e', 'f', 't'});
  ASSERT_EQ(Load(), 1);
  const auto before = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "FATAL ERROR 208 - please contact Tessel Technical Support.", kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), before);
}

TEST_F(RestructureFailureTest, TableFileWithoutADirectoryCannotBeRestructured) {
  ChangedListWithRows();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const auto before = DirectorySnapshot(dir_.path());
  ASSERT_EQ(DB_LOADCATALOG(user_, "DATA", "DATA.SC"), 1);
  const int16_t opened = Open();
  std::filesystem::current_path(previous);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Full path required.",
                                      "FATAL ERROR 204 - please contact Tessel Technical "
                                      "Support.",
                                      kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), before);
}

// Without the backup every data file is adopted; List's AutoKey column cannot take the numbers
// of an adopted file, so the opening fails, and nothing is changed.
TEST_F(RestructureFailureTest, LostBackupOfAnAutoKeyTableFailsTheAdoptionAndChangesNoFile) {
  ChangedListWithRows();
  std::filesystem::remove(BackupFile());
  ASSERT_EQ(Load(), 1);
  const auto before = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Restructure of existing data to an AutoKey is not allowed.",
                                      "Error converting data \"     1\" in column \"ID\".",
                                      kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), before);
}

}  // namespace
}  // namespace k8test
