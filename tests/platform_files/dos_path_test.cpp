// DOS names on the host: separators, drive letters, case-insensitive matching of existing names,
// and the error codes for names that are not there.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/dosfile.h"
#include "files_test_support.h"
#include "temp_dir.h"

namespace platform {
namespace {

using k8test::TempDir;

// A single DosRead of up to 256 bytes, enough for the few bytes these tests store in a file. The
// buffer is then cut to done, so a read that delivers 5 bytes gives a 5-character string.
std::string ReadAllThrough(DosHandle handle) {
  std::string text(256, '\0');
  uint32_t done = 0;
  EXPECT_EQ(DosRead(handle, text.data(), static_cast<uint32_t>(text.size()), &done), dos::kOk);
  text.resize(done);
  return text;
}

// The content of the file the layer opens for dosPath, or the DOS error as text.
std::string ContentOpenedFor(const std::string& dosPath) {
  DosHandle handle = 0;
  // A nonzero result is a failure. It comes back as text such as "error 2", so the caller's
  // comparison with the expected content fails and shows the code.
  if (DosError e = DosOpen(dosPath, kAccessRead | kShareDenyNone, &handle)) {
    return "error " + std::to_string(e);
  }
  std::string text = ReadAllThrough(handle);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  return text;
}

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path means that no temporary directory could be made. The fatal assertion ends
    // SetUp here, before anything is created, and the test body does not run.
    ASSERT_FALSE(dir_.path().empty());
    // mkdir makes one level at a time, so Data has to exist before Data/Sub. The mixed-case
    // spellings are what the upper-case and lower-case DOS names in the tests have to be matched
    // against.
    ASSERT_EQ(mkdir((dir_.file("Data")).c_str(), 0777), 0);
    ASSERT_EQ(mkdir((dir_.file("Data/Sub")).c_str(), 0777), 0);
    k8test::WriteHostFile(dir_.file("Data/Sub/Names.Dbf"), "names");
  }
  // dir_ as a DOS path: drive letter and backslashes.
  std::string Dos(const std::string& rest) const {
    // With the directory /tmp/t and rest "DATA\X" the result is C:\tmp\t\DATA\X. The loop runs
    // over the joined string, so slashes inside rest are turned into backslashes as well.
    std::string path = "C:" + dir_.path() + "\\" + rest;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  TempDir dir_;
};

TEST_F(DosPathTest, HostPathResolvesEveryComponentWithoutCaseAndKeepsNewNames) {
  struct Case {
    std::string dos;
    std::string host;
  } cases[] = {
      {"DATA\\SUB\\NAMES.DBF", "Data/Sub/Names.Dbf"},
      {"data/sub\\names.dbf", "Data/Sub/Names.Dbf"},
      {"Data\\Sub\\Names.Dbf", "Data/Sub/Names.Dbf"},
      {"DATA\\SUB\\NEW.DBF", "Data/Sub/NEW.DBF"},          // new file: spelled as given
      {"DATA\\NEWDIR\\X.DBF", "Data/NEWDIR/X.DBF"},        // nothing below a missing name
      {"DATA\\\\SUB\\.\\NAMES.DBF", "Data/Sub/Names.Dbf"},  // doubled separator, "."
      {"DATA\\SUB\\", "Data/Sub/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    // The directory prefix is compared too, so its components must come back in their host
    // spelling, without the drive letter.
    EXPECT_EQ(HostPath(Dos(c.dos)), dir_.path() + "/" + c.host);
  }
  // The root of the drive is the host root. In the last case the drive letter is followed by no
  // separator, so the name stays relative and just loses its "C:".
  EXPECT_EQ(HostPath("C:\\"), "/");
  EXPECT_EQ(HostPath("a\\b.txt"), "a/b.txt");  // relative stays relative
  EXPECT_EQ(HostPath("C:NAME.TXT"), "NAME.TXT");
}

TEST_F(DosPathTest, OpenMatchesTheExactNameFirstThenAnyCase) {
  // The two names differ in case alone, so this needs a host file system that tells them apart;
  // elsewhere the second write would replace the content of the first.
  k8test::WriteHostFile(dir_.file("abc.dbf"), "lower");
  k8test::WriteHostFile(dir_.file("ABC.DBF"), "upper");
  EXPECT_EQ(ContentOpenedFor(Dos("abc.dbf")), "lower");
  EXPECT_EQ(ContentOpenedFor(Dos("ABC.DBF")), "upper");
  // No exact match: the first of the two in byte order.
  EXPECT_EQ(ContentOpenedFor(Dos("Abc.Dbf")), "upper");
  EXPECT_EQ(ContentOpenedFor(Dos("data\\SUB\\names.DBF")), "names");
}

TEST_F(DosPathTest, MissingNamesGiveFileOrPathNotFound) {
  DosHandle handle = 0;
  // The code depends on which component is missing: the last one gives file not found, a directory
  // before it gives path not found. NAMES.DBF\X belongs to the second kind, because NAMES.DBF
  // exists but is no directory.
  EXPECT_EQ(DosOpen(Dos("DATA\\SUB\\MISSING.DBF"), kAccessRead, &handle), dos::kFileNotFound);
  EXPECT_EQ(DosOpen(Dos("DATA\\NODIR\\NAMES.DBF"), kAccessRead, &handle), dos::kPathNotFound);
  EXPECT_EQ(DosOpen(Dos("DATA\\SUB\\NAMES.DBF\\X"), kAccessRead, &handle), dos::kPathNotFound);
  // None of the three failed opens may have stored a handle.
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(DosCreate(Dos("NODIR\\NEW.DBF"), 0, &handle), dos::kPathNotFound);
  EXPECT_EQ(DosDelete(Dos("DATA\\SUB\\MISSING.DBF")), dos::kFileNotFound);
  EXPECT_EQ(DosDelete(Dos("NODIR\\MISSING.DBF")), dos::kPathNotFound);
  uint8_t attributes = 0;
  EXPECT_EQ(DosGetAttributes(Dos("NODIR\\X"), &attributes), dos::kPathNotFound);
  EXPECT_EQ(DosGetAttributes(Dos("DATA\\X"), &attributes), dos::kFileNotFound);
}

TEST_F(DosPathTest, BadModesDirectoriesAndHandlesAreRefused) {
  DosHandle handle = 0;
  // The low digit of a mode is the access and the high digit the sharing. 0x03 has access 3,
  // beyond read/write (2), and 0x50 has sharing 5, beyond deny none (4).
  EXPECT_EQ(DosOpen(Dos("DATA\\SUB\\NAMES.DBF"), 0x03, &handle), dos::kInvalidAccess);
  EXPECT_EQ(DosOpen(Dos("DATA\\SUB\\NAMES.DBF"), 0x50, &handle), dos::kInvalidAccess);
  EXPECT_EQ(DosOpen(Dos("DATA\\SUB"), kAccessRead, &handle), dos::kAccessDenied);
  EXPECT_EQ(DosCreate(Dos("DATA\\SUB"), 0, &handle), dos::kAccessDenied);

  char byte = 0;
  uint32_t done = 0;
  // Handle 0 is refused as invalid, which is why the tests can use 0 to mean "not opened"; a
  // successful open below must give something else.
  EXPECT_EQ(DosRead(0, &byte, 1, &done), dos::kInvalidHandle);
  EXPECT_EQ(DosClose(0), dos::kInvalidHandle);
  ASSERT_EQ(DosOpen(Dos("DATA\\SUB\\NAMES.DBF"), kAccessRead, &handle), dos::kOk);
  EXPECT_NE(handle, 0);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  // Nothing has been opened since the close, so the number cannot have been given out again and
  // still has to be refused by close, read and lock.
  EXPECT_EQ(DosClose(handle), dos::kInvalidHandle);
  EXPECT_EQ(DosRead(handle, &byte, 1, &done), dos::kInvalidHandle);
  EXPECT_EQ(DosLock(handle, 0, 1), dos::kInvalidHandle);
}

TEST(DosErrorMapping, HostErrorsBecomeDosCodes) {
  struct Case {
    int err;
    DosError dos;
  } cases[] = {
      {ENOENT, dos::kFileNotFound},    {ENOTDIR, dos::kPathNotFound},
      {EMFILE, dos::kTooManyOpenFiles}, {ENFILE, dos::kTooManyOpenFiles},
      {EACCES, dos::kAccessDenied},    {EPERM, dos::kAccessDenied},
      {EROFS, dos::kAccessDenied},     {EBADF, dos::kInvalidHandle},
      {ENOSPC, dos::kDiskFull},        {EDQUOT, dos::kDiskFull},
      {EEXIST, dos::kFileExists},      {EXDEV, dos::kNotSameDevice},
      {EAGAIN, dos::kLockViolation},   {EINVAL, dos::kInvalidParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    // Several host errors share one DOS code, so the mapping cannot be turned round: EACCES, EPERM
    // and EROFS all become access denied.
    EXPECT_EQ(DosErrorFromErrno(c.err), c.dos);
  }
}

TEST(DosHandles, TooManyOpenFilesIsReported) {
  TempDir dir;
  k8test::WriteHostFile(dir.file("f"), "x");
  std::vector<DosHandle> handles;
  DosError last = dos::kOk;
  // The loop ends at the first refusal; the bound just keeps it finite if no refusal comes. Deny
  // none lets the many opens of one file coexist, so sharing is not what stops them.
  for (int i = 0; i < 70000 && last == dos::kOk; ++i) {
    DosHandle handle = 0;
    last = DosOpen(dir.file("f"), kAccessRead | kShareDenyNone, &handle);
    // The handle of the refused open is left out, so the closing loop sees valid handles alone.
    if (last == dos::kOk) handles.push_back(handle);
  }
  EXPECT_EQ(last, dos::kTooManyOpenFiles);
  EXPECT_GT(handles.size(), 10u);
  for (DosHandle handle : handles) EXPECT_EQ(DosClose(handle), dos::kOk);
  // Closed handles are given out again, lowest first.
  DosHandle again = 0;
  ASSERT_EQ(DosOpen(dir.file("f"), kAccessRead, &again), dos::kOk);
  EXPECT_EQ(again, handles.front());
  EXPECT_EQ(DosClose(again), dos::kOk);
}

}  // namespace
}  // namespace platform
