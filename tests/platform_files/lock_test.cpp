// Byte-range locks: refused to another handle of this process and to another process, released
// by unlock, by close and by the end of the holding process.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/dosfile.h"
#include "files_test_support.h"
#include "temp_dir.h"

namespace platform {
namespace {

using k8test::InChildProcess;
using k8test::TempDir;

class LockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    k8test::WriteHostFile(file_, std::string(1000, 'x'));
  }
  // A failed open is reported but does not stop the test; the handle returned is then still 0
  // unless DosOpen changed it.
  DosHandle Open(uint8_t mode = kAccessReadWrite | kShareDenyNone) {
    DosHandle handle = 0;
    EXPECT_EQ(DosOpen(file_, mode, &handle), dos::kOk);
    return handle;
  }
  // Opens the file in a child process and tries the lock there.
  int LockInOtherProcess(uint32_t start, uint32_t length,
                         uint8_t mode = kAccessReadWrite | kShareDenyNone) {
    // The child opens the file itself, so the lock is tried through an open of its own. The result
    // travels as the exit status, which keeps 8 bits. A lock the child obtains goes away when it
    // exits, so a successful probe leaves nothing locked for later steps.
    return InChildProcess([=, this] {
      DosHandle mine = 0;
      // Adding 100 keeps a failed open apart from a refused lock, whose DOS code is returned as it
      // is.
      if (DosError e = DosOpen(file_, mode, &mine)) return 100 + static_cast<int>(e);
      return static_cast<int>(DosLock(mine, start, length));
    });
  }

  TempDir dir_;
  // Initialised from dir_, so it must stay declared after it: members are built in declaration
  // order.
  std::string file_ = dir_.file("LOCKS.DAT");
};

TEST_F(LockTest, ALockIsRefusedToAnotherHandleOfThisProcess) {
  DosHandle first = Open(), second = Open();
  // The held bytes are 100 to 109. In the cases below, 95+6 ends on byte 100 and 109+50 starts on
  // the last held byte, so both collide; 90+10 ends at 99 and 110+5 starts just past the range, so
  // both are granted.
  ASSERT_EQ(DosLock(first, 100, 10), dos::kOk);
  struct Case {
    uint32_t start, length;
    DosError expected;
  } cases[] = {
      {105, 1, dos::kLockViolation},  {95, 6, dos::kLockViolation},
      {109, 50, dos::kLockViolation}, {0, 1000, dos::kLockViolation},
      {90, 10, dos::kOk},             {110, 5, dos::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.length));
    DosError result = DosLock(second, c.start, c.length);
    EXPECT_EQ(result, c.expected);
    if (result == dos::kOk) {
      // A granted range is given back at once, so each case meets just the lock of the first
      // handle.
      EXPECT_EQ(DosUnlock(second, c.start, c.length), dos::kOk);
    }
  }
  ASSERT_EQ(DosUnlock(first, 100, 10), dos::kOk);
  EXPECT_EQ(DosLock(second, 100, 10), dos::kOk);
  EXPECT_EQ(DosLock(first, 105, 1), dos::kLockViolation);
  // Closing the holder releases its ranges.
  EXPECT_EQ(DosClose(second), dos::kOk);
  EXPECT_EQ(DosLock(first, 105, 1), dos::kOk);
  EXPECT_EQ(DosClose(first), dos::kOk);
}

TEST_F(LockTest, ALockIsRefusedToAnotherProcessUntilUnlocked) {
  DosHandle handle = Open();
  ASSERT_EQ(DosLock(handle, 200, 50), dos::kOk);
  EXPECT_EQ(LockInOtherProcess(220, 1), dos::kLockViolation);
  // Bytes 200 to 249 are held. 0+201 reaches byte 200 and is refused by that single byte, while
  // 250 is the first free byte after the range.
  EXPECT_EQ(LockInOtherProcess(0, 201), dos::kLockViolation);
  EXPECT_EQ(LockInOtherProcess(250, 10), dos::kOk);
  ASSERT_EQ(DosUnlock(handle, 200, 50), dos::kOk);
  EXPECT_EQ(LockInOtherProcess(220, 1), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
}

TEST_F(LockTest, ALockHeldByAnotherProcessIsRefusedHereUntilItEnds) {
  // Two pipes order the processes: through ready the child reports that its lock attempt is done,
  // through release the parent lets it end.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DosHandle mine = 0;
    DosError e = DosOpen(file_, kAccessReadWrite | kShareDenyNone, &mine);
    // The open error if there is one, otherwise the result of the lock; 0 means that bytes 0 to 99
    // are held.
    char code = static_cast<char>(e ? e : DosLock(mine, 0, 100));
    (void)!write(ready[1], &code, 1);
    // Blocking in this read keeps the child, and with it the lock, alive while the parent probes.
    char go;
    (void)!read(release[0], &go, 1);
    // _exit skips destructors, so the child's copy of the fixture does not remove the directory
    // that the parent is still using.
    _exit(0);
  }
  char code = -1;
  ASSERT_EQ(read(ready[0], &code, 1), 1);
  ASSERT_EQ(code, 0);
  DosHandle handle = Open();
  EXPECT_EQ(DosLock(handle, 50, 1), dos::kLockViolation);
  EXPECT_EQ(DosLock(handle, 100, 1), dos::kOk);
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // The retry has to wait until the child is gone; writing to the pipe alone does not mean that
  // its lock has been dropped.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(DosLock(handle, 50, 1), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(LockTest, UnlockTakesExactlyALockedRangeAndOwnOverlapsAreRefused) {
  DosHandle handle = Open();
  ASSERT_EQ(DosLock(handle, 0, 10), dos::kOk);
  // Bytes 5 to 14 overlap the held 0 to 9, and the handle's own lock counts like that of a
  // stranger.
  EXPECT_EQ(DosLock(handle, 5, 10), dos::kLockViolation);
  EXPECT_EQ(DosLock(handle, 10, 10), dos::kOk);  // adjacent is fine
  // An unlock must name a range as it was locked. Neither a part (0+5) nor the two adjacent locks
  // taken together (0+20) will do, and a range already released is refused too.
  EXPECT_EQ(DosUnlock(handle, 0, 5), dos::kLockViolation);
  EXPECT_EQ(DosUnlock(handle, 0, 20), dos::kLockViolation);
  EXPECT_EQ(DosUnlock(handle, 0, 10), dos::kOk);
  EXPECT_EQ(DosUnlock(handle, 0, 10), dos::kLockViolation);
  // The adjacent range is still held after its neighbour went.
  EXPECT_EQ(LockInOtherProcess(15, 1), dos::kLockViolation);
  EXPECT_EQ(LockInOtherProcess(5, 1), dos::kOk);
  // A range of length zero is accepted by both calls.
  EXPECT_EQ(DosLock(handle, 0, 0), dos::kOk);
  EXPECT_EQ(DosUnlock(handle, 0, 0), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
}

TEST_F(LockTest, ADuplicateSharesTheLocksOfItsOriginal) {
  DosHandle original = Open();
  DosHandle copy = 0;
  ASSERT_EQ(DosDuplicate(original, &copy), dos::kOk);
  ASSERT_EQ(DosLock(original, 0, 10), dos::kOk);
  // Original and duplicate share one set of locks: the copy is refused a range that is already
  // held, yet it can release the range that the original took.
  EXPECT_EQ(DosLock(copy, 0, 10), dos::kLockViolation);
  EXPECT_EQ(DosUnlock(copy, 0, 10), dos::kOk);
  EXPECT_EQ(LockInOtherProcess(0, 10), dos::kOk);
  EXPECT_EQ(DosClose(copy), dos::kOk);
  EXPECT_EQ(DosClose(original), dos::kOk);
}

TEST_F(LockTest, ReadOnlyHandlesLockExclusivelyToo) {
  DosHandle reader = Open(kAccessRead | kShareDenyNone);
  DosHandle otherReader = Open(kAccessRead | kShareDenyNone);
  DosHandle writer = Open();
  ASSERT_EQ(DosLock(reader, 0, 10), dos::kOk);
  EXPECT_EQ(DosLock(otherReader, 5, 1), dos::kLockViolation);
  EXPECT_EQ(DosLock(writer, 5, 1), dos::kLockViolation);
  // The range is exclusive although the holder and the child both have read access alone.
  EXPECT_EQ(LockInOtherProcess(5, 1, kAccessRead | kShareDenyNone), dos::kLockViolation);
  ASSERT_EQ(DosLock(writer, 20, 10), dos::kOk);
  EXPECT_EQ(DosLock(reader, 25, 1), dos::kLockViolation);
  EXPECT_EQ(DosUnlock(reader, 0, 10), dos::kOk);
  EXPECT_EQ(DosLock(otherReader, 5, 1), dos::kOk);
  for (DosHandle h : {reader, otherReader, writer}) EXPECT_EQ(DosClose(h), dos::kOk);
}

TEST_F(LockTest, LocksAnywhereInTheDosRangeLeaveSharingAlone) {
  DosHandle handle = Open();
  // The end of this range, 0x13FFFFFFF, does not fit in 32 bits; a 32-bit sum would wrap to
  // 0x3FFFFFFF. The second lock ends at byte 0x3FFFFFFF, directly before this one, so the two do
  // not overlap.
  ASSERT_EQ(DosLock(handle, 0x40000000u, 0xFFFFFFFFu), dos::kOk);
  ASSERT_EQ(DosLock(handle, 0, 0x40000000u), dos::kOk);
  DosHandle other = 0;
  // A new open must still succeed with both ranges held, so byte locks and sharing modes must not
  // get in each other's way.
  EXPECT_EQ(DosOpen(file_, kAccessReadWrite | kShareDenyNone, &other), dos::kOk);
  EXPECT_EQ(DosLock(other, 0xFFFFFFFFu, 1), dos::kLockViolation);
  EXPECT_EQ(DosClose(other), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
}

}  // namespace
}  // namespace platform
