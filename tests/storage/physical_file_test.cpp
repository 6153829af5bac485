// PhysicalFile: positions, transfers, the error table, locking, the registry and the journal seam.
#include "storage/physical_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "storage/storage_state.h"
#include "storage_fixture.h"

namespace {

using k8::PhysicalFile;
using k8test::Bytes;
using k8test::BytesOf;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace file_error = k8::file_error;

struct MessageCase {
  uint16_t code;
  const char* message;
};

class FileErrorMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FileErrorMessageTest, GivesTheTableText) {
  EXPECT_EQ(k8::FileErrorMessage(GetParam().code), GetParam().message);
}

// Codes in the gaps of the table fall back to the number, printed unsigned: 65535 must not come
// out as -1. Zero has no text of its own either, although error() gives 0 after success.
INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorMessageTest,
    ::testing::Values(
        MessageCase{1, "Invalid function number"}, MessageCase{2, "File not found"},
        MessageCase{3, "Path not found"}, MessageCase{4, "Too many open files"},
        MessageCase{5, "File access denied"}, MessageCase{6, "Invalid file handle"},
        MessageCase{12, "Invalid file access code"}, MessageCase{15, "Invalid drive number"},
        MessageCase{16, "Cannot remove current directory"},
        MessageCase{17, "Cannot rename across drives"}, MessageCase{100, "Disk read error"},
        MessageCase{101, "Disk write error"}, MessageCase{102, "File not assigned"},
        MessageCase{103, "File not open"}, MessageCase{104, "File not open for input"},
        MessageCase{105, "File not open for output"},
        MessageCase{106, "Invalid numeric format"}, MessageCase{200, "Division by zero"},
        MessageCase{201, "Range check error"}, MessageCase{202, "Stack overflow error"},
        MessageCase{203, "Heap overflow error"}, MessageCase{204, "Invalid pointer operation"},
        MessageCase{205, "Floating point overflow"},
        MessageCase{206, "Floating point underflow"},
        MessageCase{207, "Invalid floating point operation"},
        MessageCase{210, "Object not initialized"}, MessageCase{211, "Call to abstract method"},
        MessageCase{212, "Stream registration error"},
        MessageCase{213, "Collection index out of range"},
        MessageCase{214, "Collection overflow error"},
        MessageCase{215, "Arithmetic overflow error"},
        MessageCase{216, "General protection fault"},
        MessageCase{998, "Sharing violation - data is locked by another user."},
        MessageCase{999, "Transaction error."},
        // Codes outside the table.
        MessageCase{0, "File I/O error 0"}, MessageCase{32, "File I/O error 32"},
        MessageCase{39, "File I/O error 39"}, MessageCase{217, "File I/O error 217"},
        MessageCase{65535, "File I/O error 65535"}));

class PhysicalFileTest : public k8test::StorageTest {
 protected:
  // The byte at offset i is i mod 251, so data from a wrong offset shows up even at multiples of
  // 256: offset 256 holds 5, where plain byte wrapping would repeat 0.
  std::string MakeFile(const std::string& name, size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    WriteBytes(Path(name), bytes);
    return Path(name);
  }
};

TEST_F(PhysicalFileTest, ConstructionAssignsButDoesNotOpen) {
  std::string path = MakeFile("A.DAT", 10);
  // Construction already looks the file up in the directory, which supplies exists() and the size
  // of 10, yet no handle is taken; handle 0 stands for not open.
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  EXPECT_TRUE(file.exists());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.handle(), 0);
  EXPECT_EQ(file.position(), 0u);
  EXPECT_EQ(file.fileName(), path);
  EXPECT_EQ(file.userHandle(), user_);
  EXPECT_EQ(file.directoryEntry().size, 10u);
  PhysicalFile missing(Path("NONE.DAT"), k8::kOpenModeReadWrite);
  EXPECT_FALSE(missing.exists());
  EXPECT_EQ(missing.directoryEntry().name, "");
}

TEST_F(PhysicalFileTest, ExistsMatchesTheNameWithoutRegardToCase) {
  MakeFile("lower.dat", 3);
  PhysicalFile file(Path("LOWER.DAT"), k8::kOpenModeReadWrite);
  EXPECT_TRUE(file.exists());
  // Open has to find lower.dat under the uppercase name too; a match in exists() alone would not
  // be enough on a case-sensitive file system.
  file.Open(1);
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(file.FileSize(), 3u);
}

TEST_F(PhysicalFileTest, ReadOnlyFileGetsOpenModeZero) {
  std::string path = MakeFile("RO.DAT", 4);
  ASSERT_EQ(platform::DosSetAttributes(path, platform::kAttrReadOnly), 0);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  EXPECT_EQ(file.openMode(), platform::kAccessRead);
  platform::DosSetAttributes(path, 0);
}

TEST_F(PhysicalFileTest, RegionLockingOffKeepsOnlyTheAccessBits) {
  // The flag is read at construction: withoutLocking keeps 0x02 although the flag is on again when
  // its mode is checked. In the other object 0x40, the DOS deny-none sharing bits, stays next to
  // the read/write access 0x02.
  k8::Engine().regionLocking = false;
  PhysicalFile withoutLocking(Path("X.DAT"), k8::kOpenModeReadWriteShared);
  k8::Engine().regionLocking = true;
  PhysicalFile withLocking(Path("X.DAT"), k8::kOpenModeReadWriteShared);
  EXPECT_EQ(withoutLocking.openMode(), 0x02);
  EXPECT_EQ(withLocking.openMode(), 0x42);
}

TEST_F(PhysicalFileTest, ReadAdvancesByTheRequestedCount) {
  std::string path = MakeFile("R.DAT", 104);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  file.Open(1);
  ASSERT_EQ(file.error(), 0);
  uint8_t buffer[10] = {};
  // Only 4 of the 10 bytes exist from offset 100 in a file of 104. The position still becomes 100
  // + 10 = 110, not 104, so a caller must look at lastTransferCount to see how much of the buffer
  // is filled.
  file.ReadAt(100, buffer, 10);
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(file.lastTransferCount(), 4u);
  EXPECT_EQ(file.position(), 110u);
  EXPECT_EQ(buffer[0], 100 % 251);
  EXPECT_EQ(buffer[3], 103 % 251);
  // Past the end: nothing arrives, no error, and the position still moves on.
  file.ReadAt(k8::kCurrentPosition, buffer, 10);
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(file.lastTransferCount(), 0u);
  EXPECT_EQ(file.position(), 120u);
  EXPECT_EQ(TakeWarnings(), "");
}

TEST_F(PhysicalFileTest, CurrentPositionContinuesAfterTheLastTransfer) {
  WriteBytes(Path("C.DAT"), BytesOf("0123456789"));
  PhysicalFile file(Path("C.DAT"), k8::kOpenModeReadWrite);
  file.Open(1);
  char buffer[4] = {};
  file.ReadAt(2, buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "234");
  // Reads and writes share one position: 2 + 3 = 5 after the first read, 8 after this one. AB then
  // covers offsets 8 and 9, and Z at 10 extends the file to 11 bytes.
  file.ReadAt(k8::kCurrentPosition, buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "567");
  file.WriteAt(k8::kCurrentPosition, "AB", 2);
  EXPECT_EQ(file.position(), 10u);
  file.WriteAt(k8::kCurrentPosition, "Z", 1);
  file.Close();
  EXPECT_EQ(ReadBytes(Path("C.DAT")), BytesOf("01234567ABZ"));
}

TEST_F(PhysicalFileTest, AppendAtWritesBackFromTheEnd) {
  std::string path = MakeFile("P.DAT", 1000);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  file.Open(1);
  Bytes block(33, 0xEE);
  // The last argument is how far before the end the write starts: 1000 - 1 = 999, so old byte 999
  // is overwritten, byte 998 survives, and the file ends at 999 + 33 = 1032.
  file.AppendAt(block.data(), 33, 1);
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(file.position(), 1032u);
  EXPECT_EQ(file.FileSize(), 1032u);
  file.Close();
  Bytes bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 1032u);
  EXPECT_EQ(bytes[998], 998 % 251);
  EXPECT_TRUE(std::all_of(bytes.begin() + 999, bytes.end(), [](uint8_t b) { return b == 0xEE; }));
}

TEST_F(PhysicalFileTest, CreateTruncatesAnExistingFile) {
  std::string path = MakeFile("T.DAT", 50);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  file.Create(1);
  EXPECT_EQ(file.error(), 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_NE(file.handle(), 0);
  EXPECT_EQ(file.FileSize(), 0u);
  EXPECT_EQ(file.recordSize(), 1u);
}

TEST_F(PhysicalFileTest, TruncateCutsAtThePosition) {
  std::string path = MakeFile("U.DAT", 50);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  file.Open(1);
  file.Truncate(20);
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(file.FileSize(), 20u);
  file.Close();
  EXPECT_EQ(ReadBytes(path).size(), 20u);
}

TEST_F(PhysicalFileTest, RenameStoresTheNewNameAndEraseDeletes) {
  std::string path = MakeFile("OLD.DAT", 5);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  // Rename works here on a file that was never opened. It must update the stored name as well,
  // because Erase goes by that name and would otherwise look for OLD.DAT.
  file.Rename(Path("NEW.DAT"));
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(file.fileName(), Path("NEW.DAT"));
  EXPECT_EQ(ReadBytes(Path("NEW.DAT")).size(), 5u);
  file.Erase();
  EXPECT_EQ(file.error(), 0);
  PhysicalFile gone(Path("NEW.DAT"), k8::kOpenModeReadWrite);
  EXPECT_FALSE(gone.exists());
  file.Erase();
  EXPECT_EQ(file.error(), platform::dos::kFileNotFound);
  EXPECT_EQ(TakeWarnings(), "");  // erase failures are left to the caller
}

struct FailureCase {
  const char* name;
  void (*operation)(PhysicalFile&);
  uint16_t code;
  const char* message;
};

class PhysicalFileFailureTest : public PhysicalFileTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PhysicalFileFailureTest, ReportsTheCodeAndItsMessage) {
  const FailureCase& c = GetParam();
  PhysicalFile file(Path("MISSING.DAT"), k8::kOpenModeReadWrite);
  c.operation(file);
  EXPECT_EQ(file.error(), c.code);
  EXPECT_EQ(TakeWarnings(), c.message);
  EXPECT_FALSE(file.journalResult());
  EXPECT_FALSE(file.IsOpen());
}

// Shared by the lambdas below, which may not capture: operation is a plain function pointer, and
// only a lambda without captures converts to one.
uint8_t gScratch[16];

// The open state matters before the file's existence: with MISSING.DAT, reading gives 103, not 2.
// Open itself is what reports the missing file.
INSTANTIATE_TEST_SUITE_P(
    Operations, PhysicalFileFailureTest,
    ::testing::Values(
        FailureCase{"OpenMissing", [](PhysicalFile& f) { f.Open(1); }, 2, "File not found"},
        FailureCase{"ReadUnopened", [](PhysicalFile& f) { f.ReadAt(0, gScratch, 4); }, 103,
                    "File not open"},
        FailureCase{"WriteUnopened", [](PhysicalFile& f) { f.WriteAt(0, gScratch, 4); }, 103,
                    "File not open"},
        FailureCase{"SizeUnopened", [](PhysicalFile& f) { f.FileSize(); }, 103, "File not open"},
        FailureCase{"AppendUnopened", [](PhysicalFile& f) { f.AppendAt(gScratch, 4, 0); }, 103,
                    "File not open"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(PhysicalFileTest, CreateInAMissingDirectoryGivesPathNotFound) {
  PhysicalFile file(Path("NODIR/X.DAT"), k8::kOpenModeReadWrite);
  file.Create(1);
  EXPECT_EQ(file.error(), platform::dos::kPathNotFound);
  EXPECT_EQ(TakeWarnings(), "Path not found");
}

TEST_F(PhysicalFileTest, FailedReadStillAdvancesThePosition) {
  PhysicalFile file(Path("MISSING.DAT"), k8::kOpenModeReadWrite);
  uint8_t buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The position moves to 40 + 8 = 48 although nothing was read, so a following read with
  // kCurrentPosition would go on from there. The sign of failure is error(), not the position.
  file.ReadAt(40, buffer, 8);
  EXPECT_EQ(file.position(), 48u);
  EXPECT_EQ(buffer[0], 1);  // the buffer is left as it was
}

TEST_F(PhysicalFileTest, FailedWriteReportsAndLeavesTheFile) {
  std::string path = MakeFile("W.DAT", 8);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  file.Open(1);
  // With 0 the very next write fails. The fault belongs to the platform layer, not to this file
  // object, so it is switched off with -1 before anything else writes.
  platform::SetWriteFaultAfter(0, platform::dos::kDiskFull);
  file.WriteAt(0, "XXXX", 4);
  platform::SetWriteFaultAfter(-1);
  EXPECT_EQ(file.error(), platform::dos::kDiskFull);
  EXPECT_EQ(TakeWarnings(), "File I/O error 39");
  file.Close();
  EXPECT_EQ(ReadBytes(path)[0], 0);
}

TEST_F(PhysicalFileTest, LockRegionAnswersOneForUnsharedFiles) {
  std::string path = MakeFile("L.DAT", 8);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  file.Open(1);
  EXPECT_FALSE(file.shared());
  // The refusal comes back as the result and is also stored in error(), but raises no warning, so
  // the caller decides whether it matters. Unlock without a held lock then counts as success and
  // gives 0.
  EXPECT_EQ(file.LockRegion(0, 8), file_error::kNotShared);
  EXPECT_EQ(file.error(), file_error::kNotShared);
  EXPECT_FALSE(file.lockHeld());
  EXPECT_EQ(file.LockAll(), file_error::kNotShared);
  EXPECT_EQ(file.Unlock(), 0);
  EXPECT_EQ(TakeWarnings(), "");
}

TEST_F(PhysicalFileTest, RegistryHoldsEveryFileUntilDone) {
  // The registry is global and may already hold other files, so counts are compared with the value
  // from before.
  size_t before = k8::RegisteredFileCount();
  auto first = std::make_unique<PhysicalFile>(Path("1.DAT"), k8::kOpenModeReadWrite);
  auto second = std::make_unique<PhysicalFile>(Path("2.DAT"), k8::kOpenModeReadWrite);
  EXPECT_EQ(k8::RegisteredFileCount(), before + 2);
  EXPECT_TRUE(k8::IsRegistered(first.get()));
  EXPECT_EQ(k8::Storage().openFiles.back(), second.get());
  // Done takes the file out while the object lives on; destroying the second one without Done must
  // have the same effect. Neither was opened, so registration depends on construction alone.
  first->Done();
  EXPECT_FALSE(k8::IsRegistered(first.get()));
  EXPECT_TRUE(k8::IsRegistered(second.get()));
  second.reset();
  EXPECT_EQ(k8::RegisteredFileCount(), before);
}

TEST_F(PhysicalFileTest, DoneClosesTheFile) {
  std::string path = MakeFile("D.DAT", 8);
  PhysicalFile file(path, k8::kOpenModeReadWrite);
  file.Open(1);
  ASSERT_TRUE(file.IsOpen());
  file.Done();
  EXPECT_FALSE(file.IsOpen());
}

// A journal that keeps the file's bytes in memory, the disk contents overlaid by every write.
class MemoryJournal : public k8::FileJournal {
 public:
  explicit MemoryJournal(std::string path) : path_(std::move(path)) {}
  // Loads the image afresh from disk, so earlier journaled writes are dropped, and rewinds. This
  // happens even with failAll set; just the answer changes.
  bool Reopen(uint16_t) override {
    ++reopens;
    image = ReadBytes(path_);
    position = 0;
    return !failAll;
  }
  bool Seek(uint16_t, uint32_t to) override {
    position = to;
    return !failAll;
  }
  // Does not advance position, and neither does Write, so a transfer that should start elsewhere
  // needs a Seek first. Bytes past the image are filled with '?' instead of shortening the read.
  bool Read(uint16_t, void* buffer, uint32_t count) override {
    if (failAll) return false;
    auto* out = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
      out[i] = position + i < image.size() ? image[position + i] : '?';
    }
    return true;
  }
  bool Write(uint16_t, const void* buffer, uint32_t count) override {
    if (failAll) return false;
    // Grows the image when the write passes its end: 3 bytes at offset 4 turn 6 bytes into 7.
    // Without this the memcpy would run past the buffer. A gap before position is zero-filled.
    if (image.size() < position + count) image.resize(position + count);
    std::memcpy(image.data() + position, buffer, count);
    return true;
  }
  bool Size(uint16_t, uint32_t* size) override {
    *size = static_cast<uint32_t>(image.size());
    return !failAll;
  }
  void Forget(PhysicalFile* owner) override { forgotten.push_back(owner); }
  std::string LastMessage() const override { return "Out of memory."; }

  Bytes image;
  uint32_t position = 0;
  int reopens = 0;
  // Read and Write refuse before touching anything; Reopen, Seek and Size do their work and then
  // answer false.
  bool failAll = false;
  std::vector<PhysicalFile*> forgotten;

 private:
  std::string path_;
};

TEST_F(PhysicalFileTest, JournaledTransfersLeaveTheDiskUnchanged) {
  WriteBytes(Path("J.DAT"), BytesOf("abcdef"));
  // Declared outside the inner scope because the file's destruction calls Forget on it; the
  // journal must outlive the file.
  MemoryJournal journal(Path("J.DAT"));
  {
    PhysicalFile file(Path("J.DAT"), k8::kOpenModeReadWrite);
    file.Open(1);
    file.CloseForJournal();
    file.EnterJournal(&journal, 1);
    // The same Open call now involves the journal: after EnterJournal and Open together it has
    // been reopened once, and its image holds abcdef.
    file.Open(1);
    EXPECT_EQ(journal.reopens, 1);
    file.WriteAt(4, "XYZ", 3);
    EXPECT_EQ(file.error(), 0);
    EXPECT_EQ(file.position(), 7u);
    EXPECT_EQ(file.FileSize(), 7u);
    char buffer[8] = {};
    file.ReadAt(0, buffer, 8);
    EXPECT_EQ(file.lastTransferCount(), 8u);  // the journal always delivers the full count
    EXPECT_EQ(std::string(buffer, 8), "abcdXYZ?");
    file.Commit();
    EXPECT_EQ(file.error(), 0);
    EXPECT_EQ(ReadBytes(Path("J.DAT")), BytesOf("abcdef"));

    // Switched out: transfers reach the file again once it is given back.
    file.LeaveJournal();
    ASSERT_TRUE(file.ReopenAfterJournal(100));
    // The size that counts is that of the disk file, 6, not the 7 of the journal's image, since
    // XYZ never reached the disk: min(100, 6) = 6.
    EXPECT_EQ(file.position(), 6u);  // the smaller of the saved position and the size
    file.WriteAt(0, "Q", 1);
    file.Close();
    EXPECT_EQ(ReadBytes(Path("J.DAT")), BytesOf("Qbcdef"));
    // LeaveJournal does not make the journal forget the file; the link lasts until the file is
    // destroyed at the closing brace.
    EXPECT_TRUE(journal.forgotten.empty());
  }
  ASSERT_EQ(journal.forgotten.size(), 1u);  // destruction tells the journal
}

TEST_F(PhysicalFileTest, JournalFailureGivesCode999WithBothMessages) {
  WriteBytes(Path("J.DAT"), BytesOf("abc"));
  MemoryJournal journal(Path("J.DAT"));
  PhysicalFile file(Path("J.DAT"), k8::kOpenModeReadWrite);
  file.EnterJournal(&journal, 1);
  // Set only after EnterJournal, so that the write is the step that fails. The file was never
  // opened, yet the error is 999 and not 103, as the journal takes the transfer.
  journal.failAll = true;
  file.WriteAt(0, "X", 1);
  EXPECT_EQ(file.error(), file_error::kJournal);
  EXPECT_EQ(TakeWarnings(),
            "Out of memory.\r\n-----------------------------------------------\r\nTransaction "
            "error.");
  file.DetachJournal();
  EXPECT_FALSE(file.journaled());
}

}  // namespace
