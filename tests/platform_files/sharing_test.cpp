// DOS sharing modes between two handles of this process and between two processes, checked
// against the DOS sharing table (first open in the rows, second open in the columns).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/dosfile.h"
#include "files_test_support.h"
#include "temp_dir.h"

namespace platform {
namespace {

using k8test::TempDir;

// Compatibility, deny all, deny write, deny read, deny none; each with read, write, read/write.
constexpr uint8_t kModes[15] = {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21,
                                0x22, 0x30, 0x31, 0x32, 0x40, 0x41, 0x42};
const char* const kModeNames[15] = {"compat R",     "compat W",     "compat RW",  "deny all R",
                                    "deny all W",   "deny all RW",  "deny write R",
                                    "deny write W", "deny write RW", "deny read R",
                                    "deny read W",  "deny read RW", "deny none R",
                                    "deny none W",  "deny none RW"};
// The DOS sharing table. Y: the second open succeeds; N: it is refused; 1 and 2: it succeeds
// only when the file is read-only (a compatibility-mode read of a read-only file counts as deny
// write).
const char* const kDosSharingTable[15] = {
    // compat  all  write  read  none
    "YYY" "NNN" "1NN" "NNN" "1NN",  // compat R
    "YYY" "NNN" "NNN" "NNN" "NNN",  // compat W
    "YYY" "NNN" "NNN" "NNN" "NNN",  // compat RW
    "NNN" "NNN" "NNN" "NNN" "NNN",  // deny all R
    "NNN" "NNN" "NNN" "NNN" "NNN",  // deny all W
    "NNN" "NNN" "NNN" "NNN" "NNN",  // deny all RW
    "2NN" "NNN" "YNN" "NNN" "YNN",  // deny write R
    "NNN" "NNN" "NNN" "YNN" "YNN",  // deny write W
    "NNN" "NNN" "NNN" "NNN" "YNN",  // deny write RW
    "NNN" "NNN" "NYN" "NNN" "NYN",  // deny read R
    "NNN" "NNN" "NNN" "NYN" "NYN",  // deny read W
    "NNN" "NNN" "NNN" "NNN" "NYN",  // deny read RW
    "2NN" "NNN" "YYY" "NNN" "YYY",  // deny none R
    "NNN" "NNN" "NNN" "YYY" "YYY",  // deny none W
    "NNN" "NNN" "NNN" "NNN" "YYY",  // deny none RW
};

DosError Expected(int first, int second, bool readOnlyFile) {
  char cell = kDosSharingTable[first][second];
  if (cell == 'Y') return dos::kOk;
  if ((cell == '1' || cell == '2') && readOnlyFile) return dos::kOk;
  return dos::kSharingViolation;
}

bool ReadsOnly(int mode) { return (kModes[mode] & kAccessMask) == kAccessRead; }

class SharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    k8test::WriteHostFile(file_, "shared contents");
  }
  void MakeReadOnly() { ASSERT_EQ(chmod(file_.c_str(), 0444), 0); }

  // Opens the file in the first mode here, then in the second mode here or in a child process.
  void CheckTable(bool otherProcess, bool readOnlyFile) {
    for (int first = 0; first < 15; ++first) {
      for (int second = 0; second < 15; ++second) {
        if (readOnlyFile && (!ReadsOnly(first) || !ReadsOnly(second))) continue;
        SCOPED_TRACE(std::string(kModeNames[first]) + " then " + kModeNames[second]);
        DosHandle held = 0;
        ASSERT_EQ(DosOpen(file_, kModes[first], &held), dos::kOk);
        DosError result;
        if (otherProcess) {
          result = static_cast<DosError>(k8test::InChildProcess([&] {
            DosHandle mine = 0;
            return static_cast<int>(DosOpen(file_, kModes[second], &mine));
          }));
        } else {
          DosHandle second_handle = 0;
          result = DosOpen(file_, kModes[second], &second_handle);
          if (result == dos::kOk) {
            EXPECT_EQ(DosClose(second_handle), dos::kOk);
          }
        }
        EXPECT_EQ(result, Expected(first, second, readOnlyFile));
        ASSERT_EQ(DosClose(held), dos::kOk);
      }
    }
  }

  TempDir dir_;
  std::string file_ = dir_.file("SHARED.DBF");
};

TEST_F(SharingTest, TwoHandlesOfOneProcessFollowTheDosTable) { CheckTable(false, false); }

TEST_F(SharingTest, TwoProcessesFollowTheDosTable) { CheckTable(true, false); }

TEST_F(SharingTest, ReadOnlyFileFollowsTheDosTable) {
  MakeReadOnly();
  CheckTable(false, true);
  CheckTable(true, true);
}

TEST_F(SharingTest, AnOpenHoldsItsModeUntilItsLastDuplicateCloses) {
  DosHandle original = 0, copy = 0, other = 0;
  ASSERT_EQ(DosOpen(file_, kAccessReadWrite | kShareDenyAll, &original), dos::kOk);
  ASSERT_EQ(DosDuplicate(original, &copy), dos::kOk);
  ASSERT_EQ(DosClose(original), dos::kOk);
  EXPECT_EQ(DosOpen(file_, kAccessRead | kShareDenyNone, &other), dos::kSharingViolation);
  ASSERT_EQ(DosClose(copy), dos::kOk);
  ASSERT_EQ(DosOpen(file_, kAccessRead | kShareDenyNone, &other), dos::kOk);
  EXPECT_EQ(DosClose(other), dos::kOk);
}

TEST_F(SharingTest, CreateOverAFileHeldDenyWriteIsRefusedAndTruncatesNothing) {
  DosHandle held = 0, created = 0;
  ASSERT_EQ(DosOpen(file_, kAccessRead | kShareDenyWrite, &held), dos::kOk);
  EXPECT_EQ(DosCreate(file_, 0, &created, kAccessReadWrite | kShareDenyNone),
            dos::kSharingViolation);
  EXPECT_EQ(k8test::InChildProcess([&] {
              DosHandle mine = 0;
              return static_cast<int>(DosCreate(file_, 0, &mine));
            }),
            dos::kSharingViolation);
  EXPECT_EQ(k8test::ReadHostFile(file_), "shared contents");
  ASSERT_EQ(DosClose(held), dos::kOk);
}

TEST_F(SharingTest, AProcessThatEndsReleasesItsOpens) {
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DosHandle mine = 0;
    char code = static_cast<char>(DosOpen(file_, kAccessReadWrite | kShareDenyAll, &mine));
    (void)!write(ready[1], &code, 1);
    char go;
    (void)!read(release[0], &go, 1);
    _exit(0);  // without closing: the host drops the locks with the process
  }
  char code = -1;
  ASSERT_EQ(read(ready[0], &code, 1), 1);
  ASSERT_EQ(code, 0);
  DosHandle handle = 0;
  EXPECT_EQ(DosOpen(file_, kAccessRead | kShareDenyNone, &handle), dos::kSharingViolation);
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(DosOpen(file_, kAccessRead | kShareDenyNone, &handle), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

}  // namespace
}  // namespace platform
