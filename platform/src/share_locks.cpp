// DOS sharing modes and byte-range locks over open-file-description locks (F_OFD_SETLK).
//
// Open-file-description locks belong to one open() of a file, not to the process, so two handles
// of one process conflict exactly like two processes (on a network file system too), and they go
// away with the last descriptor of that open: a crashed process never leaves a file held.
//
// Sharing modes. Every open records what it does and what it denies as shared (read) locks on
// single bytes far beyond any DOS file position (DOS positions and lock ranges stay below 2^33):
//
//   OFFSET          BYTE            HELD BY AN OPEN THAT ...
//   kShareBase + 0  access read     may read
//   kShareBase + 1  access write    may write
//   kShareBase + 2  deny read       denies reading to others (deny read, deny all)
//   kShareBase + 3  deny write      denies writing to others (deny write, deny all)
//   kShareBase + 4  compatibility   is in compatibility mode
//   kShareBase + 5  deny mode       is in one of the four deny modes (deny none included)
//
// A new open conflicts with the others when it would read while one of them denies reading,
// write while one denies writing, deny reading while one reads, deny writing while one writes, or
// mix compatibility mode with the deny modes. Whether another open holds byte b is asked with
// F_OFD_GETLK for an exclusive lock on b, which reports the locks of every other open file
// description (of this process or another) and never our own.
//
// Record first, then check: the new open takes its bytes before it probes the others. Of two
// opens racing each other the later prober always sees the other's bytes, so two conflicting
// opens never both succeed (at worst both are refused, as if each had come second). A refused open
// drops its bytes again.
//
// With the DOS rule that a compatibility-mode open for reading of a read-only file counts as deny
// write, this gives the DOS sharing table: compatibility opens share with each other only, and
// the deny modes combine as their access and deny bits say.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "dos_internal.h"

namespace platform::dosfs {
namespace {

constexpr off_t kShareBase = off_t{1} << 62;
constexpr off_t kAccessReadByte = kShareBase + 0;
constexpr off_t kAccessWriteByte = kShareBase + 1;
constexpr off_t kDenyReadByte = kShareBase + 2;
constexpr off_t kDenyWriteByte = kShareBase + 3;
constexpr off_t kCompatibilityByte = kShareBase + 4;
constexpr off_t kDenyModeByte = kShareBase + 5;
constexpr off_t kShareByteCount = 6;
static_assert(kShareBase > (off_t{1} << 33), "sharing bytes must lie beyond every DOS lock range");

int LockCall(int fd, int command, short type, off_t start, off_t length, struct flock* result) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  lock.l_pid = 0;  // required by the OFD commands
  int rc;
  do {
    rc = fcntl(fd, command, &lock);
  } while (rc != 0 && errno == EINTR);
  if (result) *result = lock;
  return rc;
}

// 1 when another open file description holds a lock overlapping the range, 0 when none does,
// -1 on a host error (errno set).
int OtherHolds(int fd, off_t start, off_t length) {
  struct flock found {};
  if (LockCall(fd, F_OFD_GETLK, F_WRLCK, start, length, &found) != 0) return -1;
  return found.l_type == F_UNLCK ? 0 : 1;
}

bool IsConflict(int err) { return err == EAGAIN || err == EACCES; }

}  // namespace

DosError AcquireShareMode(int fd, uint8_t access, uint8_t sharing, bool fileReadOnly) {
  const bool reads = access == kAccessRead || access == kAccessReadWrite;
  const bool writes = access == kAccessWrite || access == kAccessReadWrite;
  bool compatibility = sharing == kShareCompat;
  if (compatibility && fileReadOnly && access == kAccessRead) {
    compatibility = false;
    sharing = kShareDenyWrite;
  }
  const bool deniesRead = sharing == kShareDenyAll || sharing == kShareDenyRead;
  const bool deniesWrite = sharing == kShareDenyAll || sharing == kShareDenyWrite;

  auto drop = [fd]() { LockCall(fd, F_OFD_SETLK, F_UNLCK, kShareBase, kShareByteCount, nullptr); };

  // Record what this open does and denies.
  for (auto [wanted, byte] : {std::pair{reads, kAccessReadByte}, {writes, kAccessWriteByte},
                              {deniesRead, kDenyReadByte}, {deniesWrite, kDenyWriteByte},
                              {compatibility, kCompatibilityByte},
                              {!compatibility, kDenyModeByte}}) {
    if (!wanted) continue;
    if (LockCall(fd, F_OFD_SETLK, F_RDLCK, byte, 1, nullptr) != 0) {
      int err = errno;
      drop();
      return IsConflict(err) ? dos::kSharingViolation : ErrorFromErrno(err);
    }
  }
  // Then look for an open it conflicts with.
  for (auto [check, byte] : {std::pair{reads, kDenyReadByte}, {writes, kDenyWriteByte},
                             {deniesRead, kAccessReadByte}, {deniesWrite, kAccessWriteByte},
                             {compatibility, kDenyModeByte},
                             {!compatibility, kCompatibilityByte}}) {
    if (!check) continue;
    int held = OtherHolds(fd, byte, 1);
    if (held != 0) {
      int err = errno;
      drop();
      return held > 0 ? dos::kSharingViolation : ErrorFromErrno(err);
    }
  }
  return dos::kOk;
}

DosError LockByteRange(int fd, bool fdWritable, uint64_t start, uint64_t length) {
  const off_t begin = static_cast<off_t>(start);
  const off_t size = static_cast<off_t>(length);
  if (fdWritable) {
    if (LockCall(fd, F_OFD_SETLK, F_WRLCK, begin, size, nullptr) == 0) return dos::kOk;
    return IsConflict(errno) ? dos::kLockViolation : ErrorFromErrno(errno);
  }
  // The host gives exclusive locks only to descriptors open for writing. A read-only handle takes
  // a shared lock and then checks that nobody else holds any part of the range; racing requests
  // are settled as for the sharing bytes above.
  if (LockCall(fd, F_OFD_SETLK, F_RDLCK, begin, size, nullptr) != 0) {
    return IsConflict(errno) ? dos::kLockViolation : ErrorFromErrno(errno);
  }
  int held = OtherHolds(fd, begin, size);
  if (held == 0) return dos::kOk;
  int err = errno;
  LockCall(fd, F_OFD_SETLK, F_UNLCK, begin, size, nullptr);
  return held > 0 ? dos::kLockViolation : ErrorFromErrno(err);
}

DosError UnlockByteRange(int fd, uint64_t start, uint64_t length) {
  if (LockCall(fd, F_OFD_SETLK, F_UNLCK, static_cast<off_t>(start), static_cast<off_t>(length),
               nullptr) == 0) {
    return dos::kOk;
  }
  return ErrorFromErrno(errno);
}

DosError LockRegionByte(int fd, uint64_t start, uint8_t kind) {
  static constexpr short kTypes[] = {F_UNLCK, F_RDLCK, F_WRLCK};
  if (kind > 2) return dos::kInvalidParameter;
  // The host converts a lock the same open file description holds on the byte.
  if (LockCall(fd, F_OFD_SETLK, kTypes[kind], static_cast<off_t>(start), 1, nullptr) == 0) {
    return dos::kOk;
  }
  return IsConflict(errno) ? dos::kLockViolation : ErrorFromErrno(errno);
}

}  // namespace platform::dosfs
