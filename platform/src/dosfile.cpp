// DOS file handles: open, create, transfers, positions, byte-range locks and time stamps.
// Path-level calls (delete, rename, directories, attributes, search) are in dos_directory.cpp.
#include "platform/dosfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "dos_internal.h"

namespace platform {
namespace {

using dosfs::ErrorForPath;
using dosfs::ErrorFromErrno;
using dosfs::IoContext;

// Gives DOS-style handles to host descriptors and runs reads, writes, seeks, locks and time stamps
// through them. An open is checked against the sharing rules first and then entered by
// RegisterOpen in one process-wide table; later calls reach it through WithHandle, which holds the
// table's mutex for the whole operation. Duplicated handles have their own descriptors but share
// one OpenFile, just as the host shares their position and locks. Positions and sizes are limited
// to 32 bits, this constant being the highest.
constexpr uint32_t kMaxPosition = 0xFFFFFFFFu;
// Handles in use at once; the host's descriptor limit may be reached first (both give
// kTooManyOpenFiles).
constexpr size_t kMaxHandles = 4096;

// A range held through DosLock, covering start up to but not including start + length. The fields
// are 64 bits wide so that the sum of two 32-bit values cannot wrap.
struct LockedRange {
  uint64_t start;
  uint64_t length;
};

// One open of a file, shared by a handle and its duplicates as the host's open file description
// (and with it the position, the sharing record and the locks) is.
struct OpenFile {
  // What the DOS caller may do, checked by CanRead and CanWrite. It can be narrower than the
  // descriptor's rights: a write-only handle has a read/write descriptor.
  uint8_t access = kAccessRead;
  bool hostWritable = false;  // the descriptor was opened for writing
  std::vector<LockedRange> locks;
};

// One slot of the handle table. It owns its descriptor, and the last slot to drop file frees the
// shared lock list.
struct HandleEntry {
  int fd = -1;
  std::shared_ptr<OpenFile> file;
};

// All fields are guarded by mutex, including the fault settings, which apply to writes on every
// handle together.
struct FileLayerState {
  std::mutex mutex;
  std::vector<HandleEntry> entries;  // handle h is entries[h - 1]; fd -1 marks a free entry
  // Counts down with each successful DosWrite; at 0 the next write fails.
  int writesBeforeFault = -1;        // -1: no fault injected
  DosError faultError = dos::kDiskFull;
  int faultsLeft = -1;               // writes still to fail; -1: every one until cleared
  bool regionLocksIgnored = false;
};

FileLayerState& State() {
  static FileLayerState* state = new FileLayerState();  // lives as long as the process
  return *state;
}

// The caller must hold the mutex. The returned pointer goes stale when AddHandle grows the vector.
HandleEntry* FindEntry(FileLayerState& state, DosHandle handle) {
  if (handle == 0 || handle > state.entries.size()) return nullptr;
  HandleEntry& entry = state.entries[handle - 1];
  return entry.fd < 0 ? nullptr : &entry;
}

// The lowest free handle, as DOS gives them out.
DosError AddHandle(FileLayerState& state, int fd, std::shared_ptr<OpenFile> file,
                   DosHandle* out) {
  // Needs the mutex held by the caller. After handles 1, 2 and 3 are given out and 2 is closed,
  // the next open gets 2 again. On failure fd still belongs to the caller, who must close it.
  size_t index = 0;
  while (index < state.entries.size() && state.entries[index].fd >= 0) ++index;
  if (index == kMaxHandles) return dos::kTooManyOpenFiles;
  if (index == state.entries.size()) state.entries.emplace_back();
  state.entries[index] = HandleEntry{fd, std::move(file)};
  *out = static_cast<DosHandle>(index + 1);
  return dos::kOk;
}

// Keeps errno as it was, so cleaning up does not hide the error that led to it.
void CloseQuietly(int fd) {
  int saved = errno;
  close(fd);
  errno = saved;
}

// Registers a freshly opened descriptor: its sharing mode first, then a handle.
DosError RegisterOpen(int fd, uint8_t access, uint8_t sharing, bool fileReadOnly,
                      bool hostWritable, DosHandle* out) {
  // From here on fd belongs to this function, which closes it on each failure. Checking before the
  // handle exists means a refused open never shows up in the table.
  if (DosError e = dosfs::AcquireShareMode(fd, access, sharing, fileReadOnly)) {
    CloseQuietly(fd);
    return e;
  }
  auto file = std::make_shared<OpenFile>();
  file->access = access;
  file->hostWritable = hostWritable;
  FileLayerState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  if (DosError e = AddHandle(state, fd, std::move(file), out)) {
    CloseQuietly(fd);
    return e;
  }
  return dos::kOk;
}

bool ValidSharing(uint8_t sharing) { return sharing <= kShareDenyNone; }

DosError MakeReadOnly(int fd) {
  struct stat st;
  // The mask removes the three write bits and keeps the rest, so 0644 becomes 0444. The open
  // descriptor can still write, as the host checks permission only at open.
  if (fstat(fd, &st) != 0 || fchmod(fd, st.st_mode & 07555) != 0) return ErrorFromErrno(errno);
  return dos::kOk;
}

// Creates (exclusive) or opens-and-truncates; the sharing check comes before the truncation.
DosError CreateFile(const std::string& path, uint8_t attributes, uint8_t mode, bool exclusive,
                    DosHandle* out) {
  if (!out) return dos::kInvalidParameter;
  *out = 0;
  // Only the sharing bits of mode are used; a created file is opened for reading and writing.
  const uint8_t sharing = mode & kShareMask;
  if (!ValidSharing(sharing)) return dos::kInvalidAccess;
  const std::string host = HostPath(path);
  struct stat st;
  const bool existed = stat(host.c_str(), &st) == 0;
  if (existed) {
    if (exclusive) return dos::kFileExists;
    // A read-only file is refused here because the host would let root open it for writing.
    if (S_ISDIR(st.st_mode) || dosfs::IsReadOnly(st)) return dos::kAccessDenied;
  }
  // O_TRUNC is left out on purpose: it would empty a file that another open has denied to us
  // before the sharing check could refuse.
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : 0);
  int fd = open(host.c_str(), flags, 0666);
  if (fd < 0) return ErrorForPath(errno, host);
  DosHandle handle = 0;
  if (DosError e = RegisterOpen(fd, kAccessReadWrite, sharing, false, true, &handle)) return e;
  DosError result = dos::kOk;
  if (existed && ftruncate(fd, 0) != 0) result = ErrorFromErrno(errno, IoContext::kWrite);
  // Done last, as the open above needs write permission on an existing file.
  if (!result && (attributes & kAttrReadOnly)) result = MakeReadOnly(fd);
  if (result) {
    // DosClose takes the table mutex, which is free again by now. Calling it from inside
    // WithHandle would deadlock.
    DosClose(handle);
    return result;
  }
  *out = handle;
  return dos::kOk;
}

// Runs fn(entry) under the table lock for a live handle; kInvalidHandle otherwise.
template <typename Fn>
DosError WithHandle(DosHandle handle, Fn fn) {
  FileLayerState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  HandleEntry* entry = FindEntry(state, handle);
  if (!entry) return dos::kInvalidHandle;
  // fn runs with the mutex held, so it must not call another function that locks the table. A long
  // transfer on one handle also makes calls on the others wait.
  return fn(state, *entry);
}

bool CanRead(const OpenFile& file) { return file.access != kAccessWrite; }
bool CanWrite(const OpenFile& file) { return file.access != kAccessRead; }

}  // namespace

DosError DosOpen(const std::string& path, uint8_t mode, DosHandle* out) {
  if (!out) return dos::kInvalidParameter;
  *out = 0;
  const uint8_t access = mode & kAccessMask;
  const uint8_t sharing = mode & kShareMask;
  // Checked before the path is looked at, so a bad mode is reported even for a missing file.
  if (access > kAccessReadWrite || !ValidSharing(sharing)) return dos::kInvalidAccess;
  const std::string host = HostPath(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return ErrorForPath(errno, host);
  if (S_ISDIR(st.st_mode)) return dos::kAccessDenied;
  const bool readOnly = dosfs::IsReadOnly(st);
  // Tested by hand since the host does not apply the mode bits to root.
  if (readOnly && access != kAccessRead) return dos::kAccessDenied;
  // Write-only handles are read/write on the host: the sharing record needs a readable
  // descriptor. The handle itself still refuses to read.
  const bool hostWritable = access != kAccessRead;
  int fd = open(host.c_str(), (hostWritable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return ErrorForPath(errno, host);
  return RegisterOpen(fd, access, sharing, readOnly, hostWritable, out);
}

DosError DosCreate(const std::string& path, uint8_t attributes, DosHandle* out, uint8_t mode) {
  return CreateFile(path, attributes, mode, false, out);
}

DosError DosCreateNew(const std::string& path, uint8_t attributes, DosHandle* out,
                      uint8_t mode) {
  return CreateFile(path, attributes, mode, true, out);
}

DosError DosClose(DosHandle handle) {
  return WithHandle(handle, [](FileLayerState&, HandleEntry& entry) {
    // Closing one duplicate leaves the position and locks alive for the others; the host drops
    // them with the last descriptor.
    int rc = close(entry.fd);
    int err = errno;
    // The slot is freed even when close reports an error, because Linux has released the
    // descriptor by then. Keeping it could later close an unrelated file that got the same number.
    entry = HandleEntry{};
    // Delayed write errors can surface at close, hence the write context.
    return rc == 0 || err == EINTR ? dos::kOk : ErrorFromErrno(err, IoContext::kWrite);
  });
}

DosError DosDuplicate(DosHandle handle, DosHandle* out) {
  if (!out) return dos::kInvalidParameter;
  *out = 0;
  return WithHandle(handle, [out](FileLayerState& state, HandleEntry& entry) {
    // The new descriptor refers to the same open file description, so a seek through one handle
    // moves the other too.
    int fd = fcntl(entry.fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return ErrorFromErrno(errno);
    std::shared_ptr<OpenFile> file = entry.file;  // entry may move when the table grows
    DosError e = AddHandle(state, fd, std::move(file), out);
    if (e) CloseQuietly(fd);
    return e;
  });
}

namespace {

// Reads count bytes (fewer at the end of the file) at position, or at the handle's position when
// position is negative.
DosError ReadFully(HandleEntry& entry, void* buffer, uint32_t count, int64_t position,
                   uint32_t* done) {
  // Needed for write-only handles, whose descriptor would allow the read.
  if (!CanRead(*entry.file)) return dos::kAccessDenied;
  auto* bytes = static_cast<char*>(buffer);
  uint32_t total = 0;
  while (total < count) {
    // pread leaves the handle's position alone. Both calls may return fewer bytes than asked for,
    // so the loop goes on from total.
    ssize_t n = position < 0 ? read(entry.fd, bytes + total, count - total)
                             : pread(entry.fd, bytes + total, count - total,
                                     static_cast<off_t>(position) + total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes read before the error are still reported.
      if (done) *done = total;
      return ErrorFromErrno(errno, IoContext::kRead);
    }
    if (n == 0) break;  // end of file
    total += static_cast<uint32_t>(n);
  }
  if (done) *done = total;
  return dos::kOk;
}

}  // namespace

DosError DosRead(DosHandle handle, void* buffer, uint32_t count, uint32_t* done) {
  // Set first so that a dead handle or a refused read also reports 0 bytes.
  if (done) *done = 0;
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    return ReadFully(entry, buffer, count, -1, done);
  });
}

DosError DosReadAt(DosHandle handle, uint32_t position, void* buffer, uint32_t count,
                   uint32_t* done) {
  if (done) *done = 0;
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    // A 32-bit position is never negative as int64_t, so it cannot be taken for the -1 that
    // DosRead passes.
    return ReadFully(entry, buffer, count, position, done);
  });
}

DosError DosWrite(DosHandle handle, const void* buffer, uint32_t count, uint32_t* done) {
  if (done) *done = 0;
  return WithHandle(handle, [&](FileLayerState& state, HandleEntry& entry) {
    if (!CanWrite(*entry.file)) return dos::kAccessDenied;
    // With writesBeforeFault 2 and faultsLeft 1, two writes succeed, the third returns faultError
    // without touching the file, and the fourth succeeds again. With faultsLeft -1 the failures go
    // on until the setting is changed.
    if (state.writesBeforeFault == 0) {
      if (state.faultsLeft > 0 && --state.faultsLeft == 0) state.writesBeforeFault = -1;
      return state.faultError;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    uint32_t total = 0;
    while (total < count) {
      ssize_t n = write(entry.fd, bytes + total, count - total);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (done) *done = total;
        // A write that moves no bytes counts as a full disk; retrying it could loop forever.
        return n < 0 ? ErrorFromErrno(errno, IoContext::kWrite) : dos::kDiskFull;
      }
      total += static_cast<uint32_t>(n);
    }
    if (done) *done = total;
    // Reached only on success, so writes the host refused do not use up the count.
    if (state.writesBeforeFault > 0) --state.writesBeforeFault;
    return dos::kOk;
  });
}

DosError DosSeek(DosHandle handle, int64_t offset, SeekFrom from, uint32_t* newPosition) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    int64_t base = 0;
    if (from == SeekFrom::kCurrent) {
      off_t current = lseek(entry.fd, 0, SEEK_CUR);
      if (current < 0) return ErrorFromErrno(errno);
      base = current;
    } else if (from == SeekFrom::kEnd) {
      // The size comes from fstat rather than a seek to the end, so a refused request leaves the
      // position where it was.
      struct stat st;
      if (fstat(entry.fd, &st) != 0) return ErrorFromErrno(errno);
      base = st.st_size;
    } else if (from != SeekFrom::kBegin) {
      return dos::kInvalidFunction;
    }
    // Both terms stay far from the int64 limits once checked one at a time.
    if (offset < -int64_t{kMaxPosition} - base || offset > int64_t{kMaxPosition} - base) {
      return dos::kInvalidParameter;
    }
    const int64_t target = base + offset;
    // The check above still lets small negatives through: base 10 with offset -11 gives -1, which
    // is refused here.
    if (target < 0 || target > int64_t{kMaxPosition}) return dos::kInvalidParameter;
    if (lseek(entry.fd, static_cast<off_t>(target), SEEK_SET) < 0) return ErrorFromErrno(errno);
    if (newPosition) *newPosition = static_cast<uint32_t>(target);
    return dos::kOk;
  });
}

DosError DosFileSize(DosHandle handle, uint32_t* size) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    struct stat st;
    if (fstat(entry.fd, &st) != 0) return ErrorFromErrno(errno);
    // A larger file is refused instead of returning a size cut to 32 bits. DosFindAll caps the
    // value in the same case.
    if (st.st_size > static_cast<off_t>(kMaxPosition)) return dos::kInvalidParameter;
    if (size) *size = static_cast<uint32_t>(st.st_size);
    return dos::kOk;
  });
}

// Tells whether the open file still has a directory entry. Deleting its last name brings the link
// count to 0 while the handle keeps working; another hard link keeps the answer true. named must
// not be null.
DosError DosFileStillNamed(DosHandle handle, bool* named) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    struct stat st;
    if (fstat(entry.fd, &st) != 0) return ErrorFromErrno(errno);
    *named = st.st_nlink > 0;
    return dos::kOk;
  });
}

DosError DosTruncate(DosHandle handle, uint32_t size) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    if (!CanWrite(*entry.file)) return dos::kAccessDenied;
    // The position does not move, even if it now lies past the end. Growing the file fills the gap
    // with zeros.
    if (ftruncate(entry.fd, static_cast<off_t>(size)) != 0) {
      return ErrorFromErrno(errno, IoContext::kWrite);
    }
    return dos::kOk;
  });
}

DosError DosFlush(DosHandle handle) {
  return WithHandle(handle, [](FileLayerState&, HandleEntry& entry) {
    // EINVAL and EROFS mean that there is nothing the host can sync for this descriptor, which
    // counts as success.
    if (fsync(entry.fd) != 0 && errno != EINVAL && errno != EROFS) {
      return ErrorFromErrno(errno, IoContext::kWrite);
    }
    return dos::kOk;
  });
}

DosError DosLock(DosHandle handle, uint32_t start, uint32_t length) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    if (length == 0) return dos::kOk;
    OpenFile& file = *entry.file;
    const uint64_t begin = start;
    // Computed in 64 bits: start 0xFFFFFFFF with length 2 ends at 0x100000001, where 32 bits would
    // wrap to 1 and miss overlaps. Ranges that only touch are allowed, so with 100 to 149 held, a
    // lock starting at 150 passes this test.
    const uint64_t end = begin + length;
    // The host would merge an overlapping range into ours; DOS refuses it.
    for (const LockedRange& held : file.locks) {
      if (begin < held.start + held.length && held.start < end) return dos::kLockViolation;
    }
    DosError e = dosfs::LockByteRange(entry.fd, file.hostWritable, begin, length);
    // Recorded only once the host has granted it, so the list matches what DosUnlock can give
    // back.
    if (!e) file.locks.push_back(LockedRange{begin, length});
    return e;
  });
}

DosError DosUnlock(DosHandle handle, uint32_t start, uint32_t length) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    if (length == 0) return dos::kOk;
    std::vector<LockedRange>& locks = entry.file->locks;
    for (auto it = locks.begin(); it != locks.end(); ++it) {
      // Start and length must both match a held range. With 100 to 149 locked, unlocking only 100
      // to 119 finds no match and returns kLockViolation, where the host would split the lock.
      if (it->start == start && it->length == length) {
        DosError e = dosfs::UnlockByteRange(entry.fd, start, length);
        // A failed unlock keeps the record, as the range may still be held. The iterator is not
        // used after the erase.
        if (!e) locks.erase(it);
        return e;
      }
    }
    return dos::kLockViolation;
  });
}

DosError DosLockRegion(DosHandle handle, uint64_t start, RegionLock kind) {
  constexpr uint64_t kFirstRegion = uint64_t{1} << 33;
  constexpr uint64_t kSharingBytes = uint64_t{1} << 62;
  // DosLock can reach at most 0xFFFFFFFF + 0xFFFFFFFF, which is 2^33 - 2, so bytes from 2^33 up
  // never collide with its ranges.
  if (start < kFirstRegion || start >= kSharingBytes) return dos::kInvalidParameter;
  return WithHandle(handle, [&](FileLayerState& state, HandleEntry& entry) {
    // Applies to every kind of request, but a dead handle has already been refused.
    if (state.regionLocksIgnored) return dos::kOk;
    // The host grants exclusive locks only on a writable descriptor, so this depends on how the
    // file was opened there.
    if (kind == RegionLock::kExclusive && !entry.file->hostWritable) return dos::kAccessDenied;
    return dosfs::LockRegionByte(entry.fd, start, static_cast<uint8_t>(kind));
  });
}

DosError DosGetFileTime(DosHandle handle, uint16_t* dosDate, uint16_t* dosTime) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    struct stat st;
    if (fstat(entry.fd, &st) != 0) return ErrorFromErrno(errno);
    uint16_t date = 0, time = 0;
    dosfs::PackDosDateTime(st.st_mtime, &date, &time);
    if (dosDate) *dosDate = date;
    if (dosTime) *dosTime = time;
    return dos::kOk;
  });
}

DosError DosSetFileTime(DosHandle handle, uint16_t dosDate, uint16_t dosTime) {
  return WithHandle(handle, [&](FileLayerState&, HandleEntry& entry) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // access time stays
    // Packed times count in steps of two seconds: a file stamped 12:34:57 reads back as 12:34:56,
    // and setting that value stores the even second.
    times[1].tv_sec = dosfs::UnpackDosDateTime(dosDate, dosTime);
    times[1].tv_nsec = 0;
    if (futimens(entry.fd, times) != 0) return ErrorFromErrno(errno);
    return dos::kOk;
  });
}

void SetWriteFaultAfter(int writesBeforeFailure, DosError error, int failingWrites) {
  FileLayerState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  // 0 makes the very next write fail, and a negative value turns the fault off.
  state.writesBeforeFault = writesBeforeFailure < 0 ? -1 : writesBeforeFailure;
  state.faultError = error;
  // Zero or less means no limit on the failing writes.
  state.faultsLeft = failingWrites > 0 ? failingWrites : -1;
}

void SetRegionLocksIgnored(bool ignored) {
  FileLayerState& state = State();
  // The flag is read under the same mutex in DosLockRegion, so a change takes effect between
  // calls, not within one.
  std::lock_guard<std::mutex> guard(state.mutex);
  state.regionLocksIgnored = ignored;
}

}  // namespace platform
