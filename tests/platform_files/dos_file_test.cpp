// Handles: create, read, write, seek, size, truncate, access rights, read-only files, duplicates,
// time stamps, the write-fault hook; and the path calls delete, rename and the directories.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/dosfile.h"
#include "files_test_support.h"
#include "temp_dir.h"

namespace platform {
namespace {

using k8test::ReadHostFile;
using k8test::TempDir;
using k8test::WriteHostFile;

// Each test works in a directory of its own. The helpers go through the same Dos calls that are
// under test and check every result with EXPECT, so a failing helper is reported but still hands
// back a value and the test runs on.
class DosFileTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps googletest from running the test body, so no test creates files
  // under an empty path.
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  // The fault setting belongs to no handle, so it would carry over into the next test. Clearing it
  // here also covers a test that an ASSERT left early.
  void TearDown() override { SetWriteFaultAfter(-1); }

  // The handle comes back open and positioned behind the last byte written; closing it is up to
  // the caller. ASSERT cannot be used here because it needs a function that returns void.
  DosHandle CreateWith(const std::string& name, const std::string& bytes) {
    DosHandle handle = 0;
    EXPECT_EQ(DosCreate(dir_.file(name), 0, &handle), dos::kOk);
    uint32_t done = 0;
    EXPECT_EQ(DosWrite(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done),
              dos::kOk);
    EXPECT_EQ(done, bytes.size());
    return handle;
  }
  // Moves the handle's own position to the end of what it read. The text is cut to the count the
  // read delivered, so a short read shows as a shorter string and a read at the end as an empty
  // one.
  std::string ReadAt(DosHandle handle, uint32_t position, uint32_t count) {
    EXPECT_EQ(DosSeek(handle, position, SeekFrom::kBegin, nullptr), dos::kOk);
    std::string text(count, '\0');
    uint32_t done = 0;
    EXPECT_EQ(DosRead(handle, text.data(), count, &done), dos::kOk);
    text.resize(done);
    return text;
  }
  uint32_t SizeOf(DosHandle handle) {
    uint32_t size = 0;
    EXPECT_EQ(DosFileSize(handle, &size), dos::kOk);
    return size;
  }

  TempDir dir_;
};

TEST_F(DosFileTest, WriteSeekReadSizeAndTruncate) {
  DosHandle handle = CreateWith("NEW.DBF", "0123456789");
  EXPECT_TRUE(k8test::HostExists(dir_.file("NEW.DBF")));  // spelled as given
  EXPECT_EQ(SizeOf(handle), 10u);

  uint32_t position = 0;
  // The file has 10 bytes, so 3 back from the end is 7, and 2 back from there is 5. The two-byte
  // read then delivers the digits 5 and 6.
  EXPECT_EQ(DosSeek(handle, -3, SeekFrom::kEnd, &position), dos::kOk);
  EXPECT_EQ(position, 7u);
  EXPECT_EQ(DosSeek(handle, -2, SeekFrom::kCurrent, &position), dos::kOk);
  EXPECT_EQ(position, 5u);
  char two[2];
  uint32_t done = 0;
  EXPECT_EQ(DosRead(handle, two, 2, &done), dos::kOk);
  EXPECT_EQ(std::string(two, done), "56");
  // Reading past the end delivers what is there.
  EXPECT_EQ(ReadAt(handle, 8, 10), "89");
  EXPECT_EQ(ReadAt(handle, 10, 4), "");
  // Positions below 0 or beyond 32 bits are refused and leave the position as it was.
  EXPECT_EQ(DosSeek(handle, 3, SeekFrom::kBegin, nullptr), dos::kOk);
  // From position 3, going back 4 would give -1. The next seek asks for 2^32, one more than a
  // 32-bit position can hold.
  EXPECT_EQ(DosSeek(handle, -4, SeekFrom::kCurrent, &position), dos::kInvalidParameter);
  EXPECT_EQ(DosSeek(handle, int64_t{1} << 32, SeekFrom::kBegin, &position),
            dos::kInvalidParameter);
  // A seek by 0 from the current place moves nothing and only reports the position, which must
  // still be 3 after both refusals.
  EXPECT_EQ(DosSeek(handle, 0, SeekFrom::kCurrent, &position), dos::kOk);
  EXPECT_EQ(position, 3u);

  EXPECT_EQ(DosTruncate(handle, 4), dos::kOk);
  EXPECT_EQ(SizeOf(handle), 4u);
  EXPECT_EQ(ReadAt(handle, 0, 10), "0123");
  // Truncating to more than the size lengthens the file: from 4 to 6 bytes, the two new ones being
  // zero. The expected string needs its explicit length, since a plain literal would end at the
  // first zero byte.
  EXPECT_EQ(DosTruncate(handle, 6), dos::kOk);
  EXPECT_EQ(ReadAt(handle, 0, 10), std::string("0123\0\0", 6));
  EXPECT_EQ(DosFlush(handle), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  EXPECT_EQ(ReadHostFile(dir_.file("NEW.DBF")), std::string("0123\0\0", 6));
}

TEST_F(DosFileTest, CreateTruncatesAnExistingFileUnderItsOwnName) {
  WriteHostFile(dir_.file("LIST.DBF"), "old contents");
  DosHandle handle = 0;
  // The lower-case spelling must reach the existing LIST.DBF. On a case-sensitive host a second
  // file could appear beside it, which is why the directory's names are compared below.
  ASSERT_EQ(DosCreate(dir_.file("list.dbf"), 0, &handle), dos::kOk);
  EXPECT_EQ(SizeOf(handle), 0u);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  EXPECT_EQ(k8test::NamesIn(dir_.path()), std::set<std::string>{"LIST.DBF"});

  // The variable still holds the value from the create above, so the check for 0 shows what a
  // refused call leaves in it.
  EXPECT_EQ(DosCreateNew(dir_.file("List.Dbf"), 0, &handle), dos::kFileExists);
  EXPECT_EQ(handle, 0);
  ASSERT_EQ(DosCreateNew(dir_.file("Other.Dbf"), 0, &handle), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  EXPECT_TRUE(k8test::HostExists(dir_.file("Other.Dbf")));
}

TEST_F(DosFileTest, AccessModesLimitWhatAHandleMayDo) {
  DosClose(CreateWith("F.DAT", "abc"));
  DosHandle reader = 0, writer = 0;
  // Both handles are open at the same time, so each open uses deny-none sharing to let the other
  // in.
  ASSERT_EQ(DosOpen(dir_.file("F.DAT"), kAccessRead | kShareDenyNone, &reader), dos::kOk);
  ASSERT_EQ(DosOpen(dir_.file("F.DAT"), kAccessWrite | kShareDenyNone, &writer), dos::kOk);
  char byte = 'x';
  uint32_t done = 0;
  EXPECT_EQ(DosWrite(reader, &byte, 1, &done), dos::kAccessDenied);
  // Shortening a file counts as writing, so a read-only handle may not do it.
  EXPECT_EQ(DosTruncate(reader, 0), dos::kAccessDenied);
  EXPECT_EQ(DosRead(writer, &byte, 1, &done), dos::kAccessDenied);
  // The Z replaces the first byte, so the refused read did not move the writer's position. The
  // reader sees the change through its own handle while both are open.
  EXPECT_EQ(DosWrite(writer, "Z", 1, &done), dos::kOk);
  EXPECT_EQ(ReadAt(reader, 0, 3), "Zbc");
  EXPECT_EQ(DosClose(reader), dos::kOk);
  EXPECT_EQ(DosClose(writer), dos::kOk);
}

TEST_F(DosFileTest, ReadOnlyFilesCanBeReadButNotWrittenOrDeleted) {
  DosHandle handle = 0;
  ASSERT_EQ(DosCreate(dir_.file("RO.DAT"), kAttrReadOnly, &handle), dos::kOk);
  uint32_t done = 0;
  EXPECT_EQ(DosWrite(handle, "abc", 3, &done), dos::kOk);  // the creating handle still writes
  EXPECT_EQ(DosClose(handle), dos::kOk);

  uint8_t attributes = 0;
  ASSERT_EQ(DosGetAttributes(dir_.file("ro.dat"), &attributes), dos::kOk);
  EXPECT_EQ(attributes & kAttrReadOnly, kAttrReadOnly);
  // Refused also when the process could write it anyway (root).
  EXPECT_EQ(DosOpen(dir_.file("RO.DAT"), kAccessReadWrite, &handle), dos::kAccessDenied);
  EXPECT_EQ(DosOpen(dir_.file("RO.DAT"), kAccessWrite, &handle), dos::kAccessDenied);
  // Creating over a read-only file is refused before anything is cut off: the read below still
  // finds all three bytes.
  EXPECT_EQ(DosCreate(dir_.file("RO.DAT"), 0, &handle), dos::kAccessDenied);
  EXPECT_EQ(DosDelete(dir_.file("RO.DAT")), dos::kAccessDenied);
  ASSERT_EQ(DosOpen(dir_.file("RO.DAT"), kAccessRead, &handle), dos::kOk);
  EXPECT_EQ(ReadAt(handle, 0, 3), "abc");
  EXPECT_EQ(DosClose(handle), dos::kOk);

  // Attributes are set to 0 but read back as the archive bit alone. With the read-only bit gone,
  // the delete goes through.
  ASSERT_EQ(DosSetAttributes(dir_.file("RO.DAT"), 0), dos::kOk);
  ASSERT_EQ(DosGetAttributes(dir_.file("RO.DAT"), &attributes), dos::kOk);
  EXPECT_EQ(attributes, kAttrArchive);
  EXPECT_EQ(DosDelete(dir_.file("RO.DAT")), dos::kOk);
  EXPECT_FALSE(k8test::HostExists(dir_.file("RO.DAT")));
}

TEST_F(DosFileTest, DuplicateSharesThePositionAndOutlivesTheOriginal) {
  DosHandle original = CreateWith("D.DAT", "0123456789");
  DosHandle copy = 0;
  ASSERT_EQ(DosDuplicate(original, &copy), dos::kOk);
  EXPECT_NE(copy, original);
  EXPECT_EQ(DosSeek(original, 4, SeekFrom::kBegin, nullptr), dos::kOk);
  uint32_t position = 0;
  EXPECT_EQ(DosSeek(copy, 0, SeekFrom::kCurrent, &position), dos::kOk);
  EXPECT_EQ(position, 4u);
  // The original is closed before the copy reads, so the byte at position 4 can only come through
  // a file that the duplicate keeps open.
  EXPECT_EQ(DosClose(original), dos::kOk);
  char byte = 0;
  uint32_t done = 0;
  EXPECT_EQ(DosRead(copy, &byte, 1, &done), dos::kOk);
  EXPECT_EQ(byte, '4');
  EXPECT_EQ(DosClose(copy), dos::kOk);
}

TEST_F(DosFileTest, ReadAtReadsAtItsPositionAndLeavesTheHandlesPosition) {
  DosHandle handle = CreateWith("AT.DAT", "0123456789");
  ASSERT_EQ(DosSeek(handle, 2, SeekFrom::kBegin, nullptr), dos::kOk);
  struct Case {
    uint32_t position, count;
    std::string read;
  };
  // In a file of 10 bytes, 5 bytes from 8 give only two, and reads at 10 or 40 succeed with a
  // count of 0 instead of failing.
  for (const Case& c : {Case{5, 3, "567"}, Case{8, 5, "89"}, Case{10, 4, ""}, Case{40, 1, ""},
                        Case{0, 10, "0123456789"}}) {
    std::string buffer(c.count, '.');
    // Starts at a count larger than any buffer here, so a call that left it alone at the end of
    // the file would make the dots show up in the comparison.
    uint32_t done = 99;
    ASSERT_EQ(DosReadAt(handle, c.position, buffer.data(), c.count, &done), dos::kOk);
    EXPECT_EQ(buffer.substr(0, done), c.read) << c.position << "+" << c.count;
  }
  // The handle's own position is where the seek left it.
  char byte = 0;
  uint32_t done = 0;
  ASSERT_EQ(DosRead(handle, &byte, 1, &done), dos::kOk);
  EXPECT_EQ(byte, '2');
  EXPECT_EQ(DosClose(handle), dos::kOk);
  EXPECT_EQ(DosReadAt(handle, 0, &byte, 1, &done), dos::kInvalidHandle);
}

// An open handle whose name is deleted (or renamed away and back) tells whether its file still
// has a name.
TEST_F(DosFileTest, AHandleTellsWhetherItsFileStillHasAName) {
  DosHandle handle = CreateWith("NAMED.DAT", "abc");
  bool named = false;
  ASSERT_EQ(DosFileStillNamed(handle, &named), dos::kOk);
  EXPECT_TRUE(named);
  // The handle was opened under the old name, yet the answer stays true: it follows the file and
  // not the spelling it was opened with.
  ASSERT_EQ(DosRename(dir_.file("NAMED.DAT"), dir_.file("OTHER.DAT")), dos::kOk);
  ASSERT_EQ(DosFileStillNamed(handle, &named), dos::kOk);
  EXPECT_TRUE(named);
  ASSERT_EQ(DosDelete(dir_.file("OTHER.DAT")), dos::kOk);
  ASSERT_EQ(DosFileStillNamed(handle, &named), dos::kOk);
  EXPECT_FALSE(named);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  EXPECT_EQ(DosFileStillNamed(handle, &named), dos::kInvalidHandle);
}

TEST_F(DosFileTest, FileTimeRoundTripsInPackedForm) {
  DosHandle handle = CreateWith("T.DAT", "x");
  // The year since 1980 sits from bit 9 up, the month in bits 5 to 8 and the day in the low five:
  // 16 * 512 + 7 * 32 + 14 = 8430.
  const uint16_t date = ((1996 - 1980) << 9) | (7 << 5) | 14;  // 14 July 1996
  // Seconds are kept in steps of two, so 58 is stored as 29 and comes back exact; an odd second
  // could not.
  const uint16_t time = (13 << 11) | (45 << 5) | (58 / 2);     // 13:45:58
  ASSERT_EQ(DosSetFileTime(handle, date, time), dos::kOk);
  uint16_t readDate = 0, readTime = 0;
  ASSERT_EQ(DosGetFileTime(handle, &readDate, &readTime), dos::kOk);
  EXPECT_EQ(readDate, date);
  EXPECT_EQ(readTime, time);
  // Closing first shows that the stamp stays with the file: the search below finds it by name, in
  // another case, with the same date and time.
  EXPECT_EQ(DosClose(handle), dos::kOk);
  FindEntry entry;
  ASSERT_EQ(DosFindFirst(dir_.file("t.dat"), 0, &entry), dos::kOk);
  EXPECT_EQ(entry.dosDate, date);
  EXPECT_EQ(entry.dosTime, time);
}

TEST_F(DosFileTest, WriteFaultHookFailsWritesAfterTheCountUntilCleared) {
  DosHandle handle = CreateWith("W.DAT", "");
  // The number counts write calls and not bytes: two writes of two bytes each pass and the third
  // fails. It is set after CreateWith, whose own empty write would otherwise come under the hook.
  SetWriteFaultAfter(2);
  uint32_t done = 99;
  EXPECT_EQ(DosWrite(handle, "ab", 2, &done), dos::kOk);
  EXPECT_EQ(DosWrite(handle, "cd", 2, &done), dos::kOk);
  EXPECT_EQ(DosWrite(handle, "ef", 2, &done), dos::kDiskFull);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(DosWrite(handle, "gh", 2, &done), dos::kDiskFull);
  EXPECT_EQ(SizeOf(handle), 4u);  // the failed writes wrote nothing

  // With 0 the very next write fails, here with the given error in place of the disk-full one seen
  // above.
  SetWriteFaultAfter(0, dos::kWriteFault);
  EXPECT_EQ(DosWrite(handle, "ij", 2, &done), dos::kWriteFault);
  SetWriteFaultAfter(-1);
  EXPECT_EQ(DosWrite(handle, "kl", 2, &done), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  // The last two letters follow directly on the first four, so the failed writes did not move the
  // position either.
  EXPECT_EQ(ReadHostFile(dir_.file("W.DAT")), "abcdkl");
}

TEST_F(DosFileTest, DeleteAndRenameFindNamesWithoutCase) {
  WriteHostFile(dir_.file("DATA.TXT"), "data");
  WriteHostFile(dir_.file("OTHER.TXT"), "other");
  // Made with the host's own call in mixed case, so that the rename into SUB below has to find it
  // without regard to case.
  ASSERT_EQ(mkdir((dir_.file("Sub")).c_str(), 0777), 0);

  // The target is another existing file, found despite its different case, and a rename does not
  // replace it.
  EXPECT_EQ(DosRename(dir_.file("data.txt"), dir_.file("OTHER.txt")), dos::kAccessDenied);
  EXPECT_EQ(DosRename(dir_.file("missing.txt"), dir_.file("x.txt")), dos::kFileNotFound);
  EXPECT_EQ(DosRename(dir_.file("data.txt"), dir_.file("NODIR\\x.txt")), dos::kPathNotFound);
  // The same file in another case: only the spelling changes.
  EXPECT_EQ(DosRename(dir_.file("data.txt"), dir_.file("Data.txt")), dos::kOk);
  EXPECT_EQ(ReadHostFile(dir_.file("Data.txt")), "data");
  EXPECT_FALSE(k8test::HostExists(dir_.file("DATA.TXT")));
  // Into another directory, found without case.
  EXPECT_EQ(DosRename(dir_.file("DATA.TXT"), dir_.file("SUB\\Moved.txt")), dos::kOk);
  EXPECT_EQ(ReadHostFile(dir_.file("Sub/Moved.txt")), "data");

  // An open file may be deleted; its handle keeps working.
  DosHandle handle = 0;
  ASSERT_EQ(DosOpen(dir_.file("other.TXT"), kAccessRead | kShareDenyAll, &handle), dos::kOk);
  EXPECT_EQ(DosDelete(dir_.file("Other.txt")), dos::kOk);
  EXPECT_FALSE(k8test::HostExists(dir_.file("OTHER.TXT")));
  EXPECT_EQ(ReadAt(handle, 0, 5), "other");
  EXPECT_EQ(DosClose(handle), dos::kOk);
  // The name exists but is a directory, which the file delete refuses.
  EXPECT_EQ(DosDelete(dir_.file("SUB")), dos::kAccessDenied);
}

TEST_F(DosFileTest, DirectoriesAreMadeAndRemovedWithDosErrors) {
  EXPECT_EQ(DosMakeDirectory(dir_.file("NEWDIR")), dos::kOk);
  EXPECT_TRUE(k8test::HostExists(dir_.file("NEWDIR")));
  EXPECT_EQ(DosMakeDirectory(dir_.file("newdir")), dos::kAccessDenied);
  EXPECT_EQ(DosMakeDirectory(dir_.file("NODIR\\X")), dos::kPathNotFound);
  WriteHostFile(dir_.file("NEWDIR/F"), "x");
  EXPECT_EQ(DosRemoveDirectory(dir_.file("newdir")), dos::kAccessDenied);  // not empty
  EXPECT_EQ(DosRemoveDirectory(dir_.file("NODIR")), dos::kPathNotFound);
  // Empties the directory, so that the refusal further down can only come from its being the
  // current one.
  ASSERT_EQ(unlink((dir_.file("NEWDIR/F")).c_str()), 0);

  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir((dir_.file("NEWDIR")).c_str()), 0);
  EXPECT_EQ(DosRemoveDirectory(dir_.file("newdir")), dos::kCurrentDirectory);
  // The current directory belongs to the whole process. Going back is needed for the removal below
  // to succeed and keeps later tests from running inside a removed directory.
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(DosRemoveDirectory(dir_.file("newdir")), dos::kOk);
  EXPECT_FALSE(k8test::HostExists(dir_.file("NEWDIR")));
}

// The amount depends on the machine, so the test asks only for more than zero.
TEST_F(DosFileTest, FreeSpaceComesFromTheFileSystemOfThePath) {
  EXPECT_GT(DiskFreeBytes(dir_.path()), 0u);
  EXPECT_GT(DiskFreeBytes(dir_.file("MISSING\\FILE.DBF")), 0u);  // nearest existing parent
}

}  // namespace
}  // namespace platform
